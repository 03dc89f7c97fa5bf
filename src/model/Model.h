#pragma once
// The model record: the one player model being edited. Its strings are UTF-8: typed texts as they
// are, file names as paths of this machine (see platform/Paths.h) or bare resource names.
#include <cstdint>
#include <string>
#include <vector>

namespace vesmer {

struct EditorCatalogue;

// A frame of every sprite and mask sheet is this many pixels wide and high; sheets hold their
// frames side by side.
inline constexpr int kFrameSide = 64;
// The most frames an animation can have: its frame count is one byte in the record.
inline constexpr int kMaxFrames = 255;

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSoundRec {
  std::string FileName;
  std::uint8_t Level = 0;
  friend bool operator==(const TSoundRec&, const TSoundRec&) = default;
};

struct TModelAnimation {
  std::string Resource;
  std::string Mask;
  std::uint8_t Frames = 0;
  std::uint16_t WaitCount = 0;
  std::uint8_t BackAnim = 0;
  std::vector<std::vector<TPoint>> Points;  // [weapon kind][frame]
  friend bool operator==(const TModelAnimation&, const TModelAnimation&) = default;
};

struct TModel {
  std::string Name;
  std::string Author;
  std::string Description;
  std::int32_t Version = 0;
  TPoint FlagPoint;
  std::int32_t FlagAngle = 0;
  std::uint8_t PainCount = 0;
  std::vector<TSoundRec> PainSounds;
  std::uint8_t DieCount = 0;
  std::vector<TSoundRec> DieSounds;
  std::string GibsResource;
  std::string GibsMask;
  std::int32_t GibsCount = 0;
  std::int32_t GibsOnce = 0;
  std::vector<TModelAnimation> Animations;  // one per animation kind of the catalogue
  friend bool operator==(const TModel&, const TModel&) = default;
};

// The data of a new model (the window then copies it into its controls).
void SetDefaultModelData(TModel& model, const EditorCatalogue& catalogue);

// The flag angle a step of the angle's arrows lands on: the arrows wrap, down from 0 to 359, up from
// 359 through 360 to 0 (and the edit's lower end, -360, is 0 too). Every other value stays.
std::int32_t WrappedFlagAngle(std::int32_t angle);

// An animation's frames and point lists taken from the width of the sheet it is given: a frame per
// kFrameSide pixels, at least one. Every point list is resized to that count: the frames that remain
// keep their points, new ones start at 0:0. A sheet of more than kMaxFrames frames is refused whole:
// nothing changes. Returns the sheet's frame count either way.
int FitFramesToSheet(int sheetWidth, std::uint8_t& frames, std::vector<std::vector<TPoint>>& points);

}  // namespace vesmer
