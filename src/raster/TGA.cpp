#include "raster/TGA.h"

#include "raster/PictureMemory.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "platform/Messages.h"
#include "platform/Paths.h"

#include <sys/stat.h>
#include <sys/types.h>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vesmer {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  std::FILE* f = _wfopen(path.c_str(), L"rb");
#else
  std::FILE* f = std::fopen(path.c_str(), "rb");
#endif
  // Pixel data is read in large blocks straight into our own buffer; a stream buffer would only
  // add a copy.
  if (f) std::setvbuf(f, nullptr, _IONBF, 0);
  return FilePtr(f);
}

// How much 24-bit pixel data one read asks for: large enough that the system calls do not matter,
// small enough to stay in cache while it is converted and to come from the heap, not fresh pages.
constexpr std::size_t kChunkBytes = std::size_t(64) << 10;

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// File order blue, green, red, alpha -> store order alpha, blue, green, red; src may be dst.
void ConvertRow32(const std::uint8_t* src, TGAPixel* dst, std::size_t width) {
  if constexpr (kLittleEndian) {
    for (std::size_t i = 0; i < width; ++i) {
      std::uint32_t v;
      std::memcpy(&v, src + 4 * i, 4);
      v = std::rotl(v, 8);
      std::memcpy(dst + i, &v, 4);
    }
  } else {
    for (std::size_t i = 0; i < width; ++i)
      dst[i] = TGAPixel{src[4 * i + 3], src[4 * i], src[4 * i + 1], src[4 * i + 2]};
  }
}

// File order blue, green, red -> alpha 255, blue, green, red. Reads one byte past the row's last
// pixel (the caller pads the buffer); that byte is shifted out.
void ConvertRow24(const std::uint8_t* src, TGAPixel* dst, std::size_t width) {
  if constexpr (kLittleEndian) {
    for (std::size_t i = 0; i < width; ++i) {
      std::uint32_t v;
      std::memcpy(&v, src + 3 * i, 4);
      v = (v << 8) | 0xFFu;
      std::memcpy(dst + i, &v, 4);
    }
  } else {
    for (std::size_t i = 0; i < width; ++i) dst[i] = TGAPixel{255, src[3 * i], src[3 * i + 1], src[3 * i + 2]};
  }
}

// The open file's length in bytes; 0 when the system cannot tell (nothing is then taken on trust).
std::uint64_t FileLength(std::FILE* f) {
#ifdef _WIN32
  struct _stat64 st;
  return _fstat64(_fileno(f), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
#else
  struct stat st;
  return ::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
#endif
}

// Room for count pixels, not initialised (on huge pages for large pictures: a full-width sprite
// sheet of 4 MiB loads in under half the time so).
TGAPixel* AllocatePixels(std::size_t count) {
  return static_cast<TGAPixel*>(AllocatePictureMemory(count * sizeof(TGAPixel)));
}

}  // namespace

void TTGAFile::PixelsFree::operator()(TGAPixel* p) const { std::free(p); }

void TTGAFile::Clear() {
  cache_.reset();
  pixels_.reset();
  Width = Height = 0;
  Loaded = false;
}

void TTGAFile::Allocate(std::uint16_t width, std::uint16_t height) {
  if (Loaded) Clear();
  Height = height;
  Width = width;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  cache_.reset();
  pixels_.reset(AllocatePixels(count), PixelsFree{});
  std::memset(pixels_.get(), 0, count * sizeof(TGAPixel));
  Loaded = true;
}

void TTGAFile::SharePixelsOf(const TTGAFile& other) {
  if (&other == this) return;
  cache_.reset();
  pixels_ = other.pixels_;
  Width = other.Width;
  Height = other.Height;
  Loaded = other.Loaded;
}

void TTGAFile::OwnPixels() {
  const std::size_t count = static_cast<std::size_t>(Width) * Height;
  std::shared_ptr<TGAPixel[]> own(AllocatePixels(count), PixelsFree{});
  std::memcpy(own.get(), pixels_.get(), count * sizeof(TGAPixel));
  pixels_ = std::move(own);
}

