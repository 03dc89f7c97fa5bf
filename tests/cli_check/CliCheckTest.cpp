// vesmer-cli check over a whole mod: several files and folders, the summary, --json, the exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/ArchiveTestSupport.h"
#include "support/RunTool.h"

using namespace vesmer::testing;
namespace fs = std::filesystem;

namespace {
const char* kCatalogue =
    "[General]\nAnimations=2\nWeapons=1\n[Animations]\nA1ID=Walk\nA1ShowWeapon=1\nA2ID=Die\nA2ShowWeapon=0\n"
    "[Weapons]\nW1ID=pistol\n";

// A mod of three models below one folder: alpha is fine, beta's sheet is of an odd width (warnings),
// gamma (one folder deeper) has a death sound that is no WAVE file and a mask missing (errors). Beside
// them a read-me that is no model, the models' own files, and a link that leads back into its own folder.
struct CliCheck : ::testing::Test {
  TempDir dir;
  std::string cat = dir.file("vesmer.ini");
  std::string mod = dir.file("mod");

  void Model(const std::string& folder, const std::string& name, int walkWidth = 128) {
    WriteFile(folder + "/" + name, "[Model]\nname=" + name +
                                       "\n[Sound]\npain1=ouch\ndie1=dead\n[Gibs]\nResource=gibs\nMask=gibsm\n"
                                       "[WalkAnim]\nresource=walk\nmask=walkm\nframes=2\npistol_points=1:2,3:4\n"
                                       "[DieAnim]\nresource=die\nmask=diem\nframes=1\n");
    WriteFile(folder + "/ouch.wav", Wav(400, 1));
    WriteFile(folder + "/dead.wav", Wav(300, 2));
    WriteFile(folder + "/gibs.tga", Tga(32, 32));
    WriteFile(folder + "/gibsm.tga", Tga(32, 32));
    WriteFile(folder + "/walk.tga", Tga(walkWidth, 64));
    WriteFile(folder + "/walkm.tga", Tga(walkWidth, 64));
    WriteFile(folder + "/die.tga", Tga(64, 64));
    WriteFile(folder + "/diem.tga", Tga(64, 64));
  }

  void SetUp() override {
    WriteFile(cat, kCatalogue);
    Model(mod + "/alpha", "alpha.txt");
    Model(mod + "/beta", "beta.txt", 100);
    Model(mod + "/gamma/sub", "gamma.txt");
    WriteFile(mod + "/gamma/sub/dead.wav", "ID3\x03 an MP3 renamed");
    fs::remove(mod + "/gamma/sub/walkm.tga");
    WriteFile(mod + "/readme.txt", "Three models for the Kelvrane mod.\n");
    fs::create_directory_symlink(".", mod + "/alpha/loop");  // alpha itself, for ever below it
  }

  ToolResult Check(std::vector<std::string> args) {
    args.insert(args.begin(), "check");
    args.insert(args.end(), {"--catalogue", cat});
    return RunTool(VESMER_CLI, args);
  }
};
}  // namespace

