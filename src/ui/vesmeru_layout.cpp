// The controls and their places, the menu, the interface texts, fitting the window to its panels.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QUndoStack>
#include <algorithm>

#include "ui/PanelStack.h"
#include "ui/QtLanguage.h"
#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

using namespace vesmer;

// Creates the window's controls and menus in code at fixed pixel places, then puts the catalogue's
// texts on them and sizes the window around the panels that are not hidden. Labels, edits, panels
// and the other controls pass through Add, which records them in components_; ApplyInterfaceTexts
// walks that list and finds each text by object name. BuildControls has to run before FitToPanels,
// which reads the PanelList and seFrame it sets, and both building methods before
// ApplyInterfaceTexts, which also renames the menu's actions.
template <class T>
T* TForm1::Add(T* control) {
  components_.push_back(control);
  return control;
}

// The local helpers each create one kind of control, place it and return it for its member. Places
// are relative to the parent: sbMOpen at (1, 17) inside pModel, itself at (0, 40), stands at (1,
// 57) in Client. The captions and hints given here are the defaults that ApplyInterfaceTexts may
// replace.
void TForm1::BuildControls() {
  Client = new QWidget(this);
  Client->setObjectName("Client");
  Client->setFocusPolicy(Qt::NoFocus);
  setCentralWidget(Client);

  auto label = [this](QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption,
                      bool bold = false) {
    auto* l = Add(new TLabel(parent, name, QString::fromUtf8(caption)));
    // The bold font has to be set before the measuring below, which would otherwise give the width
    // of the caption in the regular font and could cut the bold one off.
    if (bold) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
    // Labels size themselves to their caption, never below their designed place.
    l->setGeometry(x, y, std::max(w, l->sizeHint().width()), h);
    return l;
  };
  auto speed = [this](QWidget* parent, const char* name, int x, int y, int w, int h, Glyph glyph, const char* hint,
                      bool toggle = false) {
    auto* b = Add(new TSpeedButton(parent, name, glyph));
    b->setGeometry(x, y, w, h);
    // A null hint leaves the button without one, and ApplyInterfaceTexts replaces only hints that
    // are already there.
    if (hint) SetHint(b, QString::fromUtf8(hint));
    b->SetToggle(toggle);
    return b;
  };
  auto edit = [this](QWidget* parent, const char* name, int x, int y, int w, int h, const char* text) {
    auto* e = Add(new TEdit(parent, name));
    e->setGeometry(x, y, w, h);
    e->SetText(QString::fromUtf8(text));
    return e;
  };
  auto spin = [this](QWidget* parent, const char* name, int x, int y, int w, int h, int min, int max, int value) {
    auto* s = Add(new TSpinEdit(parent, name));
    s->setGeometry(x, y, w, h);
    // The range goes in before the value, so that the start value does not meet the default range
    // of a new spin edit.
    s->SetRange(min, max);
    s->SetValue(value);
    return s;
  };
  auto combo = [this](QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* c = Add(new TComboBox(parent, name));
    c->setGeometry(x, y, w, h);
    return c;
  };
  auto check = [this](QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption, bool checked,
                      bool wrap = false) {
    auto* c = Add(new TCheckBox(parent, name, QString::fromUtf8(caption)));
    c->setGeometry(x, y, w, h);
    c->SetWordWrap(wrap);
    c->SetChecked(checked);
    return c;
  };
  auto button = [this](QWidget* parent, const char* name, int x, int y, int w, int h, const char* caption) {
    auto* b = Add(new TButton(parent, name, QString::fromUtf8(caption)));
    b->setGeometry(x, y, w, h);
    return b;
  };
  auto shape = [this](QWidget* parent, const char* name, int x, int y, int w, int h, TColor colour) {
    auto* s = Add(new TColourShape(parent, name));
    s->setGeometry(x, y, w, h);
    s->SetBrushColour(colour);
    return s;
  };
  auto panel = [this](const char* name, int x, int y, int w, int h, int tag) {
    auto* p = Add(new TPanel(Client, name));
    p->setGeometry(x, y, w, h);
    // In the calls below the tag goes with the column: panels tagged 1 stand at x 0, those tagged
    // 2 at x 312.
    p->SetTag(tag);
    return p;
  };
  // Gives the edit the button colour as background, to show that it is not for typing. This
  // changes the look only; setReadOnly or setEnabled has to be called besides.
  auto readOnlyLook = [](TEdit* e) {
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    e->setPalette(pal);
  };

  // Selection strip.
  Label4 = label(Client, "Label4", 0, 0, 93, 13, "Список анимаций:");
  Label5 = label(Client, "Label5", 154, 1, 80, 13, "Список оружия:");
  Label26 = label(Client, "Label26", 273, 1, 28, 13, "Кадр:");
  cbAnimations = combo(Client, "cbAnimations", 0, 16, 137, 21);
  cbWeapons = combo(Client, "cbWeapons", 144, 16, 122, 21);
  // The strip's right and lower end, at 265 + 40 = 305 and 16 + 22 = 38. FitToPanels measures the
  // whole strip by this control, so one placed further right or lower would need to be counted
  // there too.
  seFrame = spin(Client, "seFrame", 265, 16, 40, 22, 0, 1, 0);

  // [1] Model.
  pModel = panel("pModel", 0, 40, 305, 209, 1);
  Label9 = label(pModel, "Label9", 1, 1, 65, 13, "[1] Модель", true);
  sbMOpen = speed(pModel, "sbMOpen", 1, 17, 22, 22, Glyph::Open, "Открыть");
  sbMSave = speed(pModel, "sbMSave", 25, 17, 23, 22, Glyph::Save, "Сохранить");
  sbMNew = speed(pModel, "sbMNew", 49, 17, 23, 22, Glyph::New, "Создать новую");
  sbSaveQVPAK = speed(pModel, "sbSaveQVPAK", 73, 17, 23, 22, Glyph::Pack, "Сохранить в архив QVPAK");
  Label10 = label(pModel, "Label10", 1, 41, 50, 13, "Название");
  Label11 = label(pModel, "Label11", 153, 41, 30, 13, "Автор");
  // The edits start with placeholder texts; ModelToControls replaces them with the model's values.
  edMName = edit(pModel, "edMName", 1, 57, 144, 21, "edMName");
  edMAuthor = edit(pModel, "edMAuthor", 153, 57, 145, 21, "edMAuthor");
  Label12 = label(pModel, "Label12", 1, 81, 50, 13, "Описание");
  edMDescription = edit(pModel, "edMDescription", 1, 101, 296, 21, "edMDescription");
  Label13 = label(pModel, "Label13", 1, 125, 37, 13, "Версия");
  edMVersion = edit(pModel, "edMVersion", 1, 141, 145, 21, "edMVersion");
  edMVersion->setReadOnly(true);
  readOnlyLook(edMVersion);
  Label14 = label(pModel, "Label14", 1, 165, 64, 13, "Точка флага");
  Label15 = label(pModel, "Label15", 153, 165, 99, 13, "Поворот флага (в °)");
  seMFlagX = spin(pModel, "seMFlagX", 1, 180, 57, 22, 0, 63, 0);
  seMFlagY = spin(pModel, "seMFlagY", 57, 180, 57, 22, 0, 0, 0);
  sbFlagPick = speed(pModel, "sbFlagPick", 113, 180, 23, 22, Glyph::Pick, "Указать точку вручную", true);
  seFlagAngle = spin(pModel, "seFlagAngle", 153, 180, 145, 22, -360, 360, 0);

  // [2] Animation properties.
  pAnim = panel("pAnim", 0, 256, 305, 145, 1);
  Label3 = label(pAnim, "Label3", 8, 8, 138, 13, "[2] Свойства анимации", true);
  Label22 = label(pAnim, "Label22", 8, 24, 70, 13, "Изображение");
  Label23 = label(pAnim, "Label23", 160, 24, 36, 13, "Маска:");
  edAnimFile = edit(pAnim, "edAnimFile", 8, 40, 121, 21, "edAnimFile");
  sbAnimFileOpen = speed(pAnim, "sbAnimFileOpen", 130, 40, 23, 22, Glyph::Open, "Открыть");
  edAnimMask = edit(pAnim, "edAnimMask", 160, 40, 121, 21, "edAnimMask");
  sbAnimMaskOpen = speed(pAnim, "sbAnimMaskOpen", 282, 40, 23, 22, Glyph::Open, "Открыть");
  Label24 = label(pAnim, "Label24", 7, 64, 74, 13, "Число кадров:");
  edAnimFrames = edit(pAnim, "edAnimFrames", 8, 80, 121, 21, "edAnimFrames");
  // Disabled, so the count takes no focus at all, while the read-only edMVersion above still lets
  // its text be selected and copied.
  edAnimFrames->setEnabled(false);
  readOnlyLook(edAnimFrames);
  Label25 = label(pAnim, "Label25", 5, 104, 140, 13, "Задержка, 1 ед. = 1/60 сек.");
  cbBackAnim = check(pAnim, "cbBackAnim", 168, 104, 129, 33, "Нестандартный порядок анимации", false, true);
  SetHint(cbBackAnim,
          QString::fromUtf8("Стандартный порядок: 1 кадр .. N кадр. Нестандартный: 1 кадр ... N кадр ... 1 кадр"));
  // One unit is 1/60 of a second, so the range runs from about 17 ms to 60 * 1000 / 60 = 1000 ms,
  // the longest number lbAnimDelay has to show.
  seAnimDelay = spin(pAnim, "seAnimDelay", 8, 120, 73, 22, 1, 60, 1);
  lbAnimDelay = label(pAnim, "lbAnimDelay", 88, 120, 57, 20, "= 0 мс.");
  {
    // 12 pt bold in the design; 14 pixels keep "= 1000 мс." clear of the check box beside it.
    QFont f = lbAnimDelay->font();
    f.setBold(true);
    f.setPixelSize(14);
    lbAnimDelay->setFont(f);
    // Measured again, as the label helper did it in the old font. From x 88 there are 80 pixels up
    // to the check box at x 168.
    lbAnimDelay->resize(std::max(57, lbAnimDelay->sizeHint().width()), 20);
  }

  // [3] Rendering.
  pRenderOpts = panel("pRenderOpts", 0, 408, 305, 121, 1);
  Label2 = label(pRenderOpts, "Label2", 8, 4, 83, 13, "[3] Рендеринг", true);
  sbAnimOnOff = speed(pRenderOpts, "sbAnimOnOff", 4, 17, 23, 22, Glyph::Play, "Анимация вкл/выкл", true);
  // acExportClick asks this button whether to export at the zoom factor or at scale 1.
  sbZoom = speed(pRenderOpts, "sbZoom", 28, 17, 23, 22, Glyph::Zoom, "Зум вкл/выкл", true);
  sbOpenBgPicture = speed(pRenderOpts, "sbOpenBgPicture", 236, 17, 23, 22, Glyph::Open, "Открыть");
  cbBgOnOff = check(pRenderOpts, "cbBgOnOff", 82, 22, 137, 17, "Фоновое изображение", false);
  Label1 = label(pRenderOpts, "Label1", 1, 42, 26, 13, "Зум=");
  cbShowWeapon = check(pRenderOpts, "cbShowWeapon", 82, 46, 145, 17, "Показывать оружие", true);
  seZoom = spin(pRenderOpts, "seZoom", 2, 57, 49, 22, 1, 8, 2);
  cbClip = check(pRenderOpts, "cbClip", 82, 62, 137, 25, "Фиксированный размер (64х64)", true, true);
  btnBg = button(pRenderOpts, "btnBg", 2, 94, 119, 25, "Цвет фона");
  shaBg = shape(pRenderOpts, "shaBg", 122, 94, 25, 25, kFuchsia);
  btnPlayerColor = button(pRenderOpts, "btnPlayerColor", 146, 94, 127, 25, "Цвет игрока");
  shaPlayer = shape(pRenderOpts, "shaPlayer", 274, 94, 25, 25, 0);

  // [4] Weapon point, with the preview.
  pSprite = panel("pSprite", 0, 536, 153, 114, 1);
  Label27 = label(pSprite, "Label27", 9, 1, 143, 13, "[4] Координаты оружия:", true);
  seWeapX = spin(pSprite, "seWeapX", 1, 16, 57, 22, 0, 63, 0);
  seWeapY = spin(pSprite, "seWeapY", 57, 16, 57, 22, 0, 0, 0);
  sbWeapPick = speed(pSprite, "sbWeapPick", 115, 16, 23, 22, Glyph::Pick, "Указать точку вручную", true);
  // Down from the start, but ModelToControls raises it, together with sbFlagPick, whenever it
  // shows a model.
  sbWeapPick->SetDown(true);
  ScrollBox2 = Add(new TScrollBox(pSprite, "ScrollBox2"));
  ScrollBox2->setGeometry(2, 45, 68, 68);
  // Made without a parent, because SetContent below puts it into the scroll box. The box is 68 by
  // 68, 4 pixels more each way than the picture at its first size.
  Image = Add(new TPreviewImage(nullptr, "Image"));
  Image->setGeometry(0, 0, 64, 64);
  ScrollBox2->SetContent(Image);

  // [5] Gibs.
  pGibs = panel("pGibs", 312, 40, 301, 168, 2);
  Label18 = label(pGibs, "Label18", 6, 1, 55, 13, "[5] Куски", true);
  ScrollBox1 = Add(new TScrollBox(pGibs, "ScrollBox1"));
  ScrollBox1->setGeometry(3, 17, 85, 53);
  iGibs = Add(new TPreviewImage(nullptr, "iGibs"));
  iGibs->setGeometry(0, 0, 81, 49);
  iGibs->SetAutoSize(true);
  ScrollBox1->SetContent(iGibs);
  Label19 = label(pGibs, "Label19", 6, 89, 70, 13, "Изображение");
  Label20 = label(pGibs, "Label20", 155, 89, 33, 13, "Маска");
  edGibsFile = edit(pGibs, "edGibsFile", 3, 105, 121, 21, "edGibsFile");
  sbGibsFileOpen = speed(pGibs, "sbGibsFileOpen", 125, 105, 23, 22, Glyph::Open, "Открыть");
  edGibsMask = edit(pGibs, "edGibsMask", 155, 105, 121, 21, "edGibsFile");
  sbGibsMaskOpen = speed(pGibs, "sbGibsMaskOpen", 277, 105, 23, 22, Glyph::Open, "Открыть");
  Label21 = label(pGibs, "Label21", 1, 129, 59, 13, "Количество");
  cbGibsOnce = check(pGibs, "cbGibsOnce", 155, 129, 121, 17, "Уникальный кусок", false);
  seGibsCount = spin(pGibs, "seGibsCount", 3, 145, 121, 22, 1, 100, 1);
  edGibsOnce = edit(pGibs, "edGibsOnce", 155, 145, 121, 21, "edGibsOnce");
  // Matches the unchecked cbGibsOnce above. ShowGibsOnce later enables the edit when the model's
  // GibsOnce is not -1.
  edGibsOnce->setEnabled(false);

  // [6] Sounds.
  pSounds = panel("pSounds", 312, 216, 305, 193, 2);
  Label6 = label(pSounds, "Label6", 9, 1, 112, 13, "[6] Список звуков:", true);
  sbAddPain = speed(pSounds, "sbAddPain", 1, 24, 23, 22, Glyph::Add, nullptr);
  sbAddDie = speed(pSounds, "sbAddDie", 153, 24, 23, 22, Glyph::Add, "Добавить звук");
  Label7 = label(pSounds, "Label7", 25, 25, 77, 13, "Ранение (PAIN)");
  Label16 = label(pSounds, "Label16", 177, 25, 65, 13, "Смерть (DIE)");
  lbPain = Add(new TListBox(pSounds, "lbPain"));
  lbPain->setGeometry(1, 45, 144, 81);
  lbDie = Add(new TListBox(pSounds, "lbDie"));
  lbDie->setGeometry(152, 45, 146, 81);
  sbPainOpen = speed(pSounds, "sbPainOpen", 121, 128, 23, 22, Glyph::Open, "Открыть");
  sbDieOpen = speed(pSounds, "sbDieOpen", 273, 128, 23, 22, Glyph::Open, "Открыть");
  edPainName = edit(pSounds, "edPainName", 1, 129, 120, 21, "");
  edDieName = edit(pSounds, "edDieName", 152, 129, 122, 21, "");
  Label8 = label(pSounds, "Label8", 1, 153, 74, 13, "Уровень боли:");
  Label17 = label(pSounds, "Label17", 153, 153, 87, 13, "Уровень смерти:");
  cbPainLevel = combo(pSounds, "cbPainLevel", 1, 169, 144, 21);
  cbDieLevel = combo(pSounds, "cbDieLevel", 152, 169, 146, 21);

  // In panels-menu order; their design places are where a re-shown panel returns.
  PanelList = {pModel, pAnim, pRenderOpts, pSprite, pGibs, pSounds};  // in PanelId order
  // Filled in step with PanelList, so one index serves both: index 4 is pGibs with its home at
  // (312, 40). The places are read here, while the panels still stand where they were just put.
  PanelHomes.clear();
  for (TPanel* p : PanelList) PanelHomes.push_back(p->pos());

  // The file dialogs of the design.
  odTGA = {"odTGA", "TGA|*.tga", "*.tga", {}};
  odTXT = {"odTXT", "TXT|*.txt", "*.txt", {}};
  sdTXT = {"sdTXT", "TXT|*.txt", "*.txt", {}};
  odWAV = {"odWAV", "WAV|*.wav", "*.wav", {}};
  // The filter is a row of pairs, a caption and its patterns, parted by "|"; a ";" parts the
  // patterns within a pair. This one offers two choices, the picture kinds and any file.
  opd = {"opd", "JPG, BMP, TGA|*.jpg;*.jpeg;*.bmp;*.tga|All|*.*", "", {}};
  sdQVPAK = {"sdQVPAK", "QVPAK (*.wad)|*.wad", "*.wad", {}};
  odMarker = {"odMarker", "TGA|*.tga", "*.tga", {}};
  // GIF comes first, in line with acExportClick, which offers ".gif" until a ".png" name has been
  // chosen.
  sdExport = {"sdExport", "GIF|*.gif|PNG|*.png", "*.gif", {}};
}

