#include "background/Background.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>

#include "background/Decoders.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace vesmer {

namespace {

// No picture within the bound needs a larger file: the largest, a 32-bit bitmap, takes 256 MiB.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(512) << 20;

// Folds ASCII letters only, whatever the locale, so the other bytes of a UTF-8 name pass
// unchanged.
std::string Lower(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string CannotOpen(const std::string& name, const std::string& reason) {
  return "Cannot open file \"" + name + "\". " + reason;
}

}  // namespace

namespace picture_detail {

// The file's bytes into bytes; the message otherwise.
std::optional<std::string> ReadPictureFile(const std::string& name, FileBytes& bytes) {
  const fs::path path = NativePath(name);
  std::error_code ec;
  // The size is checked before the file is opened, so one over the bound costs no memory.
  const std::uintmax_t size = fs::file_size(path, ec);  // fails for a folder too
  if (ec) return CannotOpen(name, ec.message());
  if (size > kMaxFileBytes)
    return "Picture file \"" + name + "\" is too large: at most " + std::to_string(kMaxFileBytes >> 20) +
           " MiB supported";
#ifdef _WIN32
  std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"rb"));
#else
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
#endif
  if (!file) return CannotOpen(name, std::strerror(errno));
  // At least one byte is allocated, so data points at real storage even for an empty file, whose
  // size stays 0.
  bytes.data.reset(new std::uint8_t[std::max<std::uintmax_t>(size, 1)]);
  // A file that shrank meanwhile gives what it has; the decoder judges it.
  bytes.size = std::fread(bytes.data.get(), 1, static_cast<std::size_t>(size), file.get());
  if (std::ferror(file.get())) return "Cannot read file \"" + name + "\". " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace picture_detail


// Only dots in the last path part count: "a.b/pic" gives "", and "a.b/pic.old.bmp" gives ".bmp".
std::string_view PictureExtension(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

bool IsTgaBackgroundName(std::string_view path) {
  // Letter case aside, as for BMP and JPEG: SKY.TGA is as much a TGA as sky.tga (the background is
  // the editor's own aid, never packed, so the game's rules for names do not bind it).
  const std::string ext = Lower(PictureExtension(path));
  return ext == ".tga" || ext == ".";
}


namespace {

BitmapDecoder bitmapDecoder = nullptr;

// What LoadBackgroundPicture checks before reading the file: nullopt when the name is a BMP or JPEG
// one this program reads.
std::optional<std::string> RefusedName(const std::string& path, bool& bmp) {
  const std::string_view ext = PictureExtension(path);
  if (IsTgaBackgroundName(path)) return "\"" + path + "\" is a TGA background: it is read with TTGAFile";
  const std::string folded = Lower(ext);
  bmp = folded == ".bmp";
  if (!bmp && folded != ".jpg" && folded != ".jpeg")
    return "Unknown picture file extension (." + std::string(ext.empty() ? ext : ext.substr(1)) + ")";
  if (bmp && !bitmapDecoder) return "This program was built without a reader for BMP pictures";
  return std::nullopt;
}

ShownPart Bounded(ShownPart shown) {
  return {std::clamp(shown.Width, 1, Canvas::kMaxSide), std::clamp(shown.Height, 1, Canvas::kMaxSide)};
}

}  // namespace

void SetBitmapDecoder(BitmapDecoder decoder) { bitmapDecoder = decoder; }

std::optional<std::string> LoadBackgroundPicture(const std::string& path, Canvas& out, std::stop_token stop,
                                                 ShownPart shown) {
  bool bmp = false;
  if (auto error = RefusedName(path, bmp)) return error;
  picture_detail::FileBytes bytes;
  if (auto error = picture_detail::ReadPictureFile(path, bytes)) return error;
  shown = Bounded(shown);
  if (!bmp) return LoadJpeg(bytes.data.get(), bytes.size, out, stop, shown);
  if (auto error = bitmapDecoder(bytes.data.get(), bytes.size, out)) return error;
  if (out.Width() > shown.Width || out.Height() > shown.Height) {
    Canvas part;
    part.BrushColour = out.BrushColour;
    part.AssignTopLeft(out, shown.Width, shown.Height);
    out = std::move(part);
  }
  return std::nullopt;
}

std::optional<std::string> BackgroundLoad::Start(const std::string& path, Canvas& out, ShownPart shown) {
  bool bmp = false;
  if (auto error = RefusedName(path, bmp)) return error;
  if (bmp) return LoadBackgroundPicture(path, out, {}, shown);
  auto bytes = std::make_shared<picture_detail::FileBytes>();
  if (auto error = picture_detail::ReadPictureFile(path, *bytes)) return error;
  bool restUnread = false;
  if (auto error =
          picture_detail::LoadJpegPart(bytes->data.get(), bytes->size, out, {}, Bounded(shown), false, restUnread))
    return error;
  if (!restUnread) return std::nullopt;
  // The whole decode again, keeping one pixel: it reads the file as LoadBackgroundPicture does.
  auto check = [bytes] {
    Canvas pixel;
    return LoadJpeg(bytes->data.get(), bytes->size, pixel, {}, {1, 1});
  };
  try {
    rest_ = std::async(std::launch::async, check);
  } catch (const std::system_error&) {  // no thread to be had: checked here and now
    std::promise<std::optional<std::string>> now;
    now.set_value(check());
    rest_ = now.get_future();
  }
  return std::nullopt;
}

std::optional<std::string> BackgroundLoad::Finish() { return rest_.valid() ? rest_.get() : std::nullopt; }

}  // namespace vesmer
