// vesmer-cli pack, check, list and extract, run as a user runs them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "archive/ArchiveTestSupport.h"
#include "archive/CraftedArchives.h"
#include "archive/WADEDITOR.h"
#include "support/CliProgram.h"
#include "support/RunMeasured.h"
#include "support/RunTool.h"

using namespace vesmer;
using namespace vesmer::testing;
namespace fs = std::filesystem;

namespace {
// The smallest catalogue the tests need: one kind that shows the weapon and one that does not, so
// in the model only the Walk section carries grip points. It sets no SuffixN, Pain or Die.
const char* kCatalogue =
    "[General]\nAnimations=2\nWeapons=1\n[Animations]\nA1ID=Walk\nA1ShowWeapon=1\nA2ID=Die\nA2ShowWeapon=0\n"
    "[Weapons]\nW1ID=pistol\n";

// Parses the archive on its own and inflates every resource with Python's zlib; each argument after
// the archive is NAME=SOURCE, in table order.
const char* kInflateEveryEntry = R"(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:6] == b'QVPAK\x01', 'header'
count, = struct.unpack_from('<H', data, 6)
found = []
for i in range(count):
    name, offset, length = struct.unpack_from('<16sii', data, 8 + 24 * i)
    if length:
        found.append((name.rstrip(b'\0').decode('cp1251'), zlib.decompress(data[offset:offset + length])))
want = [a.split('=', 1) for a in sys.argv[2:]]
assert len(found) == len(want), (len(found), len(want))
for (name, body), (wname, source) in zip(found, want):
    assert name == wname, (name, wname)
    assert body == open(source, 'rb').read(), name
print('inflated', len(found))
)";

// A complete small model that check passes with OK, written anew for each test, so a test can
// break one file and know that what is reported comes from that. The paths are built from one
// another in the order declared: dir has to come before cat and folder, and folder before model
// and shown.
struct CliArchive : ::testing::Test {
  TempDir dir;
  std::string cat = dir.file("vesmer.ini");
  // Ends with a slash because the tests append file names to it directly.
  std::string folder = dir.file("model") + "/";
  std::string model = folder + "m.txt";
  std::string out = dir.file("out.wad");
  std::string shown = AsTheProgramNamesIt(folder);  // the folder as the program says it

  // Some names differ in letter case from the description on purpose: it says Ouch2 and die, the
  // files are OUCH2.WAV and Die.TGA. Each command therefore has to match names regardless of case
  // even for the plain model.
  void SetUp() override {
    WriteFile(cat, kCatalogue);
    WriteFile(model,
              "[Model]\nname=Test\n[Sound]\npain1=ouch\npain2=Ouch2\ndie1=dead\n[Gibs]\nResource=gibs\nMask=gibsm\n"
              "[WalkAnim]\nresource=walk\nmask=walkm\nframes=2\npistol_points=1:2,3:4\n"
              "[DieAnim]\nresource=die\nmask=diem\nframes=1\n");
    // The first number is the size of the whole file in bytes;
    // ListPrintsTheRecordTableAsTextAndJson expects the same 40000, 20000 and 30000 as inflated
    // sizes.
    WriteFile(folder + "ouch.wav", Wav(40000, 1));
    WriteFile(folder + "OUCH2.WAV", Wav(20000, 2));
    WriteFile(folder + "dead.wav", Wav(30000, 3));
    WriteFile(folder + "gibs.tga", Tga(32, 32, 4));
    WriteFile(folder + "gibsm.tga", Tga(32, 32, 5));
    // A frame is 64 pixels wide, so 128 pixels hold the two frames the description gives Walk, and
    // the 64 of Die.TGA its single one. Another width brings warnings from check.
    WriteFile(folder + "walk.tga", Tga(128, 64, 6));
    WriteFile(folder + "walkm.tga", Tga(128, 64, 7));
    WriteFile(folder + "Die.TGA", Tga(64, 64, 8));
    WriteFile(folder + "diem.tga", Tga(64, 64, 9));
  }

  // Packs the fixture's model to out as a separate process and leaves the status to the caller. A
  // test that packs another model or to another target has to call RunTool itself.
  ToolResult Pack(const char* option = nullptr) {
    std::vector<std::string> args = {"pack", model, out, "--catalogue", cat};
    if (option) args.push_back(option);
    return RunTool(VESMER_CLI, args);
  }
};
}  // namespace

TEST_F(CliArchive, PackWritesAnArchiveThatAnyZlibInflatesToTheSourceFiles) {
  ToolResult r = Pack();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The order is that of the table: the description, the pain sounds, the death sounds, the gibs
  // and then each kind's sheet and mask. The gibs mask is stored as GIBSMASK whatever its file is
  // called (gibsm here), while the other records carry the names from the description.
  ToolResult py =
      RunTool("python3", {"-c", kInflateEveryEntry, out, "MODEL=" + model, "OUCH=" + folder + "ouch.wav",
                          "OUCH2=" + folder + "OUCH2.WAV", "DEAD=" + folder + "dead.wav", "GIBS=" + folder + "gibs.tga",
                          "GIBSMASK=" + folder + "gibsm.tga", "WALK=" + folder + "walk.tga",
                          "WALKM=" + folder + "walkm.tga", "DIE=" + folder + "Die.TGA", "DIEM=" + folder + "diem.tga"});
  EXPECT_EQ(py.status, 0) << py.err;
  // One description, three sounds, two gibs pictures and four sheets and masks. The three section
  // records have length 0 and the script passes over them.
  EXPECT_EQ(py.out, "inflated 10\n");
}