// Fills the menu bar and ties its actions to the click handlers, many of them shared with the
// panels' buttons. Object names matter here as much as captions, since ApplyInterfaceTexts looks
// up the texts of the actions by them. The method also restores the user's tracking options, which
// makes it more than layout: acTrackAllWeapons and TrackOptions get their first values here.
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
    // The connection keeps its own copy of the handler, as the parameter is gone once item
    // returns. A null handler connects nothing: such callers connect the action themselves,
    // because they need the action itself or its new check state.
    if (handler) connect(a, &QAction::triggered, this, [handler] { RunEvent(handler); });
    return a;
  };
  N1 = bar->addMenu(QString::fromUtf8("Модель"));
  N1->setObjectName("N1");
  // A menu and the action that shows it are two objects. ApplyInterfaceTexts goes through actions,
  // so without this second name the menu's title would find no text.
  N1->menuAction()->setObjectName("N1");
  N3 = item(N1, "N3", "Новая", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { sbMNewClick(); });
  N4 = item(N1, "N4", "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { sbMOpenClick(); });
  N2 = item(N1, "N2", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { sbMSaveClick(); });
  N5 = item(N1, "N5", "Сохранить и запаковать", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S),
            [this] { sbSaveQVPAKClick(); });
  acExport =
      item(N1, "acExport", "Экспорт анимации...", QKeySequence(Qt::CTRL | Qt::Key_E), [this] { acExportClick(); });
  // The description files opened or saved last, newest first.
  RecentMenu = N1->addMenu(QString::fromUtf8("Последние файлы"));
  RecentMenu->setObjectName("RecentMenu");
  RecentMenu->menuAction()->setObjectName("RecentMenu");  // the interface texts name it so
  FillRecentMenu();
  N6 = N1->addSeparator();
  N6->setObjectName("N6");
  N7 = item(N1, "N7", "Выход", QKeySequence(Qt::ALT | Qt::Key_X), [this] { N7Click(); });

  mnEdit = bar->addMenu(QString::fromUtf8("Правка"));
  mnEdit->setObjectName("mnEdit");
  mnEdit->menuAction()->setObjectName("mnEdit");
  acUndo = item(mnEdit, "acUndo", "Отменить", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { acUndoClick(); });
  acRedo = item(mnEdit, "acRedo", "Повторить", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { acRedoClick(); });
  // setShortcuts replaces the whole list, so the Ctrl+Y already given through item has to be named
  // again beside Ctrl+Shift+Z.
  acRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)});
  // The history's signals report changes only, so the state for a history with no steps is set by
  // hand before they are connected.
  acUndo->setEnabled(false);
  acRedo->setEnabled(false);
  connect(&Editor.History(), &QUndoStack::canUndoChanged, acUndo, &QAction::setEnabled);
  connect(&Editor.History(), &QUndoStack::canRedoChanged, acRedo, &QAction::setEnabled);

  N8 = bar->addMenu(QString::fromUtf8("Панели"));
  N8->setObjectName("N8");
  N8->menuAction()->setObjectName("N8");
  // An item's tag is its panel's position in PanelList.
  auto panelItem = [&](const char* name, const char* caption, int key, ui::PanelId panel) {
    const int tag = static_cast<int>(panel);
    QAction* a = item(N8, name, caption, QKeySequence(Qt::CTRL | key), nullptr);
    a->setCheckable(true);  // the check mark toggles itself
    // Done before the connection, and setChecked raises toggled, not triggered, so N9Click does
    // not run while the menu is being built.
    a->setChecked(true);
    a->setData(tag);
    // Qt flips the check mark before it sends triggered, so N9Click already finds the state the
    // user asked for.
    connect(a, &QAction::triggered, this, [this, a] { RunEvent([this, a] { N9Click(a); }); });
    return a;
  };
  N9 = panelItem("N9", "Модель", Qt::Key_1, ui::PanelId::Model);
  N10 = panelItem("N10", "Свойства анимации", Qt::Key_2, ui::PanelId::Anim);
  N11 = panelItem("N11", "Свойства рендеринга", Qt::Key_3, ui::PanelId::RenderOpts);
  N12 = panelItem("N12", "Позиционирование оружия", Qt::Key_4, ui::PanelId::Sprite);
  // Menu order and panel order part here: Ctrl+5 is Sounds, at index 5 of PanelList, and Ctrl+6 is
  // Gibs, at index 4. The tag therefore has to come from PanelId and not from the item's place in
  // the menu.
  N14 = panelItem("N14", "Звуки", Qt::Key_5, ui::PanelId::Sounds);
  N13 = panelItem("N13", "Куски", Qt::Key_6, ui::PanelId::Gibs);

  // Display options that change only the screen.
  mnView = bar->addMenu(QString::fromUtf8("Вид"));
  mnView->setObjectName("mnView");
  mnView->menuAction()->setObjectName("mnView");
  // The handler only redraws, because the action's own check mark holds the option. Unlike
  // acTrackAllWeapons, it is not restored from the user's settings here.
  acOnionSkin = item(mnView, "acOnionSkin", "Луковая кожа: предыдущий кадр и путь точки",
                     QKeySequence(Qt::CTRL | Qt::Key_L), [this] { RedrawPreview(); });
  acOnionSkin->setCheckable(true);

  // Point tools for the shown animation and weapon; each is one step of the history.
  mnPoints = bar->addMenu(QString::fromUtf8("Точки"));
  mnPoints->setObjectName("mnPoints");
  mnPoints->menuAction()->setObjectName("mnPoints");
  acPointToNext = item(mnPoints, "acPointToNext", "Точку на следующий кадр и перейти к нему",
                       QKeySequence(Qt::CTRL | Qt::Key_D), [this] { acPointToNextClick(); });
  acPointToAll = item(mnPoints, "acPointToAll", "Точку на все кадры", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D),
                      [this] { acPointToAllClick(); });
  acShiftPoints = item(mnPoints, "acShiftPoints", "Сдвинуть точки всех кадров...", QKeySequence(Qt::CTRL | Qt::Key_M),
                       [this] { acShiftPointsClick(); });
  acCopyWeaponPoints = item(mnPoints, "acCopyWeaponPoints", "Точки другого оружия со сдвигом...",
                            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_M), [this] { acCopyWeaponPointsClick(); });
  // The separator gets a name so that ApplyInterfaceTexts can look it up like any other action.
  mnPoints->addSeparator()->setObjectName("mnPointsTrack");
  acFollowHand = item(mnPoints, "acFollowHand", "Следить за рукой: следующие кадры", QKeySequence(Qt::CTRL | Qt::Key_T),
                      [this] { acFollowHandClick(false); });
  acFollowHandBoth = item(mnPoints, "acFollowHandBoth", "Следить за рукой: все кадры",
                          QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_T), [this] { acFollowHandClick(true); });
  acMarkerPoints = item(mnPoints, "acMarkerPoints", "Точки по картинке-маркеру...", QKeySequence(Qt::CTRL | Qt::Key_K),
                        [this] { acMarkerPointsClick(); });
  acTrackAllWeapons = item(mnPoints, "acTrackAllWeapons", "Найденные точки — всем оружиям", QKeySequence(), nullptr);
  acTrackAllWeapons->setCheckable(true);
  // The stored state is set before toggled is connected, so restoring it does not write it
  // straight back to the settings. With no stored value the option is off.
  acTrackAllWeapons->setChecked(ui::EditorSettings().value("trackAllWeapons", false).toBool());
  connect(acTrackAllWeapons, &QAction::toggled, this, [this](bool on) { StoreSetting("trackAllWeapons", on); });
  acTrackSettings = item(mnPoints, "acTrackSettings", "Настройки слежения за рукой...", QKeySequence(),
                         [this] { acTrackSettingsClick(); });
  TrackOptions = ui::ReadTrackSettings();

  // An action directly on the bar, without a menu under it, so the item helper, which adds to a
  // menu, does not fit. ApplyInterfaceTexts meets it as a top action whose menu() is null.
  N15 = bar->addAction("?");
  N15->setObjectName("N15");
  connect(N15, &QAction::triggered, this, [this] { RunEvent([this] { N15Click(); }); });
}


