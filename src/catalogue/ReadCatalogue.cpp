#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "catalogue/EditorCatalogue.h"
#include "platform/Cp1251.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace vesmer {

namespace {
// The colour's three keys; the random defaults are drawn even when the keys are present.
TColor ReadColour(const IniFile& ini, const char* r, const char* g, const char* b, std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  int dr = byte(random), dg = byte(random), db = byte(random);
  auto low = [](std::int32_t v) { return static_cast<std::uint8_t>(v & 0xFF); };
  return RGBColour(low(ini.ReadInteger("General", r, dr)), low(ini.ReadInteger("General", g, dg)),
                   low(ini.ReadInteger("General", b, db)));
}

// Counts the rest of the editor expects to be non-negative. The kinds and suffixes are checked
// against their bounds before this; the level name lists are only texts, each count of them kept
// below a size that could matter.
constexpr int kMaxLevelNames = 65535;
int Count(const IniFile& ini, const char* key, int fallback, int most = kMaxLevelNames) {
  return std::clamp(ini.ReadInteger("General", key, fallback), 0, most);
}

// Why the file's counts are beyond the catalogue's bounds, or nothing when they are within.
std::optional<std::string> BeyondBounds(const IniFile& ini) {
  struct Bound {
    const char* key;
    int fallback;
    int most;
  };
  const Bound bounds[] = {
      {"Animations", 0, kMaxAnimationKinds}, {"Weapons", 0, kMaxWeaponKinds}, {"SuffixN", 1, kMaxSuffixes}};
  long long n[3];
  for (int i = 0; i < 3; ++i) {
    n[i] = std::max(0, ini.ReadInteger("General", bounds[i].key, bounds[i].fallback));
    if (n[i] > bounds[i].most)
      return std::string(bounds[i].key) + "=" + std::to_string(n[i]) + " is more than the " +
             std::to_string(bounds[i].most) + " supported";
  }
  // The weapon and suffix bounds alone keep the sprite stores within theirs; animations x weapons
  // needs its own check.
  static_assert(static_cast<long long>(kMaxWeaponKinds) * kMaxSuffixes <= kMaxWeaponSprites);
  const long long A = n[0], W = n[1];
  if (A * W > kMaxPointLists)
    return "Animations=" + std::to_string(A) + " x Weapons=" + std::to_string(W) + " asks for " +
           std::to_string(A * W) + " point lists per model, more than the " + std::to_string(kMaxPointLists) +
           " supported";
  return std::nullopt;
}

// A text value as UTF-8; every fallback given is ASCII, which reads the same either way.
std::string Text(const IniFile& ini, const char* section, const std::string& key, const char* fallback) {
  return Cp1251ToUtf8(ini.ReadView(section, key, fallback));
}
}  // namespace

std::string EditorCatalogue::InterfaceText(const std::string& key, const std::string& current) const {
  const std::optional<std::string> name = Utf8ToCp1251(key);
  if (!name || !Source->HasKey("Interface", *name)) return current;
  return Cp1251ToUtf8(Source->ReadView("Interface", *name, ""));
}

std::string EditorCatalogue::MessageText(const std::string& key, const std::string& builtIn) const {
  const std::optional<std::string> name = Utf8ToCp1251(key);
  if (!name || !Source->HasKey("Messages", *name)) return builtIn;
  return Cp1251ToUtf8(Source->ReadView("Messages", *name, ""));
}

void LoadWeaponSprite(EditorCatalogue& cat, const std::string& path, std::size_t weapon, std::size_t suffix) {
  if (weapon >= cat.WeaponKinds.size() || suffix >= cat.Suffixes.size()) return;
  WeaponKind& kind = cat.WeaponKinds[weapon];
  if (kind.Sprites.size() < cat.Suffixes.size()) kind.Sprites.resize(cat.Suffixes.size());
  const std::string catalogueFolder = FolderPart(path);
  const std::string relative = "Weapons\\" + kind.ID + cat.Suffixes[suffix] + ".tga";
  // A desktop launcher starts programs in the home folder: fall back to the catalogue's folder.
  // A sprite found in neither stays the empty store it is; so does one that is there but cannot
  // be opened (a folder of that name, no read permission): one weapon's picture is not worth
  // stopping every command and the editor's start-up for.
  try {
    if (FileExists(relative))
      kind.Sprites[suffix].LoadFromFile(relative);
    else if (!catalogueFolder.empty() && FileExists(catalogueFolder + relative))
      kind.Sprites[suffix].LoadFromFile(catalogueFolder + relative);
  } catch (const EFOpenError& e) {
    ShowMessage(e.what());
  }
}

