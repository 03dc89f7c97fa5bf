#include "export/Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <optional>

namespace vesmer {

namespace {

using Rgb = std::uint32_t;  // red << 16 | green << 8 | blue

constexpr std::size_t kTableSize = 256;

Rgb PixelOf(const std::uint8_t* bgr) { return Rgb(bgr[2]) << 16 | Rgb(bgr[1]) << 8 | bgr[0]; }

// A picture's distinct colours, sorted; nullopt as soon as there are more than fit a table.
std::optional<std::vector<Rgb>> FewColours(const Canvas& picture) {
  std::vector<Rgb> colours;
  colours.reserve(kTableSize);
  bool any = false;
  Rgb last = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* p = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x, p += 3) {
      const Rgb c = PixelOf(p);
      if (any && c == last) continue;  // runs of one colour are the rule in pixel art
      any = true;
      last = c;
      const auto at = std::lower_bound(colours.begin(), colours.end(), c);
      if (at != colours.end() && *at == c) continue;
      if (colours.size() == kTableSize) return std::nullopt;
      colours.insert(at, c);
    }
  }
  return colours;
}

// Median cut over the picture's own colours: every distinct colour counts, so that a frame just
// past 256 colours loses only the closest few. The counts are kept for every 24-bit colour (room
// for 64 MiB, and 16 MiB for the indices, taken once the first frame needs reducing): a picture may
// hold millions of colours, and only the ones it uses are visited or cleared.
class MedianCut {
 public:
  // The table for picture and each pixel's index into it.
  void Reduce(const Canvas& picture, std::vector<Rgb>& table, std::vector<std::uint8_t>& indices) {
    if (!counts_) {
      // calloc: the system's pages come zeroed, so only those of colours the pictures use are
      // ever touched (a frame of a few thousand colours costs a few megabytes, not 80).
      counts_.reset(static_cast<std::uint32_t*>(std::calloc(kColours, sizeof(std::uint32_t))));
      indexOf_.reset(static_cast<std::uint8_t*>(std::malloc(kColours)));
      if (!counts_ || !indexOf_) throw std::bad_alloc();
    }
    used_.clear();
    for (int y = 0; y < picture.Height(); ++y) {
      const std::uint8_t* p = picture.ScanLine(y);
      for (int x = 0; x < picture.Width(); ++x, p += 3)
        if (counts_[PixelOf(p)]++ == 0) used_.push_back({PixelOf(p), 0});
    }
    // The counts move beside their colours: the cut below then reads one array in order, not the
    // large one at random.
    for (Used& u : used_) u.pixels = counts_[u.colour], counts_[u.colour] = 0;

    std::vector<Box> boxes{Measure(0, used_.size())};
    while (boxes.size() < kTableSize) {
      // The box to split: many pixels over a wide range of one channel. Population alone would
      // leave a small bright detail merged into its surroundings; range alone would spend the
      // table on stray rim pixels.
      Box* widest = nullptr;
      std::uint64_t best = 0;
      for (Box& b : boxes) {
        const std::uint64_t score = b.pixels * static_cast<std::uint64_t>(b.range);
        if (b.end - b.begin > 1 && score > best) best = score, widest = &b;
      }
      if (!widest) break;
      const Box box = *widest;
      // The pixel-weighted median of the channel, kept inside the box's range so that both halves
      // hold a colour; a partition by it, not a sort, keeps each split linear in the box's colours.
      std::uint64_t share[256] = {};
      for (std::size_t i = box.begin; i < box.end; ++i) share[Channel(used_[i].colour, box.channel)] += used_[i].pixels;
      int median = box.low;
      for (std::uint64_t seen = share[median]; median < box.low + box.range - 1 && seen * 2 < box.pixels;)
        seen += share[++median];
      const auto first = used_.begin() + static_cast<std::ptrdiff_t>(box.begin);
      const auto last = used_.begin() + static_cast<std::ptrdiff_t>(box.end);
      const std::size_t cut =
          box.begin + static_cast<std::size_t>(std::partition(first, last,
                                                              [&](const Used& u) {
                                                                return Channel(u.colour, box.channel) <= median;
                                                              }) -
                                               first);
      *widest = Measure(box.begin, cut);
      boxes.push_back(Measure(cut, box.end));
    }

    table.clear();
    for (const Box& b : boxes) {
      std::uint64_t sums[3] = {0, 0, 0};
      for (std::size_t i = b.begin; i < b.end; ++i) {
        for (int k = 0; k < 3; ++k) sums[k] += std::uint64_t(Channel(used_[i].colour, k)) * used_[i].pixels;
        indexOf_[used_[i].colour] = static_cast<std::uint8_t>(table.size());
      }
      Rgb mean = 0;
      for (int k = 0; k < 3; ++k) mean |= static_cast<Rgb>((sums[k] + b.pixels / 2) / b.pixels) << (8 * k);
      table.push_back(mean);
    }
    indices.resize(static_cast<std::size_t>(picture.Width()) * picture.Height());
    std::uint8_t* out = indices.data();
    for (int y = 0; y < picture.Height(); ++y) {
      const std::uint8_t* p = picture.ScanLine(y);
      for (int x = 0; x < picture.Width(); ++x, p += 3) *out++ = indexOf_[PixelOf(p)];
    }
  }

