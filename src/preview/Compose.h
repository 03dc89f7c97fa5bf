#pragma once
// Composition of the preview frame and the gibs preview (RedrawPreview without the widgets).
#include "app/catalogue/EditorCatalogue.h"
#include "image/Canvas.h"
#include "image/TGA.h"
#include "model/Model.h"
#include "preview/PreviewState.h"

namespace vesmer {

// What the window's controls say at the moment of the redraw.
struct PreviewSettings {
  TColor BackgroundColour = 0;  // shaBg
  TColor PlayerColour = 0;      // shaPlayer
  bool BackgroundOn = false;    // cbBgOnOff
  bool ShowWeapon = true;       // cbShowWeapon
  bool Clip = true;             // cbClip
  int SelectedAnimation = -1;   // item index of cbAnimations
  int SelectedWeapon = -1;      // item index of cbWeapons
};

// The picture stores the composition reads; all owned by the window.
struct PreviewPictures {
  const AnimationStores& Animations;
  const TTGAFile& GibsImage;
  const TTGAFile& GibsMaskImage;
  const TTGAFile& BackgroundImage;    // drawn when PreviewState::BackgroundIsTGA
  const Canvas& BackgroundPicture;    // a BMP or JPEG background, otherwise
};

// Steps 1 to 8 of the redraw: fills preview and gibs, sets CurrentAnimation and CurrentWeapon from
// the settings. Returns false when no animation is selected (the preview's size is then left as the
// caller had it).
bool ComposePreview(const EditorCatalogue& catalogue, const TModel& model, const PreviewPictures& pictures,
                    const PreviewSettings& settings, PreviewState& state, Canvas& preview, Canvas& gibs);

}  // namespace vesmer
