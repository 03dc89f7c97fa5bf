#pragma once
// The one seam through which the window's handlers reach dialogs and message boxes. The window
// uses Qt's dialogs (QtDialogs); tests put a scripted stand-in in its place, so no test ever waits
// on a real dialog.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "track/GripTracking.h"

class QWidget;

namespace vesmer::ui {

// What a file dialog of the window is: its component name and the settings of its design.
struct FileDialogSpec {
  QString Name;            // odTXT, sdQVPAK, ...
  std::string Filter;      // "TXT|*.txt", "JPG, BMP|*.jpg;*.bmp|All|*.*"
  std::string DefaultExt;  // "*.txt", or "" for none
  QString FileName;        // the path chosen last through this dialog ("" before the first choice)
};

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // The chosen path, or nullopt when the user cancels.
  virtual std::optional<QString> OpenFile(const FileDialogSpec& dialog) = 0;
  virtual std::optional<QString> SaveFile(const FileDialogSpec& dialog) = 0;
  // An open dialog for pictures (it may preview them).
  virtual std::optional<QString> PickPicture(const FileDialogSpec& dialog) = 0;
  virtual std::optional<QColor> PickColour(const QColor& initial) = 0;
  // A plain message box; returns when the user has closed it.
  virtual void ShowMessage(const QString& text) = 0;
  // "Сохранить изменения?" with save, discard and cancel, asked before unsaved edits would be lost.
  enum class SaveChoice { Save, Discard, Cancel };
  virtual SaveChoice AskSaveChanges() { return SaveChoice::Discard; }
  // What the check found before packing, one line each: pack anyway, or go back (with the index of
  // the line double-clicked to go to its place, -1 for none).
  // The problems found before packing and what may be done about them.
  struct ProblemsOffer {
    QStringList Lines;
    bool CanPack = true;   // packing can succeed: "pack anyway" is offered
    bool CanFill = false;  // some animation lacks its sheet or mask and another has both
    QString Note;          // why packing cannot succeed, shown above the list ("" when it can)
  };
  struct ProblemsAnswer {
    bool PackAnyway = true;
    int Chosen = -1;    // the row double-clicked, to go to its place
    bool Fill = false;  // fill the empty animations from another
  };
  virtual ProblemsAnswer ShowProblems(const ProblemsOffer& offer) {
    (void)offer;
    return {};
  }
  // A picture the game's reader refuses: the text says why and how to mend it; true when the user
  // chose to convert it (the button named convert), false for OK.
  virtual bool OfferConversion(const QString& text, const QString& convert) {
    (void)text, (void)convert;
    return false;
  }
  // A yes-or-no question whose no changes nothing (replacing a file); true for yes.
  virtual bool AskYesNo(const QString& question) {
    (void)question;
    return false;
  }
  // Which animation the empty ones take their sheet and mask from: an index into names, nullopt on cancel.
  virtual std::optional<int> AskAnimation(const QString& question, const QStringList& names, int preselected) {
    (void)question, (void)names;
    return preselected;
  }
  // The offset of a point tool, and for copying from another weapon which one (an index into
  // weapons; the list empty when no weapon is asked for). nullopt on cancel.
  struct PointOffset {
    int Dx = 0, Dy = 0;
    int Weapon = -1;
  };
  virtual std::optional<PointOffset> AskPointOffset(const QString& title, const QStringList& weapons) {
    (void)title, (void)weapons;
    return std::nullopt;
  }
  // The settings of following the hand, starting from current (OK gives the new ones; nullopt on cancel).
  virtual std::optional<TrackSettings> AskTrackSettings(const TrackSettings& current) {
    (void)current;
    return std::nullopt;
  }
  // The file about to be saved was changed by another program since it was read: overwrite it,
  // open it again (the edits are dropped), or cancel the save. The texts come from the catalogue.
  enum class ChangedChoice { Overwrite, Reopen, Cancel };
  struct ChangedTexts {
    QString Question, Overwrite, Reopen, Cancel;
  };
  virtual ChangedChoice AskFileChanged(const ChangedTexts& texts) {
    (void)texts;
    return ChangedChoice::Cancel;
  }
  // Saving into another folder: these pictures and sounds would not be found beside the saved file.
  enum class CarryChoice { Copy, SaveAnyway, Cancel };
  virtual CarryChoice AskCarryResources(const QStringList& lines) {
    (void)lines;
    return CarryChoice::SaveAnyway;
  }
};

// "TXT|*.txt" (description|patterns, patterns separated by ";") -> Qt's "TXT (*.txt)" list joined by
// ";;". "*.*" becomes "*" so files without a dot are listed too.
QString QtFilterFromDesign(const std::string& filter);

// The extension a Qt filter's first plain pattern gives ("PNG (*.png)" -> "png"); "" for "All (*)".
QString SuffixOfQtFilter(const QString& filter);

// A typed name without an extension gets the dialog's default extension ("*.txt" -> ".txt").
QString ApplyDefaultExtension(const QString& path, const std::string& defaultExt);

// A text of the window by its [Messages] key: the catalogue's, else the built-in Russian one given.
using TextLookup = std::function<QString(const char* key, const char* russian)>;

// The texts the real dialogs show themselves (the ones the window passes in aside).
struct DialogTexts {
  QString SaveChanges;
  QString ProblemsTitle, ProblemsHeader, ProblemsBack, ProblemsPackAnyway, ProblemsFill;
  // The carry question is CarryIntro, a blank line, the files one a line, a blank line, CarryQuestion.
  QString CarryIntro, CarryQuestion, CarryCopy, CarrySaveAnyway;
  QString OffsetWeapon, OffsetX, OffsetY;
  QString TrackTitle, TrackPatch, TrackRadius, TrackThreshold, TrackPixels;  // TrackPixels: the spins' suffix

  // Every text through lookup; without one, the built-in Russian texts.
  static DialogTexts From(const TextLookup& lookup);
  // All of them, in the order above.
  QStringList All() const;
};

// The real dialogs, parented to the window; their own texts come through lookup (none: Russian).
class QtDialogs final : public IDialogs {
 public:
  explicit QtDialogs(QWidget* parent, TextLookup lookup = {}) : parent_(parent), lookup_(std::move(lookup)) {}
  // The texts the dialogs show now (the catalogue may have been read since the dialogs were made).
  DialogTexts Texts() const { return DialogTexts::From(lookup_); }
  std::optional<QString> OpenFile(const FileDialogSpec& dialog) override;
  std::optional<QString> SaveFile(const FileDialogSpec& dialog) override;
  std::optional<QString> PickPicture(const FileDialogSpec& dialog) override;
  std::optional<QColor> PickColour(const QColor& initial) override;
  void ShowMessage(const QString& text) override;
  SaveChoice AskSaveChanges() override;
  ProblemsAnswer ShowProblems(const ProblemsOffer& offer) override;
  std::optional<int> AskAnimation(const QString& question, const QStringList& names, int preselected) override;
  bool OfferConversion(const QString& text, const QString& convert) override;
  bool AskYesNo(const QString& question) override;
  CarryChoice AskCarryResources(const QStringList& lines) override;
  ChangedChoice AskFileChanged(const ChangedTexts& texts) override;
  std::optional<PointOffset> AskPointOffset(const QString& title, const QStringList& weapons) override;
  std::optional<TrackSettings> AskTrackSettings(const TrackSettings& current) override;

 private:
  std::optional<QString> Run(const FileDialogSpec& dialog, bool save);
  QWidget* parent_;
  TextLookup lookup_;
};

}  // namespace vesmer::ui
