#include "archive/ModelCheck.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "archive/CheckTexts.h"
#include "archive/PackModel.h"
#include "archive/WADSTRUCT.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "platform/IntText.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "raster/GameTga.h"
#include "raster/TGA.h"

namespace vesmer {

namespace {
constexpr int kFrame = kFrameSide;

Wording Size(const TTGAFile::Header& t) {
  return PlainText(std::to_string(t.Width) + " x " + std::to_string(t.Height));
}

Wording Number(long long n) { return PlainText(std::to_string(n)); }

// The command that brings the picture at path into the game's form, and the name to give the model
// when it writes another file.
Wording ConversionOf(const std::string& path, const TPackItem& item) {
  const TConversionHint hint =
      ConversionHintFor(path, item.Role == TPackItem::Mask || item.Role == TPackItem::GibsMask);
  if (!hint.NewName) return PlainText(hint.Command);
  return Worded("CheckConvertRenamed", {PlainText(hint.Command), PlainText(hint.Output)});
}

// Whether the file's header is that of a 24-bit picture whose top row comes first, which is the only
// 24-bit form the reader takes and which the game draws upside down (it reads every first row as the
// bottom one).
bool TopRowFirst24(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[18];
  if (!in.read(header, sizeof header)) return false;
  return header[2] == 2 && header[16] == 24 && (header[17] & 0x20) != 0;
}

struct Picture {
  std::string Path;        // the path packing would take
  TTGAFile::Header Image;  // the reader's checks need the header and the file's length, not the pixels
};

class Checker {
 public:
  Checker(const std::string& modelFolder, std::vector<TModelProblem>& out) : folder_(modelFolder), out_(out) {}

  void Error(Wording words) { Add(TModelProblem::Error, std::move(words)); }
  void Warning(Wording words) { Add(TModelProblem::Warning, std::move(words)); }
  // The place the next problems are about (-1: none).
  void At(int animation, int weapon = -1, int frame = -1) {
    where_.Animation = animation;
    where_.Weapon = weapon;
    where_.Frame = frame;
  }

  // Finds and opens the file as packing would; the resolved path, or nullopt after an error.
  std::optional<std::filesystem::path> Find(const TPackItem& item, std::string& path) {
    path = item.StoredName;
    std::vector<std::string> tried;
    bool found = item.Extension.empty() ? FileExists(path) : ResolveResourceFile(path, item.Extension, folder_, &tried);
    if (!found) {
      if (tried.empty()) {
        Error(Worded("CheckNotFound", {item.LabelWords, PlainText(item.StoredName)}));
      } else {
        std::vector<Wording> paths;
        for (const std::string& t : tried) paths.push_back(PlainText(t));
        Error(Worded("CheckNotFoundTried",
                     {item.LabelWords, PlainText(item.StoredName), Joined(", ", std::move(paths))}));
      }
      return std::nullopt;
    }
    auto resolved = ResolveFile(path);
    if (!resolved || !std::ifstream(*resolved, std::ios::binary)) {
      Error(Worded("CheckCannotOpen", {item.LabelWords, PlainText(path)}));
      return std::nullopt;
    }
    // The archive stores names as Windows-1251; packing stops at one it cannot hold.
    if (!FitsCp1251(item.Name))
      Error(Worded("CheckNameNotCp1251", {item.LabelWords, PlainText(path), PlainText(item.Name),
                                          PlainText(FirstCharacterNotInCp1251(item.Name))}));
    return resolved;
  }

  // The game plays only RIFF WAVE files; anything else it takes as a sound packs but stays silent.
  void Sound(const TPackItem& item) {
    std::string path;
    const auto resolved = Find(item, path);
    if (!resolved) return;
    std::ifstream in(*resolved, std::ios::binary);
    char header[12] = {};
    in.read(header, sizeof header);
    if (in.bad()) {
      Error(Worded("CheckSoundUnreadable", {item.LabelWords, PlainText(path)}));
      return;
    }
    const bool wave = in.gcount() == static_cast<std::streamsize>(sizeof header) &&
                      std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
    if (!wave) Error(Worded("CheckSoundNotWave", {item.LabelWords, PlainText(path)}));
  }

