/*
 * Passes each message to one process-wide sink, which prints to stderr until another is installed.
 */
#include "platform/Messages.h"

#include <cstdio>

namespace vesmer {

namespace {
MessageSink& Current() {
  static MessageSink sink = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
  return sink;
}
}  // namespace

void ShowMessage(const std::string& text) {
  if (Current()) Current()(text);
}

void SetMessageSink(MessageSink sink) { Current() = std::move(sink); }

// Guards must end in reverse order of creation, since each puts back the sink it found.
ScopedMessageSink::ScopedMessageSink(MessageSink sink) : previous_(std::move(Current())) {
  Current() = std::move(sink);
}

ScopedMessageSink::~ScopedMessageSink() { Current() = std::move(previous_); }

}  // namespace vesmer
