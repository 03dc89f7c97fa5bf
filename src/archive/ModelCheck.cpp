#include "archive/ModelCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <utility>

#include "archive/PackModel.h"
#include "raster/TGA.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"
#include "platform/IntText.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace vesmer {

namespace {
constexpr int kFrame = kFrameSide;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Size(const TTGAFile& t) { return std::to_string(t.Width) + " x " + std::to_string(t.Height); }

struct Picture {
  std::string Path;  // the path packing would take
  TTGAFile Image;
};

class Checker {
 public:
  Checker(const std::string& modelFolder, std::vector<TModelProblem>& out) : folder_(modelFolder), out_(out) {}

  void Error(std::string text) { out_.push_back({TModelProblem::Error, std::move(text), where_.Animation, where_.Weapon, where_.Frame}); }
  void Warning(std::string text) { out_.push_back({TModelProblem::Warning, std::move(text), where_.Animation, where_.Weapon, where_.Frame}); }
  // The place the next problems are about (-1: none).
  void At(int animation, int weapon = -1, int frame = -1) { where_ = {TModelProblem::Error, {}, animation, weapon, frame}; }

  // Finds and opens the file as packing would; the resolved path, or nullopt after an error.
  std::optional<std::filesystem::path> Find(const TPackItem& item, std::string& path) {
    path = item.StoredName;
    std::vector<std::string> tried;
    bool found = item.Extension.empty() ? FileExists(path) : ResolveResourceFile(path, item.Extension, folder_, &tried);
    if (!found) {
      std::string text = item.Label + " " + Quoted(item.StoredName) + ": not found";
      if (!tried.empty()) {
        text += " (tried ";
        for (std::size_t i = 0; i < tried.size(); ++i) text += (i ? ", " : "") + tried[i];
        text += ")";
      }
      Error(text);
      return std::nullopt;
    }
    auto resolved = ResolveFile(path);
    if (!resolved || !std::ifstream(*resolved, std::ios::binary)) {
      Error(item.Label + " " + path + ": cannot be opened");
      return std::nullopt;
    }
    // The archive stores names as Windows-1251; packing stops at one it cannot hold.
    if (!FitsCp1251(item.Name))
      Error(item.Label + " " + path + ": its resource name " + Quoted(item.Name) + " holds " +
            Quoted(FirstCharacterNotInCp1251(item.Name)) + ", a character Windows-1251 cannot hold");
    return resolved;
  }

  // Decodes a picture that was found, reporting what the TGA reader says about it.
  std::optional<Picture> Load(const TPackItem& item) {
    Picture pic;
    auto resolved = Find(item, pic.Path);
    if (!resolved) return std::nullopt;
    auto name = FromNativePath(*resolved);
    if (!name) {
      Error(item.Label + " " + pic.Path + ": the path cannot be read as text");
      return std::nullopt;
    }
    // The reader appends ".tga" to a name without any "."; "./" names the same file with one.
    if (name->find('.') == std::string::npos) name->insert(FolderPart(*name).size(), "./");
    std::string said;
    bool loaded = false;
    {
      ScopedMessageSink capture([&](const std::string& m) { said += (said.empty() ? "" : "; ") + m; });
      try {
        loaded = pic.Image.LoadFromFile(*name);
      } catch (const std::exception& e) {
        said += (said.empty() ? "" : "; ") + std::string(e.what());
      }
    }
    if (!loaded) {
      Error(item.Label + " " + pic.Path + ": the TGA reader refuses it: " +
            (said.empty() ? std::string("it cannot be read as a TGA picture") : said));
      return std::nullopt;
    }
    return pic;
  }

  void Sheet(const std::string& id, const TModelAnimation* anim, const std::optional<Picture>& sheet) {
    if (!sheet) return;
    const int width = sheet->Image.Width;
    const std::string what = id + " sheet " + sheet->Path;
    if (width < kFrame)
      Warning(what + " is " + std::to_string(width) + " pixels wide, narrower than one 64-pixel frame");
    else if (width % kFrame != 0)
      Warning(what + " is " + std::to_string(width) + " pixels wide, not a multiple of 64");
    if (anim && anim->Frames != width / kFrame)
      Warning(id + ": the frame count is " + std::to_string(anim->Frames) + " but the sheet holds " +
              std::to_string(width / kFrame) + " frames (" + std::to_string(width) + " pixels wide)");
  }