bool ReadCatalogue(const std::string& path, EditorCatalogue& cat, AnimationStores& stores, IProgress& progress,
                   std::mt19937& random, WeaponSprites sprites) {
  auto ini = std::make_shared<IniFile>(IniFile::Load(path));
  const std::optional<std::string> refused = BeyondBounds(*ini);
  if (refused) {
    ShowMessage("The catalogue " + path + " is not read: " + *refused + ".");
    ini = std::make_shared<IniFile>();  // the editor still starts, with the catalogue of no file
  }
  cat.Source = ini;

  cat.BackgroundColour = ReadColour(*ini, "bg_R", "bg_G", "bg_B", random);
  cat.PlayerColour = ReadColour(*ini, "p_R", "p_G", "p_B", random);

  const int A = Count(*ini, "Animations", 0, kMaxAnimationKinds);
  const int W = Count(*ini, "Weapons", 0, kMaxWeaponKinds);
  const int S = Count(*ini, "SuffixN", 1, kMaxSuffixes);
  cat.AnimationKinds.assign(A, AnimationKind{});
  stores.AnimationSheets.clear();
  stores.AnimationMasks.clear();
  cat.WeaponKinds.clear();
  cat.WeaponKinds.resize(W);
  cat.Suffixes.assign(S, std::string());

  progress.StartProgress(2 * A + W * S);

  for (int s = 0; s < S; ++s) cat.Suffixes[s] = Text(*ini, "General", NumberedKey("Suffix%d", s), "");

  for (int n = 1; n <= A; ++n) {
    AnimationKind& kind = cat.AnimationKinds[n - 1];
    kind.ID = Text(*ini, "Animations", NumberedKey("A%dID", n), "N/A");
    kind.Name = Text(*ini, "Animations", NumberedKey("A%dName", n), "N/A");
    kind.SuffixIndex =
        std::clamp(ini->ReadInteger("Animations", NumberedKey("A%dSuffix", n), 0), 0, std::max(0, S - 1));
    kind.ShowWeapon = ini->ReadInteger("Animations", NumberedKey("A%dShowWeapon", n), 0) == 1;
    stores.AnimationSheets.emplace_back();
    progress.StepProgress();
    stores.AnimationMasks.emplace_back();
    progress.StepProgress();
  }

  ScopedResolverCache folderListings;  // every sprite is looked up in the same two folders
  for (int n = 1; n <= W; ++n) {
    WeaponKind& kind = cat.WeaponKinds[n - 1];
    kind.ID = Text(*ini, "Weapons", NumberedKey("W%dID", n), "N/A");
    kind.Name = Text(*ini, "Weapons", NumberedKey("W%dName", n), "N/A");
    kind.GripX = ini->ReadInteger("Weapons", NumberedKey("W%dX", n), 0);
    kind.GripY = ini->ReadInteger("Weapons", NumberedKey("W%dY", n), 0);
    kind.Sprites.clear();
    kind.Sprites.resize(S);
    for (int s = 0; s < S; ++s) {
      if (sprites == WeaponSprites::All) LoadWeaponSprite(cat, path, std::size_t(n - 1), std::size_t(s));
      progress.StepProgress();
    }
  }

  const int D = Count(*ini, "Die", 1);
  const int P = Count(*ini, "Pain", 1);
  cat.DieLevelNames.clear();
  cat.PainLevelNames.clear();
  for (int n = 1; n <= D; ++n) cat.DieLevelNames.push_back(Text(*ini, "Die", NumberedKey("D%d", n), "N/A"));
  for (int n = 1; n <= P; ++n) cat.PainLevelNames.push_back(Text(*ini, "Pain", NumberedKey("P%d", n), "N/A"));
  return !refused;
}

std::string DefaultCataloguePath() {
  // Beside the program (a build, or a folder copied as a whole), else where an installation puts
  // its data: <prefix>/share/vesmer beside <prefix>/bin.
  const std::string folder = ExecutableFolder();
  const std::string beside = folder + "vesmer.ini";
  if (FileExists(beside)) return beside;
  const std::string installed = folder + "../share/vesmer/vesmer.ini";
  return FileExists(installed) ? installed : beside;
}

}  // namespace vesmer
