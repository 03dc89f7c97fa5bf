// Construction, event binding, the first show and start-up, the handler guard, text at the window's edge.
#include "ui/vesmeru.h"
#include "ui/tools/FlagPointTool.h"
#include "ui/tools/GripPointTool.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <exception>
#include <new>

#include "background/QtBitmap.h"
#include "model/ModelDescription.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "preview/Compose.h"
#include "preview/Playback.h"
#include "ui/QtLanguage.h"
#include "ui/vesmeru_internal.h"

using namespace vesmer;
using vesmer::ui::FileDialogSpec;

namespace {

const char* const kCaption = "Kelvrane\" Model Editor v0.9";

// The designed font (MS Sans Serif 8 pt) is not on Linux. DejaVu Sans Condensed at 10 pixels fits
// every caption into its designed place; plain DejaVu Sans is the fallback. The font matcher picks
// the first family present, without listing every family on the system.
QFont WindowFont() {
  QFont font;
  font.setFamilies({"DejaVu Sans Condensed", "DejaVu Sans"});
  font.setPixelSize(10);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QString ExceptionText(std::exception_ptr error, const EditorCatalogue& catalogue) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return QString::fromStdString(catalogue.MessageText("OutOfMemory", "Недостаточно памяти"));
  } catch (const std::exception& e) {
    // The core's exceptions carry UTF-8 text (paths included).
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QString::fromStdString(catalogue.MessageText("UnknownError", "Неизвестная ошибка"));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TForm1::TForm1(const QString& cataloguePath, ui::IDialogs* dialogs, QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle(QString::fromUtf8(kCaption));
  setFont(WindowFont());
  setAcceptDrops(true);
  if (dialogs) {
    dialogs_ = dialogs;
  } else {
    ownDialogs_ = std::make_unique<ui::QtDialogs>(this, [this](const char* key, const char* russian) {
      return Message(key, russian);
    });
    dialogs_ = ownDialogs_.get();
  }
  if (cataloguePath.isEmpty()) {
    cataloguePath_ = DefaultCataloguePath();
  } else {
    cataloguePath_ = cataloguePath.toStdString();
  }

  // One wrapper around every handler: an exception ends the command with its text in a message box.
  SetEventGuard([this](const std::function<void()>& handler) {
    // What one user action shows is shown once: a picture read twice on the way (tried, then taken)
    // must not say the same twice.
    if (eventDepth_++ == 0) shownThisEvent_.clear();
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{eventDepth_};
    try {
      handler();
    } catch (...) {
      dialogs_->ShowMessage(ExceptionText(std::current_exception(), catalogue_));
    }
    // Every change to the model comes through a handler: the caption follows it here.
    UpdateCaption();
  });
  SetMessageSink([this](const std::string& text) {
    if (eventDepth_ > 0) {
      if (std::find(shownThisEvent_.begin(), shownThisEvent_.end(), text) != shownThisEvent_.end()) return;
      shownThisEvent_.push_back(text);
    }
    dialogs_->ShowMessage(ToQt(text));
  });
  // A refused picture is said in the window's language.
  Document().RefusalText = [this](const PictureRefusal& refusal) { return RefusalText(refusal); };
  // BMP backgrounds and the pictures to convert through Qt's readers, which the window links anyway.
  UseQtBitmapReader();

  BuildControls();
  BuildMenu();
  BindEvents();
  // The status line says what a save, pack, export or a reload from disk did; it never takes the focus.
  statusBar()->setObjectName("StatusBar1");
  statusBar()->setSizeGripEnabled(false);
  gripTool_ = std::make_unique<ui::GripPointTool>(static_cast<ui::PanelHost&>(*this), pointPanel_->sbWeapPick);
  flagTool_ = std::make_unique<ui::FlagPointTool>(static_cast<ui::PanelHost&>(*this));
  // Every step of the history changes the document; the panels (connected first) show what it says
  // changed, the window the preview.
  connect(&editor_, &ui::EditorDocument::Changed, this, [this](const ui::DocumentChange& c) { DocumentChanged(c); });

  // Files another program changes are read again.
  watch_ = std::make_unique<ui::FileWatch>(this);
  watch_->OnChanged = [this](const std::string& file) { RunEvent([&] { FileChangedOnDisk(file); }); };

  // Every move of the focus starts a new time of typing (see Push).
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    ++focusTime_;
    auto* spin = qobject_cast<TSpinEdit*>(now);
    focusedSpin_ = spin && spin->window() == this ? spin : nullptr;
  });

  FitToPanels();

  // The creation event: the progress window does not exist yet, so this does nothing.
  FormCreate();
}

