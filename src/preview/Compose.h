#pragma once
// Composition of the preview frame and the gibs preview (RedrawPreview without the widgets).
#include "catalogue/EditorCatalogue.h"
#include "model/Model.h"
#include "preview/PreviewState.h"
#include "raster/Canvas.h"
#include "raster/TGA.h"

namespace vesmer {

// The gibs preview starts at this side and only ever grows.
inline constexpr int kGibsCanvasSide = 32;

// What the window's controls say at the moment of the redraw.
struct PreviewSettings {
  TColor BackgroundColour = 0;  // shaBg
  TColor PlayerColour = 0;      // shaPlayer
  bool BackgroundOn = false;    // cbBgOnOff
  bool ShowWeapon = true;       // cbShowWeapon
  bool Clip = true;             // cbClip
  int SelectedAnimation = -1;   // item index of cbAnimations
  int SelectedWeapon = -1;      // item index of cbWeapons
  // The previous frame faintly under this one, and the grip point's path across the frames. Off
  // unless asked (the window's display option, render --onion).
  bool OnionSkin = false;
  // The next frame faintly too, beside the previous one (the window's display option).
  bool OnionNext = false;
  // The model's flag point as a small flag (its pole's foot on the point), while it is being placed.
  bool ShowFlag = false;
};

// The picture stores the composition reads; all owned by the window.
struct PreviewPictures {
  const AnimationStores& Animations;
  const TTGAFile& GibsImage;
  const TTGAFile& GibsMaskImage;
  const TTGAFile& BackgroundImage;  // drawn when PreviewState::BackgroundIsTGA
  const Canvas& BackgroundPicture;  // a BMP or JPEG background, otherwise
};

// How far a BMP or JPEG background can show in a composition with these settings, as the side of
// its top-left square: the frame's 64 when clipped; unclipped the whole picture, which the canvas
// grows to hold. A reader need keep no more of the picture.
inline int BackgroundShownSide(const PreviewSettings& settings) {
  return settings.Clip ? kFrameSide : Canvas::kMaxSide;
}

// Steps 1 to 8 of the redraw: fills preview and gibs, sets CurrentAnimation and CurrentWeapon from
// the settings and draws background, weapon, frame and tinted mask onto the preview. Returns false
// when no animation is selected (or the index is beyond the catalogue): the preview then holds only
// the background, and the window keeps Image's size.
// Layers that do not exist are skipped: a frame beyond the weapon's point list shows no weapon, a
// missing store or sprite draws nothing. With Clip set the result is the top-left 64 x 64 of the
// full composition, built without growing the canvas past 64 x 64; without it the layers grow the
// canvas to at most 4160 x 4160 (the frame and a 4096-pixel margin), or a larger background picture's size.
bool ComposePreview(const EditorCatalogue& catalogue, const TModel& model, const PreviewPictures& pictures,
                    const PreviewSettings& settings, PreviewState& state, Canvas& preview, Canvas& gibs);

}  // namespace vesmer
