// The controls and their places, the menu, the interface texts, fitting the window to its panels.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QUndoStack>
#include <algorithm>

#include "ui/PanelStack.h"
#include "ui/QtLanguage.h"
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

using namespace vesmer;

// Builds the window's controls and menus, words them from the catalogue and sizes the window to
// its visible panels. Controls and menu actions carry object names, and ApplyInterfaceTexts uses
// those names as keys, so it can run only after BuildControls and BuildMenu. The panel list filled
// here is what the tags in the panels menu refer to and what FitToPanels measures. The wording of
// the undo and redo items is kept apart in undoText_ and redoText_, from which ShowEditMenu
// rebuilds them whenever the history moves.
void TForm1::BuildControls() {
  client_ = new QWidget(this);
  client_->setObjectName("Client");
  client_->setFocusPolicy(Qt::NoFocus);
  setCentralWidget(client_);
  ui::ControlMaker make(components_);

  // Selection strip.
  strip_.Label4 = make.Label(client_, "Label4", 0, 0, 93, 13, "Список анимаций:");
  strip_.Label5 = make.Label(client_, "Label5", 154, 1, 80, 13, "Список оружия:");
  strip_.Label26 = make.Label(client_, "Label26", 273, 1, 28, 13, "Кадр:");
  strip_.cbAnimations = make.Combo(client_, "cbAnimations", 0, 16, 137, 21);
  strip_.cbWeapons = make.Combo(client_, "cbWeapons", 144, 16, 122, 21);
  strip_.seFrame = make.Spin(client_, "seFrame", 265, 16, 40, 22, 0, 1, 0);

  // The six group panels, each making and binding its own controls.
  ui::PanelHost& host = *this;
  modelPanel_ = std::make_unique<ui::ModelPanel>(host, make, client_);
  animPanel_ = std::make_unique<ui::AnimationPanel>(host, make, client_);
  // Both interfaces are private bases of the window, so the conversion is made here, inside the
  // class; make_unique could not make it from *this on its own.
  renderPanel_ =
      std::make_unique<ui::RenderPanel>(host, static_cast<ui::RenderPanel::Window&>(*this), make, client_, this);
  pointPanel_ = std::make_unique<ui::WeaponPointPanel>(host, make, client_);
  gibsPanel_ = std::make_unique<ui::GibsPanel>(host, make, client_);
  soundsPanel_ = std::make_unique<ui::SoundsPanel>(host, make, client_);
  framesPanel_ = std::make_unique<ui::FramesPanel>(host, make, client_);
  framesPanel_->OnSelect = [this](int frame) {
    StopPlayback();  // as a key walk does
    ShowFrame(frame);
  };

  // In panels-menu order; their design places are where a re-shown panel returns.
  panelList_.clear();
  // A menu item's tag is used as a position in this list, so a panel inserted out of PanelId order
  // would make the items act on the wrong panels.
  for (const ui::Panel* p : std::initializer_list<const ui::Panel*>{
           modelPanel_.get(), animPanel_.get(), renderPanel_.get(), pointPanel_.get(), gibsPanel_.get(),
           soundsPanel_.get(), framesPanel_.get()})
    panelList_.push_back(p->Frame());  // in PanelId order
  // Runs parallel to panelList_, index by index, and is taken now, while the panels still stand
  // where their constructors put them.
  panelHomes_.clear();
  for (TPanel* p : panelList_) panelHomes_.push_back(p->pos());

  // The file dialogs of the design.
  files_.odTGA = {"odTGA", "TGA|*.tga", "*.tga", {}};
  files_.odTXT = {"odTXT", "TXT|*.txt", "*.txt", {}};
  files_.sdTXT = {"sdTXT", "TXT|*.txt", "*.txt", {}};
  files_.sdQVPAK = {"sdQVPAK", "QVPAK (*.wad)|*.wad", "*.wad", {}};
  files_.odMarker = {"odMarker", "TGA|*.tga", "*.tga", {}};
  // Caption and pattern alternate, so this dialog offers two kinds; acExportClick then goes by the
  // extension of the path, not by the filter.
  files_.sdExport = {"sdExport", "GIF|*.gif|PNG|*.png", "*.gif", {}};
}

