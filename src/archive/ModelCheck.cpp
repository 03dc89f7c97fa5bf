#include "archive/ModelCheck.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "archive/PackModel.h"
#include "image/TGA.h"
#include "platform/Cp1251.h"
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

  void Error(std::string text) { out_.push_back({TModelProblem::Error, std::move(text)}); }
  void Warning(std::string text) { out_.push_back({TModelProblem::Warning, std::move(text)}); }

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
};

void GripPoints(const AnimationKind& kind, const TModelAnimation& anim, const EditorCatalogue& catalogue,
                Checker& check) {
  if (!kind.ShowWeapon) return;
  for (std::size_t w = 0; w < catalogue.WeaponKinds.size() && w < anim.Points.size(); ++w) {
    std::string outside;
    const auto& points = anim.Points[w];
    for (std::size_t f = 0; f < anim.Frames && f < points.size(); ++f) {
      const TPoint& p = points[f];
      if (p.X >= 0 && p.X < kFrame && p.Y >= 0 && p.Y < kFrame) continue;
      outside += (outside.empty() ? "" : ", ") + std::string("frame ") + std::to_string(f + 1) + " (" +
                 std::to_string(p.X) + ":" + std::to_string(p.Y) + ")";
    }
    if (!outside.empty())
      check.Warning(kind.ID + ": " + catalogue.WeaponKinds[w].ID + " grip points outside the 64 x 64 frame: " + outside);
  }
}
}  // namespace

std::vector<TModelProblem> CheckModel(const std::string& descriptionPath, const std::string& modelFolder,
                                      const EditorCatalogue& catalogue, const TModel& model) {
  std::vector<TModelProblem> problems;
  Checker check(modelFolder, problems);
  std::optional<Picture> picture;  // the gibs picture or the sheet, compared with the mask after it
  for (const TPackItem& item : ModelPackList(descriptionPath, catalogue, model)) {
    std::string path;
    const TModelAnimation* anim =
        item.Animation < model.Animations.size() ? &model.Animations[item.Animation] : nullptr;
    switch (item.Role) {
      case TPackItem::Section:
        break;
      case TPackItem::Description:
        if (descriptionPath.empty())
          check.Error("model description file: none has been saved, so there is nothing to pack as MODEL");
        else
          check.Find(item, path);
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
        if (anim) GripPoints(catalogue.AnimationKinds[item.Animation], *anim, catalogue, check);
        break;
    }
  }
  return problems;
}

}  // namespace vesmer
