#pragma once
// Watches the files the window shows (pictures, weapon sprites, the description file) for changes
// another program makes. The files' folders are watched too: a paint program that saves by writing
// a new file and renaming it over the old one replaces the file the watch was on. A change is told
// once the file has settled (no event for a moment), and only when its size or time differs from
// what was seen, so the window's own writes and repeated events cost nothing.
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vesmer::ui {

class FileWatch final : public QObject {
 public:
  explicit FileWatch(QObject* parent = nullptr);
  // The files to watch from now on (UTF-8 paths); a file already watched keeps what was seen of it.
  void Watch(const std::vector<std::string>& files);
  // Takes the file as it is now as seen (after the window wrote or read it itself).
  void Seen(const std::string& file);
  // A watched file changed on disk (or appeared, or went), once it settled.
  std::function<void(const std::string& file)> OnChanged;
  // How long a file must be quiet before it counts as changed.
  void SetSettleTime(int milliseconds) { settle_.setInterval(milliseconds); }

 private:
  struct State {
    bool Exists = false;
    qint64 Size = -1;
    QDateTime Modified;
    friend bool operator==(const State&, const State&) = default;
  };
  static State Now(const std::string& file);
  void Check();
  void Rewatch(const std::string& file, const State& state);
  QFileSystemWatcher watcher_;
  QTimer settle_;
  std::map<std::string, State> files_;
};

}  // namespace vesmer::ui
