#pragma once
// An animation exported to share: every frame composed exactly as the preview composes it, written
// as a horizontal PNG strip or as a looping animated GIF in playback order. Free of widgets.
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/EditorCatalogue.h"
#include "image/Canvas.h"
#include "model/Model.h"
#include "preview/Compose.h"

namespace vesmer {

enum class ExportFormat { PngStrip, Gif };

// The format a file name asks for (".png" or ".gif", any letter case); nullopt for any other name.
std::optional<ExportFormat> ExportFormatOf(const std::string& fileName);

struct ExportOptions {
  PreviewSettings Settings;  // SelectedAnimation and SelectedWeapon say what is exported
  bool BackgroundIsTGA = true;
  int Zoom = 1;              // screen pixels per canvas pixel
};

struct ExportResult {
  std::string Bytes;                 // the file's bytes; empty when Error is set
  std::string Error;                 // non-empty: nothing to write, and why
  std::vector<std::string> Notes;    // what the user should know (such as colours reduced)
  int Frames = 0;                    // frames composed
};

// Composes every frame of the selected animation and encodes them.
ExportResult ExportAnimation(const EditorCatalogue& catalogue, const TModel& model, const PreviewPictures& pictures,
                             const ExportOptions& options, ExportFormat format);

}  // namespace vesmer