  void Mask(const std::string& what, const std::optional<Picture>& picture, const std::optional<Picture>& mask) {
    if (!picture || !mask) return;
    if (picture->Image.Width != mask->Image.Width || picture->Image.Height != mask->Image.Height)
      Warning(what + " " + mask->Path + " is " + Size(mask->Image) + ", its picture " + picture->Path + " " +
              Size(picture->Image));
  }

 private:
  const std::string& folder_;
  std::vector<TModelProblem>& out_;
  TModelProblem where_;
};

void GripPoints(int index, const AnimationKind& kind, const TModelAnimation& anim, const EditorCatalogue& catalogue,
                Checker& check) {
  if (!kind.ShowWeapon) return;
  for (std::size_t w = 0; w < catalogue.WeaponKinds.size() && w < anim.Points.size(); ++w) {
    std::string outside;
    int first = -1;
    const auto& points = anim.Points[w];
    for (std::size_t f = 0; f < anim.Frames && f < points.size(); ++f) {
      const TPoint& p = points[f];
      if (p.X >= 0 && p.X < kFrame && p.Y >= 0 && p.Y < kFrame) continue;
      if (first < 0) first = static_cast<int>(f);
      outside += (outside.empty() ? "" : ", ") + std::string("frame ") + std::to_string(f + 1) + " (" +
                 std::to_string(p.X) + ":" + std::to_string(p.Y) + ")";
    }
    if (outside.empty()) continue;
    check.At(index, static_cast<int>(w), first);
    check.Warning(kind.ID + ": " + catalogue.WeaponKinds[w].ID + " grip points outside the 64 x 64 frame: " + outside);
  }
  check.At(index);
}

// A read of the file keeps this many characters of a value; the game sees nothing past them.
constexpr std::size_t kKept = IniFile::kMaxValueLength;

std::string Characters(std::size_t n) {
  return std::to_string(n) + " characters, more than the " + std::to_string(kKept) + " the game reads";
}

// What the game reads otherwise than the file says: the checks run on the file that is packed.
void DescriptionFile(const std::string& path, const IniFile& file, Checker& check) {
  // The Windows reader skips the mark and then takes the file as UTF-8; the editor reads and
  // writes its texts as Windows-1251, so any letter outside ASCII reads otherwise in the game.
  if (file.HasUtf8Bom())
    check.Warning("model description file " + path +
                  " starts with a UTF-8 byte order mark: the game reads its texts as UTF-8, not Windows-1251");
  for (const char* key : {"name", "author", "description"}) {
    const std::size_t length = file.ReadWholeView("Model", key, "").size();
    if (length > kKept) check.Warning(std::string("[Model] ") + key + ": " + Characters(length) + "; it is cut there");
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
    const std::string frame = "frame " + std::to_string(differ.first - held.begin() + 1);
    std::string text = kind.ID + ": " + weapon.ID + " grip points take " + Characters(list.size()) + ": from " +
                       frame + " on it reads ";
    if (is == TPoint{})
      text += "every point as 0:0";
    else
      text += "other points (" + frame + " as " + std::to_string(is.X) + ":" + std::to_string(is.Y) + ", not " +
              std::to_string(was.X) + ":" + std::to_string(was.Y) + "; the frames after it as 0:0)";
    check.At(index, static_cast<int>(w), static_cast<int>(differ.first - held.begin()));
    check.Warning(text);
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
  for (const TPackItem& item : ModelPackList(descriptionPath, catalogue, model)) {
    std::string path;
    const TModelAnimation* anim =
        item.Animation < model.Animations.size() ? &model.Animations[item.Animation] : nullptr;
    const bool ofAnimation = item.Role == TPackItem::Sheet || item.Role == TPackItem::Mask;
    check.At(ofAnimation ? static_cast<int>(item.Animation) : -1);
    switch (item.Role) {
      case TPackItem::Section:
        break;
      case TPackItem::Description:
        if (descriptionPath.empty())
          check.Error("model description file: none has been saved, so there is nothing to pack as MODEL");
        else if (check.Find(item, path)) {
          file = IniFile::Load(path);
          DescriptionFile(path, file, check);
        }
        break;
      case TPackItem::Sound:
        check.Find(item, path);
        break;
      case TPackItem::GibsPicture:
        picture = check.Load(item);
        break;
      case TPackItem::Sheet:
        picture = check.Load(item);
        check.Sheet(catalogue.AnimationKinds[item.Animation].ID, anim, picture);
        break;
      case TPackItem::GibsMask:
        check.Mask("gibs mask", picture, check.Load(item));
        break;
      case TPackItem::Mask:
        check.Mask(catalogue.AnimationKinds[item.Animation].ID + " mask", picture, check.Load(item));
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

}  // namespace vesmer
