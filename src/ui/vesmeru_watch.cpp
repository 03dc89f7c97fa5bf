// Files changed on disk by another program: the pictures the window shows are read again (a sheet of
// a new width changes the frame count as one step of the history), the description file is read
// again when nothing is unsaved and asked about otherwise. A file caught half-written is tried again
// and the picture shown meanwhile stays.
#include <QStatusBar>
#include <QTimer>
#include <filesystem>

#include "ui/vesmeru.h"
#include "ui/vesmeru_internal.h"

#include "platform/Paths.h"
#include "preview/Playback.h"

using namespace vesmer;

namespace {
constexpr int kRetryMilliseconds = 300;
constexpr int kRetries = 20;  // six seconds for a paint program to finish writing
}  // namespace

std::string TForm1::PictureFile(const std::string& name) const {
  const std::vector<std::string> files = editor_.Document().PictureFiles(name);
  if (files.empty()) return {};
  for (const std::string& f : files)
    if (FileExists(f)) return AbsolutePath(f);
  // Not there yet: where it would be found beside the model, should it appear.
  return AbsolutePath(files.back());
}

std::string TForm1::SpriteFile(const WeaponKind& weapon, std::size_t suffix) const {
  const std::string relative = "Weapons\\" + weapon.ID + catalogue_.Suffixes[suffix] + ".tga";
  if (FileExists(relative)) return AbsolutePath(relative);
  const std::string beside = FolderPart(cataloguePath_) + relative;
  return FileExists(beside) ? AbsolutePath(beside) : std::string();
}

void TForm1::SayWritten(const QString& text, const std::string& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(NativePath(file), ec);
  statusBar()->showMessage(text.arg(ToQt(file)).arg(ec ? 0 : static_cast<qulonglong>(size)), 15000);
}

void TForm1::WatchFiles() {
  std::vector<std::string> files;
  if (!documentPath_.empty()) files.push_back(AbsolutePath(documentPath_));
  const TModel& m = editor_.Document().Model;
  files.push_back(PictureFile(m.GibsResource));
  files.push_back(PictureFile(m.GibsMask));
  for (const TModelAnimation& a : m.Animations) {
    files.push_back(PictureFile(a.Resource));
    files.push_back(PictureFile(a.Mask));
  }
  for (const WeaponKind& w : catalogue_.WeaponKinds)
    for (std::size_t s = 0; s < w.Sprites.size() && s < catalogue_.Suffixes.size(); ++s)
      files.push_back(SpriteFile(w, s));
  files.push_back(renderPanel_->BackgroundPath());
  watch_->Watch(files);
}

void TForm1::FileChangedOnDisk(const std::string& file, int retry) {
  if (!documentPath_.empty() && file == AbsolutePath(documentPath_)) {
    DescriptionChangedOnDisk();
    return;
  }
  bool unread = false;
  auto reread = [&](TTGAFile& store) {
    TTGAFile fresh;
    if (!ui::ReadPictureQuietly(fresh, file)) {
      unread = true;  // the picture shown stays until the file reads
      return false;
    }
    store = std::move(fresh);
    return true;
  };
  ModelDocument& document = editor_.Document();
  const TModel& m = document.Model;
  QString notice;
  for (std::size_t i = 0; i < m.Animations.size() && i < document.Stores.AnimationSheets.size(); ++i) {
    const TModelAnimation& a = m.Animations[i];
    if (PictureFile(a.Resource) == file) {
      TTGAFile fresh;
      if (!ui::ReadPictureQuietly(fresh, file)) {
        unread = true;
      } else {
        ui::SheetValue after{a.Resource, a.Frames, a.Points};
        const int frames = FitFramesToSheet(fresh.Width, after.Frames, after.Points);
        if (frames <= kMaxFrames && after.Frames != a.Frames) {
          // A new width: the frame count and point lists follow, as one step the user can undo.
          Push(new ui::SheetCommand(editor_, static_cast<int>(i), false, {a.Resource, a.Frames, a.Points}, after,
                                    "Лист перечитан с диска"));
        } else if (frames <= kMaxFrames) {
          document.Stores.AnimationSheets[i] = std::move(fresh);
        }
        notice = Message("SheetReloaded",
                         "Лист «%1» изменён на диске и перечитан. Ctrl+T — следить за рукой с текущего кадра.")
                     .arg(ToQt(FileNamePart(file)));
      }
    }
    if (i < document.Stores.AnimationMasks.size() && PictureFile(a.Mask) == file)
      reread(document.Stores.AnimationMasks[i]);
  }
  if (PictureFile(m.GibsResource) == file) reread(document.GibsImage);
  if (PictureFile(m.GibsMask) == file) reread(document.GibsMaskImage);
  for (WeaponKind& w : catalogue_.WeaponKinds)
    for (std::size_t s = 0; s < w.Sprites.size() && s < catalogue_.Suffixes.size(); ++s)
      if (SpriteFile(w, s) == file) reread(w.Sprites[s]);
  if (renderPanel_->BackgroundPath() == file) renderPanel_->ReloadBackground();
  if (unread && retry < kRetries) {
    QTimer::singleShot(kRetryMilliseconds, this,
                       [this, file, retry] { RunEvent([&] { FileChangedOnDisk(file, retry + 1); }); });
  }
  if (!notice.isEmpty()) statusBar()->showMessage(notice, 15000);
  framesPanel_->Refresh();
  RedrawPreview();
}

void TForm1::DescriptionChangedOnDisk() {
  // The window's own save changed it too: only another program's bytes count.
  if (!Document().ChangedOnDisk(documentPath_)) return;
  const std::string path = documentPath_;
  if (!Modified()) {
    ReadModelFile(path);
    statusBar()->showMessage(Message("DescriptionReloaded", "Файл «%1» изменён другой программой и перечитан.")
                                 .arg(ToQt(FileNamePart(path))),
                             15000);
    return;
  }
  const ui::IDialogs::ChangedChoice choice = Dialogs().AskFileChanged(
      {Message("DescriptionChangedAsk",
               "Файл описания изменён другой программой. Открыть его заново? Несохранённые правки пропадут."),
       QString(), Message("FileChangedReopen", "Открыть заново"),
       Message("DescriptionChangedKeep", "Оставить мои правки")});
  if (choice == ui::IDialogs::ChangedChoice::Reopen) ReadModelFile(path);
}
