// Any bytes as the editor catalogue (vesmer.ini): the reader never fails; a catalogue within the
// bounds gives kinds, suffixes and sprite stores of the shape its counts give, one beyond them is
// refused whole and reads as no file. The catalogue
// lies in the target's own folder with one sprite beside it, which the relative sprite names
// ("Weapons\<ID><suffix>.tga") find through the catalogue-folder fallback; the scripts run the
// targets in a scratch folder of the build, so the first lookup, against the current folder, finds
// nothing else. (A chdir here would break libFuzzer's reading of relative corpus paths.)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "FuzzSupport.h"
#include "catalogue/EditorCatalogue.h"
#include "platform/IniFile.h"

namespace {
// A 2 x 2 32-bit sprite, the one a seed's "GUN" weapon with suffix "_1" loads.
std::string Sprite() {
  std::string tga(18, '\0');
  tga[2] = 2, tga[12] = 2, tga[14] = 2, tga[16] = 32, tga[17] = 8;
  return tga + std::string(16, '\x7F');
}

bool Setup() {
  vesmer::fuzz::WriteTemp("Weapons/GUN_1.tga", Sprite());
  return true;
}

// A count as the reader takes it: negative reads as 0; beyond its bound the catalogue is refused.
int Count(const vesmer::IniFile& ini, const char* key, int fallback) {
  return std::max(ini.ReadInteger("General", key, fallback), 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::fuzz::Quiet();
  static const bool ready = Setup();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const vesmer::IniFile ini = vesmer::IniFile::Parse(text);
  const int A = Count(ini, "Animations", 0), W = Count(ini, "Weapons", 0), S = Count(ini, "SuffixN", 1);
  const bool withinBounds = A <= vesmer::kMaxAnimationKinds && W <= vesmer::kMaxWeaponKinds &&
                            S <= vesmer::kMaxSuffixes && std::int64_t(A) * W <= vesmer::kMaxPointLists;
  // Within the bounds a catalogue may still name up to 65536 sprites, each looked up on disk: slow
  // per input, not a fault. Such inputs are left to the unit tests.
  if (withinBounds && std::int64_t(W) * S > 4096) return 0;

  vesmer::EditorCatalogue cat;
  vesmer::AnimationStores stores;
  vesmer::NullProgress progress;
  std::mt19937 random(1);
  const bool read = vesmer::ReadCatalogue(vesmer::fuzz::WriteTemp("vesmer.ini", text), cat, stores, progress, random);

  // A catalogue beyond the bounds is refused whole and reads as no file: no kinds, no stores.
  if (read != withinBounds) std::abort();
  if (!read) {
    if (!cat.AnimationKinds.empty() || !cat.WeaponKinds.empty() || !stores.AnimationSheets.empty()) std::abort();
    return 0;
  }
  if (cat.AnimationKinds.size() != std::size_t(A) || cat.WeaponKinds.size() != std::size_t(W) ||
      cat.Suffixes.size() != std::size_t(S) || stores.AnimationSheets.size() != std::size_t(A) ||
      stores.AnimationMasks.size() != std::size_t(A))
    std::abort();
  for (const vesmer::AnimationKind& k : cat.AnimationKinds)
    if (k.SuffixIndex < 0 || k.SuffixIndex > std::max(0, S - 1)) std::abort();
  for (const vesmer::WeaponKind& k : cat.WeaponKinds) {
    if (k.Sprites.size() != std::size_t(S)) std::abort();
    for (const vesmer::TTGAFile& sprite : k.Sprites)
      if (sprite.Loaded && (sprite.Width != 2 || sprite.Height != 2)) std::abort();
  }
  if (cat.DieLevelNames.size() > 65535 || cat.PainLevelNames.size() > 65535) std::abort();
  // Interface texts are answered from the parsed file.
  (void)cat.InterfaceText("Button1", "Open");
  return 0;
}
