#pragma once
// What a panel (and a preview tool) asks of the window it sits in. The window is the one place that
// knows every panel; a panel knows only this, the document and its own controls.
#include <QString>
#include <optional>
#include <string>

#include "catalogue/EditorCatalogue.h"
#include "preview/PreviewState.h"
#include "ui/Dialogs.h"
#include "ui/EditorDocument.h"

class QUndoCommand;

namespace vesmer::ui {

class PanelHost {
 public:
  virtual EditorDocument& Editor() = 0;
  virtual const EditorCatalogue& Catalogue() const = 0;
  // Which animation, weapon and frame are shown, and the guard that keeps code-set values from
  // being stored.
  virtual PreviewState& Preview() = 0;
  virtual IDialogs& Dialogs() = 0;
  // A message of the window: the catalogue's [Messages] text for key, else the built-in Russian one.
  virtual QString Message(const char* key, const char* russian) const = 0;
  // What the user typed or chose, for the model; nullopt (after telling the user) when what would be
  // written into the description file holds a character Windows-1251 cannot hold: the whole text,
  // or for a file name only its bare resource name.
  virtual std::optional<std::string> FromQt(const QString& text, bool fileName) = 0;
  // The chosen file of a dialog (UTF-8), its default extension applied; nullopt on cancel.
  virtual std::optional<std::string> ChooseFile(FileDialogSpec& dialog, bool save) = 0;
  // The dialog sheets, masks and gibs pictures are picked with (it remembers the last folder).
  virtual FileDialogSpec& PictureDialog() = 0;
  // A text the window has shown during this user action: the core's messages do not show it again.
  virtual void AlreadySaid(const std::string& text) = 0;
  // Runs the step (its redo) and keeps it for undo.
  virtual void Push(QUndoCommand* step) = 0;
  virtual void RedrawPreview() = 0;
  virtual void StopPlayback() = 0;
  // The point edits of panel [4] show the shown frame's grip point.
  virtual void ShowCurrentPoint() = 0;
  // The flag point edits of panel [1] show the model's flag point.
  virtual void ShowFlagPoint() = 0;
  // The shown animation's sheet changed: frame 0 is shown, the frame box's range follows.
  virtual void ShowFirstFrame() = 0;

 protected:
  ~PanelHost() = default;
};

}  // namespace vesmer::ui
