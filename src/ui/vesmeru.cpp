// Construction, event binding, the first show and start-up, the handler guard, text at the window's edge.
#include "ui/vesmeru.h"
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
      dialogs_->ShowMessage(ExceptionText(std::current_exception(), Catalogue));
    }
    // Every change to the model comes through a handler: the caption follows it here.
    UpdateCaption();
  });
  tool_ = std::make_unique<ui::GripPointTool>(*this);
  // Every step of the history changes the document; the window shows what it says changed.
  connect(&Editor, &ui::EditorDocument::Changed, this, [this](const ui::DocumentChange& c) { DocumentChanged(c); });
  SetMessageSink([this](const std::string& text) {
    if (eventDepth_ > 0) {
      if (std::find(shownThisEvent_.begin(), shownThisEvent_.end(), text) != shownThisEvent_.end()) return;
      shownThisEvent_.push_back(text);
    }
    dialogs_->ShowMessage(ToQt(text));
  });
  // A refused picture is said in the window's language.
  Document.RefusalText = [this](const PictureRefusal& refusal) { return RefusalText(refusal); };
  // BMP backgrounds and the pictures to convert through Qt's readers, which the window links anyway.
  UseQtBitmapReader();
  // Two: a bitmap's decode cannot be stopped, and the next pick should not wait for it.
  pictureThreads_ = std::make_unique<QThreadPool>();
  pictureThreads_->setMaxThreadCount(2);

  BuildControls();
  BuildMenu();
  BindEvents();

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setTimerType(Qt::PreciseTimer);
  Timer->setInterval(kTickMilliseconds);
  connect(Timer, &QTimer::timeout, this, [this] { RunEvent([this] { TimerTimer(); }); });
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
  // A picture still being decoded is of no use now; what it posts back goes with this window.
  backgroundStop_.request_stop();
  pictureThreads_->waitForDone();
  Timer->stop();
  SetEventGuard({});
  SetMessageSink({});
  // The canvases outlive nothing that still paints them.
  Image->SetCanvas(nullptr);
  iGibs->SetCanvas(nullptr);
}


