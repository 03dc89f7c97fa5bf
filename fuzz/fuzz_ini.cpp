// Any bytes as a description file: the INI layer parses, reads and merge-writes it without crashing
// or losing the keys that were there, and the description reader on top fills a model whose shape
// follows the catalogue, whatever the file says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "catalogue/EditorCatalogue.h"
#include "model/Model.h"
#include "model/ModelDescription.h"
#include "platform/IniFile.h"
#include "platform/IntText.h"

namespace {
// Two animation kinds, one with the weapon, and two weapon kinds: the sections and point keys a
// seed names ("StandAnim", "WalkAnim", "Gun_points", "Rifle_points").
const vesmer::EditorCatalogue& Catalogue() {
  static const vesmer::EditorCatalogue cat = [] {
    vesmer::EditorCatalogue c;
    c.AnimationKinds = {{"Stand", "Stand", 0, false}, {"Walk", "Walk", 0, true}};
    c.WeaponKinds.resize(2);
    c.WeaponKinds[0].ID = "Gun";
    c.WeaponKinds[1].ID = "Rifle";
    return c;
  }();
  return cat;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesmer::fuzz::Quiet();
  std::string text(reinterpret_cast<const char*>(data), size);
  vesmer::IniFile ini = vesmer::IniFile::Parse(text);
  // Untouched, a file is written back byte for byte, however its blank and comment lines run.
  if (ini.Serialize() != text) std::abort();
  const std::string before = ini.ReadString("Model", "Name", "N/A");
  const std::int32_t count = ini.ReadInteger("General", "Animations", 0);
  if (ini.ReadView("Model", "Name", "N/A").size() > vesmer::IniFile::kMaxValueLength) std::abort();
  (void)vesmer::ParseIntegerText(text.substr(0, 64));

  ini.WriteString("Sound", "pain1", text.substr(0, 16));
  ini.WriteInteger("Gibs", "Count", count);
  vesmer::IniFile again = vesmer::IniFile::Parse(ini.Serialize());
  // Untouched keys survive the write, and what was written reads back.
  if (again.ReadString("Model", "Name", "N/A") != before) std::abort();
  if (again.ReadInteger("Gibs", "Count", count + 1) != count) std::abort();

  // The same bytes through the file: the reader never fails, and the model has one animation per
  // kind, one point list per weapon kind, and one point per frame.
  const std::string path = vesmer::fuzz::WriteTemp("model.txt", text);
  vesmer::TModel model;
  vesmer::NullProgress progress;
  vesmer::ReadModelDescription(path, Catalogue(), model, progress);
  if (model.Animations.size() != Catalogue().AnimationKinds.size()) std::abort();
  for (const vesmer::TModelAnimation& a : model.Animations) {
    if (a.Points.size() != Catalogue().WeaponKinds.size()) std::abort();
    for (const auto& points : a.Points)
      if (points.size() != a.Frames) std::abort();
  }
  // The sound lists end in the "N/A" entry and the empty one after it, and the count fits them.
  for (const auto* list : {&model.PainSounds, &model.DieSounds})
    if (list->size() < 2 || (*list)[list->size() - 2].FileName != "N/A" || !list->back().FileName.empty()) std::abort();
  if (model.PainCount > model.PainSounds.size() - 2 || model.DieCount > model.DieSounds.size() - 2) std::abort();
  return 0;
}
