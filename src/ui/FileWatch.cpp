#include "ui/FileWatch.h"

#include <QFileInfo>
#include <QSet>

namespace vesmer::ui {

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(150);
  connect(&settle_, &QTimer::timeout, this, [this] { Check(); });
  // Every event starts the wait again: a file being written is told once, when it is done.
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
}

FileWatch::State FileWatch::Now(const std::string& file) {
  const QFileInfo info(QString::fromStdString(file));
  if (!info.exists()) return {};
  return {true, info.size(), info.lastModified()};
}

void FileWatch::Watch(const std::vector<std::string>& files) {
  std::map<std::string, State> next;
  for (const std::string& f : files) {
    if (f.empty() || next.count(f)) continue;
    const auto seen = files_.find(f);
    next[f] = seen != files_.end() ? seen->second : Now(f);
  }
  files_ = std::move(next);
  QSet<QString> paths;
  for (const auto& [file, state] : files_) {
    const QFileInfo info(QString::fromStdString(file));
    if (state.Exists) paths.insert(info.absoluteFilePath());
    paths.insert(info.absolutePath());
  }
  const QStringList watched = watcher_.files() + watcher_.directories();
  for (const QString& w : watched)
    if (!paths.contains(w)) watcher_.removePath(w);
  for (const QString& p : paths)
    if (!watched.contains(p)) watcher_.addPath(p);
}

void FileWatch::Seen(const std::string& file) {
  const auto f = files_.find(file);
  if (f == files_.end()) return;
  f->second = Now(file);
  // A save replaces the file by a rename: the watch goes on the new one.
  Rewatch(file, f->second);
}

void FileWatch::Rewatch(const std::string& file, const State& state) {
  // The watch may still be listed while it sits on the file that was replaced: set it anew.
  const QString path = QFileInfo(QString::fromStdString(file)).absoluteFilePath();
  watcher_.removePath(path);
  if (state.Exists) watcher_.addPath(path);
}

void FileWatch::Check() {
  std::vector<std::string> changed;
  for (auto& [file, state] : files_) {
    const State now = Now(file);
    if (now == state) continue;
    state = now;
    changed.push_back(file);
    // A file replaced by a rename is a new file to the system: the watch goes on the new one.
    Rewatch(file, now);
  }
  for (const std::string& file : changed)
    if (OnChanged) OnChanged(file);
}

}  // namespace vesmer::ui