TEST_F(CliArchive, AFailedPackPrintsWhatTheWindowWouldShowAndWritesNothing) {
  fs::remove(folder + "walkm.tga");
  fs::remove(folder + "diem.tga");  // later files are not reached
  ToolResult r = Pack("--force");   // past the check, to the packer's own failure
  EXPECT_EQ(r.status, 1);
  // Compared whole, so it also shows that packing stops at the first missing file: diem.tga is
  // gone too and is not mentioned.
  EXPECT_EQ(r.err, "vesmer-cli: File not found: \n\r" + shown + "walkm.TGA\nvesmer-cli: [TEXTURES] QVPAK Error: " +
                       "Can't open QVPAK file: " + shown + "walkm.TGA\n");
  EXPECT_FALSE(fs::exists(out));
  // The same failure again, now with an archive already in place, which has to survive byte for
  // byte.
  WriteFile(out, "old");
  EXPECT_EQ(Pack("--force").status, 1);
  EXPECT_EQ(ReadFile(out), "old");

  // Status 2 is for a command line that lacks an argument, here the target; status 1 is for a
  // well-formed command that fails, here for want of the description.
  EXPECT_EQ(RunTool(VESMER_CLI, {"pack", model, "--catalogue", cat}).status, 2);
  EXPECT_EQ(RunTool(VESMER_CLI, {"pack", folder + "none.txt", out, "--catalogue", cat}).status, 1);
}

// The archive is the one zlib itself makes of the files, judged by Python's zlib: the demo model,
// and models whose files span many of the pieces packing reads and writes in (noise that hardly
// compresses, zeros that compress to almost nothing, sizes at and around a piece's 256 KiB).
TEST_F(CliArchive, PackWritesWhatPythonsZlibMakesOfTheFiles) {
  // An entry with an equals sign is a resource and its source file; one without is a section, so
  // TEXT, SOUNDS and TEXTURES stand where their groups begin.
  const std::string demo = std::string(VESMER_SOURCE_DIR) + "/data/demo/";
  std::vector<std::string> demoRecords = {"TEXT",
                                          "MODEL=" + demo + "demo.txt",
                                          "SOUNDS",
                                          "OUCH=" + demo + "ouch.wav",
                                          "OOF=" + demo + "oof.wav",
                                          "DEATH=" + demo + "death.wav",
                                          "TEXTURES",
                                          "GIBS=" + demo + "gibs.tga",
                                          "GIBSMASK=" + demo + "gibs_mask.tga"};
  // Two records a kind, the sheet and then its mask, in table order: for stand these are stand.tga
  // and stand_mask.tga. That adds 24 entries to the 9 above.
  for (const char* kind :
       {"stand", "walk", "run", "jump", "attack", "aimup", "aimdown", "crouch", "fall", "pain", "die", "cheer"}) {
    demoRecords.push_back(std::string(kind) + "=" + demo + kind + ".tga");
    demoRecords.push_back(std::string(kind) + "_mask=" + demo + kind + "_mask.tga");
  }
  const std::vector<std::string> ownRecords = {"TEXT",
                                               "MODEL=" + model,
                                               "SOUNDS",
                                               "OUCH=" + folder + "ouch.wav",
                                               "OUCH2=" + folder + "OUCH2.WAV",
                                               "DEAD=" + folder + "dead.wav",
                                               "TEXTURES",
                                               "GIBS=" + folder + "gibs.tga",
                                               "GIBSMASK=" + folder + "gibsm.tga",
                                               "WALK=" + folder + "walk.tga",
                                               "WALKM=" + folder + "walkm.tga",
                                               "DIE=" + folder + "Die.TGA",
                                               "DIEM=" + folder + "diem.tga"};
  // One model to pack and the records its archive must hold. The cases share the fixture's folder
  // and run in order, so a file that one case writes is still there for the next.
  struct Case {
    const char* what;
    std::function<void()> files;  // what this case writes over the fixture's files
    std::string description, catalogue;
    std::vector<std::string> records;
  } cases[] = {
      {"the demo", [] {}, demo + "demo.txt", std::string(VESMER_SOURCE_DIR) + "/data/vesmer.ini", demoRecords},
      {"pieces and around them",
       [&] {
         // The sounds sit on and beside the edge of a piece: 262144 bytes fill exactly one, 262145
         // leave a single byte for a second, and 262143 stop one short.
         WriteFile(folder + "ouch.wav", Wav(256 << 10, 1));
         WriteFile(folder + "OUCH2.WAV", Wav((256 << 10) + 1, 2));
         WriteFile(folder + "dead.wav", Noise((256 << 10) - 1, 3));
         WriteFile(folder + "walk.tga", TgaHeader32(128, 64) + Noise(3 << 20, 4));
         // 8 MiB of zeros take 32 pieces to read and shrink to very little, the opposite of the
         // noise in walk.tga, whose stream is about as long as the file.
         WriteFile(folder + "walkm.tga", TgaHeader32(128, 64) + std::string(8 << 20, '\0'));
         WriteFile(folder + "Die.TGA", TgaHeader32(64, 64) + Noise(600 << 10, 5));
       },
       model, cat, ownRecords},
      {"empty and one-byte files",
       [&] {
         // Even no bytes at all make a zlib stream of a few bytes, so the record has a length
         // above 0 and is not mistaken for a section.
         WriteFile(folder + "ouch.wav", "");
         WriteFile(folder + "OUCH2.WAV", "x");
       },
       model, cat, ownRecords},
  };
  for (const Case& c : cases) {
    c.files();
    // Forced because some of these sounds are bare noise, empty or a single byte, which the check
    // before packing would refuse. The description and the catalogue change with the case, so Pack
    // does not serve here.
    const ToolResult r = RunTool(VESMER_CLI, {"pack", c.description, out, "--catalogue", c.catalogue, "--force"});
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
    std::vector<std::string> args = {"-c", kZlibReferenceArchive, out};
    args.insert(args.end(), c.records.begin(), c.records.end());
    const ToolResult py = RunTool("python3", args);
    EXPECT_EQ(py.status, 0) << c.what << ": " << py.err;
    EXPECT_EQ(py.out, "same\n") << c.what;
  }
}

