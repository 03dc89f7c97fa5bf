#pragma once
// Editing a sound list of the model (pain or death) together with its count, so that the entries
// the window lists, the count and what is saved stay in step: entries 0..count-1 are the list.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Model.h"

namespace vesmer {

struct SoundList {
  std::vector<TSoundRec>& Sounds;
  std::uint8_t& Count;

  // The entries that count: the first Count (fewer when the list is shorter).
  int Size() const;
  bool Has(int index) const { return index >= 0 && index < Size(); }

  // Appends an entry after the counted ones (entries kept past the count, such as the reader's
  // terminator, are dropped first) and raises the count. Returns its index, or -1 when the list
  // already holds the most a count can say (255).
  int Add(TSoundRec entry) const;
  // Each returns false and changes nothing when index is not an entry of the list.
  bool Rename(int index, std::string fileName) const;
  bool SetLevel(int index, std::uint8_t level) const;
  bool Remove(int index) const;
};

}  // namespace vesmer
