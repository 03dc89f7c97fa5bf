// Packing a model: the records in order with their names and contents, the failure messages, and
// that a failed pack writes no archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifdef __linux__
#include <sched.h>
#endif

#include "archive/ArchiveTestSupport.h"
#include "archive/PackModel.h"
#include "archive/WADEDITOR.h"
#include "platform/FileIO.h"
#include "platform/Messages.h"

using namespace vesmer;
using namespace vesmer::testing;
namespace fs = std::filesystem;

namespace {
// Packs a small model from a temporary folder and checks the archive byte for byte, the messages
// reported and the progress steps. The fixture writes the source files and fills the model before
// each test; a test then alters the model or the paths and calls Run, which hands the fixture's
// state to PackModel and collects its messages. Messages pile up over the runs of one test, so a
// test that compares a later run by itself clears them first. The Linux tests sample the process's
// thread count from inside the progress callbacks. The last test needs no model: it checks the
// file lookup that the expected "File not found" texts depend on.
EditorCatalogue TwoKinds() {
  EditorCatalogue cat;
  cat.AnimationKinds = {{"Stand", "Stand", 0, true}, {"Walk", "Walk", 0, true}};
  cat.WeaponKinds.resize(1);
  cat.WeaponKinds[0].ID = "pistol";
  return cat;
}

// Members are initialised in the order they are declared: dir must come before the paths built
// from it, and folder before description.
struct Pack : ::testing::Test {
  TempDir dir;
  EditorCatalogue cat = TwoKinds();
  std::string folder = dir.file("model") + "/";  // ModelFolder, with its separator
  std::string description = folder + "model.txt";
  std::string archive = dir.file("out.wad");
  std::vector<std::string> messages;
  TModel model;

  // Bare names as a description file read from disk gives them, plus a few full paths.
  void SetUp() override {
    WriteFile(description, "[Model]\nname=Packed\n");
    WriteFile(folder + "ouch.wav", Wav(3000, 1));
    WriteFile(dir.file("elsewhere/Scream.wav"), Wav(2000, 2));
    WriteFile(folder + "DIE1.WAV", Wav(1000, 3));
    WriteFile(folder + "bits.tga", Tga(32, 32, 4));
    WriteFile(dir.file("elsewhere/bitsmask.tga"), Tga(32, 32, 5));
    WriteFile(folder + "stand.tga", Tga(128, 64, 6));
    WriteFile(folder + "Stand_M.tga", Tga(128, 64, 7));
    WriteFile(folder + "walk.tga", Tga(256, 64, 8));
    WriteFile(dir.file("elsewhere/Walk_Mask.tga"), Tga(256, 64, 9));
    // The defaults must come first: they give the model an entry for each animation kind, which
    // the lines below index without resizing.
    SetDefaultModelData(model, cat);
    model.PainCount = 2;
    // Only the first PainCount entries are packed. The "N/A" and empty entries lie past the count
    // of 2, so they are never looked up; inside the count, "N/A" would fail the pack.
    model.PainSounds = {{"ouch", 1}, {dir.file("elsewhere/Scream.wav"), 2}, {"N/A", 1}, {"", 0}};
    model.DieCount = 1;
    // "die1" is on disk as DIE1.WAV, and the mask "stand_m" below as Stand_M.tga, so the packer
    // finds them only by ignoring letter case.
    model.DieSounds = {{"die1", 1}, {"N/A", 1}, {"", 0}};
    model.GibsResource = "bits";
    model.GibsMask = dir.file("elsewhere/bitsmask.tga");
    model.Animations[0].Resource = "stand";
    model.Animations[0].Mask = "stand_m";
    model.Animations[1].Resource = "walk";
    model.Animations[1].Mask = dir.file("elsewhere/Walk_Mask.tga");
  }

  // The sink lasts for this one call. Zero threads leaves the number to PackModel, and the result
  // is PackModel's own: false for a reported failure, while an exception passes through.
  bool Run(const std::string& desc, unsigned threads = 0, IProgress* progress = nullptr) {
    ScopedMessageSink sink([this](const std::string& m) { messages.push_back(m); });
    return PackModel(desc, folder, cat, model, archive, threads, progress);
  }
};
}  // namespace