void TForm1::BindEvents() {
  // Change handlers return at once while code fills the controls (the guard flag is set), so that
  // filling the controls never writes back into the model. Only the handlers bound through this
  // are guarded; the playback order box stores its state even then, and the zoom, playback, check
  // box and button handlers do not look at the flag.
  auto guarded = [this](void (TForm1::*handler)()) {
    return [this, handler] {
      if (!Preview.UpdatingControls) (this->*handler)();
    };
  };
  cbAnimations->OnChange = guarded(&TForm1::cbAnimationsChange);
  cbWeapons->OnChange = guarded(&TForm1::cbWeaponsChange);
  seFrame->OnChange = guarded(&TForm1::seFrameChange);

  sbMOpen->OnClick = [this] { sbMOpenClick(); };
  sbMSave->OnClick = [this] { sbMSaveClick(); };
  sbMNew->OnClick = [this] { sbMNewClick(); };
  sbSaveQVPAK->OnClick = [this] { sbSaveQVPAKClick(); };
  edMName->OnExit = [this] { edMNameExit(); };
  edMAuthor->OnExit = [this] { edMAuthorExit(); };
  edMDescription->OnExit = [this] { edMDescriptionExit(); };
  seMFlagX->OnChange = guarded(&TForm1::seMFlagXChange);
  seMFlagY->OnChange = guarded(&TForm1::seMFlagYChange);
  seFlagAngle->OnChange = guarded(&TForm1::seFlagAngleChange);

  edAnimFile->OnExit = [this] { edAnimFileExit(); };
  edAnimFile->OnKeyPress = [this](QChar c) { edAnimFileKeyPress(c); };
  sbAnimFileOpen->OnClick = [this] { sbAnimFileOpenClick(); };
  edAnimMask->OnExit = [this] { edAnimMaskExit(); };
  edAnimMask->OnKeyPress = [this](QChar c) { edAnimMaskKeyPress(c); };
  sbAnimMaskOpen->OnClick = [this] { sbAnimMaskOpenClick(); };
  cbBackAnim->OnClick = [this] { cbBackAnimClick(); };
  cbBackAnim->OnExit = [this] { cbBackAnimExit(); };
  cbBackAnim->OnKeyPress = [this](QChar c) { cbBackAnimKeyPress(c); };
  seAnimDelay->OnChange = guarded(&TForm1::seAnimDelayChange);

  sbAnimOnOff->OnClick = [this] { sbAnimOnOffClick(); };
  sbZoom->OnClick = [this] { sbZoomClick(); };
  sbOpenBgPicture->OnClick = [this] { sbOpenBgPictureClick(); };
  cbBgOnOff->OnClick = [this] { cbBgOnOffClick(); };
  cbBgOnOff->OnExit = [this] { cbBgOnOffExit(); };
  cbBgOnOff->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbBgOnOffKeyDown(k, m); };
  cbShowWeapon->OnClick = [this] { cbShowWeaponClick(); };
  cbShowWeapon->OnExit = [this] { cbShowWeaponExit(); };
  cbShowWeapon->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbShowWeaponKeyDown(k, m); };
  seZoom->OnChange = [this] { seZoomChange(); };
  cbClip->OnClick = [this] { cbClipClick(); };
  cbClip->OnExit = [this] { cbClipExit(); };
  cbClip->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { cbClipKeyDown(k, m); };
  btnBg->OnClick = [this] { btnBgClick(); };
  shaBg->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { shaBgMouseDown(b, m, x, y); };
  btnPlayerColor->OnClick = [this] { btnPlayerColorClick(); };
  shaPlayer->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    shaPlayerMouseDown(b, m, x, y);
  };

  seWeapX->OnChange = guarded(&TForm1::seWeapXChange);
  seWeapY->OnChange = guarded(&TForm1::seWeapYChange);
  ScrollBox2->OnClick = [this] { ScrollBox2Click(); };
  Image->OnClick = [this] { ScrollBox2Click(); };
  Image->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { ImageMouseDown(b, m, x, y); };
  Image->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { ImageMouseUp(b, m, x, y); };
  Image->OnWheel = [this](int steps, Qt::KeyboardModifiers) { ImageWheel(steps); };

  edGibsFile->OnExit = [this] { edGibsFileExit(); };
  sbGibsFileOpen->OnClick = [this] { sbGibsFileOpenClick(); };
  edGibsMask->OnExit = [this] { edGibsMaskExit(); };
  sbGibsMaskOpen->OnClick = [this] { sbGibsMaskOpenClick(); };
  // Showing a model sets the box by code: its steps must not reset the model's unique piece then.
  cbGibsOnce->OnClick = guarded(&TForm1::cbGibsOnceClick);
  cbGibsOnce->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) {
    if (!Preview.UpdatingControls) cbGibsOnceKeyDown(k, m);
  };
  seGibsCount->OnChange = guarded(&TForm1::seGibsCountChange);
  seGibsCount->OnExit = guarded(&TForm1::seGibsCountExit);
  edGibsOnce->OnExit = [this] { edGibsOnceExit(); };

  sbAddPain->OnClick = [this] { sbAddPainClick(); };
  sbAddDie->OnClick = [this] { sbAddDieClick(); };
  lbPain->OnClick = [this] { lbPainClick(); };
  lbPain->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { lbPainKeyDown(k, m); };
  lbDie->OnClick = [this] { lbDieClick(); };
  lbDie->OnKeyDown = [this](int k, Qt::KeyboardModifiers m) { lbDieKeyDown(k, m); };
  sbPainOpen->OnClick = [this] { sbPainOpenClick(); };
  sbDieOpen->OnClick = [this] { sbDieOpenClick(); };
  edPainName->OnExit = [this] { edPainNameExit(); };
  edPainName->OnKeyPress = [this](QChar c) { edPainNameKeyPress(c); };
  edDieName->OnExit = [this] { edDieNameExit(); };
  edDieName->OnKeyPress = [this](QChar c) { edDieNameKeyPress(c); };
  cbPainLevel->OnChange = guarded(&TForm1::cbPainLevelChange);
  cbDieLevel->OnChange = guarded(&TForm1::cbDieLevelChange);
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
  random_.seed(
      static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));

  PreviewCanvas = Canvas(kFrameSide, kFrameSide, kFuchsia);
  Image->SetCanvas(&PreviewCanvas);
  GibsCanvas = Canvas(kGibsCanvasSide, kGibsCanvasSide, kFuchsia);
  iGibs->SetCanvas(&GibsCanvas);
  GibsImage.Clear();
  GibsMaskImage.Clear();
  BackgroundPicture = Canvas();
  BackgroundImage.Clear();

  // The catalogue's sprites and the new model's pictures are all looked up in the same few folders.
  ScopedResolverCache folderListings;
  ReadCatalogueIntoWindow();
  cbAnimations->SetItemIndex(0);
  cbWeapons->SetItemIndex(0);
  SetDefaultModel();
  RedrawPreview();
}