std::string TTGAFile::FileNameOf(const std::string& name) {
  // "N/A" names no picture: with ".tga" appended it would name A.tga in a folder N.
  if (name == kNoFile) return {};
  return name.find('.') == std::string::npos ? name + ".tga" : name;
}

bool TTGAFile::FileExistsFor(const std::string& name) {
  const std::string file = FileNameOf(name);
  return !file.empty() && FileExists(file);
}

bool TTGAFile::LoadFromFile(const std::string& name) {
  const std::string file = FileNameOf(name);
  if (file.empty()) {
    if (Loaded) Clear();  // as for a missing file
    return false;
  }
  return LoadResolved(file);
}

namespace {
// What an accepted header says about the pixels that follow it.
struct HeaderFields {
  std::uint8_t idLength = 0;
  std::size_t width = 0, height = 0, bytesPerPixel = 0;
};

// Reads the header and checks it, with the file's length, by the reader's rules: the one place a
// picture is refused, so that a check without the pixels says what a load says. The header's size
// is given even when its depth or descriptor is refused, as the store always kept it.
std::optional<HeaderFields> CheckHeader(std::FILE* file, std::uint16_t& width16, std::uint16_t& height16) {
  std::uint8_t header[18];
  // A file too short for its header cannot be a type-2 picture.
  if (std::fread(header, 1, sizeof header, file) != sizeof header || header[2] != 2) {
    ShowMessage(TTGAFile::kTypeMessage);
    return std::nullopt;
  }
  HeaderFields fields;
  fields.idLength = header[0];
  width16 = static_cast<std::uint16_t>(header[12] | (header[13] << 8));
  height16 = static_cast<std::uint16_t>(header[14] | (header[15] << 8));
  const std::uint8_t depth = header[16];
  if (depth != 24 && depth != 32) {
    ShowMessage(TTGAFile::kDepthMessage);
    return std::nullopt;
  }
  const std::uint8_t descriptor = header[17];
  if ((depth == 32 && descriptor != 8) || (depth == 24 && descriptor != 32)) {
    ShowMessage(TTGAFile::kDescriptorMessage);
    return std::nullopt;
  }
  fields.width = width16;
  fields.height = height16;
  if (fields.width * fields.height > TTGAFile::kMaxPixels) {
    ShowMessage(TTGAFile::kSizeMessage);
    return std::nullopt;
  }
  // The store is sized from the header alone, so the header may only ask for what the file holds:
  // a few 18-byte files claiming 8192 x 8192 would otherwise cost 256 MiB each.
  fields.bytesPerPixel = depth / 8;
  const std::uint64_t claimed =
      sizeof header + std::uint64_t(fields.idLength) + fields.width * fields.height * fields.bytesPerPixel;
  if (FileLength(file) < claimed) {
    ShowMessage(TTGAFile::kShortMessage);
    return std::nullopt;
  }
  return fields;
}
}  // namespace

bool TTGAFile::ReadHeader(const std::string& name, Header& header) {
  header = Header{};
  const std::string file = FileNameOf(name);
  if (file.empty()) return false;
  const std::optional<std::filesystem::path> path = ResolveFile(file);
  if (!path) return false;
  FilePtr opened = OpenForReading(*path);
  if (!opened) {
    const int error = errno;
    throw EFOpenError("Cannot open file \"" + file + "\". " + std::strerror(error));
  }
  std::uint16_t width = 0, height = 0;
  if (!CheckHeader(opened.get(), width, height)) return false;
  header.Width = width;
  header.Height = height;
  return true;
}