TEST_F(Pack, WritesTheRecordsInOrderWithTheirNamesAndFiles) {
  ASSERT_TRUE(Run(description));
  EXPECT_TRUE(messages.empty());
  const std::string file = ReadFile(archive);
  auto table = RawTable(file);
  struct Want {
    const char* name;
    std::string source;  // "" for a section
  } want[] = {
      {"TEXT", ""},
      {"MODEL", description},
      {"SOUNDS", ""},
      {"OUCH", folder + "ouch.wav"},
      {"Scream", dir.file("elsewhere/Scream.wav")},  // stored "SCREAM" by the entry-name rule
      {"DIE1", folder + "DIE1.WAV"},
      {"TEXTURES", ""},
      {"GIBS", folder + "bits.tga"},
      {"GIBSMASK", dir.file("elsewhere/bitsmask.tga")},
      {"STAND", folder + "stand.tga"},
      {"STAND_M", folder + "Stand_M.tga"},
      {"WALK", folder + "walk.tga"},
      {"Walk_Mask", dir.file("elsewhere/Walk_Mask.tga")},
  };
  // An ASSERT, because the loop below indexes want by the table's size.
  ASSERT_EQ(table.size(), std::size(want));
  std::uint32_t expectOffset = 8 + 24 * 13;  // 320: the data area holds the resources in table order
  for (std::size_t i = 0; i < table.size(); ++i) {
    auto name = MakeEntryName(want[i].name);
    // All 16 bytes are compared, so the padding after a short name counts too.
    EXPECT_EQ(table[i].Name, std::string(name.data(), 16)) << i;
    if (want[i].source.empty()) {
      EXPECT_EQ(table[i].Length, 0u) << i;
      EXPECT_EQ(table[i].Offset, 0u) << i;
      continue;
    }
    const std::string source = ReadFile(want[i].source);
    EXPECT_EQ(table[i].Offset, expectOffset) << i;
    // The stored bytes must equal the helper's compression of the source, so a different
    // compression level would fail here even if the data inflated correctly.
    EXPECT_EQ(file.substr(table[i].Offset, table[i].Length), Compress2(source)) << want[i].name;
    expectOffset += table[i].Length;
  }
  // The running offset now stands at the end of the last resource. Equality means that no bytes
  // trail it, as the offset checks above rule out gaps between resources.
  EXPECT_EQ(file.size(), expectOffset);
}

TEST_F(Pack, TheArchiveIsTheSameOnOneThreadOrMany) {
  ASSERT_TRUE(Run(description, 1));
  const std::string one = ReadFile(archive);
  // 16 threads is more than the model's 10 files, so this also covers threads with nothing to do.
  for (unsigned threads : {2u, 3u, 16u}) {
    ASSERT_TRUE(Run(description, threads));
    EXPECT_EQ(ReadFile(archive), one) << threads;
  }
}

// Counts the progress it is given: one start, then steps.
struct CountedProgress final : IProgress {
  // Every start is kept, not just the last total, so a second start would show as an extra
  // element.
  std::vector<int> starts;
  int steps = 0;
  void StartProgress(int total) override { starts.push_back(total); }
  void StepProgress() override { ++steps; }
  void StartSubProgress(int) override {}
  void StepSubProgress() override {}
};

TEST_F(Pack, ProgressCountsEveryFileAndTheWriteAndChangesNothingOfTheArchive) {
  ASSERT_TRUE(Run(description, 4));
  const std::string without = ReadFile(archive);
  // MODEL, 2 pain, 1 death, gibs and its mask, 2 sheets and 2 masks: 10 files, then the write.
  for (unsigned threads : {1u, 4u}) {
    CountedProgress progress;
    ASSERT_TRUE(Run(description, threads, &progress));
    // With braces this is a vector of one element, 11, not eleven zeros.
    EXPECT_EQ(progress.starts, std::vector<int>{11}) << threads;
    EXPECT_EQ(progress.steps, 11) << threads;
    EXPECT_EQ(ReadFile(archive), without) << threads;
  }
  // A failed pack still ends its progress (the last step closes the window) and says the same.
  model.Animations[1].Resource = "gone";
  messages.clear();
  CountedProgress failed;
  EXPECT_FALSE(Run(description, 4, &failed));
  // The missing sheet does not shorten the count: the steps still reach the 11 announced for a
  // full pack.
  EXPECT_EQ(failed.steps, 11);
  const std::vector<std::string> said = messages;
  messages.clear();
  EXPECT_FALSE(Run(description, 4));
  EXPECT_EQ(messages, said);
}

