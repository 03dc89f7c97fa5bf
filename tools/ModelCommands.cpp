// show, resave, new: the model document's commands.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <filesystem>

#include "CliCommon.h"
#include "Commands.h"
#include "model/ModelDescription.h"
#include "platform/FileLock.h"
#include "platform/Paths.h"

namespace vesmer::cli {

namespace {
// A point becomes a two-element array, X first: X 3 and Y 5 give [3, 5].
QJsonArray PointJson(const TPoint& p) { return QJsonArray{p.X, p.Y}; }

QJsonArray SoundsJson(const std::vector<TSoundRec>& sounds) {
  QJsonArray out;
  for (const TSoundRec& s : sounds) out.append(QJsonObject{{"FileName", QStr(s.FileName)}, {"Level", s.Level}});
  return out;
}

// Pairs the model with the catalogue by position: animation i takes the ID of AnimationKinds[i].
// The model must therefore have been opened against this same catalogue, with a kind for each of
// its animations, since the loop is bounded by the model's list alone.
QJsonObject ModelJson(const TModel& m, const EditorCatalogue& cat) {
  QJsonArray animations;
  for (std::size_t i = 0; i < m.Animations.size(); ++i) {
    const TModelAnimation& a = m.Animations[i];
    QJsonObject points;
    // Stops at the shorter list: five point lists against three weapon kinds write three entries.
    // They are keyed by weapon ID, so of two kinds with an equal ID the later one's points remain.
    for (std::size_t w = 0; w < a.Points.size() && w < cat.WeaponKinds.size(); ++w) {
      QJsonArray list;
      for (const TPoint& p : a.Points[w]) list.append(PointJson(p));
      points.insert(QStr(cat.WeaponKinds[w].ID), list);
    }
    animations.append(QJsonObject{{"ID", QStr(cat.AnimationKinds[i].ID)},
                                  {"Resource", QStr(a.Resource)},
                                  {"Mask", QStr(a.Mask)},
                                  {"Frames", a.Frames},
                                  {"WaitCount", a.WaitCount},
                                  {"BackAnim", a.BackAnim},
                                  {"Points", points}});
  }
  // QJsonObject keeps its keys sorted, so the printed order is alphabetical and rearranging these
  // lines does not change it.
  return QJsonObject{{"Name", QStr(m.Name)},
                     {"Author", QStr(m.Author)},
                     {"Description", QStr(m.Description)},
                     {"Version", m.Version},
                     {"FlagPoint", PointJson(m.FlagPoint)},
                     {"FlagAngle", m.FlagAngle},
                     {"PainCount", m.PainCount},
                     {"PainSounds", SoundsJson(m.PainSounds)},
                     {"DieCount", m.DieCount},
                     {"DieSounds", SoundsJson(m.DieSounds)},
                     {"GibsResource", QStr(m.GibsResource)},
                     {"GibsMask", QStr(m.GibsMask)},
                     {"GibsCount", m.GibsCount},
                     {"GibsOnce", m.GibsOnce},
                     {"Animations", animations}};
}

}  // namespace

// Only the JSON goes to stdout; warnings such as a missing catalogue go to stderr, so the output
// can be piped into another program.
int Show(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("MODEL.txt", "The model description file.");
  if (!ParseArgs(parser, "show", args, 1)) return kUsage;
  const std::optional<OpenedModel> opened = OpenModelArgument(parser);
  if (!opened) return kFailure;
  const QJsonObject json = ModelJson(opened->document.Model, opened->loaded.catalogue);
  std::fputs(QJsonDocument(json).toJson(QJsonDocument::Indented).constData(), stdout);
  return kOk;
}

int Resave(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("MODEL.txt", "The model description file.");
  parser.addPositionalArgument("OUT.txt", "Where to save it (merged into the file when it exists).");
  if (!ParseArgs(parser, "resave", args, 2)) return kUsage;
  // ModelSetup keeps only a pointer to this string, so it has to be a named variable that outlives
  // the OpenModelArgument call.
  const std::string out = PathArg(parser.positionalArguments()[1]);
  // The output is merged into: held from before the input (perhaps the same file) is read.
  std::optional<OpenedModel> opened = OpenModelArgument(parser, {.mergeInto = &out});
  if (!opened) return kFailure;
  // Into a new file as the window saves under a new name: the input's comments and other keys kept.
  opened->document.Save(out, opened->loaded.catalogue);
  // The lock inside opened is released on return, after Save has finished.
  return kOk;
}

// Has no model to read, so it loads the catalogue itself and does not go through
// OpenModelArgument. A missing default catalogue only warns, and the model is still written.
int New(const QStringList& args) {
  QCommandLineParser parser;
  parser.addPositionalArgument("OUT.txt", "Where to write the new model.");
  if (!ParseArgs(parser, "new", args, 1)) return kUsage;
  const std::string out = PathArg(parser.positionalArguments()[0]);
  auto loaded = LoadCatalogue(parser);
  if (!loaded) return kFailure;
  TModel model;
  SetDefaultModelData(model, loaded->catalogue);
  // Taken once the catalogue has loaded, so a refused catalogue never gets as far as the output;
  // held until the function returns, past the write.
  const FileLock lock(out);
  WriteModelDescription(out, loaded->catalogue, model);
  return kOk;
}

}  // namespace vesmer::cli
