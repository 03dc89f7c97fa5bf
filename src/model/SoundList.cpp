/*
 * Edits a sound list and its count in place: both are references, so these const methods still
 * change the caller's data.
 */
#include "model/SoundList.h"

#include <algorithm>

namespace vesmer {

int SoundList::Size() const { return std::min<int>(Count, static_cast<int>(Sounds.size())); }

int SoundList::Add(TSoundRec entry) const {
  const int n = Size();
  if (n >= 255) return -1;
  // Without this cut the new entry would land behind any leftovers, and not at index n.
  Sounds.resize(static_cast<std::size_t>(n));
  Sounds.push_back(std::move(entry));
  Count = static_cast<std::uint8_t>(n + 1);
  return n;
}

bool SoundList::Rename(int index, std::string fileName) const {
  if (!Has(index)) return false;
  Sounds[static_cast<std::size_t>(index)].FileName = std::move(fileName);
  return true;
}

bool SoundList::SetLevel(int index, std::uint8_t level) const {
  if (!Has(index)) return false;
  Sounds[static_cast<std::size_t>(index)].Level = level;
  return true;
}

bool SoundList::Remove(int index) const {
  if (!Has(index)) return false;
  const int n = Size();
  // Cut first, so that length and count agree after the erase.
  Sounds.resize(static_cast<std::size_t>(n));
  Sounds.erase(Sounds.begin() + index);
  Count = static_cast<std::uint8_t>(n - 1);
  return true;
}

}  // namespace vesmer
