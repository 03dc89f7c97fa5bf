#pragma once
// The main window: the selection strip, the menu, the live preview and the wiring between the six
// group panels (ui/panels), the document they show and the preview tool.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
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
#include "ui/FileWatch.h"
#include "ui/panels/AnimationPanel.h"
#include "ui/panels/FramesPanel.h"
#include "ui/panels/GibsPanel.h"
#include "ui/panels/ModelPanel.h"
#include "ui/panels/PanelHost.h"
#include "ui/panels/RenderPanel.h"
#include "ui/panels/SoundsPanel.h"
#include "ui/panels/WeaponPointPanel.h"
#include "ui/tools/PreviewTool.h"
#include "ui/widgets/Widgets.h"

class QAction;
class QMenu;
class QUndoCommand;
class QUndoStack;

class TForm1 : public QMainWindow, private vesmer::ui::PanelHost, private vesmer::ui::RenderPanel::Window {
  Q_OBJECT

 public:
  // cataloguePath: the catalogue file (UTF-8 path); empty means vesmer.ini beside the executable.
  // dialogs: the dialog seam; null means Qt's dialogs. The window does not own a given seam.
  explicit TForm1(const QString& cataloguePath = {}, vesmer::ui::IDialogs* dialogs = nullptr,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  // The progress window, created after this one; the first show initialises only once it is set.
  void SetProgressWindow(vesmer::IProgress* progress) { progress_ = progress; }
  bool Initialised() const { return initialised_; }

  // --- the parts of the window, named as the catalogue's interface texts address their controls ---
  // The selection strip above the panels.
  struct SelectionStrip {
    vesmer::TLabel *Label4, *Label5, *Label26;
    vesmer::TComboBox *cbAnimations, *cbWeapons;
    vesmer::TSpinEdit* seFrame;
  };
  // The main menu bar, in order: N1 "Модель", mnEdit "Правка", N8 "Панели", mnView "Вид", mnPoints
  // "Точки", and the item N15 "?".
  struct MainMenu {
    QMenu *N1, *N8;
    QMenu* RecentMenu;  // "Последние файлы" in "Модель": the files opened or saved last
    QMenu* mnEdit;      // undo and redo of the model's edits, enabled while there is a step
    QMenu* mnView;      // display options
    QMenu* mnPoints;    // the point tools
    QAction *N3, *N4, *N2, *N5, *N6, *N7, *N9, *N10, *N11, *N12, *N14, *N13, *N16, *N15;
    QAction *acUndo, *acRedo, *acExport, *acOnionSkin, *acOnionNext;
    QAction *acPointToNext, *acPointToAll, *acShiftPoints, *acCopyWeaponPoints;
    // Grip points found instead of placed, and the option to give them to every weapon.
    QAction *acFollowHand, *acFollowHandBoth, *acMarkerPoints, *acTrackAllWeapons, *acTrackSettings;
  };
  // The file dialogs of the design that the window's commands use (each remembers its last file).
  struct FileDialogs {
    vesmer::ui::FileDialogSpec odTGA, odTXT, sdTXT, sdQVPAK, odMarker, sdExport;
  };
  const SelectionStrip& Strip() const { return strip_; }
  const MainMenu& Menu() const { return menu_; }
  FileDialogs& Files() { return files_; }
  vesmer::ui::ModelPanel& ModelPanel() { return *modelPanel_; }
  vesmer::ui::AnimationPanel& AnimationPanel() { return *animPanel_; }
  vesmer::ui::RenderPanel& RenderPanel() { return *renderPanel_; }
  vesmer::ui::WeaponPointPanel& PointPanel() { return *pointPanel_; }
  vesmer::ui::GibsPanel& GibsPanel() { return *gibsPanel_; }
  vesmer::ui::SoundsPanel& SoundsPanel() { return *soundsPanel_; }
  vesmer::ui::FramesPanel& FramesPanel() { return *framesPanel_; }
  // The group panels in panels-menu order.
  const std::vector<vesmer::TPanel*>& Panels() const { return panelList_; }
  QWidget* ClientArea() const { return client_; }

  // --- what the window shows ---
  vesmer::ui::EditorDocument& Editor() override { return editor_; }
  vesmer::ModelDocument& Document() { return editor_.Document(); }
  vesmer::TModel& Model() { return editor_.Model(); }
  const vesmer::EditorCatalogue& Catalogue() const override { return catalogue_; }
  vesmer::EditorCatalogue& Catalogue() { return catalogue_; }
  vesmer::PreviewState& Preview() override { return preview_; }
  const vesmer::Canvas& PreviewCanvas() const { return previewCanvas_; }
  const vesmer::Canvas& GibsCanvas() const { return gibsCanvas_; }
  // Following the hand's settings, as the user last set them (kept in the settings).
  vesmer::TrackSettings& TrackOptions() { return trackOptions_; }
  bool Dragging() const { return gripTool_->Active() || flagTool_->Active(); }

  // --- operations ---
  void FormCreate();
  void FormShow();
  void RedrawPreview() override;
  void StopPlayback() override;
  void SetDefaultModel();
  // The whole model as it is now: its pictures read, then every panel and the preview show it.
  void ShowWholeModel();
  // Whether the model has changed since it was opened, created or saved.
  bool Modified() const { return editor_.Modified(); }
  // Before the model is replaced or the window closes: true when nothing unsaved would be lost
  // (nothing changed, the user saved, or chose to discard); false when the user cancelled.
  bool MayDropModel();
  // Opens a description file named on the command line; false (after saying so) when it is no file.
  bool OpenModelFile(const std::string& path);
  void ApplyInterfaceTexts();

  // --- the edit history: every change the panels and commands make to the model is one step ---
  QUndoStack& History() { return editor_.History(); }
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
  // The shown animation and weapon as a GIF or a PNG strip, composed as the preview shows them.
  void acExportClick();
  // What the preview's controls say now.
  vesmer::PreviewSettings CurrentPreviewSettings() const;

  // --- the window's own handlers: the strip, the file commands of panel [1], the preview, the menu ---
  void cbAnimationsChange();
  void cbWeaponsChange();
  void seFrameChange();
  void sbMNewClick();
  void sbMOpenClick();
  void sbMSaveClick();
  void sbSaveQVPAKClick();
  void ScrollBox2Click();
  void ImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void ImageWheel(int steps);
  // Bound only while a drag lasts: attached at mouse-down, detached at mouse-up.
  void ImageMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
  void ImageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void sbFlagPickClick();
  void sbWeapPickClick();
  void N7Click();
  void N9Click(QAction* item);
  void N15Click();

  // The dialog seam in use.
  vesmer::ui::IDialogs& Dialogs() override { return *dialogs_; }
  const std::string& CataloguePath() const { return cataloguePath_; }
  bool CatalogueFound() const { return catalogueFound_; }

  // Text at the window's edge: model and core strings are UTF-8.
  static QString ToQt(const std::string& utf8);
  std::optional<std::string> FromQt(const QString& text, bool fileName = false) override;
  QString Message(const char* key, const char* russian) const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A description file dropped on the window opens as one named on the command line.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What the panels and the preview tool ask of the window.
  std::optional<std::string> ChooseFile(vesmer::ui::FileDialogSpec& dialog, bool save) override;
  vesmer::ui::FileDialogSpec& PictureDialog() override { return files_.odTGA; }
  // Runs the step (its redo) and keeps it for undo.
  void Push(QUndoCommand* step) override;
  void AlreadySaid(const std::string& text) override;
  void ShowCurrentPoint() override;
  void ShowFlagPoint() override;
  void ShowFirstFrame() override;
  // The tool the mouse on the preview works now: the flag's while its pick button is down.
  vesmer::ui::PreviewTool& Tool();
  // The two pick buttons: one down puts the other up.
  void PickButtonClicked(bool flag);
  void PlaybackLocks(bool playing) override;
  void ShowPlayedFrame() override;
  void BackgroundPicked() override { WatchFiles(); }
  void ZoomChanged() override;
  // The zoom as the last run left it (the design's when no run has kept one).
  void RestoreZoom();
  bool restoringZoom_ = false;
  // The animation list shows in bold the animations whose sheet names a picture that is there.
  void ShowAnimationMarks();

  void BuildControls();
  void BuildMenu();
  void BindEvents();
  void ReadCatalogueIntoWindow();
  // Shows what a step of the history changed on the preview (the panels show it themselves).
  void DocumentChanged(const vesmer::ui::DocumentChange& change);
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
  // The animation kinds whose sheet and mask both name files; the empty animations can take theirs.
  std::vector<int> AnimationsWithPictures();
  // Gives every animation without a sheet or mask those of one the user picks among sources, as one
  // step; false when the user cancelled.
  bool FillEmptyAnimations(const std::vector<int>& sources);
  // Reads a description file into the model and shows it.
  void ReadModelFile(const std::string& path);
  // The shown animation's sheet for the tracking (playback stopped); null, after saying why, when
  // there is nothing to track.
  const vesmer::TTGAFile* TrackedSheet();
  // One step of the history: the found points into the shown weapon's list, or every weapon's.
  void ApplyTracked(const char* what, const vesmer::TrackResult& result);
  // One step of the history: the shown weapon's points of the shown animation become `after`.
  void ApplyPointTool(const char* what, std::vector<vesmer::TPoint> after);
  // Shows frame `frame` of the selected animation, as if typed into the frame edit.
  void ShowFrame(int frame);
  // Selects an animation, weapon and frame, as a problem found before packing names them.
  void GoTo(vesmer::Selection to);
  // One of the keys that walk through frames, weapons and animations.
  void WalkTo(int key);
  // A picture dropped at pos (window coordinates) on the animation or gibs panel; false elsewhere.
  bool DropPicture(const std::string& path, QPoint pos);
  void RestackPanels();
  // Sizes the window to its visible panels.
  void FitToPanels();
  // Moves the window back into the screen's available area.
  void KeepOnScreen();
  // Sizes Image, ScrollBox2, iGibs, ScrollBox1 and the panels after a composition.
  void ShowPreviewSizes();
  // Text typed into an edit reaches the model when the edit is left: leaves it.
  void LeaveFocusedEdit();
  void ModelIsSaved(const std::string& path);
  // Keeps a value in the editor's settings; a failure to write them is said once a run.
  void StoreSetting(const QString& key, const QVariant& value);
  void SettingsWritten(bool written);
  // A recent file that is gone: out of the list and the menu.
  void ForgetRecentFile(const QString& file);
  void FillRecentMenu();
  void UpdateCaption();
  // "Правка": the undo and redo items name their steps, in the interface's language.
  void ShowEditMenu();
  // Before a step is undone or redone: the animation, weapon and frame it changed are shown.
  void ShowPlaceOf(const QUndoCommand* step);
  QString StepName(const QString& text) const;
  QString undoText_, redoText_;
  // Files changed on disk by another program (vesmeru_watch.cpp).
  void WatchFiles();
  // The status line says what was written where: text with %1 the file and %2 its size.
  void SayWritten(const QString& text, const std::string& file);
  void FileChangedOnDisk(const std::string& file, int retry = 0);
  void DescriptionChangedOnDisk();
  // Where a picture the model names is read from (absolute; where it would be, when it is not yet).
  std::string PictureFile(const std::string& name) const;
  std::string SpriteFile(const vesmer::WeaponKind& weapon, std::size_t suffix) const;

  // Created first: the panels make their steps on it and listen to it.
  vesmer::ui::EditorDocument editor_;
  vesmer::EditorCatalogue catalogue_;
  vesmer::PreviewState preview_;
  vesmer::Canvas previewCanvas_, gibsCanvas_;
  vesmer::TrackSettings trackOptions_;

  QWidget* client_ = nullptr;  // the client area that holds the strip and the panels
  SelectionStrip strip_{};
  MainMenu menu_{};
  FileDialogs files_;
  std::unique_ptr<vesmer::ui::ModelPanel> modelPanel_;
  std::unique_ptr<vesmer::ui::AnimationPanel> animPanel_;
  std::unique_ptr<vesmer::ui::RenderPanel> renderPanel_;
  std::unique_ptr<vesmer::ui::WeaponPointPanel> pointPanel_;
  std::unique_ptr<vesmer::ui::GibsPanel> gibsPanel_;
  std::unique_ptr<vesmer::ui::SoundsPanel> soundsPanel_;
  std::unique_ptr<vesmer::ui::FramesPanel> framesPanel_;
  // The six group panels in panels-menu order, and their design places.
  std::vector<vesmer::TPanel*> panelList_;
  std::vector<QPoint> panelHomes_;
  std::vector<QWidget*> components_;  // visual controls in creation order

  unsigned long long focusTime_ = 0;      // counts the focus's moves
  const QWidget* focusedSpin_ = nullptr;  // the spin edit of this window with the focus, if any
  QMetaObject::Connection focusWatch_;

  std::string cataloguePath_;
  std::unique_ptr<vesmer::ui::IDialogs> ownDialogs_;
  vesmer::ui::IDialogs* dialogs_ = nullptr;
  vesmer::IProgress* progress_ = nullptr;
  vesmer::NullProgress noProgress_;
  bool initialised_ = false;
  bool catalogueFound_ = true;  // false: no vesmer.ini was found at start (the about box says so)
  // The description file the model came from or went to ("" for a new model), for the caption.
  std::string documentPath_;
  bool settingsFailureSaid_ = false;
  // The depth of handlers running, and the core's messages the outermost one has shown.
  int eventDepth_ = 0;
  std::vector<std::string> shownThisEvent_;
  // The tools the mouse on the preview works: dragging the grip point or the flag point.
  std::unique_ptr<vesmer::ui::PreviewTool> gripTool_, flagTool_;
  bool showHandled_ = false;
  std::unique_ptr<vesmer::ui::FileWatch> watch_;
};