bool TTGAFile::LoadResolved(const std::string& name) {
  if (Loaded) Clear();
  const std::optional<std::filesystem::path> path = ResolveFile(name);
  if (!path) return false;
  FilePtr file = OpenForReading(*path);
  if (!file) {
    const int error = errno;
    throw EFOpenError("Cannot open file \"" + name + "\". " + std::strerror(error));
  }

  const std::optional<HeaderFields> fields = CheckHeader(file.get(), Width, Height);
  if (!fields) return false;
  const std::uint8_t idLength = fields->idLength;
  const std::size_t width = fields->width, height = fields->height, bytesPerPixel = fields->bytesPerPixel;

  // The image ID is skipped; colour-map data is not: the pixels are taken to follow the ID.
  bool ended = false;
  if (idLength > 0 && std::fseek(file.get(), idLength, SEEK_CUR) != 0) {
    std::uint8_t skip[255];
    ended = std::fread(skip, 1, idLength, file.get()) != idLength;
  }

  // Every pixel is written below, so the store need not be zeroed first.
  cache_.reset();
  pixels_.reset(AllocatePixels(width * height), PixelsFree{});
  const std::size_t rowBytes = width * bytesPerPixel;
  // Data the file no longer holds (cut while being read) reads as zero bytes: transparent black, or
  // opaque black in a 24-bit picture. The file's first row is the picture's bottom row.
  auto read = [&](std::uint8_t* into, std::size_t want) {
    const std::size_t got = ended ? 0 : std::fread(into, 1, want, file.get());
    if (got < want) {
      std::memset(into + got, 0, want - got);
      ended = true;
    }
  };
  if (rowBytes > 0 && bytesPerPixel == 4) {
    // Straight into the store, turned into place there: no buffer beside the pixels.
    for (std::size_t n = 0; n < height; ++n) {
      TGAPixel* row = Row(static_cast<int>(height - 1 - n));
      read(reinterpret_cast<std::uint8_t*>(row), rowBytes);
      ConvertRow32(reinterpret_cast<const std::uint8_t*>(row), row, width);
    }
  } else if (rowBytes > 0) {
    const std::size_t chunkRows = std::min(height, std::max<std::size_t>(1, kChunkBytes / rowBytes));
    std::vector<std::uint8_t> buffer(chunkRows * rowBytes + 4);
    for (std::size_t done = 0; done < height;) {
      const std::size_t rows = std::min(chunkRows, height - done);
      read(buffer.data(), rows * rowBytes);
      for (std::size_t r = 0; r < rows; ++r)
        ConvertRow24(buffer.data() + r * rowBytes, Row(static_cast<int>(height - 1 - (done + r))), width);
      done += rows;
    }
  }
  Loaded = true;
  return true;
}

// ---- drawing ----

