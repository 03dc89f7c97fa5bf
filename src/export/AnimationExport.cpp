#include "export/AnimationExport.h"

#include <algorithm>
#include <cctype>

#include "export/Gif.h"
#include "export/Png.h"
#include "preview/Playback.h"

namespace vesmer {

namespace {

bool EndsWithNoCase(const std::string& text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

constexpr std::uint64_t kMaxPngSide = 1000000;

ExportResult Failed(std::string why) {
  ExportResult result;
  result.Error = std::move(why);
  return result;
}

std::string Size(std::uint64_t width, std::uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Why `cells` pictures of width x height canvas pixels would make too large an export, or "".
std::string TooLarge(ExportFormat format, std::uint64_t cells, int width, int height, int zoom) {
  const std::uint64_t w = std::uint64_t(width) * zoom, h = std::uint64_t(height) * zoom;
  const std::string atZoom = " at zoom " + std::to_string(zoom);
  // At zoom 1 only unclipped frames grow that large (a weapon point far off, a large background).
  const std::string advice = zoom > 1 ? "; use a smaller zoom" : "; clip the frames to 64 x 64";
  if (format == ExportFormat::Gif && (w > kMaxGifSide || h > kMaxGifSide))
    return "a GIF frame would be " + Size(w, h) + " pixels" + atZoom + ", and GIF holds at most " +
           std::to_string(kMaxGifSide) + " a side" + advice;
  // libpng writes no PNG, and reads none, more than a million pixels a side (its default limit).
  if (format == ExportFormat::PngStrip && (cells * w > kMaxPngSide || h > kMaxPngSide))
    return "the strip would be " + Size(cells * w, h) + " pixels" + atZoom + ", and PNG readers take at most " +
           std::to_string(kMaxPngSide) + " a side" + advice;
  if (cells * w * h <= kMaxExportPixels) return {};
  if (format == ExportFormat::PngStrip)
    return "the strip would be " + Size(cells * w, h) + " pixels" + atZoom + ", more than " +
           std::to_string(kMaxExportPixels) + advice;
  return "the GIF's " + std::to_string(cells) + " frames would be " + Size(w, h) + " pixels each" + atZoom +
         ", more than " + std::to_string(kMaxExportPixels) + " in all" + advice;
}

// "frame 3", "frames 0, 4", "frames 0 to 254, 300": runs of three or more as their ends.
std::string FrameList(const std::vector<int>& frames) {
  std::string text = frames.size() == 1 ? "frame " : "frames ";
  for (std::size_t i = 0; i < frames.size();) {
    std::size_t j = i;
    while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
    text += (i ? ", " : "") + std::to_string(frames[i]);
    if (j - i >= 2) {
      text += " to " + std::to_string(frames[j]);
      i = j + 1;
    } else {
      ++i;
    }
  }
  return text;
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const std::string& fileName) {
  if (EndsWithNoCase(fileName, ".png")) return ExportFormat::PngStrip;
  if (EndsWithNoCase(fileName, ".gif")) return ExportFormat::Gif;
  return std::nullopt;
}

std::vector<FrameShow> PlaybackLoop(const TModelAnimation& animation) {
  const int frames = EffectiveFrames(animation);
  std::vector<FrameShow> loop;
  if (animation.BackAnim != 1 || frames == 1) {
    for (int f = 0; f < frames; ++f) loop.push_back({f, 1});
    return loop;
  }
  loop.push_back({0, 2});
  for (int f = 1; f < frames - 1; ++f) loop.push_back({f, 1});
  loop.push_back({frames - 1, 2});
  for (int f = frames - 2; f > 0; --f) loop.push_back({f, 1});
  return loop;
}

int GifCentiseconds(int steps, int waitCount) {
  const std::int64_t ticks = std::int64_t(steps) * (waitCount == 0 ? 1 : waitCount);
  return static_cast<int>(std::clamp<std::int64_t>((ticks * 100 + 30) / 60, 2, 65535));
}

ExportResult ExportAnimation(const EditorCatalogue& catalogue, const TModel& model, const PreviewPictures& pictures,
                             const ExportOptions& options, ExportFormat format) {
  const PreviewSettings& settings = options.Settings;
  const int selected = settings.SelectedAnimation;
  if (selected < 0) return Failed("no animation is selected");
  if (static_cast<std::size_t>(selected) >= catalogue.AnimationKinds.size())
    return Failed("animation " + std::to_string(selected) + " is beyond the catalogue's " +
                  std::to_string(catalogue.AnimationKinds.size()) + " animation kinds");
  if (options.Zoom < 1) return Failed("the zoom must be 1 or more");
  const int zoom = options.Zoom;

  // A model read against the catalogue holds an animation per kind; one that lacks it shows, as in
  // the preview, whatever the stores hold, as one frame.
  const TModelAnimation* animation =
      static_cast<std::size_t>(selected) < model.Animations.size() ? &model.Animations[selected] : nullptr;
  const int frames = animation ? EffectiveFrames(*animation) : 1;
  const std::vector<FrameShow> loop = animation ? PlaybackLoop(*animation) : std::vector<FrameShow>{{0, 1}};
  const std::uint64_t cells = format == ExportFormat::PngStrip ? frames : loop.size();

  // The gibs canvas is composed alongside and thrown away: without its pictures it costs nothing.
  const TTGAFile noGibs{};
  const PreviewPictures framePictures{pictures.Animations, noGibs, noGibs, pictures.BackgroundImage,
                                      pictures.BackgroundPicture};
  std::vector<Canvas> composed;
  composed.reserve(static_cast<std::size_t>(frames));
  int width = 0, height = 0;
  for (int f = 0; f < frames; ++f) {
    PreviewState state;
    state.CurrentFrame = f;
    state.BackgroundIsTGA = options.BackgroundIsTGA;
    Canvas preview(kFrameSide, kFrameSide, kFuchsia), gibs;
    ComposePreview(catalogue, model, framePictures, settings, state, preview, gibs);
    width = std::max(width, preview.Width());
    height = std::max(height, preview.Height());
    // Checked as each frame comes: the frames held so far stay within the bound too.
    if (std::string why = TooLarge(format, cells, width, height, zoom); !why.empty()) {
      ExportResult refused = Failed(std::move(why));
      refused.TooLarge = true;
      return refused;
    }
    composed.push_back(std::move(preview));
  }
  if (width == 0 || height == 0) return Failed("the composed frames are empty");
  // Unclipped, each frame grows to its own layers; every one is put at the top-left of the largest,
  // the rest filled with the background colour, so that the strip's cells and the GIF's frames are
  // of one size.
  for (Canvas& c : composed) {
    c.BrushColour = settings.BackgroundColour;
    c.SetSize(width, height);
  }

  ExportResult result;
  result.Frames = frames;
  if (format == ExportFormat::PngStrip) {
    const auto z = static_cast<std::uint32_t>(zoom);
    const std::uint32_t cellWidth = static_cast<std::uint32_t>(width) * z;
    auto png = EncodePng(cellWidth * static_cast<std::uint32_t>(frames), static_cast<std::uint32_t>(height) * z,
                         [&](std::uint32_t y, std::uint8_t* p) {
                           for (const Canvas& c : composed) {
                             const std::uint8_t* src = c.ScanLine(static_cast<int>(y / z));
                             for (int x = 0; x < width; ++x, src += 3)
                               for (std::uint32_t k = 0; k < z; ++k) *p++ = src[2], *p++ = src[1], *p++ = src[0];
                           }
                         });
    if (!png) return Failed("the strip could not be encoded as PNG");
    result.Bytes = std::move(*png);
    return result;
  }

  // As the preview plays it: a delay past 255 ticks shows for 256.
  const int waitCount = animation ? TicksPerFrame(*animation) : 1;
  std::vector<GifShow> shows;
  for (const FrameShow& s : loop) shows.push_back({s.Frame, GifCentiseconds(s.Steps, waitCount)});
  GifEncoded gif = EncodeGif(composed, shows, zoom);
  if (gif.Bytes.empty()) return Failed("the frames could not be encoded as GIF");
  result.Bytes = std::move(gif.Bytes);
  if (!gif.ReducedPictures.empty())
    result.Notes.push_back(FrameList(gif.ReducedPictures) + (gif.ReducedPictures.size() == 1 ? " has" : " have") +
                           " more than 256 colours: the GIF holds " +
                           (gif.ReducedPictures.size() == 1 ? "it" : "them") +
                           " reduced to 256 (median cut, without dithering)");
  return result;
}

}  // namespace vesmer