#ifdef __linux__
// The threads of this process now.
std::size_t ThreadsNow() {
  // Linux lists each thread of a process as a directory here, the calling thread included.
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) n += entry.is_directory() ? 1 : 0;
  return n;
}

// Runs the body with this thread's affinity cut to its first `count` CPUs, restoring it after; false
// (nothing run) when the thread may use fewer.
template <class Body>
bool OnFirstCpus(int count, Body body) {
  cpu_set_t before;
  if (sched_getaffinity(0, sizeof before, &before) != 0 || CPU_COUNT(&before) < count) return false;
  cpu_set_t fewer;
  CPU_ZERO(&fewer);
  // The allowed CPUs need not start at 0 or be adjacent: with 2, 5 and 7 allowed and a count of 2,
  // the new set is 2 and 5.
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
    if (CPU_ISSET(cpu, &before)) CPU_SET(cpu, &fewer), ++taken;
  if (sched_setaffinity(0, sizeof fewer, &fewer) != 0) return false;
  body();
  // A failed ASSERT inside the body returns from the body alone, so the affinity is still restored
  // here for the tests that follow.
  sched_setaffinity(0, sizeof before, &before);
  return true;
}

// Counts the threads alive as each file is done.
struct ThreadWatch final : IProgress {
  std::size_t most = 0;
  void StartProgress(int) override {}
  // This runs inside the progress call, so the peak is that of the moments when a step is
  // reported.
  void StepProgress() override { most = std::max(most, ThreadsNow()); }
  void StartSubProgress(int) override {}
  void StepSubProgress() override {}
};

TEST_F(Pack, StartsNoMoreThreadsThanTheCpusItMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableCpuCount(), unsigned(CPU_COUNT(&all)));
  for (const int cpus : {1, 2}) {
    SCOPED_TRACE(cpus);
    const bool ran = OnFirstCpus(cpus, [&] {
      EXPECT_EQ(UsableCpuCount(), unsigned(cpus));
      // The baseline holds this thread and whatever others the process already has, so the limit
      // below bounds only what the pack adds.
      const std::size_t before = ThreadsNow();
      ThreadWatch watch;
      ASSERT_TRUE(Run(description, 0, &watch));
      // With progress this thread only waits while the others compress.
      EXPECT_LE(watch.most, before + cpus);
    });
    // GTEST_SKIP returns from the function it stands in, so it has to be here and not in the
    // lambda; hence the returned flag.
    if (!ran) GTEST_SKIP() << "this process may not run on " << cpus << " CPUs";
  }
}

// The model's files are a few KiB: one thread compresses them, since starting more would cost more
// than it saves.
TEST_F(Pack, ASmallModelIsCompressedOnOneThread) {
  const std::size_t before = ThreadsNow();
  ThreadWatch watch;
  ASSERT_TRUE(Run(description, 0, &watch));
  EXPECT_LE(watch.most, before + 1);
}
#endif

TEST_F(Pack, ASoundListShorterThanItsCountEndsAtTheList) {
  model.PainCount = 5;
  model.PainSounds = {{"ouch", 1}};
  model.DieCount = 3;
  model.DieSounds.clear();
  ASSERT_TRUE(Run(description)) << (messages.empty() ? "" : messages[0]);
  auto table = RawTable(ReadFile(archive));
  // 11 records: the 13 of the full model less Scream and DIE1. Counts of 5 and 3 over lists of 1
  // and 0 entries add no placeholder records.
  ASSERT_EQ(table.size(), 6u + 1 + 4);
  EXPECT_EQ(table[3].Name, Padded("OUCH"));
  EXPECT_EQ(table[4].Name, Padded("TEXTURES"));
}