void TForm1::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  auto item = [this](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut,
                     std::function<void()> handler) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    a->setShortcut(shortcut);
    // Shortcuts work wherever the focus is in the window; a menu command does not take the focus.
    a->setShortcutContext(Qt::WindowShortcut);
    // The handler is copied into the connection because the parameter is gone once this helper
    // returns. A null handler leaves the item unconnected, for callers that connect it themselves
    // or need only its check mark.
    if (handler) connect(a, &QAction::triggered, this, [handler] { RunEvent(handler); });
    return a;
  };
  menu_.N1 = bar->addMenu(QString::fromUtf8("Модель"));
  menu_.N1->setObjectName("N1");
  // ApplyInterfaceTexts walks actions, not menus, so the menu's own action needs the name as well;
  // without it the menu's title would have no key in the catalogue.
  menu_.N1->menuAction()->setObjectName("N1");
  menu_.N3 = item(menu_.N1, "N3", "Новая", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { sbMNewClick(); });
  menu_.N4 = item(menu_.N1, "N4", "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { sbMOpenClick(); });
  menu_.N2 = item(menu_.N1, "N2", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { sbMSaveClick(); });
  menu_.N5 = item(menu_.N1, "N5", "Сохранить и запаковать", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S),
                  [this] { sbSaveQVPAKClick(); });
  menu_.acExport = item(menu_.N1, "acExport", "Экспорт анимации...", QKeySequence(Qt::CTRL | Qt::Key_E),
                        [this] { acExportClick(); });
  // The description files opened or saved last, newest first.
  menu_.RecentMenu = menu_.N1->addMenu(QString::fromUtf8("Последние файлы"));
  menu_.RecentMenu->setObjectName("RecentMenu");
  menu_.RecentMenu->menuAction()->setObjectName("RecentMenu");  // the interface texts name it so
  FillRecentMenu();
  menu_.N6 = menu_.N1->addSeparator();
  // Even a separator is named: a catalogue text other than "-" under this name turns it into an
  // ordinary item.
  menu_.N6->setObjectName("N6");
  menu_.N7 = item(menu_.N1, "N7", "Выход", QKeySequence(Qt::ALT | Qt::Key_X), [this] { N7Click(); });

  menu_.mnEdit = bar->addMenu(QString::fromUtf8("Правка"));
  menu_.mnEdit->setObjectName("mnEdit");
  menu_.mnEdit->menuAction()->setObjectName("mnEdit");
  menu_.acUndo =
      item(menu_.mnEdit, "acUndo", "Отменить", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { acUndoClick(); });
  menu_.acRedo =
      item(menu_.mnEdit, "acRedo", "Повторить", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { acRedoClick(); });
  // setShortcuts replaces the whole list, so Ctrl+Y from the line above is repeated here beside
  // Ctrl+Shift+Z.
  menu_.acRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)});
  // The stack signals only changes, so the state for an empty history is set by hand.
  menu_.acUndo->setEnabled(false);
  menu_.acRedo->setEnabled(false);
  connect(&editor_.History(), &QUndoStack::canUndoChanged, menu_.acUndo, &QAction::setEnabled);
  connect(&editor_.History(), &QUndoStack::canRedoChanged, menu_.acRedo, &QAction::setEnabled);
  // The items name the step they undo and redo ("Отменить: точка оружия").
  connect(&editor_.History(), &QUndoStack::indexChanged, this, [this] { ShowEditMenu(); });
  connect(&editor_.History(), &QUndoStack::cleanChanged, this, [this] { ShowEditMenu(); });

  menu_.N8 = bar->addMenu(QString::fromUtf8("Панели"));
  menu_.N8->setObjectName("N8");
  menu_.N8->menuAction()->setObjectName("N8");
  // An item's tag is its panel's position in PanelList.
  auto panelItem = [&](const char* name, const char* caption, int key, ui::PanelId panel) {
    const int tag = static_cast<int>(panel);
    // No handler is passed, because the one connected below needs the action itself, which exists
    // only after this call.
    QAction* a = item(menu_.N8, name, caption, QKeySequence(Qt::CTRL | key), nullptr);
    a->setCheckable(true);  // the check mark toggles itself
    a->setChecked(true);
    a->setData(tag);
    // Qt flips the check mark before it emits triggered, so the item already tells the new state
    // when N9Click runs.
    connect(a, &QAction::triggered, this, [this, a] { RunEvent([this, a] { N9Click(a); }); });
    return a;
  };
  menu_.N9 = panelItem("N9", "Модель", Qt::Key_1, ui::PanelId::Model);
  menu_.N10 = panelItem("N10", "Свойства анимации", Qt::Key_2, ui::PanelId::Anim);
  menu_.N11 = panelItem("N11", "Свойства рендеринга", Qt::Key_3, ui::PanelId::RenderOpts);
  menu_.N12 = panelItem("N12", "Позиционирование оружия", Qt::Key_4, ui::PanelId::Sprite);
  // Sounds stand before gibs in the menu, while panelList_ holds gibs first; the tag, not the
  // place in the menu, finds the panel.
  menu_.N14 = panelItem("N14", "Звуки", Qt::Key_5, ui::PanelId::Sounds);
  menu_.N13 = panelItem("N13", "Куски", Qt::Key_6, ui::PanelId::Gibs);
  menu_.N16 = panelItem("N16", "Кадры", Qt::Key_7, ui::PanelId::Frames);

  // Display options that change only the screen.
  menu_.mnView = bar->addMenu(QString::fromUtf8("Вид"));
  menu_.mnView->setObjectName("mnView");
  menu_.mnView->menuAction()->setObjectName("mnView");
  menu_.acOnionSkin = item(menu_.mnView, "acOnionSkin", "Луковая кожа: предыдущий кадр и путь точки",
                           QKeySequence(Qt::CTRL | Qt::Key_L), [this] { RedrawPreview(); });
  // The mark is flipped before the handler runs, so the redraw sees the new state.
  menu_.acOnionSkin->setCheckable(true);
  menu_.acOnionNext = item(menu_.mnView, "acOnionNext", "Луковая кожа: следующий кадр",
                           QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_L), [this] { RedrawPreview(); });
  menu_.acOnionNext->setCheckable(true);

  // Point tools for the shown animation and weapon; each is one step of the history.
  menu_.mnPoints = bar->addMenu(QString::fromUtf8("Точки"));
  menu_.mnPoints->setObjectName("mnPoints");
  menu_.mnPoints->menuAction()->setObjectName("mnPoints");
  menu_.acPointToNext = item(menu_.mnPoints, "acPointToNext", "Точку на следующий кадр и перейти к нему",
                             QKeySequence(Qt::CTRL | Qt::Key_D), [this] { acPointToNextClick(); });
  menu_.acPointToAll = item(menu_.mnPoints, "acPointToAll", "Точку на все кадры",
                            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D), [this] { acPointToAllClick(); });
  menu_.acShiftPoints = item(menu_.mnPoints, "acShiftPoints", "Сдвинуть точки всех кадров...",
                             QKeySequence(Qt::CTRL | Qt::Key_M), [this] { acShiftPointsClick(); });
  menu_.acCopyWeaponPoints =
      item(menu_.mnPoints, "acCopyWeaponPoints", "Точки другого оружия со сдвигом...",
           QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_M), [this] { acCopyWeaponPointsClick(); });
  menu_.mnPoints->addSeparator()->setObjectName("mnPointsTrack");
  menu_.acFollowHand = item(menu_.mnPoints, "acFollowHand", "Следить за рукой: следующие кадры",
                            QKeySequence(Qt::CTRL | Qt::Key_T), [this] { acFollowHandClick(false); });
  menu_.acFollowHandBoth = item(menu_.mnPoints, "acFollowHandBoth", "Следить за рукой: все кадры",
                                QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_T), [this] { acFollowHandClick(true); });
  menu_.acMarkerPoints = item(menu_.mnPoints, "acMarkerPoints", "Точки по картинке-маркеру...",
                              QKeySequence(Qt::CTRL | Qt::Key_K), [this] { acMarkerPointsClick(); });
  menu_.acTrackAllWeapons =
      item(menu_.mnPoints, "acTrackAllWeapons", "Найденные точки — всем оружиям", QKeySequence(), nullptr);
  menu_.acTrackAllWeapons->setCheckable(true);
  // Restored before toggled is connected, so that reading the setting does not write it straight
  // back.
  menu_.acTrackAllWeapons->setChecked(ui::EditorSettings().value("trackAllWeapons", false).toBool());
  connect(menu_.acTrackAllWeapons, &QAction::toggled, this, [this](bool on) { StoreSetting("trackAllWeapons", on); });
  menu_.acTrackSettings = item(menu_.mnPoints, "acTrackSettings", "Настройки слежения за рукой...", QKeySequence(),
                               [this] { acTrackSettingsClick(); });
  trackOptions_ = ui::ReadTrackSettings();

  menu_.N15 = bar->addAction("?");
  menu_.N15->setObjectName("N15");
  connect(menu_.N15, &QAction::triggered, this, [this] { RunEvent([this] { N15Click(); }); });
}


