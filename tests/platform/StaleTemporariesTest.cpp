// What saves killed part way leave behind, and which of it a later save removes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/AtomicFileWriter.h"
#include "platform/FileIO.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace vesmer::testing;
using vesmer::UnableToWrite;
using vesmer::WriteFileAtomic;

TEST(Save, ALaterSaveRemovesOnlyItsOwnStaleTemporaries) {
  TempDir dir;
  const std::string target = dir.file("walk.txt");
  const auto hoursAgo = [](int h) { return fs::file_time_type::clock::now() - std::chrono::hours(h); };
  struct Left {
    const char* name;
    int hoursOld;
    bool removed;
  };
  const Left left[] = {
      {"walk.txt.tmpab12cd34", 2, true},   // a killed save's, long ago
      {"walk.txt.tmpzz00zz00", 0, false},  // may be a save running now
      {"walk.txt.tmpab12cd3", 2, false},   // not the writer's pattern
#ifndef _WIN32                             // where it would be the first one's name
      {"walk.txt.tmpAB12CD34", 2, false},
#endif
      {"other.txt.tmpab12cd34", 2, false},  // another file's
      {"walk.txt.tmpab12cd34x", 2, false},
  };
  for (const Left& l : left) {
    WriteFile(dir.file(l.name), "x");
    fs::last_write_time(dir.file(l.name), hoursAgo(l.hoursOld));
  }
  WriteFileAtomic(target, "new", UnableToWrite(target));
  EXPECT_EQ(ReadFile(target), "new");
  for (const Left& l : left) EXPECT_EQ(!fs::exists(dir.file(l.name)), l.removed) << l.name;
}