 private:
  // used_[begin, end): the colours of one box, with the channel of its widest range.
  struct Box {
    std::size_t begin = 0, end = 0;
    std::uint64_t pixels = 0;
    int channel = 0, low = 0, range = 0;  // the widest channel, its lowest value and its range
  };

  // Channel 0 is blue, 1 green, 2 red.
  static int Channel(Rgb c, int channel) { return static_cast<int>((c >> (8 * channel)) & 0xFF); }

  Box Measure(std::size_t begin, std::size_t end) const {
    Box box{begin, end, 0, 0, 0, 0};
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
      int lo = 255, hi = 0;  // in locals: the loop then stays in registers
      for (std::size_t i = begin; i < end; ++i) {
        const int v = Channel(used_[i].colour, c);
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
      low[c] = lo, high[c] = hi;
    }
    for (std::size_t i = begin; i < end; ++i) box.pixels += used_[i].pixels;
    for (int c = 0; c < 3; ++c)
      if (high[c] - low[c] > box.range) box.range = high[c] - low[c], box.channel = c, box.low = low[c];
    return box;
  }

  struct Used {
    Rgb colour;
    std::uint32_t pixels;
  };
  static constexpr std::size_t kColours = std::size_t(1) << 24;
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint32_t[], Free> counts_;  // pixels of each colour while counting; 0 between pictures
  std::unique_ptr<std::uint8_t[], Free> indexOf_;  // each used colour's table index
  std::vector<Used> used_;                         // the colours the picture holds, and how many pixels each
};

// Each pixel's index into a table holding all of the picture's colours.
std::vector<std::uint8_t> ExactIndices(const Canvas& picture, const std::vector<Rgb>& table) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(picture.Width()) * picture.Height());
  std::uint8_t* out = indices.data();
  Rgb last = table.empty() ? 0 : table[0];
  std::uint8_t index = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* p = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x, p += 3) {
      const Rgb c = PixelOf(p);
      if (c != last) {
        last = c;
        index = static_cast<std::uint8_t>(std::lower_bound(table.begin(), table.end(), c) - table.begin());
      }
      *out++ = index;
    }
  }
  return indices;
}

// The entries of a GIF colour table holding this many: a power of two, at least 2.
int MapSize(std::size_t colours) {
  int size = 2;
  while (static_cast<std::size_t>(size) < colours) size *= 2;
  return size;
}

// A giflib colour map of the table, padded with black to the power of two GIF needs (at least 2).
ColorMapObject* MakeMap(const std::vector<Rgb>& table) {
  const int size = MapSize(table.size());
  std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < table.size(); ++i)
    entries[i] = {static_cast<GifByteType>(table[i] >> 16), static_cast<GifByteType>(table[i] >> 8),
                  static_cast<GifByteType>(table[i])};
  return GifMakeMapObject(size, entries.data());
}

