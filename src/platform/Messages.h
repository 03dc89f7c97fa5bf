#pragma once
// Where the core's user-facing messages go. The window shows them in a message box, the command-line
// tool prints them to stderr; tests capture them. The core itself never shows anything.
#include <functional>
#include <string>

namespace vesmer {

using MessageSink = std::function<void(const std::string& text)>;

// Shows a plain message (UTF-8 text) through the current sink.
void ShowMessage(const std::string& text);

// Replaces the sink while the guard lives; the previous one comes back after.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink previous_;
};

// Installs a sink for the whole process (the window and the CLI call it once at start).
void SetMessageSink(MessageSink sink);

}  // namespace vesmer