namespace {

// Per channel the rules come out as share + (t x (255 - a)) div 255, where the share depends on the
// source pixel and the tint alone:
//   plain:  (s x a) div 255                                  (s at a = 255, 0 at a = 0)
//   tinted: (s x C) div 255 at a = 255, else (s x a x C) div 65535                (0 at a = 0)
// At a = 0 the target's share is t and at a = 255 it is 0, so the one sum covers every alpha. The
// shares are worked out once per tile of the picture (and tint); a drawn byte then costs one product.

void BuildShares(const TGAPixel* px, std::size_t count, const TColor* tint, std::uint8_t* out) {
  if (!tint) {
    for (std::size_t i = 0; i < count; ++i, out += 3) {
      const unsigned a = px[i].Alpha;
      out[0] = static_cast<std::uint8_t>(px[i].Blue * a / 255u);
      out[1] = static_cast<std::uint8_t>(px[i].Green * a / 255u);
      out[2] = static_cast<std::uint8_t>(px[i].Red * a / 255u);
    }
    return;
  }
  const unsigned colour[3] = {BlueOf(*tint), GreenOf(*tint), RedOf(*tint)};
  for (std::size_t i = 0; i < count; ++i, out += 3) {
    const unsigned a = px[i].Alpha;
    const unsigned s[3] = {px[i].Blue, px[i].Green, px[i].Red};
    // Both forms are worked out and one is picked, so that the loop needs no branch. The triple
    // product is divided by 65535, not 255 x 255: semi-transparent tinted pixels come out up to two
    // levels darker than an exact product.
    for (int ch = 0; ch < 3; ++ch) {
      const unsigned opaque = s[ch] * colour[ch] / 255u, blended = s[ch] * a * colour[ch] / 65535u;
      out[ch] = static_cast<std::uint8_t>(a == 255 ? opaque : blended);
    }
  }
}

using Step = image_detail::DrawStep;
using Plan = image_detail::DrawPlan;

// The drawing arrays hold the picture in bands kBand columns wide, band after band, each band row
// after row; only the last band may be narrower. A rectangle's row is drawn band segment by band
// segment. Tiles are kBand columns by kTileRows rows; each is prepared on its own.
constexpr std::int64_t kBand = 64, kTileRows = 64;

struct BandLayout {
  std::int64_t width, height;
  std::int64_t BandWidth(std::int64_t band) const { return std::min(kBand, width - band * kBand); }
  // Where pixel (x, y) sits in the transparency array (and, times 3, in the shares).
  std::int64_t Index(std::int64_t x, std::int64_t y) const {
    const std::int64_t band = x / kBand;
    return band * kBand * height + y * BandWidth(band) + (x - band * kBand);
  }
};

// A plan draws every byte of a pixel that is neither clear nor opaque exactly once. The bytes of
// clear and opaque pixels come out the same however often they are blended (t, or the share), so
// blocks may overlap there and may run over clear pixels; copies cover opaque pixels alone.
void BuildPlan(const std::uint8_t* transparency, const BandLayout& layout, Plan& plan) {
  std::vector<Step> blends, copies, halves, bytes;
  for (std::int64_t j = 0; j < plan.rows; ++j) {
    const std::int64_t y = plan.top + j;
    for (std::int64_t x = plan.left, end = plan.left + plan.columns; x < end;) {
      // One band's part of the row: bytes [0, to) from pixel x on, contiguous in the arrays.
      const std::int64_t band = x / kBand;
      const std::int64_t segmentEnd = std::min(end, band * kBand + layout.BandWidth(band));
      const std::int64_t at = layout.Index(x, y), to = 3 * (segmentEnd - x);
      const std::int64_t target = j * plan.stride + 3 * (x - plan.left);
      x = segmentEnd;
      const std::uint8_t* row = transparency + at;
      auto clear = [&](std::int64_t k) { return row[k / 3] == 255; };
      auto opaque = [&](std::int64_t k) { return row[k / 3] == 0; };
      auto emit = [&](std::vector<Step>& list, std::int64_t k) {
        list.push_back({static_cast<std::uint32_t>(3 * at + k), static_cast<std::uint32_t>(target + k)});
      };
      auto anyMixed = [&](std::int64_t a, std::int64_t b) {
        for (std::int64_t k = a; k < b; ++k)
          if (!clear(k) && !opaque(k)) return true;
        return false;
      };
      auto allOpaque = [&](std::int64_t a, std::int64_t b) {
        for (std::int64_t k = a; k < b; ++k)
          if (!opaque(k)) return false;
        return true;
      };
      // Blocks start at the first byte not drawn yet that is not clear; near the segment's end a
      // block is moved back over drawn bytes where those hold no mixed pixel.
      std::int64_t drawn = 0;
      for (std::int64_t k = 0;;) {
        while (k < to && clear(k)) ++k;
        if (k >= to) break;
        if (k + 32 <= to) {
          emit(allOpaque(k, k + 32) ? copies : blends, k);
          k = drawn = k + 32;
          continue;
        }
        if (to >= 32 && !anyMixed(to - 32, drawn)) {
          emit(allOpaque(to - 32, to) ? copies : blends, to - 32);
          break;
        }
        if (k + 16 <= to) {
          emit(halves, k);
          k = drawn = k + 16;
          continue;
        }
        if (to >= 16 && !anyMixed(to - 16, drawn)) {
          emit(halves, to - 16);
          break;
        }
        for (; k < to; ++k)
          if (!clear(k)) emit(bytes, k);
        break;
      }
    }
  }
  plan.blends = blends.size();
  plan.copies = copies.size();
  plan.halves = halves.size();
  plan.steps = std::move(blends);
  plan.steps.insert(plan.steps.end(), copies.begin(), copies.end());
  plan.steps.insert(plan.steps.end(), halves.begin(), halves.end());
  plan.steps.insert(plan.steps.end(), bytes.begin(), bytes.end());
  plan.steps.shrink_to_fit();
}

// The transparency of shares byte k is that of pixel k div 3.
inline void BlendBytesScalar(std::uint8_t* d, const std::uint8_t* shares, const std::uint8_t* transparency,
                             std::uint32_t k, int n) {
  for (int i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(shares[k + i] + d[i] * transparency[(k + i) / 3] / 255u);
}

using PlanKernel = void (*)(const std::uint8_t* shares, const std::uint8_t* transparency, const Plan& plan,
                            std::uint8_t* dst);

void RunPlanScalar(const std::uint8_t* shares, const std::uint8_t* transparency, const Plan& plan, std::uint8_t* dst) {
  const Step* step = plan.steps.data();
  const Step* const blendsEnd = step + plan.blends;
  const Step* const copiesEnd = blendsEnd + plan.copies;
  const Step* const halvesEnd = copiesEnd + plan.halves;
  const Step* const end = step + plan.steps.size();
  for (; step < blendsEnd; ++step) BlendBytesScalar(dst + step->target, shares, transparency, step->source, 32);
  for (; step < copiesEnd; ++step) std::memcpy(dst + step->target, shares + step->source, 32);
  for (; step < halvesEnd; ++step) BlendBytesScalar(dst + step->target, shares, transparency, step->source, 16);
  for (; step < end; ++step) BlendBytesScalar(dst + step->target, shares, transparency, step->source, 1);
}

#if defined(__GNUC__) && defined(__x86_64__)
#pragma GCC diagnostic ignored "-Wpsabi"  // the vector helpers are only called from AVX2 code
// 32 target bytes at a time with AVX2, where the processor has it: the preview is redrawn on every
// playback tick, and the blits are nearly all of that time. x div 255 = (x * 0x8081) >> 23 for every
// 16-bit x.
#define VESMER_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Transparency bytes spread over the 3-byte target layout: for bytes from pixel p plus phase bytes
// on, byte j takes pixel p + (phase + j) div 3. Both halves read the same 16 pixels.
alignas(32) constexpr std::uint8_t kSpread[3][32] = {
    {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10},
    {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10},
    {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11},
};

VESMER_AVX2 __m256i Div255x16(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}
VESMER_AVX2 __m128i Div255x8(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// The blend of the 32 target bytes at d with shares bytes [k, k + 32); not stored.
VESMER_AVX2 __m256i Blend32(const std::uint8_t* d, const std::uint8_t* shares, const std::uint8_t* transparency,
                            std::uint32_t k) {
  const std::uint32_t p = k / 3;
  const __m256i ia = _mm256_shuffle_epi8(
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(transparency + p))),
      _mm256_load_si256(reinterpret_cast<const __m256i*>(kSpread[k - 3 * p])));
  const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(ia, zero)));
  const __m256i hi = Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(ia, zero)));
  return _mm256_add_epi8(_mm256_packus_epi16(lo, hi), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shares + k)));
}