// Looks up a text for each control, then for the actions of the menu bar, and hands the catalogue
// the text now shown as the one to fall back on. Texts wider than the old ones widen their labels;
// the other controls keep their places and sizes.
void TForm1::ApplyInterfaceTexts() {
  auto replaced = [this](const QString& key, const QString& current) {
    return ToQt(Catalogue.InterfaceText(key.toStdString(), current.toStdString()));
  };
  for (QWidget* control : components_) {
    const QString name = control->objectName();
    if (HasCaption(control)) {
      SetCaption(control, replaced(name, Caption(control)));
      // A label may grow but does not shrink: one 93 pixels wide becomes 110 if its new caption
      // needs 110, and stays at 93 if it needs 60.
      if (auto* l = qobject_cast<TLabel*>(control)) l->resize(std::max(l->width(), l->sizeHint().width()), l->height());
    }
    // A hint has its own key beside the caption's, such as "sbMOpen/hint" for the button sbMOpen.
    if (!Hint(control).isEmpty()) SetHint(control, replaced(name + "/hint", Hint(control)));
  }
  // The edit menu is newer than some interface files: an English interface that does not name its
  // texts still shows English ones there.
  const bool english = ui::InterfaceLanguage(Catalogue.InterfaceText("Language", "")) == "en";
  // These three are set before the loop below, which passes them on as the current texts, so a
  // catalogue that does name them still has the last word.
  mnEdit->menuAction()->setText(english ? QString("Edit") : QString::fromUtf8("Правка"));
  acUndo->setText(english ? QString("Undo") : QString::fromUtf8("Отменить"));
  acRedo->setText(english ? QString("Redo") : QString::fromUtf8("Повторить"));
  auto replaceItem = [&](QAction* a) {
    // A separator has no text of its own to show, so "-" stands for it in the lookup, and getting
    // "-" back means that it stays a separator.
    const QString current = a->isSeparator() ? QString("-") : a->text();
    const QString text = replaced(a->objectName(), current);
    // Any other text turns the separator into an ordinary item. This has to come before the next
    // test, which then sees an ordinary item and gives it the text.
    if (a->isSeparator() && text != "-") a->setSeparator(false);
    if (!a->isSeparator()) a->setText(text);
  };
  // Goes one level below the bar. RecentMenu's own title is renamed as an entry of N1, but the
  // file entries inside it are not visited.
  for (QAction* top : menuBar()->actions()) {
    replaceItem(top);
    if (QMenu* sub = top->menu())
      for (QAction* a : sub->actions()) replaceItem(a);
  }
}


