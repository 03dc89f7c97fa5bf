#pragma once
// The main window: the selection strip, the six group panels, the menu, the live preview and the
// handlers that bind the model record to the controls.
#include <QMainWindow>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <vector>

#include "catalogue/EditorCatalogue.h"
#include "document/ModelDocument.h"
#include "model/Model.h"
#include "platform/Progress.h"
#include "preview/Compose.h"
#include "preview/Pointing.h"
#include "preview/PreviewState.h"
#include "raster/Canvas.h"
#include "raster/TGA.h"
#include "track/GripTracking.h"
#include "ui/Dialogs.h"
#include "ui/EditorDocument.h"
#include "ui/commands/Commands.h"
#include "ui/tools/PreviewTool.h"
#include "ui/widgets/Widgets.h"

class QAction;
class QMenu;
class QThreadPool;
class QTimer;
class QUndoCommand;
class QUndoStack;

namespace vesmer::ui {
class GripPointTool;
}

class TForm1 : public QMainWindow {
  Q_OBJECT
  friend class vesmer::ui::GripPointTool;  // a tool makes its steps as the handlers do

 public:
  // cataloguePath: the catalogue file (UTF-8 path); empty means vesmer.ini beside the executable.
  // dialogs: the dialog seam; null means Qt's dialogs. The window does not own a given seam.
  explicit TForm1(const QString& cataloguePath = {}, vesmer::ui::IDialogs* dialogs = nullptr,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  // The progress window, created after this one; the first show initialises only once it is set.
  void SetProgressWindow(vesmer::IProgress* progress) { progress_ = progress; }
  bool Initialised() const { return initialised_; }
  // Whether a picked BMP or JPEG background is still being decoded (or its result not yet taken).
  bool BackgroundPending() const { return backgroundPending_ > 0; }
  // How many such decodes have begun on their thread (a pick replaced before its thread starts
  // never begins).
  unsigned BackgroundDecodesBegun() const { return backgroundBegun_.load(); }

  // --- controls, named as the catalogue's interface texts address them ---
  QWidget* Client = nullptr;  // the client area that holds the strip and the panels

  vesmer::TLabel *Label4, *Label5, *Label26;
  vesmer::TComboBox *cbAnimations, *cbWeapons;
  vesmer::TSpinEdit* seFrame;

  vesmer::TPanel* pModel;
  vesmer::TLabel *Label9, *Label10, *Label11, *Label12, *Label13, *Label14, *Label15;
  vesmer::TSpeedButton *sbMOpen, *sbMSave, *sbMNew, *sbSaveQVPAK, *sbFlagPick;
  vesmer::TEdit *edMName, *edMAuthor, *edMDescription, *edMVersion;
  vesmer::TSpinEdit *seMFlagX, *seMFlagY, *seFlagAngle;

  vesmer::TPanel* pAnim;
  vesmer::TLabel *Label3, *Label22, *Label23, *Label24, *Label25, *lbAnimDelay;
  vesmer::TEdit *edAnimFile, *edAnimMask, *edAnimFrames;
  vesmer::TSpeedButton *sbAnimFileOpen, *sbAnimMaskOpen;
  vesmer::TCheckBox* cbBackAnim;
  vesmer::TSpinEdit* seAnimDelay;

  vesmer::TPanel* pRenderOpts;
  vesmer::TLabel *Label2, *Label1;
  vesmer::TSpeedButton *sbAnimOnOff, *sbZoom, *sbOpenBgPicture;
  vesmer::TCheckBox *cbBgOnOff, *cbShowWeapon, *cbClip;
  vesmer::TSpinEdit* seZoom;
  vesmer::TButton *btnBg, *btnPlayerColor;
  vesmer::TColourShape *shaBg, *shaPlayer;

  vesmer::TPanel* pSprite;
  vesmer::TLabel* Label27;
  vesmer::TSpinEdit *seWeapX, *seWeapY;
  vesmer::TSpeedButton* sbWeapPick;
  vesmer::TScrollBox* ScrollBox2;
  vesmer::TPreviewImage* Image;

  vesmer::TPanel* pGibs;
  vesmer::TLabel *Label18, *Label19, *Label20, *Label21;
  vesmer::TScrollBox* ScrollBox1;
  vesmer::TPreviewImage* iGibs;
  vesmer::TEdit *edGibsFile, *edGibsMask, *edGibsOnce;
  vesmer::TSpeedButton *sbGibsFileOpen, *sbGibsMaskOpen;
  vesmer::TCheckBox* cbGibsOnce;
  vesmer::TSpinEdit* seGibsCount;

  vesmer::TPanel* pSounds;
  vesmer::TLabel *Label6, *Label7, *Label16, *Label8, *Label17;
  vesmer::TSpeedButton *sbAddPain, *sbAddDie, *sbPainOpen, *sbDieOpen;
  vesmer::TListBox *lbPain, *lbDie;
  vesmer::TEdit *edPainName, *edDieName;
  vesmer::TComboBox *cbPainLevel, *cbDieLevel;

  // Non-visual components.
  vesmer::ui::FileDialogSpec odTGA, odTXT, sdTXT, odWAV, opd, sdQVPAK, odMarker, sdExport;
  QTimer* Timer = nullptr;

  // The main menu bar, in order: N1 "Модель", mnEdit "Правка", N8 "Панели", mnView "Вид", mnPoints
  // "Точки", and the item N15 "?".
  QMenu *N1, *N8;
  QMenu* RecentMenu = nullptr;  // "Последние файлы" in "Модель": the files opened or saved last
  QMenu* mnView = nullptr;      // "Вид": display options
  QMenu* mnPoints = nullptr;    // "Точки": the point tools
  QAction *acPointToNext = nullptr, *acPointToAll = nullptr, *acShiftPoints = nullptr, *acCopyWeaponPoints = nullptr;
  QAction* acOnionSkin = nullptr;  // the previous frame and the grip point's path on the preview
  // Grip points found instead of placed (in "Точки"), and the option to give them to every weapon.
  QAction *acFollowHand = nullptr, *acFollowHandBoth = nullptr, *acMarkerPoints = nullptr, *acTrackAllWeapons = nullptr,
          *acTrackSettings = nullptr;
  // Following the hand's settings, as the user last set them (kept in the settings).
  vesmer::TrackSettings TrackOptions;
  QAction* acExport = nullptr;  // "Экспорт анимации..." in "Модель"
  QAction *N3, *N4, *N2, *N5, *N6, *N7, *N9, *N10, *N11, *N12, *N14, *N13, *N15;
  // "Правка", after "Модель": undo and redo of the model's edits, enabled while there is a step.
  QMenu* mnEdit = nullptr;
  QAction *acUndo = nullptr, *acRedo = nullptr;

  // --- what the window owns for the whole run ---
  vesmer::EditorCatalogue Catalogue;
  // The document: the model with its folder and pictures, its edit history and what was saved. The
  // names below are the parts of it the handlers use.
  vesmer::ui::EditorDocument Editor;
  vesmer::ModelDocument& Document = Editor.Document();
  vesmer::AnimationStores& Stores = Document.Stores;
  vesmer::TModel& Model = Document.Model;
  std::string& ModelFolder = Document.Folder;  // with its trailing separator; "" until the first open
  vesmer::TTGAFile& GibsImage = Document.GibsImage;
  vesmer::TTGAFile& GibsMaskImage = Document.GibsMaskImage;
  vesmer::PreviewState Preview;
  vesmer::Canvas PreviewCanvas, GibsCanvas;
  vesmer::TTGAFile BackgroundImage;
  vesmer::Canvas BackgroundPicture;
  // The six group panels in panels-menu order, and their design places.
  std::vector<vesmer::TPanel*> PanelList;
  std::vector<QPoint> PanelHomes;
  bool Dragging() const { return tool_->Active(); }

  // --- operations other parts of the window call ---
  void FormCreate();
  void FormShow();
  void RedrawPreview();
  void StopPlayback();
  void ModelToControls();
  void SetDefaultModel();
  // Whether the model has changed since it was opened, created or saved.
  bool Modified() const { return Editor.Modified(); }
  // Before the model is replaced or the window closes: true when nothing unsaved would be lost
  // (nothing changed, the user saved, or chose to discard); false when the user cancelled.
  bool MayDropModel();
  // Opens a description file named on the command line; false (after saying so) when it is no file.
  bool OpenModelFile(const std::string& path);
  void ApplyInterfaceTexts();

  // --- the edit history: every change the handlers make to the model is one step on it ---
  QUndoStack& History() { return Editor.History(); }
  void acUndoClick();
  void acRedoClick();
  // The point tools, for the shown animation and weapon.
  void acPointToNextClick();
  void acPointToAllClick();
  void acShiftPointsClick();
  void acCopyWeaponPointsClick();
  // Grip tracking for the shown animation and weapon: from the shown frame on (and with
  // alsoBackward before it too), or from a marker picture; each one step of the history.
  void acFollowHandClick(bool alsoBackward);
  void acMarkerPointsClick();
  void acTrackSettingsClick();
  // The shown animation's sheet for the tracking (playback stopped); null, after saying why, when
  // there is nothing to track.
  const vesmer::TTGAFile* TrackedSheet();
  // One step of the history: the found points into the shown weapon's list, or every weapon's.
  void ApplyTracked(const char* what, const vesmer::TrackResult& result);
  // The shown animation and weapon as a GIF or a PNG strip, composed as the preview shows them.
  void acExportClick();
  // What the preview's controls say now.
  vesmer::PreviewSettings CurrentPreviewSettings() const;
  // What the steps call after writing the model, so that the controls and the preview show it.
  void ShowCurrentPoint();
  // Shows the selected animation's properties in [2] (no playback stop, no frame reset).
  void ShowAnimationProperties();
  // The delay label: waitCount ticks in milliseconds, in the unit the label's caption has.
  void ShowDelay(std::int64_t waitCount);
  // An animation's sheet or mask as the model names it: its picture reloaded when the name is an
  // existing file (emptied when it names none), and the panel and preview when the animation is the
  // one shown.
  void ShowSheet(int animation, bool mask);
  // One sound list (pain or death) from the model, `selected` its selected row (-1: none).
  void ShowSounds(bool pain, int selected);
  // The gibs picture or mask as the model names it, reloaded when it is an existing file (emptied
  // when it names none), its edit and the preview.
  void ShowGibsPicture(bool mask);
  void ShowGibsOnce();
  // Shows what a step of the history changed, as the document announces it.
  void DocumentChanged(const vesmer::ui::DocumentChange& change);
  // Sizes the window to its visible panels.
  void FitToPanels();
  // Moves the window back into the screen's available area.
  void KeepOnScreen();

  // --- handlers ---
  void cbAnimationsChange();
  void cbWeaponsChange();
  void seFrameChange();
  void seWeapXChange();
  void seWeapYChange();
  void sbAnimOnOffClick();
  void TimerTimer();
  void sbZoomClick();
  void seZoomChange();

  void sbMNewClick();
  void sbMOpenClick();
  void sbMSaveClick();
  void sbSaveQVPAKClick();

  void edMNameExit();
  void edMAuthorExit();
  void edMDescriptionExit();
  void seMFlagXChange();
  void seMFlagYChange();
  void seFlagAngleChange();

  void ScrollBox2Click();
  void ImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void ImageWheel(int steps);
  // Bound only while a drag lasts: attached at mouse-down, detached at mouse-up.
  void ImageMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
  void ImageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void edAnimFileExit();
  void edAnimFileKeyPress(QChar key);
  void sbAnimFileOpenClick();
  void edAnimMaskExit();
  void edAnimMaskKeyPress(QChar key);
  void sbAnimMaskOpenClick();
  void cbBackAnimClick();
  void cbBackAnimExit();
  void cbBackAnimKeyPress(QChar key);
  void seAnimDelayChange();
  void sbOpenBgPictureClick();
  void cbBgOnOffClick();
  void cbBgOnOffExit();
  void cbBgOnOffKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void cbShowWeaponClick();
  void cbShowWeaponExit();
  void cbShowWeaponKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void cbClipClick();
  void cbClipExit();
  void cbClipKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void btnBgClick();
  void shaBgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void btnPlayerColorClick();
  void shaPlayerMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void edGibsFileExit();
  void sbGibsFileOpenClick();
  void edGibsMaskExit();
  void sbGibsMaskOpenClick();
  void cbGibsOnceClick();
  void cbGibsOnceKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void seGibsCountChange();
  void seGibsCountExit();
  void edGibsOnceExit();
  void sbAddPainClick();
  void sbAddDieClick();
  void lbPainClick();
  void lbPainKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void lbDieClick();
  void lbDieKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void sbPainOpenClick();
  void sbDieOpenClick();
  void edPainNameExit();
  void edPainNameKeyPress(QChar key);
  void edDieNameExit();
  void edDieNameKeyPress(QChar key);
  void cbPainLevelChange();
  void cbDieLevelChange();
  void N7Click();
  void N9Click(QAction* item);
  void N15Click();

  // The dialog seam in use.
  vesmer::ui::IDialogs& Dialogs() { return *dialogs_; }
  const std::string& CataloguePath() const { return cataloguePath_; }
  bool CatalogueFound() const { return catalogueFound_; }

  // Text at the window's edge: model and core strings are UTF-8.
  static QString ToQt(const std::string& utf8);
  // What the user typed or chose, for the model; nullopt (after telling the user) when what would be
  // written into the description file holds a character Windows-1251 cannot hold: the whole text,
  // or for a file name (fileName) only its bare resource name.
  std::optional<std::string> FromQt(const QString& text, bool fileName = false);
  // A message of the window: the catalogue's [Messages] text for key, else the built-in Russian one.
  QString Message(const char* key, const char* russian) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A description file dropped on the window opens as one named on the command line.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  void BindEvents();
  void ReadCatalogueIntoWindow();
  // A picture the model names into store; a refusal names slot and its file.
  void LoadModelImage(vesmer::TTGAFile& store, const std::string& name, const vesmer::PictureSlot& slot);
  // How the window says a picture the reader refused: the reader's words, what the picture is and its
  // file, and how to mend it, in the catalogue's language.
  std::string RefusalText(const vesmer::PictureRefusal& refusal) const;
  // Before saving into folder: offers to copy there what would not be found beside the saved file;
  // false when the user cancels the save.
  bool CarryResources(const std::string& folder);
  // The save behind Ctrl+S: the dialog, the question when another program changed the file since it
  // was read, the copying of pictures, the write. Stopped: the user said no after choosing the file.
  enum class SaveOutcome { Saved, NoFileChosen, Stopped };
  SaveOutcome SaveModel();
  // Reads a description file into the model and shows it.
  void ReadModelFile(const std::string& path);
  // One step of the history: the shown weapon's points of the shown animation become `after`.
  void ApplyPointTool(const char* what, std::vector<vesmer::TPoint> after);
  // Shows frame `frame` of the selected animation, as if typed into the frame edit.
  void ShowFrame(int frame);
  // Selects an animation, weapon and frame, as a problem found before packing names them.
  void GoTo(vesmer::Selection to);
  // One of the keys that walk through frames, weapons and animations.
  void WalkTo(int key);
  // A random colour for a swatch: blue, green, red drawn in that order.
  void RandomColour(vesmer::TColourShape* swatch);
  // The colour dialog for a swatch.
  void PickColour(vesmer::TColourShape* swatch);
  // Sheet or mask edit left: the picture's new name into the model, the file into its store.
  void SheetEdited(bool mask);
  void GibsPictureEdited(bool mask);
  void OpenIntoEdit(vesmer::TEdit* edit, const std::function<void()>& exit);
  // A picture's path into its edit, taken as if chosen in the edit's open dialog.
  void PutIntoEdit(vesmer::TEdit* edit, const std::string& path, const std::function<void()>& exit);
  // A TGA dropped at pos (window coordinates) on the animation or gibs panel; false elsewhere.
  bool DropPicture(const std::string& path, QPoint pos);
  void RestackPanels();

  // The two halves of the sounds panel run the same code over their own controls and list.
  struct SoundHalf;
  // Fills both lists from the model, no row selected.
  void ShowSoundLists();
  void FillSoundList(const SoundHalf& half);
  SoundHalf PainHalf();
  SoundHalf DieHalf();
  void SoundSelect(const SoundHalf& half);
  void SoundRename(const SoundHalf& half);
  void SoundAdd(const SoundHalf& half);
  void SoundLevel(const SoundHalf& half);
  void SoundRemove(const SoundHalf& half);
  void SoundOpen(const SoundHalf& half);
  void SoundKey(const SoundHalf& half, int key);
  // Sizes Image, ScrollBox2, iGibs, ScrollBox1 and the panels after a composition.
  void ShowPreviewSizes();
  // The chosen file of a dialog (UTF-8), its default extension applied; nullopt on cancel.
  std::optional<std::string> ChooseFile(vesmer::ui::FileDialogSpec& dialog, bool save);
  // An edit's file name for a model string; nullopt (the edit showing field again) when its bare
  // name does not fit Windows-1251.
  std::optional<std::string> TakeFileName(vesmer::TEdit* edit, const std::string& field);
  // An edit's typed text for a model string; nullopt (the edit showing field again) when
  // Windows-1251 cannot hold it.
  std::optional<std::string> TakeEditText(vesmer::TEdit* edit, const std::string& field);
  void HeaderEdited(vesmer::TEdit* edit, vesmer::ui::HeaderText field);
  // Text typed into an edit reaches the model when the edit is left: leaves it.
  void LeaveFocusedEdit();
  // Runs the step (its redo) and keeps it for undo.
  void Push(QUndoCommand* step);
  unsigned long long focusTime_ = 0;      // counts the focus's moves
  const QWidget* focusedSpin_ = nullptr;  // the spin edit of this window with the focus, if any
  QMetaObject::Connection focusWatch_;

  template <class T>
  T* Add(T* control);  // records the control in creation order

  std::string cataloguePath_;
  std::unique_ptr<vesmer::ui::IDialogs> ownDialogs_;
  vesmer::ui::IDialogs* dialogs_ = nullptr;
  vesmer::IProgress* progress_ = nullptr;
  vesmer::NullProgress noProgress_;
  bool initialised_ = false;
  bool catalogueFound_ = true;  // false: no vesmer.ini was found at start (the about box says so)
  // The model as it was last opened, created or saved, and the description file it came from or
  // went to ("" for a new model): the caption and the guard against losing edits compare with it.
  std::string documentPath_;
  void ModelIsSaved(const std::string& path);
  // Keeps a value in the editor's settings; a failure to write them is said once a run.
  void StoreSetting(const QString& key, const QVariant& value);
  void SettingsWritten(bool written);
  bool settingsFailureSaid_ = false;
  // A recent file that is gone: out of the list and the menu.
  void ForgetRecentFile(const QString& file);
  void FillRecentMenu();
  void UpdateCaption();
  // The depth of handlers running, and the core's messages the outermost one has shown.
  int eventDepth_ = 0;
  std::vector<std::string> shownThisEvent_;
  // The tool the mouse on the preview works: dragging the grip point.
  std::unique_ptr<vesmer::ui::PreviewTool> tool_;
  bool showHandled_ = false;
  // BMP and JPEG backgrounds are decoded on these threads while the window goes on; only the
  // latest pick is shown, and a pick stops the decode of the one before.
  struct DecodedBackground;
  void BackgroundDecoded(unsigned pick, DecodedBackground& decoded);
  std::unique_ptr<QThreadPool> pictureThreads_;
  std::stop_source backgroundStop_;
  unsigned backgroundPick_ = 0;  // counts the picks
  int backgroundPending_ = 0;    // decodes whose result the window has not taken yet
  std::atomic<unsigned> backgroundBegun_{0};
  std::mt19937 random_;
  std::vector<QWidget*> components_;  // visual controls in creation order
};