// Packing holds a few pieces of the files at a time, neither the files nor the archive: sounds of
// 32 MiB each, of noise so that their streams are as long, cost what sounds of a few KiB do, give or
// take the pieces in flight; and the archive holds them.
TEST_F(CliArchive, PackHoldsAFewPiecesOfTheFilesWhateverTheirSize) {
  const std::string measured = dir.file("measured.txt");
  // The yardstick: the same command on the small model, so the program's own memory drops out of
  // the comparison below.
  const MeasuredRun few = RunMeasured({VESMER_CLI, "pack", model, out, "--catalogue", cat}, measured, measured);
  ASSERT_EQ(few.status, 0) << ReadFile(measured);
  // Written a MiB at a time: the program starts with this process's peak, which the system keeps
  // across the fork and the exec.
  std::mt19937_64 rng(1);
  // 2^17 numbers of 8 bytes are 1 MiB, written 32 times for each sound.
  std::vector<std::uint64_t> piece(1 << 17);
  for (const char* name : {"ouch.wav", "OUCH2.WAV", "dead.wav"}) {
    std::ofstream file(folder + name, std::ios::binary);
    file << Wav(12);  // a sound's header, or the check before packing refuses it
    for (int i = 0; i < 32; ++i) {
      for (std::uint64_t& r : piece) r = rng();
      file.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size() * 8));
    }
  }
  const MeasuredRun many = RunMeasured({VESMER_CLI, "pack", model, out, "--catalogue", cat}, measured, measured);
  ASSERT_EQ(many.status, 0) << ReadFile(measured);
  // Noise does not shrink, so three sounds of 32 MiB make an archive of over 96 MiB. Without this
  // the memory limit could be met simply because the streams were short.
  EXPECT_GT(fs::file_size(out), 96u << 20);
  // The allowance is 48 MiB, half of what the sounds take together: keeping all the files or the
  // finished archive in memory would go well past it.
  EXPECT_LT(many.residentKiB, few.residentKiB + (48 << 10))
      << "a model of small files took " << few.residentKiB << " KiB";
  ToolResult py =
      RunTool("python3", {"-c", kInflateEveryEntry, out, "MODEL=" + model, "OUCH=" + folder + "ouch.wav",
                          "OUCH2=" + folder + "OUCH2.WAV", "DEAD=" + folder + "dead.wav", "GIBS=" + folder + "gibs.tga",
                          "GIBSMASK=" + folder + "gibsm.tga", "WALK=" + folder + "walk.tga",
                          "WALKM=" + folder + "walkm.tga", "DIE=" + folder + "Die.TGA", "DIEM=" + folder + "diem.tga"});
  EXPECT_EQ(py.status, 0) << py.err;
}