// Takes the furthest right and lower edges among the panels not hidden and fixes the window to
// them. With every panel at its design place that is 312 + 305 = 617 (pSounds) by 536 + 114 = 650
// (pSprite). It has to be called again after a panel is shown, hidden, moved or resized, as
// nothing here watches for that.
void TForm1::FitToPanels() {
  int right = 0, bottom = 0;
  for (TPanel* p : PanelList) {
    // isHidden rather than a test of isVisible: before the window is first shown its panels are
    // not visible either, and they would all be left out of the size.
    if (p->isHidden()) continue;
    right = std::max(right, p->x() + p->width());
    bottom = std::max(bottom, p->y() + p->height());
  }
  // The selection strip stays, whatever panels are shown.
  right = std::max(right, seFrame->x() + seFrame->width());
  bottom = std::max(bottom, seFrame->y() + seFrame->height());
  Client->setFixedSize(right, bottom);
  // The window is the client area under the menu bar; the user does not resize it.
  setFixedSize(right, bottom + menuBar()->heightForWidth(right));
  if (isVisible()) KeepOnScreen();
}

// Works out one shift for the whole window and applies it once. It uses frameGeometry, which
// includes the title bar and borders, so that these stay within the free area too.
void TForm1::KeepOnScreen() {
  const QScreen* s = screen();
  if (!s) return;
  // A window grown by the zoomed preview moves up (and left) until it fits the screen's free area;
  // the preview's box scrolls what is still too large (see ShowPreviewSizes).
  const QRect area = s->availableGeometry();
  const QRect frame = frameGeometry();
  int dx = 0, dy = 0;
  if (frame.bottom() > area.bottom()) dy = area.bottom() - frame.bottom();
  // Tested after the bottom, so the top wins when both cannot fit. With a free area from 0 to
  // 1039, a frame from 200 to 1139 moves up by 100; one from 50 to 1249 would need 210, which puts
  // its top at -160, so it moves by 50 and stands at 0. The left edge wins over the right in the
  // same way.
  if (frame.top() + dy < area.top()) dy = area.top() - frame.top();
  if (frame.right() > area.right()) dx = area.right() - frame.right();
  if (frame.left() + dx < area.left()) dx = area.left() - frame.left();
  // For a window, pos() and move() both count from the frame's corner, so the shift found from the
  // frame applies unchanged.
  if (dx != 0 || dy != 0) move(pos() + QPoint(dx, dy));
}