TForm1::~TForm1() {
  // The widgets below go after this body, and the focus moves as they go: nothing of TForm1 is left
  // then for the watch to write.
  disconnect(focusWatch_);
  // Playback and the background's decode stop before the panels go.
  renderPanel_.reset();
  SetEventGuard({});
  SetMessageSink({});
  // The canvases outlive nothing that still paints them.
  pointPanel_->Image->SetCanvas(nullptr);
  gibsPanel_->iGibs->SetCanvas(nullptr);
}

void TForm1::BindEvents() {
  // Change handlers return at once while code fills the controls (the guard flag is set), so that
  // filling the controls never writes back into the model. The panels bind their own controls.
  auto guarded = [this](void (TForm1::*handler)()) {
    return [this, handler] {
      if (!preview_.UpdatingControls) (this->*handler)();
    };
  };
  strip_.cbAnimations->OnChange = guarded(&TForm1::cbAnimationsChange);
  strip_.cbWeapons->OnChange = guarded(&TForm1::cbWeaponsChange);
  strip_.seFrame->OnChange = guarded(&TForm1::seFrameChange);

  // The file buttons of panel [1] are the window's file commands, as the "Модель" menu's items are.
  vesmer::ui::ModelPanel& m = *modelPanel_;
  m.sbMOpen->OnClick = [this] { sbMOpenClick(); };
  m.sbMSave->OnClick = [this] { sbMSaveClick(); };
  m.sbMNew->OnClick = [this] { sbMNewClick(); };
  m.sbSaveQVPAK->OnClick = [this] { sbSaveQVPAKClick(); };
  m.sbFlagPick->OnClick = [this] { sbFlagPickClick(); };

  // The preview in panel [4]: its mouse and keys go to the preview tool.
  vesmer::ui::WeaponPointPanel& p = *pointPanel_;
  p.sbWeapPick->OnClick = [this] { sbWeapPickClick(); };
  p.ScrollBox2->OnClick = [this] { ScrollBox2Click(); };
  p.Image->OnClick = [this] { ScrollBox2Click(); };
  p.Image->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    ImageMouseDown(b, m, x, y);
  };
  p.Image->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { ImageMouseUp(b, m, x, y); };
  p.Image->OnWheel = [this](int steps, Qt::KeyboardModifiers) { ImageWheel(steps); };
}

// ---------------------------------------------------------------------------------------------
// Start-up

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) RunEvent([this] { FormShow(); });
}

void TForm1::FormShow() {
  // Only the first show initialises; later shows of the window do nothing.
  if (showHandled_) return;
  showHandled_ = true;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
  FormCreate();
}

void TForm1::FormCreate() {
  if (!progress_ || initialised_) return;
  initialised_ = true;
  renderPanel_->Random().seed(
      static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));

  previewCanvas_ = Canvas(kFrameSide, kFrameSide, kFuchsia);
  pointPanel_->Image->SetCanvas(&previewCanvas_);
  gibsCanvas_ = Canvas(kGibsCanvasSide, kGibsCanvasSide, kFuchsia);
  gibsPanel_->iGibs->SetCanvas(&gibsCanvas_);
  Document().GibsImage.Clear();
  Document().GibsMaskImage.Clear();
  renderPanel_->ClearBackground();

  // The catalogue's sprites and the new model's pictures are all looked up in the same few folders.
  ScopedResolverCache folderListings;
  ReadCatalogueIntoWindow();
  strip_.cbAnimations->SetItemIndex(0);
  strip_.cbWeapons->SetItemIndex(0);
  SetDefaultModel();
  RestoreZoom();
  RedrawPreview();
}

void TForm1::ReadCatalogueIntoWindow() {
  catalogueFound_ = FileExists(cataloguePath_);
  ReadCatalogue(cataloguePath_, catalogue_, Document().Stores, *progress_, renderPanel_->Random());
  renderPanel_->shaBg->SetBrushColour(catalogue_.BackgroundColour);
  renderPanel_->shaPlayer->SetBrushColour(catalogue_.PlayerColour);
  strip_.cbAnimations->Clear();
  for (const AnimationKind& k : catalogue_.AnimationKinds) strip_.cbAnimations->AddItem(ToQt(k.Name));
  strip_.cbWeapons->Clear();
  for (const WeaponKind& k : catalogue_.WeaponKinds) strip_.cbWeapons->AddItem(ToQt(k.Name));
  soundsPanel_->ShowLevelNames();
  ApplyInterfaceTexts();
  // Qt's dialog buttons follow the interface's language; a catalogue with English texts says so.
  ui::UseQtLanguage(ui::InterfaceLanguage(catalogue_.InterfaceText("Language", "")));
}


void TForm1::SetDefaultModel() {
  Document().New(catalogue_);
  editor_.History().clear();  // the steps name places in the model that was
  ShowWholeModel();
  ModelIsSaved("");
}

// ---------------------------------------------------------------------------------------------
// Unsaved edits

