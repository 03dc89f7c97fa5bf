#pragma once
// Steps of the sound lists: a whole list with its count, or one entry's name or level.
#include <vector>

#include "ui/commands/Command.h"

namespace vesmer::ui {

// A whole sound list with its count: adding drops entries kept past the count, so only the whole
// list puts them back.
struct SoundListValue {
  std::vector<TSoundRec> Sounds;
  std::uint8_t Count = 0;
  int Selected = -1;  // the row shown selected with this value
};

class SoundListCommand final : public ModelCommand {
 public:
  SoundListCommand(EditorDocument& document, const char* text, bool pain, SoundListValue before, SoundListValue after);

 private:
  DocumentChange Apply(bool after) override;
  bool pain_;
  SoundListValue before_, after_;
};

// One entry of a sound list: its name or its level.
class SoundEntryCommand final : public ModelCommand {
 public:
  SoundEntryCommand(EditorDocument& document, const char* text, bool pain, int index, TSoundRec before,
                    TSoundRec after);

 private:
  DocumentChange Apply(bool after) override;
  bool pain_;
  int index_;
  TSoundRec before_, after_;
};

}  // namespace vesmer::ui
