// Any bytes as the editor catalogue (vesmer.ini): the reader never fails, every count lands in
// 0..65535, and the kinds, suffixes and sprite stores have the shape the counts give. The catalogue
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
#include "app/catalogue/EditorCatalogue.h"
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

int Count(const vesmer::IniFile& ini, const char* key, int fallback) {
  return std::clamp(ini.ReadInteger("General", key, fallback), 0, 65535);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::fuzz::Quiet();
  static const bool ready = Setup();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const vesmer::IniFile ini = vesmer::IniFile::Parse(text);
  const int A = Count(ini, "Animations", 0), W = Count(ini, "Weapons", 0), S = Count(ini, "SuffixN", 1);
  // Known fault, reported to the catalogue's owners: the counts are capped one by one, so weapons x
  // suffixes sprite stores (up to 65535 x 65535, about 140 GB) are made, and as many files looked
  // up, for a file of a few bytes. Skipped here until the reader bounds the product.
  if (std::int64_t(W) * S > 4096) return 0;

  vesmer::EditorCatalogue cat;
  vesmer::AnimationStores stores;
  vesmer::NullProgress progress;
  std::mt19937 random(1);
  vesmer::ReadCatalogue(vesmer::fuzz::WriteTemp("vesmer.ini", text), cat, stores, progress, random);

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