// A disk that fills while the archive is written (a file-size limit here) leaves the archive that
// was there, and no temporary file beside it.
TEST_F(CliArchive, AFullDiskLeavesTheOldArchiveAndNoPartialFile) {
  // The limit below is 1024 blocks, at most 1 MiB with the usual block sizes. 2 MiB of noise
  // cannot be compressed to fit under it, so the write is sure to fail part of the way.
  WriteFile(folder + "walk.tga", TgaHeader32(128, 64) + Noise(2 << 20));
  WriteFile(out, "old");
  // Going over the limit normally kills the process with SIGXFSZ. An ignored signal stays ignored
  // across exec, so the write returns an error that the program has to handle itself. With sh -c
  // the first argument after the script is $0, here the program, and the rest are its arguments.
  const ToolResult r = RunTool("sh", {"-c", "trap '' XFSZ; ulimit -f 1024; exec \"$0\" \"$@\"", VESMER_CLI, "pack",
                                      model, out, "--catalogue", cat, "--force"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vesmer-cli: Unable to write to " + out + ": " + kFileTooLarge + "\n");
  EXPECT_EQ(ReadFile(out), "old");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  // A folder is listed in no particular order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"model", "out.wad", "vesmer.ini"}));
}

// What check finds the game could not use is refused before anything is written (the window's
// check before packing stops there too); --force packs it all the same, as the window's "pack anyway".
TEST_F(CliArchive, PackRefusesWhatCheckFindsWrongUnlessForced) {
  // Only the type byte in the header changes; the pixels stay as they were. The header alone has
  // to be enough for the refusal.
  std::string rle = Tga(128, 64, 6);
  rle[2] = 10;  // run-length coded: the game's reader refuses it
  WriteFile(folder + "walk.tga", rle);
  const ToolResult refused = Pack();
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("vesmer-cli: error: Walk sheet " + shown + "walk.TGA: the TGA reader refuses it"),
            std::string::npos)
      << refused.err;
  // The count is of errors only, and the text tells the user both ways on: check for the warnings,
  // --force to pack regardless.
  EXPECT_NE(refused.err.find("1 error(s): the archive would not hold the model as the game needs it; nothing was "
                             "written (check lists the warnings too; --force packs anyway)"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(out));
  // The packer accepts the same sheet once the check is passed over, so the refusal above comes
  // from the check and not from packing.
  const ToolResult forced = Pack("--force");
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(fs::exists(out));
}

// Names that carry their extension, in either letter case, are found in the model's folder by check
// and pack as render finds them, wherever the command is run from.
TEST_F(CliArchive, NamesWithTheirExtensionAreFoundByEveryCommandFromAnyFolder) {
  std::string text = ReadFile(model);
  // Each pattern ends with the line break, so it matches a whole value. A pattern missing from the
  // fixture's description makes replace throw, so the two have to be changed together.
  for (auto [bare, named] : {std::pair{"resource=walk\n", "resource=walk.tga\n"},
                             {"mask=walkm\n", "mask=WALKM.TGA\n"},
                             {"Resource=gibs\n", "Resource=gibs.Tga\n"},
                             {"pain1=ouch\n", "pain1=ouch.wav\n"}})
    text.replace(text.find(bare), std::string(bare).size(), named);
  WriteFile(model, text);
  // The point of the test is lost if it runs from the model's own folder, where bare names would
  // be found anyway. The folder ends with a slash, so parent_path only strips that.
  ASSERT_NE(fs::current_path(), fs::path(folder).parent_path());
  const ToolResult check = RunTool(VESMER_CLI, {"check", model, "--catalogue", cat});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "OK\n");
  const ToolResult pack = Pack();
  ASSERT_EQ(pack.status, 0) << pack.err;
  // The records are still called WALK, WALKM, GIBS and OUCH: the extension given in the
  // description does not get into the archive.
  ToolResult py =
      RunTool("python3", {"-c", kInflateEveryEntry, out, "MODEL=" + model, "OUCH=" + folder + "ouch.wav",
                          "OUCH2=" + folder + "OUCH2.WAV", "DEAD=" + folder + "dead.wav", "GIBS=" + folder + "gibs.tga",
                          "GIBSMASK=" + folder + "gibsm.tga", "WALK=" + folder + "walk.tga",
                          "WALKM=" + folder + "walkm.tga", "DIE=" + folder + "Die.TGA", "DIEM=" + folder + "diem.tga"});
  EXPECT_EQ(py.status, 0) << py.err;
  const ToolResult render =
      RunTool(VESMER_CLI, {"render", model, "--catalogue", cat, "--out", dir.file("walk.png"), "--animation", "Walk"});
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_EQ(render.err, "");
}

#ifndef VESMER_CLI_UNDER_WINE  // Windows has no FIFOs
// A rename over a FIFO (or a device) would put a regular file in its place: the target is refused.
TEST_F(CliArchive, PackRefusesATargetThatIsNotARegularFileAndLeavesItAsItIs) {
  const std::string fifo = dir.file("o.wad");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // The target is relative and is resolved from the link's own folder, so the link leads to the
  // FIFO beside it.
  fs::create_symlink("o.wad", dir.file("link.wad"));
  for (const std::string& target : {fifo, dir.file("link.wad")}) {
    // The refusal has to come before the target is opened: an ordinary open of a FIFO for writing
    // waits until somebody reads from it, and the command would hang.
    ToolResult r = RunTool(VESMER_CLI, {"pack", model, target, "--catalogue", cat});
    EXPECT_EQ(r.status, 1) << target;
    // The message names the path the user gave, the link in the second round, but describes what
    // the link leads to.
    EXPECT_EQ(r.err, "vesmer-cli: Unable to write to " + target + ": it is a FIFO, not a regular file\n");
    // symlink_status looks at the entry itself, so a regular file renamed over it would show.
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  }
  EXPECT_TRUE(fs::is_symlink(dir.file("link.wad")));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link.wad", "model", "o.wad", "vesmer.ini"}));
}
#endif

TEST_F(CliArchive, CheckListsErrorsAndWarningsAndExitsByThem) {
  ToolResult ok = RunTool(VESMER_CLI, {"check", model, "--catalogue", cat});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "OK\n");

  WriteFile(model, ReadFile(model) + "[WalkAnim]\n");  // no change, the section exists
  // One change that sets off three warnings: 100 is not a multiple of 64, 100 / 64 leaves one
  // whole frame where the description says 2, and the mask is still 128 wide.
  WriteFile(folder + "walk.tga", Tga(100, 64, 6));
  ToolResult warn = RunTool(VESMER_CLI, {"check", model, "--catalogue", cat});
  EXPECT_EQ(warn.status, 0);
  EXPECT_EQ(warn.out, "warning: Walk sheet " + shown +
                          "walk.TGA is 100 pixels wide, not a multiple of 64\n"
                          "warning: Walk: the frame count is 2 but the sheet holds 1 frames (100 pixels wide)\n"
                          "warning: Walk mask " +
                          shown + "walkm.TGA is 128 x 64, its picture " + shown + "walk.TGA 100 x 64\n");
  // Warnings alone leave the status at 0; with --strict they make it 1.
  EXPECT_EQ(RunTool(VESMER_CLI, {"check", model, "--strict", "--catalogue", cat}).status, 1);

  fs::remove(folder + "dead.wav");
  ToolResult err = RunTool(VESMER_CLI, {"check", model, "--catalogue", cat});
  EXPECT_EQ(err.status, 1);
  // Only the first line is compared. The sheet is still 100 pixels wide, so its warnings are in
  // the output too, and the error comes ahead of them. The places tried are listed in order: the
  // name as given, with its extension, then in the model's folder.
  EXPECT_EQ(err.out.substr(0, err.out.find('\n')),
            "error: death sound 1 \"dead\": not found (tried dead, dead.WAV, " + shown + "dead.WAV)");
}

