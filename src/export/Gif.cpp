#include "export/Gif.h"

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
constexpr int kDoNotDispose = 1;  // the graphic control's disposal: the next frame draws over this one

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

// log2 of MapSize: a table's field in the descriptors is this less one.
int MapBits(std::size_t colours) {
  int bits = 1;
  while ((std::size_t(1) << bits) < colours) ++bits;
  return bits;
}

void PutShort(std::string& out, int value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

// The table's colours, padded with black to MapSize.
void PutTable(std::string& out, const std::vector<Rgb>& table) {
  for (Rgb c : table)
    out.push_back(static_cast<char>(c >> 16)), out.push_back(static_cast<char>(c >> 8)),
        out.push_back(static_cast<char>(c));
  out.append(static_cast<std::size_t>(MapSize(table.size())) * 3 - table.size() * 3, '\0');
}

// GIF's LZW for one frame's pixels, codes as giflib's encoder makes them (a clear code first, another
// when the table is full, codes widening as it grows), with one freedom: a pixel the frame keeps may
// be written as its own colour or as the transparent index, and takes whichever the string being
// matched already goes on with. Kept pixels then lengthen strings instead of breaking them, where
// always writing them transparent would break the runs of a colour that some pixels kept and others
// took.
class Lzw {
 public:
  // Starts a frame's image data in out: every code is below 2^minCodeSize (2 to 8).
  void Begin(std::string& out, int minCodeSize) {
    out_ = &out;
    out.push_back(static_cast<char>(minCodeSize));
    block_ = out.size();
    out.push_back('\0');
    minCodeSize_ = minCodeSize;
    clear_ = 1 << minCodeSize;
    bits_ = 0, pending_ = 0;
    string_ = -1, last_ = -1;
    Reset();
    Emit(clear_);
  }

  // The next pixel: code, or for a pixel the frame keeps either code or keep (the transparent
  // index). A kept pixel takes whichever the string being matched goes on with; where both or
  // neither do, its own colour inside a run of that colour, else the transparent index.
  void Put(std::uint8_t code, std::uint8_t keep) {
    std::uint8_t first = code, second = keep;
    if (keep != code && last_ != code) first = keep, second = code;
    last_ = first;
    if (string_ < 0) {
      string_ = first;
      return;
    }
    const std::uint32_t key = static_cast<std::uint32_t>(string_) << 8 | first;
    const std::uint32_t slot = Find(key);
    if (slots_[slot] != kEmpty) {
      string_ = static_cast<int>(slots_[slot] & 0xFFF);
      return;
    }
    if (second != first) {
      const std::uint32_t other = Find(static_cast<std::uint32_t>(string_) << 8 | second);
      if (slots_[other] != kEmpty) {
        string_ = static_cast<int>(slots_[other] & 0xFFF);
        last_ = second;
        return;
      }
    }
    Emit(string_);
    if (next_ == kCodes - 1) {  // where giflib clears: its last code is never made
      Emit(clear_);
      Reset();
    } else {
      slots_[slot] = key << 12 | static_cast<std::uint32_t>(next_++);
      made_.push_back(slot);
    }
    string_ = first;
  }

  // A new row: the pixel before it, at the other end of the frame, is no neighbour.
  void Row() { last_ = -1; }

  // Ends the frame's image data: the last string, the end code, the last sub-block and the
  // empty one that closes them.
  void End() {
    if (string_ >= 0) Emit(string_);
    Emit(clear_ + 1);
    if (bits_ > 0) Byte(static_cast<std::uint8_t>(pending_));
    if ((*out_)[block_] == '\0') out_->pop_back();  // nothing since the last full sub-block
    out_->push_back('\0');
    Reset();
  }

 private:
  static constexpr int kCodes = 4096;
  // The strings as (string << 8 | pixel) << 12 | code, in twice as many slots as there are codes:
  // 32 KiB, which stay in the cache where a table by string and pixel would take 2 MiB.
  static constexpr std::uint32_t kSlots = 2 * kCodes, kEmpty = ~std::uint32_t(0);

  // The slot holding key, or the empty one where it would go.
  std::uint32_t Find(std::uint32_t key) const {
    std::uint32_t slot = (key * 0x9E3779B1u) >> 19;  // the top 13 bits: kSlots
    while (slots_[slot] != kEmpty && slots_[slot] >> 12 != key) slot = (slot + 1) & (kSlots - 1);
    return slot;
  }

  void Reset() {
    for (std::uint32_t slot : made_) slots_[slot] = kEmpty;
    made_.clear();
    next_ = clear_ + 2;
    width_ = minCodeSize_ + 1;
  }

  void Byte(std::uint8_t b) {
    std::string& out = *out_;
    if (static_cast<std::uint8_t>(out[block_]) == 255) {
      block_ = out.size();
      out.push_back('\0');
    }
    out.push_back(static_cast<char>(b));
    ++out[block_];
  }

  void Emit(int code) {
    pending_ |= static_cast<std::uint32_t>(code) << bits_;
    bits_ += width_;
    for (; bits_ >= 8; bits_ -= 8, pending_ >>= 8) Byte(static_cast<std::uint8_t>(pending_ & 0xFF));
    // The reader makes each code one code later than this side does, and widens once the next it
    // would make no longer fits: so does this side, after the code that the reader answers so.
    if (next_ >= (1 << width_) && width_ < 12) ++width_;
  }

  std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(kSlots, kEmpty);
  std::vector<std::uint32_t> made_;  // the slots filled since the last clear
  std::string* out_ = nullptr;
  std::size_t block_ = 0;  // where the open sub-block's length is
  std::uint32_t pending_ = 0;
  int bits_ = 0, minCodeSize_ = 2, clear_ = 4, next_ = 6, width_ = 3;
  int string_ = -1;  // the code of the string matched so far, -1 before the first pixel
  int last_ = -1;    // the last pixel's code as written
};

struct Indexed {
  std::vector<Rgb> table;  // empty: the global table
  std::vector<std::uint8_t> indices;
};

// One frame: the rectangle around every pixel that differs from the screen the frames before left
// (viewers keep it: every frame is "do not dispose"), the picture's colours it draws with, and
// whether it keeps any pixel inside it.
struct Change {
  int left = 0, top = 0, right = 0, bottom = 0;  // canvas pixels [left, right) x [top, bottom)
  bool draws[kTableSize] = {};                   // by the picture's table index
  bool keeps = false;
};

// screen: the colour each canvas pixel shows, or nullptr before the first frame (which then draws
// every pixel: viewers start from different screens). The screen is brought to the picture.
Change Differ(Rgb* screen, const std::vector<Rgb>& table, const std::vector<std::uint8_t>& indices, int width,
              int height) {
  Change change;
  int left = width, right = -1, top = height, bottom = -1;
  std::size_t changed = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
    Rgb* shown = screen ? screen + static_cast<std::size_t>(y) * width : nullptr;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      if (shown) {
        if (table[row[x]] == shown[x]) continue;
        shown[x] = table[row[x]];
      }
      change.draws[row[x]] = true;
      if (first < 0) first = x;
      last = x;
      ++changed;
    }
    if (first < 0) continue;
    left = std::min(left, first), right = std::max(right, last + 1);
    top = std::min(top, y), bottom = y + 1;
  }
  if (changed == 0) left = 0, top = 0, right = 1, bottom = 1;  // a frame like the one before: one kept pixel
  change.left = left, change.top = top, change.right = right, change.bottom = bottom;
  change.keeps = changed < static_cast<std::size_t>(right - left) * (bottom - top);
  return change;
}

