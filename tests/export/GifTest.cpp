// The GIF writer on its own: each frame only the rectangle that changed, the pixels it keeps
// transparent where that is exact, and every frame, composed as a viewer composes them (giflib's
// reader), the picture it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/Gif.h"
#include "support/PictureFiles.h"

namespace vesmer {
namespace {

using testing::Gif;
using testing::ReadGif;

using Colour = std::vector<std::uint8_t>;  // red, green, blue

Canvas Picture(int width, int height, const std::function<Colour(int x, int y)>& pixel) {
  Canvas c(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Colour p = pixel(x, y);
      c.ScanLine(y)[x * 3] = p[2], c.ScanLine(y)[x * 3 + 1] = p[1], c.ScanLine(y)[x * 3 + 2] = p[0];
    }
  return c;
}

// The picture with some pixels set to other colours.
Canvas With(Canvas c, const std::vector<std::pair<std::pair<int, int>, Colour>>& changes) {
  for (const auto& [at, p] : changes) {
    std::uint8_t* px = c.ScanLine(at.second) + at.first * 3;
    px[0] = p[2], px[1] = p[1], px[2] = p[0];
  }
  return c;
}

Colour At(const Canvas& c, int x, int y) {
  const std::uint8_t* p = c.ScanLine(y) + x * 3;
  return {p[2], p[1], p[0]};
}

// Pixels of the decoded screen that are not the picture zoomed.
int Wrong(const testing::Rgb& got, const Canvas& want, int zoom) {
  int wrong = 0;
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x) wrong += got.At(x, y) != At(want, x / zoom, y / zoom);
  return wrong;
}

const Colour kInk{200, 30, 40}, kPaper{250, 240, 220}, kBlack{0, 0, 0};

struct Rect {
  int left, top, width, height;
};

TEST(GifFrames, EachShowsItsPictureExactlyWhileHoldingOnlyWhatChanged) {
  const auto paper = Picture(8, 6, [](int, int) { return kPaper; });
  // Few colours, one of them black as the table's padding is: three fit a table of four.
  const auto figure = Picture(8, 6, [](int x, int y) { return x == 2 || y == 4 ? kInk : x == 6 ? kBlack : kPaper; });
  // 257 colours and 256: one of them reduced, the other kept.
  const auto many = Picture(20, 20, [](int x, int y) {
    const int i = y * 20 + x;
    return i <= 256 ? Colour{std::uint8_t(i % 256), std::uint8_t(i / 256), 9} : kPaper;
  });
  const auto full = Picture(20, 20, [](int x, int y) {
    const int i = y * 20 + x;
    return i < 256 ? Colour{std::uint8_t(i), 50, 60} : Colour{0, 50, 60};
  });
  // 150 colours each, none shared: every picture fits a table, the two do not fit one.
  const auto warm = Picture(15, 10, [](int x, int y) { return Colour{std::uint8_t(100 + y * 15 + x), 0, 0}; });
  const auto cool = Picture(15, 10, [](int x, int y) { return Colour{0, 0, std::uint8_t(100 + y * 15 + x)}; });
  const auto cooler = With(cool, {{{3, 3}, {0, 0, 1}}, {{4, 3}, {0, 0, 100}}, {{9, 8}, {0, 0, 3}}});
  // 256 colours of noise, more strings than LZW's table holds; then a block of it changed to
  // colours that all lie low in the table, and to ones that lie high.
  std::uint32_t seed = 1;
  const auto noise = Picture(96, 96, [&seed](int, int) {
    seed = seed * 1103515245 + 12345;
    const int i = static_cast<int>(seed >> 16) % 256;
    return Colour{std::uint8_t(i), std::uint8_t(255 - i), 7};
  });
  const auto patched = Picture(96, 96, [&](int x, int y) {
    return x >= 10 && x < 40 && y >= 20 && y < 30 ? At(noise, x % 2, 0) : At(noise, x, y);
  });
  const auto dotted = With(noise, {{{50, 60}, At(noise, 95, 95)}, {{52, 61}, At(noise, 94, 95)}});

  struct Case {
    const char* name;
    std::vector<Canvas> pictures;
    std::vector<int> order;
    int zoom;
    std::vector<std::optional<Rect>> rects;  // what frames hold, where the case says
  };
  const std::vector<Case> cases = {
      {"the first frame covers the screen", {figure}, {0}, 2, {Rect{0, 0, 16, 12}}},
      {"a frame like the one before holds one pixel", {figure}, {0, 0, 0}, 3, {std::nullopt, Rect{0, 0, 3, 3}}},
      {"one pixel changed is all a frame holds",
       {paper, With(paper, {{{5, 3}, kInk}})},
       {0, 1, 0},
       2,
       {std::nullopt, Rect{10, 6, 2, 2}, Rect{10, 6, 2, 2}}},
      {"the rectangle spans the changes, the pixels between kept",
       {paper, With(paper, {{{1, 1}, kInk}, {{6, 4}, kInk}})},
       {0, 1},
       1,
       {std::nullopt, Rect{1, 1, 6, 4}}},
      // Two colours fill a table of two: the frame that adds ink keeps paper through paper's index,
      // the next turns ink back to paper and must keep through ink's; one with both has none spare.
      {"a pixel turned back to the colour kept through the frame before",
       {paper, With(paper, {{{1, 1}, kInk}, {{4, 4}, kInk}, {{2, 3}, kInk}}), With(paper, {{{2, 3}, kInk}}),
        With(paper, {{{1, 1}, kInk}})},
       {0, 1, 2, 3, 2, 1, 0},
       2,
       {}},
      {"black as a colour beside the table's black padding",
       {figure, With(figure, {{{6, 1}, kPaper}, {{0, 0}, kBlack}}), With(figure, {{{7, 5}, kBlack}})},
       {0, 1, 2, 0, 2},
       1,
       {}},
      {"a frame past 256 colours among exact ones",
       {many, full, Picture(20, 20, [](int, int) { return kPaper; })},
       {0, 1, 0, 2, 0},
       2,
       {}},
      {"a table per frame",
       {warm, cool, cooler},
       {0, 1, 2, 1, 0, 2},
       3,
       {std::nullopt, std::nullopt, Rect{9, 9, 21, 18}}},
      {"a full table, past its codes",
       {noise, patched, dotted},
       {0, 1, 0, 2, 1},
       2,
       {std::nullopt, Rect{20, 40, 60, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GifShow> shows;
    for (std::size_t i = 0; i < c.order.size(); ++i) shows.push_back({c.order[i], 2 + static_cast<int>(i)});
    const GifEncoded encoded = EncodeGif(c.pictures, shows, c.zoom);
    ASSERT_FALSE(encoded.Bytes.empty());
    const Gif gif = ReadGif(encoded.Bytes);
    ASSERT_EQ(gif.frames.size(), c.order.size());
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      SCOPED_TRACE(i);
      const int p = c.order[i];
      const Canvas& picture = c.pictures[static_cast<std::size_t>(p)];
      EXPECT_EQ(gif.frames[i].delay, 2 + static_cast<int>(i));
      ASSERT_EQ(gif.frames[i].pixels.width, picture.Width() * c.zoom);
      ASSERT_EQ(gif.frames[i].pixels.height, picture.Height() * c.zoom);
      if (std::find(encoded.ReducedPictures.begin(), encoded.ReducedPictures.end(), p) !=
          encoded.ReducedPictures.end()) {
        // As it is reduced on its own: what it shows does not depend on what came before.
        const Gif alone = ReadGif(EncodeGif({picture}, {{0, 2}}, c.zoom).Bytes);
        ASSERT_EQ(alone.frames.size(), 1u);
        EXPECT_EQ(gif.frames[i].pixels.bytes, alone.frames[0].pixels.bytes);
        EXPECT_LE(Wrong(gif.frames[i].pixels, picture, c.zoom), 2 * c.zoom * c.zoom);
      } else {
        EXPECT_EQ(Wrong(gif.frames[i].pixels, picture, c.zoom), 0);
      }
      if (i < c.rects.size() && c.rects[i]) {
        const Rect& r = *c.rects[i];
        EXPECT_EQ(gif.frames[i].left, r.left);
        EXPECT_EQ(gif.frames[i].top, r.top);
        EXPECT_EQ(gif.frames[i].width, r.width);
        EXPECT_EQ(gif.frames[i].height, r.height);
      }
    }
  }
}

}  // namespace
}  // namespace vesmer