namespace {
constexpr int kRecentFiles = 8;
// Only the entries the menu shows: a list grown long by hand or by another program costs no more.
QStringList RecentFiles() { return ui::EditorSettings().value("recentFiles").toStringList().mid(0, kRecentFiles); }
}  // namespace

void TForm1::StoreSetting(const QString& key, const QVariant& value) {
  QSettings stored = ui::EditorSettings();
  stored.setValue(key, value);
  stored.sync();
  SettingsWritten(stored.status() == QSettings::NoError);
}

void TForm1::SettingsWritten(bool written) {
  if (written || settingsFailureSaid_) return;
  settingsFailureSaid_ = true;
  Dialogs().ShowMessage(Message("SettingsUnwritable",
                                "Настройки редактора не записать в «%1»: последние файлы и настройки слежения за "
                                "рукой не сохранятся до следующего запуска.")
                            .arg(ui::EditorSettings().fileName()));
}

void TForm1::ForgetRecentFile(const QString& file) {
  QStringList recent = RecentFiles();
  if (recent.removeAll(file) == 0) return;
  StoreSetting("recentFiles", recent);
  FillRecentMenu();
}

void TForm1::ModelIsSaved(const std::string& path) {
  editor_.MarkSaved();
  documentPath_ = path;
  UpdateCaption();
  WatchFiles();
  if (!path.empty()) watch_->Seen(AbsolutePath(path));
  if (path.empty()) return;
  const QString file = QFileInfo(ToQt(path)).absoluteFilePath();
  QStringList recent = RecentFiles();
  recent.removeAll(file);
  recent.prepend(file);
  while (recent.size() > kRecentFiles) recent.removeLast();
  StoreSetting("recentFiles", recent);
  FillRecentMenu();
}

void TForm1::FillRecentMenu() {
  menu_.RecentMenu->clear();
  const QStringList recent = RecentFiles();
  for (const QString& file : recent) {
    // A file deleted since is not offered; the list keeps it should it come back (a drive plugged in).
    if (!QFileInfo::exists(file)) continue;
    QAction* a = menu_.RecentMenu->addAction(file);
    connect(a, &QAction::triggered, this, [this, file] {
      RunEvent([this, file] {
        if (!OpenModelFile(file.toStdString()) && !QFileInfo::exists(file)) ForgetRecentFile(file);
      });
    });
  }
  menu_.RecentMenu->setEnabled(!menu_.RecentMenu->actions().isEmpty());
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls[0].isLocalFile()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls[0].isLocalFile()) return;
  event->acceptProposedAction();
  const std::string path = urls[0].toLocalFile().toStdString();
  const QPoint at = event->position().toPoint();
  RunEvent([this, path, at] {
    // A picture of any kind goes to the panel it is dropped on (one the game would refuse is offered
    // for conversion there); anything else opens as a description file.
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "tga" || suffix == "png" || suffix == "bmp" || suffix == "jpg" || suffix == "jpeg") {
      if (!DropPicture(path, at))
        Dialogs().ShowMessage(Message("DropPictureWhere",
                                      "Картинку «%1» можно бросить на панель свойств анимации "
                                      "(лист или маска) или на панель кусков.")
                                  .arg(ToQt(FileNamePart(path))));
      return;
    }
    OpenModelFile(path);
  });
}

bool TForm1::DropPicture(const std::string& path, QPoint pos) {
  QWidget* under = childAt(pos);
  auto within = [&](const QWidget* panel) {
    for (const QWidget* w = under; w; w = w->parentWidget())
      if (w == panel) return !panel->isHidden();
    return false;
  };
  if (within(animPanel_->pAnim)) {
    animPanel_->DropPicture(path, under);
    return true;
  }
  if (within(gibsPanel_->pGibs)) {
    gibsPanel_->DropPicture(path, under);
    return true;
  }
  return false;
}

void TForm1::UpdateCaption() {
  QString caption = QString::fromUtf8(kCaption);
  if (!documentPath_.empty()) caption += " - " + ToQt(FileNamePart(documentPath_));
  if (Modified()) caption += " *";
  if (windowTitle() != caption) setWindowTitle(caption);
}

void TForm1::LeaveFocusedEdit() {
  // A window that is not active gets no focus events, so its edit's exit is raised directly then.
  if (QWidget* focus = focusWidget(); focus && focus != this) {
    if (isActiveWindow()) {
      setFocus(Qt::OtherFocusReason);
    } else if (auto* control = dynamic_cast<TControlEvents*>(focus); control && control->OnExit) {
      RunFromCode(control->OnExit);
    }
  }
}

