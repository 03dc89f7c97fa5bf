#include "preview/Compose.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/Saturated.h"

namespace vesmer {

namespace {

// Unclipped, the canvas grows to hold every layer, and a weapon point far off (a slip of the keys, or
// a hostile file) would grow it to the canvas's side bound: 16384 x 16384, 800 MB on every redraw.
// A real grip point lies within a few hundred pixels of the 64 x 64 frame and a weapon sprite is
// smaller still, so growth stops this far past the frame (4160 x 4160, 52 MB at most); a background
// picture larger than that still shows whole, since it is the user's and already held at its size.
constexpr int kUnclippedMargin = 4096;

template <class T>
const T* At(const std::vector<T>& list, std::int64_t index) {
  return index >= 0 && index < static_cast<std::int64_t>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

// What of the previous frame shows through in the onion skin, out of 256.
constexpr int kOnionShare = 90;

// Mixes picture back towards under, keeping share/256 of the picture: where the two are the same
// (the background) nothing changes. under may be smaller: beyond it the brush colour counts.
void FadeTowards(Canvas& picture, Canvas& under, int share) {
  if (under.Width() != picture.Width() || under.Height() != picture.Height()) {
    under.BrushColour = picture.BrushColour;
    under.SetSize(picture.Width(), picture.Height());
  }
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* p = picture.ScanLine(y);
    const std::uint8_t* u = under.ScanLine(y);
    for (int i = 0; i < picture.Width() * 3; ++i) p[i] = static_cast<std::uint8_t>(u[i] + (p[i] - u[i]) * share / 256);
  }
}

// The grip point's path across the animation's frames: a one-pixel line from frame to frame in
// yellow, each frame's point a dot, the current frame's in white. Only what lies on the canvas.
void DrawGripPath(Canvas& canvas, const std::vector<TPoint>& points, int frames, int current) {
  auto plot = [&](std::int64_t x, std::int64_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height()) return;
    std::uint8_t* p = canvas.ScanLine(static_cast<int>(y)) + x * 3;
    p[0] = b, p[1] = g, p[2] = r;
  };
  const int n = std::min<int>(std::max(frames, 1), static_cast<int>(points.size()));
  for (int f = 1; f < n; ++f) {
    // A segment too long to walk pixel by pixel (a point far off the canvas) is left out.
    std::int64_t x0 = points[f - 1].X, y0 = points[f - 1].Y;
    const std::int64_t x1 = points[f].X, y1 = points[f].Y;
    const std::int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    if (std::max(dx, -dy) > 4 * (canvas.Width() + canvas.Height())) continue;
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (std::int64_t err = dx + dy;;) {
      plot(x0, y0, 255, 220, 0);
      if (x0 == x1 && y0 == y1) break;
      const std::int64_t e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  for (int f = 0; f < n; ++f) {
    const bool now = f == current;
    plot(points[f].X, points[f].Y, 255, now ? 255 : 160, now ? 255 : 0);
  }
}

// The flag point as a flag: a white pole of 7 pixels standing on the point, a red pennant at its top,
// each pixel outlined in black so it shows on any sheet. Only what lies on the canvas.
void DrawFlagMark(Canvas& canvas, TPoint at) {
  auto plot = [&](std::int64_t x, std::int64_t y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height()) return;
    std::uint8_t* p = canvas.ScanLine(static_cast<int>(y)) + x * 3;
    p[0] = b, p[1] = g, p[2] = r;
  };
  const std::int64_t x = at.X, y = at.Y;
  // The outline first: the pole's and the pennant's neighbours.
  for (std::int64_t dy = -7; dy <= 1; ++dy)
    for (std::int64_t dx = -1; dx <= 1; ++dx) plot(x + dx, y + dy, 0, 0, 0);
  for (std::int64_t dy = -7; dy <= -3; ++dy)
    for (std::int64_t dx = 1; dx <= 5; ++dx) plot(x + dx, y + dy, 0, 0, 0);
  for (std::int64_t dy = -6; dy <= 0; ++dy) plot(x, y + dy, 255, 255, 255);
  for (std::int64_t dy = -6; dy <= -4; ++dy)
    for (std::int64_t dx = 1; dx <= 4 - (dy == -5 ? 0 : 1); ++dx) plot(x + dx, y + dy, 230, 30, 30);
}

}  // namespace

bool ComposePreview(const EditorCatalogue& catalogue, const TModel& model, const PreviewPictures& pictures,
                    const PreviewSettings& settings, PreviewState& state, Canvas& preview, Canvas& gibs) {
  // With the fixed size on, only the top-left 64 x 64 pixels survive the final crop, and no layer
  // there depends on pixels beyond it: growth stops at 64 instead of building a large canvas that
  // is thrown away (a far weapon point would otherwise cost a huge canvas on every redraw).
  int limitWidth = kFrameSide, limitHeight = kFrameSide;
  if (!settings.Clip) {
    limitWidth = limitHeight = kFrameSide + kUnclippedMargin;
    if (settings.BackgroundOn && state.BackgroundIsTGA) {
      limitWidth = std::max<int>(limitWidth, pictures.BackgroundImage.Width);
      limitHeight = std::max<int>(limitHeight, pictures.BackgroundImage.Height);
    } else if (settings.BackgroundOn) {
      limitWidth = std::max(limitWidth, pictures.BackgroundPicture.Width());
      limitHeight = std::max(limitHeight, pictures.BackgroundPicture.Height());
    }
  }

  preview.SetSize(kFrameSide, kFrameSide);
  preview.BrushColour = settings.BackgroundColour;
  gibs.BrushColour = settings.BackgroundColour;
  preview.Fill();
  gibs.Fill();  // the gibs canvas keeps its size: it only ever grows

  if (settings.BackgroundOn) {
    if (state.BackgroundIsTGA) {
      pictures.BackgroundImage.DrawRectWithin(preview, 0, 0, pictures.BackgroundImage.Bounds(), limitWidth,
                                              limitHeight);
    } else {
      // The frame starts from the picture itself, size included up to the limit (an empty one gives
      // an empty canvas, which the drawing below grows again); the brush stays the background
      // colour. Only the part that shows is copied: a photo of 4096 x 4096 under a 64 x 64 view.
      preview.AssignTopLeft(pictures.BackgroundPicture, limitWidth, limitHeight);
    }
  }

  pictures.GibsImage.Draw(gibs, 0, 0);
  pictures.GibsMaskImage.DrawTinted(gibs, 0, 0, settings.PlayerColour);

  state.CurrentAnimation = settings.SelectedAnimation;
  state.CurrentWeapon = settings.SelectedWeapon;
  const AnimationKind* kind = At(catalogue.AnimationKinds, state.CurrentAnimation);
  if (!kind) return false;
  const TModelAnimation* animation = At(model.Animations, state.CurrentAnimation);

  // The weapon goes under the body, so the body covers it where both have opacity. A point the
  // model does not hold (a frame beyond its list) shows no weapon.
  const WeaponKind* weapon = At(catalogue.WeaponKinds, state.CurrentWeapon);
  const std::vector<TPoint>* points = animation && kind->ShowWeapon && weapon && settings.ShowWeapon
                                          ? At(animation->Points, state.CurrentWeapon)
                                          : nullptr;
  auto drawFrame = [&](std::int32_t number) {
    const TPoint* p = points ? At(*points, number) : nullptr;
    const TTGAFile* sprite = weapon ? At(weapon->Sprites, kind->SuffixIndex) : nullptr;
    if (p && sprite) {
      // Beyond the 32-bit range a position is far outside any canvas either way.
      const std::int32_t x = SaturatedInt32(std::int64_t(p->X) - weapon->GripX);
      const std::int32_t y = SaturatedInt32(std::int64_t(p->Y) - weapon->GripY);
      sprite->DrawRectWithin(preview, x, y, sprite->Bounds(), limitWidth, limitHeight);
    }
    const std::int64_t left = std::int64_t(number) * kFrameSide;
    const TTGAFile::TRect frame{SaturatedInt32(left), 0, SaturatedInt32(left + kFrameSide - 1), kFrameSide - 1};
    if (const TTGAFile* sheet = At(pictures.Animations.AnimationSheets, state.CurrentAnimation))
      sheet->DrawRectWithin(preview, 0, 0, frame, limitWidth, limitHeight);
    if (const TTGAFile* mask = At(pictures.Animations.AnimationMasks, state.CurrentAnimation))
      mask->DrawTintedRectWithin(preview, 0, 0, settings.PlayerColour, frame, limitWidth, limitHeight);
  };

  // Onion skin: the previous frame (and its weapon) faintly over the background, under this one; the
  // next one as well when asked.
  const bool previous = settings.OnionSkin && state.CurrentFrame > 0;
  const bool next = settings.OnionNext && animation && state.CurrentFrame + 1 < std::max<int>(animation->Frames, 1);
  if (previous || next) {
    Canvas under = preview;
    if (previous) drawFrame(state.CurrentFrame - 1);
    if (next) drawFrame(state.CurrentFrame + 1);
    FadeTowards(preview, under, kOnionShare);
  }
  drawFrame(state.CurrentFrame);
  if (settings.OnionSkin && points) DrawGripPath(preview, *points, animation->Frames, state.CurrentFrame);
  if (settings.ShowFlag) DrawFlagMark(preview, model.FlagPoint);

  if (settings.Clip) preview.SetSize(kFrameSide, kFrameSide);
  return true;
}

}  // namespace vesmer
