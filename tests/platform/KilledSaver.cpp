// The Windows kill test's saving process: says it has started (one byte on its output), then saves
// over model.wad in its current folder until it is killed.
#include <cstdio>

#include "platform/SaveSupport.h"

int main() {
  const vesmer::testing::KillVersions versions;
  std::fputc('s', stdout);
  std::fflush(stdout);
  try {
    vesmer::testing::SaveForever("model.wad", versions);
  } catch (...) {
  }
  return 3;
}