TEST_F(CliCheck, AFolderListsEveryModelBelowItThenASummaryAndFailsOnTheBrokenOne) {
  const ToolResult r = Check({mod});
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string gamma = mod + "/gamma/sub/";
  EXPECT_EQ(r.out, mod +
                       "/alpha/alpha.txt\n"
                       "  OK\n" +
                       mod + "/beta/beta.txt\n" + "  warning: Walk sheet " + mod +
                       "/beta/walk.TGA is 100 pixels wide, not a multiple of 64\n"
                       "  warning: Walk: the frame count is 2 but the sheet holds 1 frames (100 pixels wide)\n" +
                       gamma + "gamma.txt\n" + "  error: death sound 1 " + gamma +
                       "dead.WAV is not a RIFF WAVE file: the game cannot play it\n"
                       "  error: Walk mask \"walkm\": not found (tried walkm, walkm.TGA, " +
                       gamma + "walkm.TGA)\n" + "3 models: 1 with errors, 1 with warnings, 1 OK; 2 files skipped\n");
  EXPECT_EQ(r.err, "vesmer-cli: note: skipped " + mod + "/alpha/loop: a folder already walked (through a link)\n" +
                       "vesmer-cli: note: skipped " + mod +
                       "/readme.txt: not a model description (no [Model] section nor an animation section)\n");

  // Named one by one, in the order given; a file named twice, or again through its folder, is one model.
  const ToolResult two = Check({mod + "/beta/beta.txt", mod + "/alpha", mod + "/beta/beta.txt"});
  EXPECT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(two.out.substr(0, two.out.find('\n')), mod + "/beta/beta.txt");
  EXPECT_NE(two.out.find("\n" + mod + "/alpha/alpha.txt\n  OK\n"), std::string::npos) << two.out;
  EXPECT_TRUE(two.out.ends_with("\n2 models: 0 with errors, 1 with warnings, 1 OK; 1 file skipped\n")) << two.out;
}

// The JSON a mod's CI reads, judged by Python's own reader.
TEST_F(CliCheck, JsonHoldsEveryModelsProblemsWithTheirPlacesAndTheSummary) {
  const ToolResult r = Check({mod, "--json"});
  EXPECT_EQ(r.status, 1) << r.err;
  const char* judge = R"(
import json, sys
doc = json.loads(sys.stdin.read())
mod = sys.argv[1]
assert sorted(doc) == ['models', 'skipped', 'summary'], sorted(doc)
assert doc['summary'] == {'models': 3, 'errors': 1, 'warnings': 1, 'ok': 1, 'skipped': 2}, doc['summary']
paths = [m['path'] for m in doc['models']]
assert paths == [mod + '/alpha/alpha.txt', mod + '/beta/beta.txt', mod + '/gamma/sub/gamma.txt'], paths
assert [m['status'] for m in doc['models']] == ['ok', 'warning', 'error']
alpha, beta, gamma = doc['models']
assert alpha['problems'] == []
for p in beta['problems'] + gamma['problems']:
    assert sorted(p) == ['animation', 'frame', 'key', 'kind', 'text', 'weapon'], p
assert [(p['kind'], p['key'], p['animation'], p['weapon'], p['frame']) for p in beta['problems']] == [
    ('warning', 'CheckSheetNotMultiple', 'Walk', None, None), ('warning', 'CheckFrameCount', 'Walk', None, None)]
sound, mask = gamma['problems']
assert (sound['kind'], sound['key'], sound['animation']) == ('error', 'CheckSoundNotWave', None), sound
assert sound['text'].endswith('/gamma/sub/dead.WAV is not a RIFF WAVE file: the game cannot play it'), sound
assert (mask['kind'], mask['key'], mask['animation']) == ('error', 'CheckNotFoundTried', 'Walk'), mask
assert doc['skipped'] == [
    {'path': mod + '/alpha/loop', 'reason': 'a folder already walked (through a link)'},
    {'path': mod + '/readme.txt', 'reason': 'not a model description (no [Model] section nor an animation section)'}]
print('ok')
)";
  fs::path script = dir.file("judge.py");
  WriteFile(script.string(), judge);
  WriteFile(dir.file("out.json"), r.out);
  const ToolResult py =
      RunTool("sh", {"-c", "python3 \"$0\" \"$1\" < \"$2\"", script.string(), mod, dir.file("out.json")});
  EXPECT_EQ(py.status, 0) << py.err << r.out;
  EXPECT_EQ(py.out, "ok\n");

  // A grip point outside the frame names its weapon and frame, counted from 1 as the text counts it.
  std::string alpha = ReadFile(mod + "/alpha/alpha.txt");
  WriteFile(mod + "/alpha/alpha.txt", alpha.replace(alpha.find("3:4"), 3, "70:4"));
  const ToolResult one = Check({mod + "/alpha/alpha.txt", "--json"});
  EXPECT_EQ(one.status, 0) << one.err;
  const ToolResult place =
      RunTool("sh", {"-c",
                     "python3 -c 'import json,sys; p = json.load(sys.stdin)[\"models\"][0][\"problems\"][0]; "
                     "print(p[\"animation\"], p[\"weapon\"], p[\"frame\"], p[\"kind\"])' <<'EOF'\n" +
                         one.out + "EOF\n"});
  EXPECT_EQ(place.out, "Walk pistol 2 warning\n") << place.err << one.out;
}