// How a frame's pixels are written: each colour's index, the transparent index, and the code size.
struct Codes {
  std::uint8_t code[kTableSize] = {};  // by the picture's table index
  bool has[kTableSize] = {};           // whether the colour has an index in the frame's table
  int transparent = -1;
  int minCodeSize = 2;
  std::vector<Rgb> localTable;  // the frame's own, when there is no global one
};

int CodeSizeFor(int largest) {
  int bits = 2;  // GIF's least
  while ((1 << bits) <= largest) ++bits;
  return bits;
}

// With the global table, ordered by position (the picture's table index -> its place in it). The
// kept pixels take an index the frame does not draw with, the lowest, so that the code size stays
// that of the colours drawn; without one spare below the table's size they are drawn as they are.
Codes GlobalCodes(const Change& change, const std::vector<std::uint8_t>& position, int tableSize,
                  const std::vector<std::uint8_t>& indices, int width) {
  Codes codes;
  bool taken[kTableSize] = {};
  int largest = 0;
  for (std::size_t i = 0; i < position.size(); ++i) {
    codes.code[i] = position[i];
    if (change.draws[i]) taken[position[i]] = true, largest = std::max<int>(largest, position[i]);
  }
  if (change.keeps) {
    int spare = 0;
    while (spare < tableSize && taken[spare]) ++spare;
    if (spare < tableSize) {
      codes.transparent = spare;
      largest = std::max(largest, spare);
    } else {
      for (int y = change.top; y < change.bottom; ++y)
        for (int x = change.left; x < change.right; ++x)
          largest = std::max<int>(largest, position[indices[static_cast<std::size_t>(y) * width + x]]);
    }
  }
  codes.minCodeSize = CodeSizeFor(largest);
  // Only codes below the code size may be written: a kept pixel whose colour lies above takes the
  // transparent index.
  for (std::size_t i = 0; i < position.size(); ++i) codes.has[i] = codes.code[i] < (1 << codes.minCodeSize);
  return codes;
}