TEST_F(CliArchive, CheckWarnsOfWhatTheGameReadsOtherwiseThanTheFile) {
  std::string points;
  // 255 points of 9 characters and 254 commas make 255 x 9 + 254 = 2549 characters.
  for (int f = 0; f < 255; ++f) points += (f ? "," : "") + std::string("-100:-100");
  // Old Mac line ends, a byte order mark and a list the game cuts: still the file's own sections.
  WriteFile(model,
            "\xEF\xBB\xBF[Model]\rname=Test\r[Sound]\rpain1=ouch\rpain2=Ouch2\rdie1=dead\r[Gibs]\r"
            "Resource=gibs\rMask=gibsm\r[WalkAnim]\rresource=walk\rmask=walkm\rframes=2\r"
            "pistol_points=1:2,3:4\r[DieAnim]\rresource=die\rmask=diem\rframes=1\r");
  ToolResult bom = RunTool(VESMER_CLI, {"check", model, "--catalogue", cat});
  EXPECT_EQ(bom.status, 0) << bom.err;
  EXPECT_EQ(bom.out, "warning: model description file " + model +
                         " starts with a UTF-8 byte order mark: the game reads its texts as UTF-8, not Windows-1251\n");
  EXPECT_EQ(RunTool(VESMER_CLI, {"check", model, "--strict", "--catalogue", cat}).status, 1);

  // Drops the three bytes of the byte order mark, so its warning does not recur in the next run.
  WriteFile(model, ReadFile(model).substr(3) + "[WalkAnim]\r");
  std::string text = ReadFile(model);
  // 30 is the length of the text searched for: 9 characters up to the line end, 14 for the key and
  // its equals sign, 7 for the points. The frame count rises to 255 with the list, so there is one
  // point for each frame.
  text.replace(text.find("frames=2\rpistol_points=1:2,3:4"), 30, "frames=255\rpistol_points=" + points);
  WriteFile(model, text);
  ToolResult cut = RunTool(VESMER_CLI, {"check", model, "--catalogue", cat});
  // A point and its comma take 10 characters, so 204 points use 2040 of the 2047. The 7 left over
  // hold -100:-1, which is why the warning quotes that for frame 205 and zeros for the frames
  // after it.
  EXPECT_EQ(cut.status, 0) << cut.err;
  // The grip points are outside the frame too; the cut has a warning of its own.
  EXPECT_NE(cut.out.find("warning: Walk: pistol grip points take 2549 characters, more than the 2047 the game "
                         "reads: from frame 205 on it reads other points (frame 205 as -100:-1, not -100:-100; the "
                         "frames after it as 0:0)\n"),
            std::string::npos)
      << cut.out;
}