void TForm1::ReadCatalogueIntoWindow() {
  catalogueFound_ = FileExists(cataloguePath_);
  ReadCatalogue(cataloguePath_, Catalogue, Stores, *progress_, random_);
  shaBg->SetBrushColour(Catalogue.BackgroundColour);
  shaPlayer->SetBrushColour(Catalogue.PlayerColour);
  cbAnimations->Clear();
  for (const AnimationKind& k : Catalogue.AnimationKinds) cbAnimations->AddItem(ToQt(k.Name));
  cbWeapons->Clear();
  for (const WeaponKind& k : Catalogue.WeaponKinds) cbWeapons->AddItem(ToQt(k.Name));
  cbDieLevel->Clear();
  for (const std::string& n : Catalogue.DieLevelNames) cbDieLevel->AddItem(ToQt(n));
  cbPainLevel->Clear();
  for (const std::string& n : Catalogue.PainLevelNames) cbPainLevel->AddItem(ToQt(n));
  ApplyInterfaceTexts();
  // Qt's dialog buttons follow the interface's language; a catalogue with English texts says so.
  ui::UseQtLanguage(ui::InterfaceLanguage(Catalogue.InterfaceText("Language", "")));
}


void TForm1::SetDefaultModel() {
  Document.New(Catalogue);
  Editor.History().clear();  // the steps name places in the model that was
  ModelToControls();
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
  Editor.MarkSaved();
  documentPath_ = path;
  UpdateCaption();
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
  RecentMenu->clear();
  const QStringList recent = RecentFiles();
  for (const QString& file : recent) {
    // A file deleted since is not offered; the list keeps it should it come back (a drive plugged in).
    if (!QFileInfo::exists(file)) continue;
    QAction* a = RecentMenu->addAction(file);
    connect(a, &QAction::triggered, this, [this, file] {
      RunEvent([this, file] {
        if (!OpenModelFile(file.toStdString()) && !QFileInfo::exists(file)) ForgetRecentFile(file);
      });
    });
  }
  RecentMenu->setEnabled(!RecentMenu->actions().isEmpty());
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
    if (QString::fromStdString(path).endsWith(".tga", Qt::CaseInsensitive)) {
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
  // The mask's edit or button takes the mask; anywhere else on the panel, the picture.
  const bool mask = under == edAnimMask || under == sbAnimMaskOpen || under == Label23 || under == edGibsMask ||
                    under == sbGibsMaskOpen || under == Label20;
  if (within(pAnim)) {
    if (mask)
      PutIntoEdit(edAnimMask, path, [this] { edAnimMaskExit(); });
    else
      PutIntoEdit(edAnimFile, path, [this] { edAnimFileExit(); });
    return true;
  }
  if (within(pGibs)) {
    if (mask)
      PutIntoEdit(edGibsMask, path, [this] { edGibsMaskExit(); });
    else
      PutIntoEdit(edGibsFile, path, [this] { edGibsFileExit(); });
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
  return ToQt(Catalogue.MessageText(key, russian));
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

std::optional<std::string> TForm1::TakeFileName(TEdit* edit, const std::string& field) {
  std::optional<std::string> text = FromQt(edit->Text(), true);
  if (!text) edit->SetText(ToQt(field));  // refused: the edit shows what the model still holds
  return text;
}

std::optional<std::string> TForm1::TakeEditText(TEdit* edit, const std::string& field) {
  std::optional<std::string> text = FromQt(edit->Text());
  if (!text) edit->SetText(ToQt(field));
  return text;
}

// ---------------------------------------------------------------------------------------------
// The edit history

void TForm1::Push(QUndoCommand* step) {
  // A change made while a spin edit of this window has the focus was typed or stepped there (or is
  // the range's clamp as the focus leaves it: the focus has moved, but its signal comes after).
  if (focusedSpin_)
    if (auto* command = dynamic_cast<ui::ModelCommand*>(step)) command->TypedIn(focusedSpin_, focusTime_);
  Editor.History().push(step);
}

void TForm1::DocumentChanged(const ui::DocumentChange& c) {
  using What = ui::DocumentChange::What;
  const TModelAnimation* a = c.Animation >= 0 && static_cast<std::size_t>(c.Animation) < Model.Animations.size()
                                 ? &Model.Animations[static_cast<std::size_t>(c.Animation)]
                                 : nullptr;
  const bool shown = a && c.Animation == Preview.CurrentAnimation;
  // Values set by code below raise the controls' change events: the guard keeps them from storing.
  switch (c.Kind) {
    case What::Name: edMName->SetText(ToQt(Model.Name)); return;
    case What::Author: edMAuthor->SetText(ToQt(Model.Author)); return;
    case What::Description: edMDescription->SetText(ToQt(Model.Description)); return;
    case What::FlagPoint:
      if (!c.MadeHere) {
        ui::GuardScope guard(Preview.UpdatingControls);
        seMFlagX->SetValue(Model.FlagPoint.X);
        seMFlagY->SetValue(Model.FlagPoint.Y);
      }
      RedrawPreview();
      return;
    case What::FlagAngle:
      if (!c.MadeHere) {
        ui::GuardScope guard(Preview.UpdatingControls);
        seFlagAngle->SetValue(Model.FlagAngle);
      }
      return;
    case What::Point:
      if (!c.MadeHere) ShowCurrentPoint();
      RedrawPreview();
      return;
    case What::Points:
      ShowCurrentPoint();
      RedrawPreview();
      return;
    case What::Sheet:
    case What::Mask: ShowSheet(c.Animation, c.Kind == What::Mask); return;
    case What::Delay:
      if (!c.MadeHere && shown) {
        ui::GuardScope guard(Preview.UpdatingControls);
        seAnimDelay->SetValue(a->WaitCount);
        ShowDelay(a->WaitCount);
      }
      return;
    case What::PlaybackOrder:
      if (shown) {
        ui::GuardScope guard(Preview.UpdatingControls);
        cbBackAnim->SetChecked(a->BackAnim == 1);
      }
      return;
    case What::Sounds:
    case What::Sound: ShowSounds(c.Pain, c.Index); return;
    case What::GibsPicture:
    case What::GibsMask: ShowGibsPicture(c.Kind == What::GibsMask); return;
    case What::GibsCount:
      if (!c.MadeHere) {
        ui::GuardScope guard(Preview.UpdatingControls);
        seGibsCount->SetValue(Model.GibsCount);
      }
      return;
    case What::GibsOnce: ShowGibsOnce(); return;
  }
}

void TForm1::acUndoClick() {
  // A drag in progress is a step not yet made, from where the point was at its start: an undo
  // under it would be overwritten by the next move.
  if (tool_->Active()) return;
  // An edit being typed in is a change not yet made: it is made first, and is then what is undone.
  LeaveFocusedEdit();
  Editor.History().undo();
}

void TForm1::acRedoClick() {
  if (tool_->Active()) return;
  LeaveFocusedEdit();  // a change made now drops the steps there were to redo, as any change does
  Editor.History().redo();
}