VESMER_AVX2 __m128i Blend16(const std::uint8_t* d, const std::uint8_t* shares, const std::uint8_t* transparency,
                            std::uint32_t k) {
  const std::uint32_t p = k / 3;
  const __m128i ia = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(transparency + p)),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(kSpread[k - 3 * p])));
  const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(ia, zero)));
  const __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(ia, zero)));
  return _mm_add_epi8(_mm_packus_epi16(lo, hi), _mm_loadu_si128(reinterpret_cast<const __m128i*>(shares + k)));
}

__attribute__((target("avx2"))) void RunPlanAvx2(const std::uint8_t* shares, const std::uint8_t* transparency,
                                                 const Plan& plan, std::uint8_t* dst) {
  const Step* step = plan.steps.data();
  const Step* const blendsEnd = step + plan.blends;
  const Step* const copiesEnd = blendsEnd + plan.copies;
  const Step* const halvesEnd = copiesEnd + plan.halves;
  const Step* const end = step + plan.steps.size();
  for (; step < blendsEnd; ++step) {
    std::uint8_t* d = dst + step->target;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), Blend32(d, shares, transparency, step->source));
  }
  for (; step < copiesEnd; ++step)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + step->target),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shares + step->source)));
  for (; step < halvesEnd; ++step) {
    std::uint8_t* d = dst + step->target;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Blend16(d, shares, transparency, step->source));
  }
  for (; step < end; ++step) BlendBytesScalar(dst + step->target, shares, transparency, step->source, 1);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