TEST_F(Pack, TheFirstFailureIsReportedAndNoArchiveIsWritten) {
  struct Case {
    const char* what;
    std::function<void(Pack&)> change;
    std::function<std::vector<std::string>(Pack&)> messages;
  } cases[] = {
      {"description file missing", [](Pack& p) { p.description = p.folder + "gone.txt"; },
       [](Pack& p) {
         return std::vector<std::string>{"[MODEL] QVPAK Error: Can't open QVPAK file: " + p.description};
       }},
      {"no description file name", [](Pack& p) { p.description.clear(); },
       [](Pack&) { return std::vector<std::string>{kNoDescriptionFileMessage}; }},
      {"pain sound N/A, later ones missing too",
       [](Pack& p) {
         // Two files are missing now, but the expected messages name only the sound, since sounds
         // come before textures in the archive.
         p.model.PainSounds[0].FileName = "N/A";
         p.model.Animations[1].Resource = "gone";
       },
       [](Pack& p) {
         return std::vector<std::string>{"File not found: \n\r" + p.folder + "N/A.WAV",
                                         "[SOUNDS] QVPAK Error: Can't open QVPAK file: " + p.folder + "N/A.WAV"};
       }},
      {"death sound missing", [](Pack& p) { p.model.DieSounds[0].FileName = "die2"; },
       [](Pack& p) {
         return std::vector<std::string>{"File not found: \n\r" + p.folder + "die2.WAV",
                                         "[SOUNDS] QVPAK Error: Can't open QVPAK file: " + p.folder + "die2.WAV"};
       }},
      {"gibs mask N/A", [](Pack& p) { p.model.GibsMask = "N/A"; },
       [](Pack& p) {
         return std::vector<std::string>{"File not found: \n\r" + p.folder + "N/A.TGA",
                                         "[TEXTURES] QVPAK Error: Can't open QVPAK file: " + p.folder + "N/A.TGA"};
       }},
      {"a mask whose path holds .TGA gets no extension", [](Pack& p) { p.model.Animations[1].Mask = "x.TGA/walk_m"; },
       [](Pack& p) {
         return std::vector<std::string>{"File not found: \n\r" + p.folder + "x.TGA/walk_m",
                                         "[TEXTURES] QVPAK Error: Can't open QVPAK file: " + p.folder + "x.TGA/walk_m"};
       }},
      {"a resource name the archive cannot hold",
       [](Pack& p) {
         // The file exists, so the lookup succeeds and the failure comes from the entry name
         // alone; that is why no "File not found" message is expected.
         WriteFile(p.folder + "Ωuch.wav", Wav(100));
         p.model.PainSounds[0].FileName = p.folder + "Ωuch.wav";
       },
       [](Pack&) {
         return std::vector<std::string>{
             "[SOUNDS] QVPAK Error: the name holds a character Windows-1251 cannot hold: Ωuch"};
       }},
      {"an animation kind the model has no entry for", [](Pack& p) { p.model.Animations.resize(1); },
       [](Pack& p) {
         // A kind without an entry is treated as if its sheet were named "N/A", which then fails
         // as a missing file.
         return std::vector<std::string>{"File not found: \n\r" + p.folder + "N/A.TGA",
                                         "[TEXTURES] QVPAK Error: Can't open QVPAK file: " + p.folder + "N/A.TGA"};
       }},
  };
  for (const Case& c : cases) {
    // This must precede SetUp, which writes the description file at this path. Left at the first
    // case's gone.txt, it would create the very file that has to be missing.
    description = folder + "model.txt";
    SetUp();
    messages.clear();
    const std::string previous = "an archive from before";
    WriteFile(archive, previous);
    c.change(*this);
    EXPECT_FALSE(Run(description)) << c.what;
    // The expected texts are built after the change has been applied, so they can use the altered
    // description path.
    EXPECT_EQ(messages, c.messages(*this)) << c.what;
    // The old archive must survive unchanged, so the packer may not truncate or replace it before
    // every file has been packed.
    EXPECT_EQ(ReadFile(archive), previous) << c.what;
    fs::remove(archive);
    // With no file there before, there is none after.
    messages.clear();
    EXPECT_FALSE(Run(description, 1)) << c.what;
    EXPECT_FALSE(fs::exists(archive)) << c.what;
  }
}