  // Checks a picture that was found as the TGA reader would, reporting what it says about it.
  std::optional<Picture> Load(const TPackItem& item) {
    Picture pic;
    auto resolved = Find(item, pic.Path);
    if (!resolved) return std::nullopt;
    auto name = FromNativePath(*resolved);
    if (!name) {
      Error(Worded("CheckPathNotText", {item.LabelWords, PlainText(pic.Path)}));
      return std::nullopt;
    }
    // The file as it is on disk, for a command to name (the path packing takes may differ in case).
    const std::string onDisk = *name;
    // The reader appends ".tga" to a name without any "."; "./" names the same file with one.
    if (name->find('.') == std::string::npos) name->insert(FolderPart(*name).size(), "./");
    std::string said;
    bool loaded = false;
    {
      ScopedMessageSink capture([&](const std::string& m) { said += (said.empty() ? "" : "; ") + m; });
      try {
        loaded = TTGAFile::ReadHeader(*name, pic.Image);
      } catch (const std::exception& e) {
        said += (said.empty() ? "" : "; ") + std::string(e.what());
      }
    }
    if (!loaded) {
      // What the reader said is its own text, in its own language.
      Error(Worded("CheckTgaRefused",
                   {item.LabelWords, PlainText(pic.Path), said.empty() ? Worded("CheckNotTga") : PlainText(said),
                    ConversionOf(onDisk, item)}));
      return std::nullopt;
    }
    if (TopRowFirst24(*resolved))
      Warning(Worded("CheckUpsideDown", {item.LabelWords, PlainText(pic.Path), ConversionOf(onDisk, item)}));
    return pic;
  }

  void Sheet(const TPackItem& item, const std::string& id, const TModelAnimation* anim,
             const std::optional<Picture>& sheet) {
    if (!sheet) return;
    const int width = sheet->Image.Width;
    if (width < kFrame)
      Warning(Worded("CheckSheetNarrow", {item.LabelWords, PlainText(sheet->Path), Number(width)}));
    else if (width % kFrame != 0)
      Warning(Worded("CheckSheetNotMultiple", {item.LabelWords, PlainText(sheet->Path), Number(width)}));
    if (anim && anim->Frames != width / kFrame)
      Warning(Worded("CheckFrameCount", {PlainText(id), Number(anim->Frames), Number(width / kFrame), Number(width)}));
  }

  void Mask(const TPackItem& item, const std::optional<Picture>& picture, const std::optional<Picture>& mask) {
    if (!picture || !mask) return;
    if (picture->Image.Width != mask->Image.Width || picture->Image.Height != mask->Image.Height)
      Warning(Worded("CheckMaskSize", {item.LabelWords, PlainText(mask->Path), Size(mask->Image),
                                       PlainText(picture->Path), Size(picture->Image)}));
  }

 private:
  void Add(TModelProblem::Severity kind, Wording words) {
    TModelProblem p = where_;
    p.Kind = kind;
    p.Text = EnglishWording(words);
    p.Words = std::move(words);
    out_.push_back(std::move(p));
  }