int Append(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

struct Indexed {
  std::vector<Rgb> table;  // empty: the global table
  std::vector<std::uint8_t> indices;
};

// One frame as written: the rectangle around every pixel that differs from the screen the frames
// before left (viewers keep it: every frame is "do not dispose"), and the codes its pixels take.
struct FramePlan {
  int left = 0, top = 0, right = 0, bottom = 0;  // canvas pixels [left, right) x [top, bottom)
  std::vector<Rgb> localTable;                   // the colours the frame draws; unused with the global table
  std::uint8_t code[kTableSize] = {};            // the picture's table index -> the index written
  int transparent = NO_TRANSPARENT_COLOR;        // the index of the pixels the frame keeps, if any
};

// screen: the colour each canvas pixel shows, or nullptr before the first frame (which then draws
// every pixel, as viewers start from different screens). globalSize: the global map's entries, 0
// for a table of the frame's own.
FramePlan Plan(const Rgb* screen, const std::vector<Rgb>& table, const std::vector<std::uint8_t>& indices, int width,
               int height, int globalSize) {
  FramePlan plan;
  bool used[kTableSize] = {};
  int left = width, right = -1, top = height, bottom = -1;
  std::size_t changed = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
    const Rgb* shown = screen ? screen + static_cast<std::size_t>(y) * width : nullptr;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      if (shown && table[row[x]] == shown[x]) continue;
      used[row[x]] = true;
      if (first < 0) first = x;
      last = x;
      ++changed;
    }
    if (first < 0) continue;
    left = std::min(left, first), right = std::max(right, last + 1);
    top = std::min(top, y), bottom = y + 1;
  }
  if (changed == 0) left = 0, top = 0, right = 1, bottom = 1;  // a frame like the one before: one kept pixel
  plan.left = left, plan.top = top, plan.right = right, plan.bottom = bottom;
  const bool keeps = changed < static_cast<std::size_t>(right - left) * (bottom - top);

  if (globalSize > 0) {
    for (std::size_t i = 0; i < kTableSize; ++i) plan.code[i] = static_cast<std::uint8_t>(i);
    // Any entry the frame does not draw with can stand for the kept pixels: the padding past the
    // colours when there is some, else a colour this frame does not draw.
    if (keeps)
      for (int i = globalSize - 1; i >= 0; --i)
        if (static_cast<std::size_t>(i) >= table.size() || !used[i]) {
          plan.transparent = i;
          break;
        }
    return plan;
  }
  for (std::size_t i = 0; i < table.size(); ++i)
    if (used[i]) {
      plan.code[i] = static_cast<std::uint8_t>(plan.localTable.size());
      plan.localTable.push_back(table[i]);
    }
  if (keeps && plan.localTable.size() < kTableSize) {
    plan.transparent = static_cast<int>(plan.localTable.size());
    plan.localTable.push_back(0);
  }
  // Without a spare entry the frame draws with every colour of its picture's table, so the pixels
  // it keeps find theirs there too.
  return plan;
}

}  // namespace