// Matches the step's text exactly against the Russian names below: "Точка оружия" is looked up as
// StepGripPoint. A step renamed where it is made must be renamed here too, or it stays Russian in
// every interface language. Text that matches no row, the empty one included, comes back
// unchanged.
QString TForm1::StepName(const QString& text) const {
  // The steps name themselves in Russian, as they are made; the catalogue words them.
  static const struct {
    const char* key;
    const char* russian;
  } kSteps[] = {
      {"StepSheet", "Лист анимации"},
      {"StepMask", "Маска анимации"},
      {"StepSheetReloaded", "Лист перечитан с диска"},
      {"StepDelay", "Задержка анимации"},
      {"StepPlaybackOrder", "Порядок показа"},
      {"StepGibsMask", "Маска кусков"},
      {"StepGibsPicture", "Картинка кусков"},
      {"StepGibsCount", "Число кусков"},
      {"StepGibsOnce", "Уникальный кусок"},
      {"StepModelText", "Текст модели"},
      {"StepFlagPoint", "Точка флага"},
      {"StepFlagAngle", "Угол флага"},
      {"StepGripPoint", "Точка оружия"},
      {"StepSoundName", "Имя звука"},
      {"StepSoundAdd", "Добавление звука"},
      {"StepSoundLevel", "Уровень звука"},
      {"StepSoundRemove", "Удаление звука"},
      {"StepPointToNext", "Точка на следующий кадр"},
      {"StepPointToAll", "Точка на все кадры"},
      {"StepShiftPoints", "Сдвиг точек"},
      {"StepCopyPoints", "Точки другого оружия"},
      {"StepFollowHand", "Следить за рукой"},
      {"StepMarkerPoints", "Точки по маркеру"},
  };
  for (const auto& s : kSteps)
    if (text == QString::fromUtf8(s.russian)) return Message(s.key, s.russian);
  return text;
}