TEST_F(CliCheck, ExitsOneOnAnyErrorZeroOnWarningsAloneTwoForUsage) {
  fs::create_directory(dir.file("empty"));
  WriteFile(dir.file("anim-only.txt"), "[WalkAnim]\nframes=1\n");  // no [Model], but a model's section
  const struct {
    std::vector<std::string> args;
    int status;
    const char* summary;  // the last line printed; "" for none
  } cases[] = {
      {{mod + "/alpha"}, 0, "1 model: 0 with errors, 0 with warnings, 1 OK; 1 file skipped"},
      {{mod + "/beta"}, 0, "1 model: 0 with errors, 1 with warnings, 0 OK"},
      {{mod + "/beta", "--strict"}, 1, "1 model: 0 with errors, 1 with warnings, 0 OK"},
      {{mod + "/gamma"}, 1, "1 model: 1 with errors, 0 with warnings, 0 OK"},
      {{mod + "/alpha/alpha.txt", mod + "/beta/beta.txt"}, 0, "2 models: 0 with errors, 1 with warnings, 1 OK"},
      // A name that holds nothing to check fails the run rather than passing it unseen.
      {{mod + "/alpha", dir.file("gone")}, 1, "2 models: 1 with errors, 0 with warnings, 1 OK; 1 file skipped"},
      {{dir.file("empty")}, 1, "0 models"},
      {{dir.file("anim-only.txt"), mod + "/alpha/alpha.txt"}, 1, "2 models: 1 with errors, 0 with warnings, 1 OK"},
      {{}, 2, ""},
      {{mod, "--no-such-option"}, 2, ""},
  };
  for (const auto& c : cases) {
    const ToolResult r = Check(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(r.status, c.status) << shown << r.out << r.err;
    std::string last = r.out;
    if (!last.empty()) last.pop_back();
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_EQ(last, c.summary) << shown << r.out;
  }
  // The name that holds nothing is named, as a model with an error.
  EXPECT_NE(
      Check({dir.file("gone"), mod + "/alpha"}).out.find(dir.file("gone") + "\n  error: no such file or folder\n"),
      std::string::npos);
}

// A folder's .txt files are models when they read as one: a [Model] section or an animation section
// of the catalogue's kinds, in any letter case of the extension.
TEST_F(CliCheck, AFoldersDescriptionFilesAreTheTxtFilesThatReadAsModels) {
  fs::create_directory(dir.file("kinds"));
  WriteFile(dir.file("kinds/a.TXT"), "[model]\nname=a\n");
  WriteFile(dir.file("kinds/b.txt"), "[DieAnim]\nframes=1\n");
  WriteFile(dir.file("kinds/c.txt"), "[RunAnim]\nframes=1\n");  // no kind of this catalogue
  WriteFile(dir.file("kinds/d.ini"), "[Model]\nname=d\n");
  WriteFile(dir.file("kinds/e.txt"), "");
  const ToolResult r = Check({dir.file("kinds"), "--json"});
  const ToolResult py = RunTool("sh", {"-c",
                                       "python3 -c 'import json,sys; d = json.load(sys.stdin); "
                                       "print([m[\"path\"].rsplit(\"/\", 1)[1] for m in d[\"models\"]], "
                                       "[s[\"path\"].rsplit(\"/\", 1)[1] for s in d[\"skipped\"]])' <<'EOF'\n" +
                                           r.out + "EOF\n"});
  EXPECT_EQ(py.out, "['a.TXT', 'b.txt'] ['c.txt', 'e.txt']\n") << py.err << r.out;
}