GifEncoded EncodeGif(const std::vector<Canvas>& pictures, const std::vector<GifShow>& shows, int zoom) {
  GifEncoded result;
  if (pictures.empty() || shows.empty() || zoom < 1) return result;
  const int pictureWidth = pictures[0].Width(), pictureHeight = pictures[0].Height();
  const long long width = static_cast<long long>(pictureWidth) * zoom;
  const long long height = static_cast<long long>(pictureHeight) * zoom;
  if (width < 1 || height < 1 || width > kMaxGifSide || height > kMaxGifSide) return result;
  for (const Canvas& p : pictures)
    if (p.Width() != pictureWidth || p.Height() != pictureHeight) return result;
  for (const GifShow& s : shows)
    if (s.Picture < 0 || static_cast<std::size_t>(s.Picture) >= pictures.size()) return result;

  // One table for all when every colour fits together; otherwise each picture its own.
  std::vector<std::optional<std::vector<Rgb>>> few;
  std::optional<std::vector<Rgb>> global = std::vector<Rgb>{};
  for (const Canvas& p : pictures) {
    few.push_back(FewColours(p));
    if (global && few.back()) {
      std::vector<Rgb> both;
      std::set_union(global->begin(), global->end(), few.back()->begin(), few.back()->end(), std::back_inserter(both));
      global = both.size() <= kTableSize ? std::optional(std::move(both)) : std::nullopt;
    } else {
      global.reset();
    }
  }
  std::vector<Indexed> indexed(pictures.size());
  MedianCut cut;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (global) {
      indexed[i].indices = ExactIndices(pictures[i], *global);
    } else if (few[i]) {
      indexed[i].table = std::move(*few[i]);
      indexed[i].indices = ExactIndices(pictures[i], indexed[i].table);
    } else {
      cut.Reduce(pictures[i], indexed[i].table, indexed[i].indices);
      result.ReducedPictures.push_back(static_cast<int>(i));
    }
    few[i].reset();
  }

  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Append, &error);
  if (!gif) return result;
  EGifSetGifVersion(gif, true);  // delays and the loop are GIF89a extensions
  ColorMapObject* globalMap = global ? MakeMap(*global) : nullptr;
  bool ok = (!global || globalMap) &&
            EGifPutScreenDesc(gif, static_cast<int>(width), static_cast<int>(height), 8, 0, globalMap) == GIF_OK;
  GifFreeMapObject(globalMap);
  // Loop forever: the application extension browsers and viewers read, with a loop count of 0.
  static const GifByteType kLoopForever[3] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
       EGifPutExtensionBlock(gif, 3, kLoopForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;

  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  std::vector<Rgb> screen(static_cast<std::size_t>(pictureWidth) * pictureHeight);
  const int globalSize = global ? MapSize(global->size()) : 0;
  bool first = true;
  for (const GifShow& show : shows) {
    if (!ok) break;
    const Indexed& frame = indexed[static_cast<std::size_t>(show.Picture)];
    const std::vector<Rgb>& table = global ? *global : frame.table;
    const FramePlan plan =
        Plan(first ? nullptr : screen.data(), table, frame.indices, pictureWidth, pictureHeight, globalSize);
    first = false;

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // the next frame draws over this one's screen
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(show.Centiseconds, 2, 65535);
    control.TransparentColor = plan.transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;

    ColorMapObject* localMap = global ? nullptr : MakeMap(plan.localTable);
    const int frameWidth = (plan.right - plan.left) * zoom;
    ok = ok && (global || localMap) &&
         EGifPutImageDesc(gif, plan.left * zoom, plan.top * zoom, frameWidth, (plan.bottom - plan.top) * zoom, false,
                          localMap) == GIF_OK;
    GifFreeMapObject(localMap);
    for (int y = plan.top; ok && y < plan.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * pictureWidth;
      const std::uint8_t* src = frame.indices.data() + row;
      Rgb* shown = screen.data() + row;
      GifPixelType* p = line.data();
      for (int x = plan.left; x < plan.right; ++x) {
        const Rgb colour = table[src[x]];
        const GifPixelType code = plan.transparent != NO_TRANSPARENT_COLOR && shown[x] == colour
                                      ? static_cast<GifPixelType>(plan.transparent)
                                      : plan.code[src[x]];
        shown[x] = colour;
        for (int k = 0; k < zoom; ++k) *p++ = code;
      }
      for (int k = 0; ok && k < zoom; ++k) ok = EGifPutLine(gif, line.data(), frameWidth) == GIF_OK;
    }
  }
  // Closing writes the trailer and frees the handle whatever happened before.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (ok)
    result.Bytes = std::move(out);
  else
    result.ReducedPictures.clear();
  return result;
}

}  // namespace vesmer