TEST_F(Pack, AFileThatReadsShortStopsWithReadError) {
  const char* candidates[] = {"/sys/kernel/mm/transparent_hugepage/enabled", "/sys/devices/system/cpu/online"};
  for (const char* path : candidates) {
    std::error_code ec;
    // Files under /sys commonly report a whole page as their size but deliver a few bytes. A
    // candidate is used only if it really reads shorter than its reported size here.
    if (!fs::is_regular_file(path, ec) || ReadFile(path).size() >= fs::file_size(path, ec)) continue;
    model.GibsResource = path;
    EXPECT_FALSE(Run(description));
    EXPECT_EQ(messages, std::vector<std::string>{"[TEXTURES] QVPAK Error: Read QVPAK error"});
    EXPECT_FALSE(fs::exists(archive));
    return;
  }
  GTEST_SKIP() << "no file here reports more bytes than it delivers";
}

TEST_F(Pack, AnArchiveThatCannotBeWrittenIsAnError) {
  // A folder at the archive's path makes opening it for writing fail, whatever the user's
  // permissions.
  fs::create_directories(archive);
  EXPECT_THROW(Run(description), EWriteError);
  // A file that cannot be packed is said first, as when the files were all compressed before the
  // archive was written.
  model.Animations[1].Resource = "gone";
  EXPECT_FALSE(Run(description));
  // The messages were not cleared after the run that threw, so this also shows that it reported
  // nothing through the sink.
  EXPECT_EQ(messages,
            (std::vector<std::string>{"File not found: \n\r" + folder + "gone.TGA",
                                      "[TEXTURES] QVPAK Error: Can't open QVPAK file: " + folder + "gone.TGA"}));
}

TEST(ResolveResource, TriesThePathThenTheExtensionThenTheModelFolder) {
  TempDir dir;
  const std::string folder = dir.file("m") + "/";
  WriteFile(folder + "walk.tga", "w");
  WriteFile(folder + "x.TGA/sheet", "s");
  // This file exists, yet the "N/A" case below expects not found: the name counts as missing even
  // when a file matches it.
  WriteFile(folder + "N/A.WAV", "a folder N holding A.WAV");
  WriteFile(dir.file("here.wav"), "h");
  struct Case {
    std::string stored, extension, folder;
    bool found;
    std::vector<std::string> tried;
  } cases[] = {
      {dir.file("here.wav"), ".WAV", folder, true, {dir.file("here.wav")}},
      {"walk", ".TGA", folder, true, {"walk", "walk.TGA", folder + "walk.TGA"}},
      {"x.TGA/sheet", ".TGA", folder, true, {"x.TGA/sheet", folder + "x.TGA/sheet"}},
      // A name that carries its extension in another letter case names that file already, as the
      // lookup of every file ignores letter case: it is found in the model's folder.
      {"walk.tga", ".TGA", folder, true, {"walk.tga", folder + "walk.tga"}},
      {"gone.Tga", ".TGA", folder, false, {"gone.Tga", folder + "gone.Tga"}},
      {"N/A", ".WAV", folder, false, {"N/A", "N/A.WAV", folder + "N/A.WAV"}},
      {"gone", ".TGA", "", false, {"gone", "gone.TGA"}},  // without a folder the last try is listed once
      {"", ".TGA", folder, false, {"", ".TGA", folder + ".TGA"}},
  };
  // The relative tries, such as "walk" and "walk.TGA", are looked up from the working directory,
  // so the expected lists hold only if no such files exist there.
  for (const Case& c : cases) {
    std::string path = c.stored;
    std::vector<std::string> tried;
    EXPECT_EQ(ResolveResourceFile(path, c.extension, c.folder, &tried), c.found) << c.stored;
    EXPECT_EQ(tried, c.tried) << c.stored;
    // The path is changed in place and ends as the last one tried, even on failure.
    EXPECT_EQ(path, c.tried.back()) << c.stored;
  }
  EXPECT_EQ(FileNotFoundMessage("a/b"), "File not found: \n\ra/b");
}