PlanKernel PickKernel() {
#if defined(__GNUC__) && defined(__x86_64__)
  if (HasAvx2()) return RunPlanAvx2;
#endif
  return RunPlanScalar;
}

// Plans kept per picture: enough for every frame of an animation and a few other rectangles.
constexpr std::size_t kMaxPlans = 64;
constexpr std::size_t kMinPlanBytes = std::size_t(16) << 10;

}  // namespace

TTGAFile::DrawCache& TTGAFile::Prepared(const TColor* tint, std::int64_t left, std::int64_t top, std::int64_t columns,
                                        std::int64_t rows) const {
  constexpr std::uint8_t kTransparencyReady = 1, kSharesReady = 2, kReady = kTransparencyReady | kSharesReady;
  const BandLayout layout{Width, Height};
  const std::int64_t bands = (layout.width + kBand - 1) / kBand;
  if (!cache_) {
    // Not zeroed: a picture's arrays are as large as its pixels, and a draw fills only the tiles
    // it reads (the 16-byte transparency reads past a segment's end load bytes nothing uses).
    auto cache = std::make_unique<DrawCache>();
    const std::size_t count = static_cast<std::size_t>(Width) * Height;
    cache->transparency = std::make_unique_for_overwrite<std::uint8_t[]>(count + 16);
    cache->shares = std::make_unique_for_overwrite<std::uint8_t[]>(3 * count);
    cache->ready.assign(static_cast<std::size_t>(bands * ((layout.height + kTileRows - 1) / kTileRows)), 0);
    cache_ = std::move(cache);
  }
  DrawCache& c = *cache_;
  const bool tinted = tint != nullptr;
  if (c.sharesTinted != tinted || (tinted && c.sharesColour != *tint)) {
    for (std::uint8_t& state : c.ready) state &= ~kSharesReady;
    c.sharesTinted = tinted;
    c.sharesColour = tinted ? *tint : 0;
  }
  for (std::int64_t tileRow = top / kTileRows; tileRow <= (top + rows - 1) / kTileRows; ++tileRow)
    for (std::int64_t band = left / kBand; band <= (left + columns - 1) / kBand; ++band) {
      std::uint8_t& state = c.ready[static_cast<std::size_t>(tileRow * bands + band)];
      if (state == kReady) continue;
      const std::int64_t x0 = band * kBand, w = layout.BandWidth(band);
      const std::int64_t y1 = std::min(layout.height, (tileRow + 1) * kTileRows);
      for (std::int64_t y = tileRow * kTileRows; y < y1; ++y) {
        const TGAPixel* px = pixels_.get() + y * layout.width + x0;
        const std::size_t at = static_cast<std::size_t>(layout.Index(x0, y));
        if (!(state & kTransparencyReady))
          for (std::int64_t i = 0; i < w; ++i) c.transparency[at + i] = static_cast<std::uint8_t>(255 - px[i].Alpha);
        if (!(state & kSharesReady)) BuildShares(px, static_cast<std::size_t>(w), tint, c.shares.get() + 3 * at);
      }
      state = kReady;
    }
  return c;
}