// A table of the frame's own: the colours it draws, then the transparent index when it keeps
// pixels and one is spare. Without one the frame draws every colour of its picture's table (at most
// 256), among them those of the pixels it keeps.
Codes LocalCodes(const Change& change, const std::vector<Rgb>& table) {
  Codes codes;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (change.draws[i]) {
      codes.code[i] = static_cast<std::uint8_t>(codes.localTable.size());
      codes.has[i] = true;
      codes.localTable.push_back(table[i]);
    }
  if (change.keeps && codes.localTable.size() < kTableSize) {
    codes.transparent = static_cast<int>(codes.localTable.size());
    codes.localTable.push_back(0);
  }
  codes.minCodeSize = CodeSizeFor(static_cast<int>(codes.localTable.size()) - 1);
  return codes;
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

  // What each frame changes, played through once.
  std::vector<Change> changes;
  changes.reserve(shows.size());
  std::vector<Rgb> screen(static_cast<std::size_t>(pictureWidth) * pictureHeight);
  for (const GifShow& show : shows) {
    const Indexed& frame = indexed[static_cast<std::size_t>(show.Picture)];
    changes.push_back(Differ(changes.empty() ? nullptr : screen.data(), global ? *global : frame.table, frame.indices,
                             pictureWidth, pictureHeight));
    if (changes.size() == 1)
      for (std::size_t p = 0; p < screen.size(); ++p) screen[p] = (global ? *global : frame.table)[frame.indices[p]];
  }
  // The global table in the order the frames first draw its colours: a frame whose colours all lie
  // low writes its codes with fewer bits, and the first frames, which draw the most, draw few new
  // colours after the first.
  std::vector<std::uint8_t> position;
  std::vector<Rgb> globalTable;
  if (global) {
    position.assign(global->size(), 0);
    std::vector<bool> placed(global->size(), false);
    const auto place = [&](std::size_t i) {
      if (placed[i]) return;
      placed[i] = true;
      position[i] = static_cast<std::uint8_t>(globalTable.size());
      globalTable.push_back((*global)[i]);
    };
    for (const Change& c : changes)
      for (std::size_t i = 0; i < global->size(); ++i)
        if (c.draws[i]) place(i);
    for (std::size_t i = 0; i < global->size(); ++i) place(i);  // the colours of pictures never shown
  }

  std::string out = "GIF89a";  // delays and the loop are GIF89a extensions
  PutShort(out, static_cast<int>(width));
  PutShort(out, static_cast<int>(height));
  // A global table, or none; 8 bits of colour resolution, as giflib writes it; background 0, square
  // pixels.
  out.push_back(static_cast<char>(global ? 0xF0 | (MapBits(globalTable.size()) - 1) : 0x70));
  out.append(2, '\0');
  if (global) PutTable(out, globalTable);
  // Loop forever: the application extension browsers and viewers read, with a loop count of 0.
  out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

  // A row's codes: each pixel's own, and what a kept one may take instead (else the same).
  std::vector<std::uint8_t> drawn(static_cast<std::size_t>(pictureWidth)), kept(drawn.size());
  Lzw lzw;
  for (std::size_t s = 0; s < shows.size(); ++s) {
    const Indexed& frame = indexed[static_cast<std::size_t>(shows[s].Picture)];
    const std::vector<Rgb>& table = global ? *global : frame.table;
    const Change& change = changes[s];
    const Codes codes = global ? GlobalCodes(change, position, MapSize(globalTable.size()), frame.indices, pictureWidth)
                               : LocalCodes(change, table);
    // The graphic control extension: "do not dispose", the transparent index if any, the delay.
    const int delay = std::clamp(shows[s].Centiseconds, 2, 65535);
    out.append("\x21\xF9\x04", 3);
    out.push_back(static_cast<char>(kDoNotDispose << 2 | (codes.transparent >= 0 ? 1 : 0)));
    PutShort(out, delay);
    out.push_back(static_cast<char>(std::max(codes.transparent, 0)));
    out.push_back('\0');

    const int frameWidth = (change.right - change.left) * zoom;
    out.push_back('\x2C');
    PutShort(out, change.left * zoom);
    PutShort(out, change.top * zoom);
    PutShort(out, frameWidth);
    PutShort(out, (change.bottom - change.top) * zoom);
    if (global) {
      out.push_back('\0');
    } else {
      out.push_back(static_cast<char>(0x80 | (MapBits(codes.localTable.size()) - 1)));
      PutTable(out, codes.localTable);
    }

    lzw.Begin(out, codes.minCodeSize);
    for (int y = change.top; y < change.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * pictureWidth;
      const std::uint8_t* src = frame.indices.data() + row;
      Rgb* shown = screen.data() + row;
      std::uint8_t* c = drawn.data();
      std::uint8_t* k = kept.data();
      for (int x = change.left; x < change.right; ++x) {
        const Rgb colour = table[src[x]];
        std::uint8_t code = codes.code[src[x]], keep = code;
        if (s > 0 && codes.transparent >= 0 && shown[x] == colour) {
          keep = static_cast<std::uint8_t>(codes.transparent);
          if (!codes.has[src[x]]) code = keep;
        }
        shown[x] = colour;
        *c++ = code, *k++ = keep;
      }
      const int n = change.right - change.left;
      for (int z = 0; z < zoom; ++z, lzw.Row())
        for (int x = 0; x < n; ++x)
          for (int r = 0; r < zoom; ++r) lzw.Put(drawn[static_cast<std::size_t>(x)], kept[static_cast<std::size_t>(x)]);
    }
    lzw.End();
  }
  out.push_back('\x3B');
  result.Bytes = std::move(out);
  return result;
}

}  // namespace vesmer