TEST_F(CliArchive, ListPrintsTheRecordTableAsTextAndJson) {
  ASSERT_EQ(Pack().status, 0);
  const std::string file = ReadFile(out);
  // Read from the file's bytes without going through the command, so the listing is checked
  // against the archive itself.
  const auto table = RawTable(file);
  ToolResult text = RunTool(VESMER_CLI, {"list", out});
  ASSERT_EQ(text.status, 0) << text.err;
  // One line for each record and one for the headings.
  EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), static_cast<long>(table.size()) + 1);
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
            "index  kind      name                  offset      length    inflated");  // the columns, named
  EXPECT_NE(text.out.find("    0  section   TEXT                       0           0\n"), std::string::npos)
      << text.out;
  // The numbers are right-aligned in columns 10 wide. Offset and length come from the table, the
  // last one from the source file, so the inflated size is checked against the real one.
  const std::string modelLine = "    1  resource  MODEL             " + QString("%1  %2  %3")
                                                                            .arg(table[1].Offset, 10)
                                                                            .arg(table[1].Length, 10)
                                                                            .arg(ReadFile(model).size(), 10)
                                                                            .toStdString();
  EXPECT_NE(text.out.find(modelLine + "\n"), std::string::npos) << text.out;

  ToolResult json = RunTool(VESMER_CLI, {"list", out, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
  ASSERT_EQ(records.size(), static_cast<qsizetype>(table.size()));
  // The first seven records only: TEXT, MODEL, SOUNDS, the three sounds and TEXTURES. Sections
  // report a size of 0.
  const std::uint64_t sizes[] = {0, ReadFile(model).size(), 0, 40000, 20000, 30000, 0};
  for (qsizetype i = 0; i < 7; ++i) {
    QJsonObject r = records[i].toObject();
    // QJsonObject gives its keys in alphabetical order, so this checks which fields there are, not
    // the order they were printed in.
    EXPECT_EQ(r.keys(), (QStringList{"index", "kind", "length", "name", "offset", "size"}));
    EXPECT_EQ(r["index"].toInt(), i);
    EXPECT_EQ(r["kind"].toString(), table[i].Length ? "resource" : "section");
    // In the table a name fills 16 bytes, padded with zero bytes; the listing leaves the padding
    // off, so it is put back before the comparison.
    EXPECT_EQ(r["name"].toString().toStdString() + std::string(16 - r["name"].toString().size(), '\0'), table[i].Name);
    EXPECT_EQ(r["offset"].toInteger(), table[i].Offset);
    EXPECT_EQ(r["length"].toInteger(), table[i].Length);
    EXPECT_EQ(r["size"].toInteger(), static_cast<qint64>(sizes[i])) << i;
  }
}

TEST_F(CliArchive, ListAndExtractRefuseAFileThatIsNotAnArchive) {
  ASSERT_EQ(Pack().status, 0);
  std::string file = ReadFile(out);
  // The streams lie after the table and DIEM is packed last, so the file's final byte belongs to
  // its checksum. The data still inflates, and only verifying the checksum can tell that something
  // is wrong.
  file[file.size() - 1] ^= 0x55;  // the last stream's check value
  WriteFile(dir.file("bad.wad"), file);
  WriteFile(dir.file("text.wad"), "hello, world");
  // Two records on one stream: refused from the table, however often the stream would inflate.
  const std::string stream = Compress2(std::string(100000, 'z'));
  const auto length = static_cast<std::uint32_t>(stream.size());
  // A and B both start at 0 within the data. A header of 8 bytes and three records of 24 come
  // first, which makes that offset 80 in the file, the number the message below gives.
  WriteFile(dir.file("shared.wad"), CraftArchive({{"TEXT"}, {"A", 0, length}, {"B", 0, length}}, stream));
  for (const char* bad : {"bad.wad", "text.wad", "shared.wad"}) {
    ToolResult r = RunTool(VESMER_CLI, {"list", dir.file(bad)});
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_NE(r.err.find("is not a valid QVPAK archive: "), std::string::npos) << r.err;
    EXPECT_EQ(RunTool(VESMER_CLI, {"extract", dir.file(bad), dir.file("x")}).status, 1);
    // The archive is judged before anything is created, so a refused one leaves not even the
    // folder behind.
    EXPECT_FALSE(fs::exists(dir.file("x")));
  }
  EXPECT_NE(RunTool(VESMER_CLI, {"list", dir.file("bad.wad")}).err.find("DIEM): the check value is wrong"),
            std::string::npos);
  EXPECT_EQ(RunTool(VESMER_CLI, {"extract", dir.file("shared.wad"), dir.file("x")}).err,
            "vesmer-cli: " + dir.file("shared.wad") + " is not a valid QVPAK archive: records 1 (A) and 2 (B) share " +
                std::to_string(length) + " byte(s) from offset 80\n");
  EXPECT_EQ(RunTool(VESMER_CLI, {"list", dir.file("none.wad")}).status, 1);
  // As with pack, a missing argument gives 2 and a file that cannot be read gives 1.
  EXPECT_EQ(RunTool(VESMER_CLI, {"list"}).status, 2);
}

TEST_F(CliArchive, ExtractWritesEveryResourceUnderSafeUniqueNames) {
  WriteFile(dir.file("a"), "first");
  WriteFile(dir.file("b"), "second");
  WriteFile(dir.file("c"), "third");
  // Built directly with the archive class, because the names have to be hostile: ones that climb
  // out of the folder, an absolute path, a drive letter, a control character.
  TWADEditor_1 b;
  b.AddSection("../up");
  b.AddResource(dir.file("a"), "..", false);
  b.AddResource(dir.file("b"), "/etc/x", false);
  b.AddSection("TEXTURES");
  b.AddResource(dir.file("a"), "walk", false);
  // Names are stored in upper case, so this one and the walk before it are the same name in the
  // same section.
  b.AddResource(dir.file("c"), "WALK", false);
  b.AddResource(dir.file("b"), "C:\\t\x01mp", false);
  b.SaveTo(out);
  const std::string into = dir.file("into");
  ToolResult r = RunTool(VESMER_CLI, {"extract", out, into});
  ASSERT_EQ(r.status, 0) << r.err;
  // Walks the whole temporary folder and not just into, so a file that escaped upwards would
  // appear in the list. The model's own files are left out.
  std::vector<std::string> files;  // everything in the test's folder: nothing may land outside DIR
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file() && e.path().parent_path() != dir.path() / "model")
      files.push_back(fs::relative(e.path(), dir.path()).string());
  std::sort(files.begin(), files.end());
  // Each dot, slash, colon, backslash and control character became one underscore: ../up gives
  // ___UP, and .. gives __. Characters are replaced one for one, not removed, so a name made of
  // nothing else still gives a file name.
  EXPECT_EQ(files, (std::vector<std::string>{"a", "b", "c", "into/TEXTURES/C__T_MP", "into/TEXTURES/WALK",
                                             "into/TEXTURES/WALK-2", "into/___UP/_ETC_X", "into/___UP/__", "out.wad",
                                             "vesmer.ini"}));
  // The first record in table order keeps the plain name and the later one gets -2; neither
  // overwrites the other.
  EXPECT_EQ(ReadFile(into + "/TEXTURES/WALK"), "first");
  EXPECT_EQ(ReadFile(into + "/TEXTURES/WALK-2"), "third");
  EXPECT_EQ(ReadFile(into + "/___UP/_ETC_X"), "second");
  EXPECT_NE(r.out.find(into + "/TEXTURES/WALK-2 (5 bytes)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("5 file(s) written"), std::string::npos) << r.out;
}

// Everything in a folder Windows-1251 cannot name, with Cyrillic names inside the files: opened,
// saved again, checked, packed, rendered, listed and extracted, and the program itself installed
// there finds its catalogue.
TEST(CliAnyScript, AModelInAFolderOfAnyScriptGoesThroughEveryCommand) {
  TempDir dir;
  // Greek, Chinese and an accented Latin letter together: no single 8-bit code page holds them
  // all, so a path converted to one on the way would no longer lead here.
  const std::string top = dir.file("Ωμέγα 模型 Café");
  const std::string folder = top + "/model/";
  const std::string cat = top + "/vesmer.ini";
  const std::string model = folder + "m.txt";
  // Windows-1251 bytes: the kind "Ход", the name "Герой", the sounds and sheets "ой", "шаг", "шаг_m".
  WriteFile(cat,
            "[General]\nAnimations=1\nWeapons=1\n[Animations]\nA1ID=\xD5\xEE\xE4\nA1ShowWeapon=1\n"
            "[Weapons]\nW1ID=pistol\n");
  // The literal is broken after \xE4 because A is a hexadecimal digit too: written in one piece,
  // the escape would swallow the A of Anim.
  WriteFile(model,
            "[Model]\nname=\xC3\xE5\xF0\xEE\xE9\n[Sound]\npain1=\xEE\xE9\n[Gibs]\nResource=gibs\nMask=gibsm\n"
            "[\xD5\xEE\xE4"
            "Anim]\nresource=\xF8\xE0\xE3\nmask=\xF8\xE0\xE3_m\nframes=1\npistol_points=1:2\n");
  // The description says ой, шаг and шаг_m, while the files are ОЙ.WAV, Шаг.tga and шаг_M.TGA, so
  // finding them takes case folding of Cyrillic and Latin letters alike.
  WriteFile(folder + "ОЙ.WAV", Wav(1000));
  WriteFile(folder + "gibs.tga", Tga(32, 32, 4));
  WriteFile(folder + "gibsm.tga", Tga(32, 32, 5));
  WriteFile(folder + "Шаг.tga", Tga(64, 64, 6));
  WriteFile(folder + "шаг_M.TGA", Tga(64, 64, 7));

  ToolResult show = RunTool(VESMER_CLI, {"show", model, "--catalogue", cat});
  ASSERT_EQ(show.status, 0) << show.err;
  // The texts went in as Windows-1251 bytes and come out of show as JSON in UTF-8.
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(show.out)).object();
  EXPECT_EQ(json["Name"].toString(), QString::fromUtf8("Герой"));
  EXPECT_EQ(json["PainSounds"].toArray()[0].toObject()["FileName"].toString(), QString::fromUtf8("ой"));
  const QJsonObject walk = json["Animations"].toArray()[0].toObject();
  EXPECT_EQ(walk["ID"].toString(), QString::fromUtf8("Ход"));
  EXPECT_EQ(walk["Resource"].toString(), QString::fromUtf8("шаг"));
  EXPECT_EQ(walk["Frames"].toInt(), 1);

  ToolResult resave = RunTool(VESMER_CLI, {"resave", model, folder + "again.txt", "--catalogue", cat});
  ASSERT_EQ(resave.status, 0) << resave.err;
  // A new file starts from the model's own, so it keeps that file's line ends (LF here).
  const std::string again = ReadFile(folder + "again.txt");
  // The saved file has to be in Windows-1251 again, so raw bytes are searched for and not UTF-8
  // text. The mask went in as _m and comes back as _M, its Cyrillic letters unchanged; the
  // archive's record below has the same form.
  for (const char* bytes : {"name=\xC3\xE5\xF0\xEE\xE9\n", "pain1=\xEE\xE9\n",
                            "[\xD5\xEE\xE4"
                            "Anim]\nresource=\xF8\xE0\xE3\n",
                            "mask=\xF8\xE0\xE3_M\n"})
    EXPECT_NE(again.find(bytes), std::string::npos) << bytes;

  ToolResult check = RunTool(VESMER_CLI, {"check", model, "--catalogue", cat});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "OK\n");

  const std::string archive = top + "/out.wad";
  ToolResult pack = RunTool(VESMER_CLI, {"pack", model, archive, "--catalogue", cat});
  ASSERT_EQ(pack.status, 0) << pack.err;
  ToolResult py = RunTool("python3", {"-c", kInflateEveryEntry, archive, "MODEL=" + model, "ой=" + folder + "ОЙ.WAV",
                                      "GIBS=" + folder + "gibs.tga", "GIBSMASK=" + folder + "gibsm.tga",
                                      "шаг=" + folder + "Шаг.tga", "шаг_M=" + folder + "шаг_M.TGA"});
  EXPECT_EQ(py.status, 0) << py.err;

  // The sheet is found: the frame differs from one rendered without it.
  // The kind's ID is matched regardless of letter case.
  ToolResult render = RunTool(VESMER_CLI, {"render", model, "--out", top + "/frame.png", "--catalogue", cat,
                                           "--animation", "хОД", "--weapon", "PISTOL"});
  ASSERT_EQ(render.status, 0) << render.err;
  // The same kind, but with a sheet that does not exist. Its picture shows what a frame looks like
  // with nothing loaded, to compare the first one against.
  WriteFile(folder + "bare.txt",
            "[\xD5\xEE\xE4"
            "Anim]\nresource=gone\nframes=1\n");
  // Drawn without the sheet it names, as the window shows it; the command fails for the missing sheet.
  ASSERT_EQ(RunTool(VESMER_CLI, {"render", folder + "bare.txt", "--out", top + "/bare.png", "--catalogue", cat}).status,
            1);
  EXPECT_NE(ReadFile(top + "/frame.png"), ReadFile(top + "/bare.png"));

  ToolResult list = RunTool(VESMER_CLI, {"list", archive, "--json"});
  ASSERT_EQ(list.status, 0) << list.err;
  const QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(list.out)).array();
  // Three sections and six resources: TEXT, MODEL, SOUNDS, ой, TEXTURES, GIBS, GIBSMASK, шаг and
  // шаг_M. That puts the sound at index 3 and the last mask at 8.
  ASSERT_EQ(records.size(), 9);
  EXPECT_EQ(records[3].toObject()["name"].toString(), QString::fromUtf8("ой"));
  EXPECT_EQ(records[8].toObject()["name"].toString(), QString::fromUtf8("шаг_M"));
  EXPECT_NE(RunTool(VESMER_CLI, {"list", archive}).out.find("resource  шаг_M "), std::string::npos);

  ToolResult extract = RunTool(VESMER_CLI, {"extract", archive, top + "/x"});
  ASSERT_EQ(extract.status, 0) << extract.err;
  // Making names fit for files leaves Cyrillic letters as they are. The files are named after the
  // records, so they have no extension.
  EXPECT_EQ(ReadFile(top + "/x/SOUNDS/ой"), Wav(1000));
  EXPECT_EQ(ReadFile(top + "/x/TEXTURES/шаг_M"), Tga(64, 64, 7));
  EXPECT_NE(extract.out.find(top + "/x/TEXTURES/шаг_M (" + std::to_string(Tga(64, 64, 7).size()) + " bytes)\n"),
            std::string::npos)
      << extract.out;

  // Installed in that folder, the program reads the catalogue beside it.
  fs::create_directories(top + "/bin");
  CopyProgram(top + "/bin/vesmer-cli");
  fs::copy_file(cat, top + "/bin/vesmer.ini");
  // Run without --catalogue, so the kind Ход can only have come from the vesmer.ini copied next to
  // the program.
  ToolResult installed = RunTool(top + "/bin/vesmer-cli", {"show", model});
  ASSERT_EQ(installed.status, 0) << installed.err;
  EXPECT_NE(installed.out.find("\"ID\": \"Ход\""), std::string::npos) << installed.out;
}
