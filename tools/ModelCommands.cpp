// show, resave, new: the model document's commands.
#include <cstdio>
#include <filesystem>

#include "CliCommon.h"
#include "Commands.h"
#include "Json.h"
#include "model/ModelDescription.h"
#include "platform/FileLock.h"
#include "platform/Paths.h"

namespace vesmer::cli {

namespace {
// Append returns a reference to the temporary array, so std::move lets the result be moved out of
// it rather than copied. X comes first, then Y.
Json PointJson(const TPoint& p) { return std::move(Json::Array().Append(p.X).Append(p.Y)); }

Json SoundsJson(const std::vector<TSoundRec>& sounds) {
  Json out = Json::Array();
  for (const TSoundRec& s : sounds)
    out.Append(std::move(Json::Object().Set("FileName", s.FileName).Set("Level", s.Level)));
  return out;
}

// Builds the tree show prints, pairing m.Animations[i] with cat.AnimationKinds[i] by position, so
// the model must have no more animations than the catalogue has kinds. The point lists are not
// copied: the result refers to m's own vectors, so m must stay alive and unchanged until the tree
// is printed.
Json ModelJson(const TModel& m, const EditorCatalogue& cat) {
  Json animations = Json::Array();
  for (std::size_t i = 0; i < m.Animations.size(); ++i) {
    const TModelAnimation& a = m.Animations[i];
    Json points = Json::Object();
    // A point list is named after the weapon kind at the same position, so the loop ends with the
    // shorter of the two: with 3 lists and 2 weapon kinds, the third has no ID to stand under and
    // is left out.
    for (std::size_t w = 0; w < a.Points.size() && w < cat.WeaponKinds.size(); ++w) {
      points.Set(cat.WeaponKinds[w].ID, Json::Points(a.Points[w]));
    }
    Json animation = Json::Object();
    // The order of these calls does not reach the output: Set sorts by key, so BackAnim is printed
    // first and WaitCount last.
    animation.Set("ID", cat.AnimationKinds[i].ID)
        .Set("Resource", a.Resource)
        .Set("Mask", a.Mask)
        .Set("Frames", a.Frames)
        .Set("WaitCount", a.WaitCount)
        .Set("BackAnim", a.BackAnim)
        .Set("Points", std::move(points));
    animations.Append(std::move(animation));
  }
  Json model = Json::Object();
  model.Set("Name", m.Name)
      .Set("Author", m.Author)
      .Set("Description", m.Description)
      .Set("Version", m.Version)
      .Set("FlagPoint", PointJson(m.FlagPoint))
      .Set("FlagAngle", m.FlagAngle)
      .Set("PainCount", m.PainCount)
      .Set("PainSounds", SoundsJson(m.PainSounds))
      .Set("DieCount", m.DieCount)
      .Set("DieSounds", SoundsJson(m.DieSounds))
      .Set("GibsResource", m.GibsResource)
      .Set("GibsMask", m.GibsMask)
      .Set("GibsCount", m.GibsCount)
      .Set("GibsOnce", m.GibsOnce)
      .Set("Animations", std::move(animations));
  return model;
}

}  // namespace

int Show(const Args& args) {
  ArgParser parser;
  parser.AddPositional("MODEL.txt", "The model description file.");
  if (!ParseArgs(parser, "show", args, 1)) return kUsage;
  const std::optional<OpenedModel> opened = OpenModelArgument(parser);
  if (!opened) return kFailure;
  // opened must outlive this statement, since the tree reads the point lists from its document
  // while printing.
  ModelJson(opened->document.Model, opened->loaded.catalogue).Print(stdout);
  return kOk;
}

int Resave(const Args& args) {
  ArgParser parser;
  parser.AddPositional("MODEL.txt", "The model description file.");
  parser.AddPositional("OUT.txt", "Where to save it (merged into the file when it exists).");
  if (!ParseArgs(parser, "resave", args, 2)) return kUsage;
  const std::string out = parser.Positional()[1];
  // The output is merged into: held from before the input (perhaps the same file) is read.
  std::optional<OpenedModel> opened = OpenModelArgument(parser, {.mergeInto = &out});
  if (!opened) return kFailure;
  // Into a new file as the window saves under a new name: the input's comments and other keys kept.
  opened->document.Save(out, opened->loaded.catalogue);
  return kOk;
}

int New(const Args& args) {
  ArgParser parser;
  parser.AddPositional("OUT.txt", "Where to write the new model.");
  if (!ParseArgs(parser, "new", args, 1)) return kUsage;
  const std::string out = parser.Positional()[0];
  auto loaded = LoadCatalogue(parser);
  if (!loaded) return kFailure;
  TModel model;
  SetDefaultModelData(model, loaded->catalogue);
  // Held by name until the function returns, so the lock covers the whole write; an unnamed
  // temporary would be released before it began.
  const FileLock lock(out);
  WriteModelDescription(out, loaded->catalogue, model);
  return kOk;
}

}  // namespace vesmer::cli