bool TForm1::MayDropModel() {
  LeaveFocusedEdit();
  if (!Modified()) return true;
  switch (dialogs_->AskSaveChanges()) {
    case ui::IDialogs::SaveChoice::Save:
      SaveModel();
      return !Modified();  // a cancelled or failed save keeps the edits and the window
    case ui::IDialogs::SaveChoice::Discard: return true;
    case ui::IDialogs::SaveChoice::Cancel: break;
  }
  return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool mayClose = true;
  RunEvent([&] { mayClose = MayDropModel(); });
  if (mayClose)
    QMainWindow::closeEvent(event);
  else
    event->ignore();
}

// ---------------------------------------------------------------------------------------------
// Text and files at the window's edge

QString TForm1::ToQt(const std::string& utf8) { return QString::fromStdString(utf8); }

QString TForm1::Message(const char* key, const char* russian) const {
  return ToQt(catalogue_.MessageText(key, russian));
}

std::optional<std::string> TForm1::FromQt(const QString& text, bool fileName) {
  std::string utf8 = text.toStdString();
  // Of a file name only the bare resource name goes into the description file; the folders it
  // lies in are the system's own and may use any script.
  const std::string written = fileName ? ResourceName(utf8) : utf8;
  if (FitsCp1251(written)) return utf8;
  dialogs_->ShowMessage((fileName ? Message("FileNameNotCp1251",
                                            "Имя файла «%1» содержит символ «%2», которого нет в кодировке "
                                            "Windows-1251: в файл описания модели его не записать. Текст не принят.")
                                  : Message("TextNotCp1251",
                                            "Текст «%1» содержит символ «%2», которого нет в кодировке Windows-1251: "
                                            "в файл описания модели его не записать. Текст не принят."))
                            .arg(ToQt(written), ToQt(FirstCharacterNotInCp1251(written))));
  return std::nullopt;
}

std::optional<std::string> TForm1::ChooseFile(FileDialogSpec& dialog, bool save) {
  std::optional<QString> chosen = save ? dialogs_->SaveFile(dialog) : dialogs_->OpenFile(dialog);
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  const QString path = ui::ApplyDefaultExtension(*chosen, dialog.DefaultExt);
  dialog.FileName = path;
  return path.toStdString();
}

// ---------------------------------------------------------------------------------------------
// The edit history

void TForm1::AlreadySaid(const std::string& text) {
  if (eventDepth_ > 0) shownThisEvent_.push_back(text);
}

void TForm1::Push(QUndoCommand* step) {
  // A change made while a spin edit of this window has the focus was typed or stepped there (or is
  // the range's clamp as the focus leaves it: the focus has moved, but its signal comes after).
  if (focusedSpin_)
    if (auto* command = dynamic_cast<ui::ModelCommand*>(step)) command->TypedIn(focusedSpin_, focusTime_);
  editor_.History().push(step);
}

void TForm1::DocumentChanged(const ui::DocumentChange& c) {
  using What = ui::DocumentChange::What;
  // Another picture named: that is the file to watch now.
  if (c.Kind == What::Sheet || c.Kind == What::Mask || c.Kind == What::GibsPicture || c.Kind == What::GibsMask)
    WatchFiles();
  if (c.Kind == What::Sheet) ShowAnimationMarks();
  // The panels have shown the change already; the preview shows what the model now holds.
  switch (c.Kind) {
    case What::FlagPoint:
    case What::Point:
    case What::Points: RedrawPreview(); return;
    default: return;
  }
}

void TForm1::ShowPlaceOf(const QUndoCommand* step) {
  // A step of several (a drag over frames, the empty animations filled) shows the place of its first.
  while (step && step->childCount() > 0) step = step->child(0);
  const auto* command = dynamic_cast<const ui::ModelCommand*>(step);
  const std::optional<ui::StepPlace> place = command ? command->Place() : std::nullopt;
  if (!place || place->Animation < 0) return;
  const Selection to{place->Animation, place->Weapon >= 0 ? place->Weapon : preview_.CurrentWeapon,
                     place->Frame >= 0 ? place->Frame : preview_.CurrentFrame};
  if (to.Animation == preview_.CurrentAnimation && to.Weapon == preview_.CurrentWeapon &&
      to.Frame == preview_.CurrentFrame)
    return;
  GoTo(to);
}

void TForm1::acUndoClick() {
  // A drag in progress is a step not yet made, from where the point was at its start: an undo
  // under it would be overwritten by the next move.
  if (Dragging()) return;
  // An edit being typed in is a change not yet made: it is made first, and is then what is undone.
  LeaveFocusedEdit();
  ShowPlaceOf(editor_.History().command(editor_.History().index() - 1));
  editor_.History().undo();
}

void TForm1::acRedoClick() {
  if (Dragging()) return;
  LeaveFocusedEdit();  // a change made now drops the steps there were to redo, as any change does
  ShowPlaceOf(editor_.History().command(editor_.History().index()));
  editor_.History().redo();
}