  const std::string& folder_;
  std::vector<TModelProblem>& out_;
  TModelProblem where_;  // only its place counts
};

void GripPoints(int index, const AnimationKind& kind, const TModelAnimation& anim, const EditorCatalogue& catalogue,
                Checker& check) {
  if (!kind.ShowWeapon) return;
  // A weapon whose every point is still 0:0 was never placed: the game draws it in the frame's corner.
  std::vector<Wording> unplaced;
  int firstUnplaced = -1;
  for (std::size_t w = 0; w < catalogue.WeaponKinds.size() && w < anim.Points.size(); ++w) {
    const auto& points = anim.Points[w];
    const std::size_t frames = std::min<std::size_t>(std::max<std::size_t>(anim.Frames, 1), points.size());
    if (frames == 0 ||
        !std::all_of(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(frames), [](const TPoint& p) {
          return p == TPoint{0, 0};
        }))
      continue;
    if (firstUnplaced < 0) firstUnplaced = static_cast<int>(w);
    unplaced.push_back(PlainText(catalogue.WeaponKinds[w].ID));
  }
  if (!unplaced.empty()) {
    check.At(index, firstUnplaced, 0);
    check.Warning(Worded("CheckGripNeverPlaced", {PlainText(kind.ID), Joined(", ", std::move(unplaced))}));
  }
  for (std::size_t w = 0; w < catalogue.WeaponKinds.size() && w < anim.Points.size(); ++w) {
    std::vector<Wording> outside;
    int first = -1;
    const auto& points = anim.Points[w];
    for (std::size_t f = 0; f < anim.Frames && f < points.size(); ++f) {
      const TPoint& p = points[f];
      if (p.X >= 0 && p.X < kFrame && p.Y >= 0 && p.Y < kFrame) continue;
      if (first < 0) first = static_cast<int>(f);
      outside.push_back(Worded("CheckFramePoint", {Number(static_cast<long long>(f) + 1), Number(p.X), Number(p.Y)}));
    }
    if (outside.empty()) continue;
    check.At(index, static_cast<int>(w), first);
    check.Warning(Worded("CheckGripOutside", {PlainText(kind.ID), PlainText(catalogue.WeaponKinds[w].ID),
                                              Joined(", ", std::move(outside))}));
  }
  check.At(index);
}

// A read of the file keeps this many characters of a value; the game sees nothing past them.
constexpr std::size_t kKept = IniFile::kMaxValueLength;

Wording Characters(std::size_t n) {
  return Worded("CheckCharacters", {PlainText(std::to_string(n)), PlainText(std::to_string(kKept))});
}

// What the game reads otherwise than the file says: the checks run on the file that is packed.
void DescriptionFile(const std::string& path, const IniFile& file, Checker& check) {
  // The Windows reader skips the mark and then takes the file as UTF-8; the editor reads and
  // writes its texts as Windows-1251, so any letter outside ASCII reads otherwise in the game.
  if (file.HasUtf8Bom()) check.Warning(Worded("CheckUtf8Bom", {Worded("ResourceDescription"), PlainText(path)}));
  for (const char* key : {"name", "author", "description"}) {
    const std::size_t length = file.ReadWholeView("Model", key, "").size();
    if (length > kKept) check.Warning(Worded("CheckTextTooLong", {PlainText(key), Characters(length)}));
  }
}

// Removes the text of r up to the first stop and the stop, reading it as an integer (0 when it is
// not one); false, changing nothing, when there is no stop.
bool TakeNumber(std::string_view& r, char stop, std::int32_t& out) {
  const std::size_t at = r.find(stop);
  if (at == std::string_view::npos) return false;
  out = IntegerOr(r.substr(0, at), 0);
  r.remove_prefix(at + 1);
  return true;
}

// A point list as the description reader takes it: X up to the next ":", Y up to the next ",", the
// list read as if one "," followed it; a frame nothing is left for is 0:0.
std::vector<TPoint> ReadPoints(std::string_view r, std::size_t frames) {
  std::vector<TPoint> points(frames);
  bool commaLeft = true;
  for (TPoint& p : points) {
    TakeNumber(r, ':', p.X);
    if (!TakeNumber(r, ',', p.Y) && commaLeft) {
      p.Y = IntegerOr(r, 0);
      r = {};
      commaLeft = false;
    }
  }
  return points;
}

// Past the characters a read keeps, the game takes the frames of a point list as 0:0, and the frame
// the cut falls in as what is left of it.
void PointListLengths(int index, const AnimationKind& kind, const EditorCatalogue& catalogue, const IniFile& file,
                      Checker& check) {
  if (!kind.ShowWeapon) return;
  const auto section = Utf8ToCp1251(kind.ID + "Anim");
  if (!section) return;
  const std::size_t frames = static_cast<std::uint8_t>(file.ReadInteger(*section, "frames", 1));
  for (std::size_t w = 0; w < catalogue.WeaponKinds.size(); ++w) {
    const WeaponKind& weapon = catalogue.WeaponKinds[w];
    const auto key = Utf8ToCp1251(weapon.ID + "_points");
    const std::string_view list = key ? file.ReadWholeView(*section, *key, "") : "";
    if (list.size() <= kKept) continue;
    const std::vector<TPoint> held = ReadPoints(list, frames), read = ReadPoints(list.substr(0, kKept), frames);
    const auto differ = std::mismatch(held.begin(), held.end(), read.begin());
    if (differ.first == held.end()) continue;
    const TPoint& was = *differ.first;
    const TPoint& is = *differ.second;
    const Wording frame = Number(differ.first - held.begin() + 1);
    auto point = [](const TPoint& p) { return PlainText(std::to_string(p.X) + ":" + std::to_string(p.Y)); };
    std::vector<Wording> parts = {PlainText(kind.ID), PlainText(weapon.ID), Characters(list.size()), frame};
    if (!(is == TPoint{})) {
      parts.push_back(point(is));
      parts.push_back(point(was));
    }
    check.At(index, static_cast<int>(w), static_cast<int>(differ.first - held.begin()));
    check.Warning(Worded(is == TPoint{} ? "CheckPointsCutZero" : "CheckPointsCutOther", std::move(parts)));
  }
  check.At(index);
}
}  // namespace

std::vector<TModelProblem> CheckModel(const std::string& descriptionPath, const std::string& modelFolder,
                                      const EditorCatalogue& catalogue, const TModel& model) {
  std::vector<TModelProblem> problems;
  Checker check(modelFolder, problems);
  std::optional<Picture> picture;  // the gibs picture or the sheet, compared with the mask after it
  IniFile file;                    // the description file packed, as read; empty when there is none
  // The archive cuts names to 16 bytes in capitals: two names it makes equal are one resource to the
  // game, which then never finds the other file. Keyed by section and the name the archive keeps.
  std::map<std::pair<std::string, std::string>, const TPackItem*> archiveNames;
  std::string section;
  const std::vector<TPackItem> items = ModelPackList(descriptionPath, catalogue, model);
  for (const TPackItem& item : items) {
    if (item.IsSection) {
      section = item.Name;
      continue;
    }
    const std::optional<std::string> bytes = Utf8ToCp1251(item.Name);
    if (!bytes || item.StoredName == kNoFile) continue;
    const auto entry = MakeEntryName(*bytes);
    const std::string kept(entry.data(), strnlen(entry.data(), entry.size()));
    const auto [seen, fresh] = archiveNames.try_emplace({section, kept}, &item);
    if (fresh || seen->second->Name == item.Name) continue;
    check.At(item.Role == TPackItem::Sheet || item.Role == TPackItem::Mask ? static_cast<int>(item.Animation) : -1);
    check.Error(Worded("CheckSameArchiveName", {seen->second->LabelWords, PlainText(seen->second->Name),
                                                item.LabelWords, PlainText(item.Name), PlainText(Cp1251ToUtf8(kept))}));
  }
  for (const TPackItem& item : items) {
    std::string path;
    const TModelAnimation* anim =
        item.Animation < model.Animations.size() ? &model.Animations[item.Animation] : nullptr;
    const bool ofAnimation = item.Role == TPackItem::Sheet || item.Role == TPackItem::Mask;
    check.At(ofAnimation ? static_cast<int>(item.Animation) : -1);
    switch (item.Role) {
      case TPackItem::Section: break;
      case TPackItem::Description:
        if (descriptionPath.empty())
          check.Error(Worded("CheckNoDescription", {item.LabelWords}));
        else if (check.Find(item, path)) {
          file = IniFile::Load(path);
          DescriptionFile(path, file, check);
        }
        break;
      case TPackItem::Sound: check.Sound(item); break;
      case TPackItem::GibsPicture: picture = check.Load(item); break;
      case TPackItem::Sheet:
        picture = check.Load(item);
        check.Sheet(item, catalogue.AnimationKinds[item.Animation].ID, anim, picture);
        break;
      case TPackItem::GibsMask: check.Mask(item, picture, check.Load(item)); break;
      case TPackItem::Mask:
        check.Mask(item, picture, check.Load(item));
        if (anim) {
          const int index = static_cast<int>(item.Animation);
          GripPoints(index, catalogue.AnimationKinds[item.Animation], *anim, catalogue, check);
          PointListLengths(index, catalogue.AnimationKinds[item.Animation], catalogue, file, check);
        }
        break;
    }
  }
  return problems;
}

bool StopsPacking(const TModelProblem& problem) {
  static const char* const kStops[] = {"CheckNotFound",      "CheckNotFoundTried", "CheckCannotOpen",
                                       "CheckNameNotCp1251", "CheckPathNotText",   "CheckNoDescription"};
  if (problem.Kind != TModelProblem::Error) return false;
  for (const char* key : kStops)
    if (problem.Words.Key == key) return true;
  return false;
}

}  // namespace vesmer
