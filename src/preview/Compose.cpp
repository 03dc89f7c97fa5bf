#include "preview/Compose.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vesmer {

namespace {


std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

template <class T>
const T* At(const std::vector<T>& list, std::int64_t index) {
  return index >= 0 && index < static_cast<std::int64_t>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

}  // namespace

bool ComposePreview(const EditorCatalogue& catalogue, const TModel& model, const PreviewPictures& pictures,
                    const PreviewSettings& settings, PreviewState& state, Canvas& preview, Canvas& gibs) {
  // With the fixed size on, only the top-left 64 x 64 pixels survive the final crop, and no layer
  // there depends on pixels beyond it: growth stops at 64 instead of building a large canvas that
  // is thrown away (a far weapon point would otherwise cost a huge canvas on every redraw).
  const int limit = settings.Clip ? kFrameSide : Canvas::kMaxSide;

  preview.SetSize(kFrameSide, kFrameSide);
  preview.BrushColour = settings.BackgroundColour;
  gibs.BrushColour = settings.BackgroundColour;
  preview.Fill();
  gibs.Fill();  // the gibs canvas keeps its size: it only ever grows

  if (settings.BackgroundOn) {
    if (state.BackgroundIsTGA) {
      pictures.BackgroundImage.DrawRectWithin(preview, 0, 0, pictures.BackgroundImage.Bounds(), limit, limit);
    } else {
      // The frame starts from the picture itself, size included (an empty one gives an empty canvas,
      // which the drawing below grows again); the brush stays the background colour.
      const TColor brush = preview.BrushColour;
      preview = pictures.BackgroundPicture;
      preview.BrushColour = brush;
      if (preview.Width() > limit || preview.Height() > limit)
        preview.SetSize(std::min(preview.Width(), limit), std::min(preview.Height(), limit));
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
  if (kind->ShowWeapon && weapon && settings.ShowWeapon && animation) {
    const std::vector<TPoint>* points = At(animation->Points, state.CurrentWeapon);
    const TPoint* p = points ? At(*points, state.CurrentFrame) : nullptr;
    const TTGAFile* sprite = At(weapon->Sprites, kind->SuffixIndex);
    if (p && sprite) {
      // Beyond the 32-bit range a position is far outside any canvas either way.
      const std::int32_t x = ClampToInt32(std::int64_t(p->X) - weapon->GripX);
      const std::int32_t y = ClampToInt32(std::int64_t(p->Y) - weapon->GripY);
      sprite->DrawRectWithin(preview, x, y, sprite->Bounds(), limit, limit);
    }
  }

  const std::int64_t left = std::int64_t(state.CurrentFrame) * kFrameSide;
  const TTGAFile::TRect frame{ClampToInt32(left), 0, ClampToInt32(left + kFrameSide - 1), kFrameSide - 1};
  if (const TTGAFile* sheet = At(pictures.Animations.AnimationSheets, state.CurrentAnimation))
    sheet->DrawRectWithin(preview, 0, 0, frame, limit, limit);
  if (const TTGAFile* mask = At(pictures.Animations.AnimationMasks, state.CurrentAnimation))
    mask->DrawTintedRectWithin(preview, 0, 0, settings.PlayerColour, frame, limit, limit);

  if (settings.Clip) preview.SetSize(kFrameSide, kFrameSide);
  return true;
}

}  // namespace vesmer
