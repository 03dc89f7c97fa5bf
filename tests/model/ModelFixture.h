/*
 * Shared set-up for the model tests: a tiny catalogue, a progress sink that logs its calls as
 * text, and a helper that turns description text into a model. The helper goes through a file in a
 * temporary folder, so a test runs the whole of ReadModelDescription.
 */
#pragma once
#include <string>
#include <vector>

#include "catalogue/EditorCatalogue.h"
#include "model/ModelDescription.h"
#include "platform/Progress.h"
#include "support/TempDir.h"

namespace vesmer::testing {

// Two animation kinds (the first shows the weapon) and two weapon kinds.
inline EditorCatalogue SmallCatalogue() {
  EditorCatalogue cat;
  cat.AnimationKinds = {{"Walk", "Walk", 0, true}, {"Die", "Die", 0, false}};
  cat.WeaponKinds.resize(2);
  cat.WeaponKinds[0].ID = "pistol";
  cat.WeaponKinds[1].ID = "rifle";
  return cat;
}

class RecordingProgress : public IProgress {
 public:
  std::vector<std::string> calls;
  // The totals go into the text, so comparing one vector checks both order and amounts.
  void StartProgress(int total) override { calls.push_back("start " + std::to_string(total)); }
  void StepProgress() override { calls.push_back("step"); }
  void StartSubProgress(int total) override { calls.push_back("sub " + std::to_string(total)); }
  void StepSubProgress() override { calls.push_back("substep"); }
};

inline TModel ReadText(const EditorCatalogue& cat, const std::string& text) {
  TempDir dir;
  WriteFile(dir.file("m.txt"), text);
  TModel m;
  SetDefaultModelData(m, cat);
  NullProgress progress;
  ReadModelDescription(dir.file("m.txt"), cat, m, progress);
  return m;
}

}  // namespace vesmer::testing