// Builds each caption from its stored base, never from the item's present text, so step names do
// not pile up. With the base "Повторить" and the step "Число кусков" the item reads "Повторить:
// число кусков".
void TForm1::ShowEditMenu() {
  auto named = [this](const QString& base, const QString& step) {
    // The history gives an empty text when there is no step to name; the item then shows its base
    // alone.
    if (step.isEmpty()) return base;
    QString name = StepName(step);
    // The catalogue may word a step as an empty string, which has no first letter to lower.
    if (!name.isEmpty()) name[0] = name[0].toLower();
    return base + ": " + name;
  };
  menu_.acUndo->setText(named(undoText_, editor_.History().undoText()));
  menu_.acRedo->setText(named(redoText_, editor_.History().redoText()));
}

// Each lookup passes the text shown now as the default, so a name the catalogue lacks keeps its
// present wording.
void TForm1::ApplyInterfaceTexts() {
  auto replaced = [this](const QString& key, const QString& current) {
    return ToQt(catalogue_.InterfaceText(key.toStdString(), current.toStdString()));
  };
  for (QWidget* control : components_) {
    const QString name = control->objectName();
    if (HasCaption(control)) {
      SetCaption(control, replaced(name, Caption(control)));
      // Labels only grow: one 93 wide whose new text needs 110 becomes 110, and one that needs 60
      // stays at 93, keeping its design place.
      if (auto* l = qobject_cast<TLabel*>(control)) l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
    }
    // Only a control that already has a hint is looked up, under its name with "/hint" added.
    if (!Hint(control).isEmpty()) SetHint(control, replaced(name + "/hint", Hint(control)));
  }
  // The edit menu is newer than some interface files: an English interface that does not name its
  // texts still shows English ones there.
  const bool english = ui::InterfaceLanguage(catalogue_.InterfaceText("Language", "")) == "en";
  menu_.mnEdit->menuAction()->setText(english ? QString("Edit") : QString::fromUtf8("Правка"));
  undoText_ = english ? QString("Undo") : QString::fromUtf8("Отменить");
  redoText_ = english ? QString("Redo") : QString::fromUtf8("Повторить");
  // The bare wording goes in first because replaceItem reads the item's text as its default; a
  // caption still naming a step would otherwise be taken for the base.
  menu_.acUndo->setText(undoText_);
  menu_.acRedo->setText(redoText_);
  auto replaceItem = [&](QAction* a) {
    const QString current = a->isSeparator() ? QString("-") : a->text();
    const QString text = replaced(a->objectName(), current);
    // The separator has to become an ordinary item first, since the next line sets text only on
    // those.
    if (a->isSeparator() && text != "-") a->setSeparator(false);
    if (!a->isSeparator()) a->setText(text);
  };
  // Goes one level below the menu bar: the recent files submenu gets its title worded, but the
  // file names inside it are left alone.
  for (QAction* top : menuBar()->actions()) {
    replaceItem(top);
    if (QMenu* sub = top->menu())
      for (QAction* a : sub->actions()) replaceItem(a);
  }
  // What the catalogue calls the two items, before they name their steps.
  undoText_ = menu_.acUndo->text();
  // Read back before ShowEditMenu adds the step names; afterwards the items no longer hold the
  // bare wording.
  redoText_ = menu_.acRedo->text();
  ShowEditMenu();
}


