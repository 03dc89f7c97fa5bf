#pragma once
// An animation exported to share: every frame composed exactly as the preview composes it, written
// as a horizontal PNG strip or as a looping animated GIF in playback order. Free of widgets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/EditorCatalogue.h"
#include "model/Model.h"
#include "preview/Compose.h"
#include "raster/Canvas.h"

namespace vesmer {

enum class ExportFormat { PngStrip, Gif };

// The format a file name asks for (".png" or ".gif", any letter case); nullopt for any other name.
std::optional<ExportFormat> ExportFormatOf(const std::string& fileName);

struct ExportOptions {
  PreviewSettings Settings;  // SelectedAnimation and SelectedWeapon say what is exported
  bool BackgroundIsTGA = true;
  int Zoom = 1;  // screen pixels per canvas pixel; 1 or more
};

struct ExportResult {
  std::string Bytes;               // the file's bytes; empty when Error is set
  std::string Error;               // non-empty: nothing to write, and why
  bool TooLarge = false;           // with Error: the output would pass its bounds (a smaller zoom,
                                   // or clipped frames, would fit)
  std::vector<std::string> Notes;  // what the user should know (such as colours reduced)
  int Frames = 0;                  // frames composed
};

// The most pixels an export writes, zoom included: the strip's, or all the GIF's frames' together.
// It is render's bound for one picture: hundreds of clipped frames at a large zoom fit, while a
// grown canvas at a large zoom, which would take gigabytes and minutes, is refused.
inline constexpr std::uint64_t kMaxExportPixels = std::uint64_t(1) << 26;

// Composes every frame of the selected animation and encodes them. Every frame is composed as
// ComposePreview composes it with CurrentFrame set to it (frame 0 has no onion skin under it);
// an animation of 0 frames gives one frame, as the preview shows it. Unclipped frames, each grown
// to its own layers, all take the largest width and height: a smaller one sits at the top-left,
// the rest in the background colour. The PNG strip holds frames 0 to N-1 left to right; the GIF
// plays PlaybackLoop's order with GifCentiseconds' delays. Error when no animation is selected,
// the selection is beyond the catalogue, the zoom is below 1, the frames compose empty, or the
// output would exceed kMaxExportPixels (or GIF's 65535 pixels a side, or the million a side
// libpng writes and reads); composition stops there.
// A GIF frame with more than 256 colours is reduced to 256, and a note names the frames.
ExportResult ExportAnimation(const EditorCatalogue& catalogue, const TModel& model, const PreviewPictures& pictures,
                             const ExportOptions& options, ExportFormat format);

// One frame of playback's loop, and for how many of the animation's delays it stays.
struct FrameShow {
  int Frame = 0;
  int Steps = 1;
  friend bool operator==(const FrameShow&, const FrameShow&) = default;
};

// PlaybackTick's order over one loop, a frame repeated in a row merged into one: forward 0, 1, ...,
// N-1; with BackAnim 1 (and 2 frames or more) 0 for two steps, 1, ..., N-2, N-1 for two steps,
// N-2, ..., 1. Playback shows each end frame twice in a row; the loop starts at frame 0's second
// step so that both of its steps are one frame of the loop (only the preview's very first step,
// from a standing start, shows frame 0 once).
std::vector<FrameShow> PlaybackLoop(const TModelAnimation& animation);

// steps of waitCount ticks of 1/60 s (a wait count of 0 counts as 1), in GIF's hundredths of a
// second: rounded to the nearest, at least 2 (viewers slow shorter delays down to a tenth), at most
// 65535 (the field's bound).
int GifCentiseconds(int steps, int waitCount);

}  // namespace vesmer