void TTGAFile::Blit(Canvas& target, std::int64_t x, std::int64_t y, const TRect& rect, const TColor* tint, int maxWidth,
                    int maxHeight) const {
  if (!Loaded) return;
  // Only the part of the rectangle that lies inside the picture is drawn; all arithmetic is 64-bit
  // so that positions near the 32-bit limits cannot overflow.
  const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.Right, std::int64_t(Width) - 1);
  const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, std::int64_t(Height) - 1);
  if (right < left || bottom < top) return;
  const std::int64_t w = right - left + 1, h = bottom - top + 1;
  const std::int64_t x0 = x + (left - rect.Left), y0 = y + (top - rect.Top);

  // Growth: height first, to Y + the picture's full height, then width to X + its full width; the
  // clipped rectangle decides whether to grow. Never past the bound, never shrinking.
  maxWidth = std::clamp(maxWidth, 0, Canvas::kMaxSide);
  maxHeight = std::clamp(maxHeight, 0, Canvas::kMaxSide);
  std::int64_t newHeight = target.Height(), newWidth = target.Width();
  if (newHeight < y0 + h)
    newHeight = std::max(newHeight, std::min<std::int64_t>(std::max(y + Height, y0 + h), maxHeight));
  if (newWidth < x0 + w) newWidth = std::max(newWidth, std::min<std::int64_t>(std::max(x + Width, x0 + w), maxWidth));
  target.SetSize(static_cast<int>(newWidth), static_cast<int>(newHeight));

  // Rows and columns outside the target (negative, or beyond a bounded growth) are skipped.
  const std::int64_t j0 = std::max<std::int64_t>(0, -y0), j1 = std::min<std::int64_t>(h, target.Height() - y0);
  const std::int64_t i0 = std::max<std::int64_t>(0, -x0), i1 = std::min<std::int64_t>(w, target.Width() - x0);
  if (j0 >= j1 || i0 >= i1) return;

  const std::int64_t planLeft = left + i0, planTop = top + j0, columns = i1 - i0, rows = j1 - j0;
  DrawCache& c = Prepared(tint, planLeft, planTop, columns, rows);
  const std::ptrdiff_t stride = target.Stride();
  auto plan = std::find_if(c.plans.begin(), c.plans.end(), [&](const Plan& p) {
    return p.left == planLeft && p.top == planTop && p.columns == columns && p.rows == rows && p.stride == stride;
  });
  std::uint8_t* const first = target.ScanLine(static_cast<int>(y0 + j0)) + (x0 + i0) * 3;
  if (plan == c.plans.end()) {
    Plan made;
    made.left = planLeft, made.top = planTop, made.columns = columns, made.rows = rows, made.stride = stride;
    BuildPlan(c.transparency.get(), BandLayout{Width, Height}, made);
    // The kept steps take at most a byte per pixel of the picture (or kMinPlanBytes); past that the
    // plans start over, and a plan larger on its own is used once and not kept.
    const std::size_t limit =
        std::max(static_cast<std::size_t>(Width) * Height, kMinPlanBytes) / sizeof(image_detail::DrawStep);
    if (made.steps.size() > limit) {
      PickKernel()(c.shares.get(), c.transparency.get(), made, first);
      return;
    }
    if (c.plans.size() >= kMaxPlans || c.planSteps + made.steps.size() > limit) {
      c.plans.clear();
      c.planSteps = 0;
    }
    c.planSteps += made.steps.size();
    c.plans.push_back(std::move(made));
    plan = c.plans.end() - 1;
  }
  PickKernel()(c.shares.get(), c.transparency.get(), *plan, first);
}

void TTGAFile::DrawRect(Canvas& target, std::int32_t x, std::int32_t y, const TRect& rect) const {
  Blit(target, x, y, rect, nullptr, Canvas::kMaxSide, Canvas::kMaxSide);
}

void TTGAFile::DrawTintedRect(Canvas& target, std::int32_t x, std::int32_t y, TColor colour, const TRect& rect) const {
  Blit(target, x, y, rect, &colour, Canvas::kMaxSide, Canvas::kMaxSide);
}

void TTGAFile::Draw(Canvas& target, std::int32_t x, std::int32_t y) const { DrawRect(target, x, y, Bounds()); }

void TTGAFile::DrawTinted(Canvas& target, std::int32_t x, std::int32_t y, TColor colour) const {
  DrawTintedRect(target, x, y, colour, Bounds());
}

void TTGAFile::DrawRectWithin(Canvas& target, std::int32_t x, std::int32_t y, const TRect& rect, int maxWidth,
                              int maxHeight) const {
  Blit(target, x, y, rect, nullptr, maxWidth, maxHeight);
}

void TTGAFile::DrawTintedRectWithin(Canvas& target, std::int32_t x, std::int32_t y, TColor colour, const TRect& rect,
                                    int maxWidth, int maxHeight) const {
  Blit(target, x, y, rect, &colour, maxWidth, maxHeight);
}

}  // namespace vesmer