void TForm1::FitToPanels() {
  int right = 0, bottom = 0;
  for (TPanel* p : panelList_) {
    // isHidden asks about the panel's own state; isVisible would be false for every panel until
    // the window itself is shown, and the size would shrink to the strip.
    if (p->isHidden()) continue;
    right = std::max(right, p->x() + p->width());
    bottom = std::max(bottom, p->y() + p->height());
  }
  // The selection strip stays, whatever panels are shown.
  right = std::max(right, strip_.seFrame->x() + strip_.seFrame->width());
  // The frame edit is placed at 265, 16 with a size of 40 by 22, so with every panel hidden the
  // client area is still 305 by 38.
  bottom = std::max(bottom, strip_.seFrame->y() + strip_.seFrame->height());
  client_->setFixedSize(right, bottom);
  // The window is the client area between the menu bar and the status line; the user does not resize it.
  setFixedSize(right, bottom + menuBar()->heightForWidth(right) + statusBar()->sizeHint().height());
  // Until the window is shown its frame geometry does not yet include the title bar and borders,
  // so there is nothing reliable to fit.
  if (isVisible()) KeepOnScreen();
}

void TForm1::KeepOnScreen() {
  const QScreen* s = screen();
  if (!s) return;
  // A window grown by the zoomed preview moves up (and left) until it fits the screen's free area;
  // the preview's box scrolls what is still too large (see ShowPreviewSizes).
  const QRect area = s->availableGeometry();
  const QRect frame = frameGeometry();
  int dx = 0, dy = 0;
  if (frame.bottom() > area.bottom()) dy = area.bottom() - frame.bottom();
  // The top edge wins over the bottom one, so the title bar and menu stay reachable. With a free
  // area from 0 to 1039 and a frame from 50 to 1249, dy is first -210, which would put the top at
  // -160; it then becomes -50 and the window starts at 0.
  if (frame.top() + dy < area.top()) dy = area.top() - frame.top();
  if (frame.right() > area.right()) dx = area.right() - frame.right();
  // The left edge wins over the right in the same way when the window is wider than the screen.
  if (frame.left() + dx < area.left()) dx = area.left() - frame.left();
  // pos() and move() both count the frame for a top-level window, so offsets measured on
  // frameGeometry apply unchanged.
  if (dx != 0 || dy != 0) move(pos() + QPoint(dx, dy));
}
