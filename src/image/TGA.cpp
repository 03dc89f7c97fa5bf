#include "image/TGA.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/Messages.h"
#include "platform/Paths.h"

#ifdef __linux__
#include <sys/mman.h>
#endif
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

// Room for count pixels, not initialised. Large pictures are placed on huge-page boundaries and
// marked for huge pages where the system offers them: the first touch of each 4 KiB page is
// otherwise the largest part of loading a big picture.
TGAPixel* AllocatePixels(std::size_t count) {
  const std::size_t bytes = std::max<std::size_t>(count, 1) * sizeof(TGAPixel);
  void* p = nullptr;
#ifdef __linux__
  // Only where rounding up to whole huge pages costs little.
  constexpr std::size_t kHuge = std::size_t(2) << 20;
  if (bytes >= 16 * kHuge) {
    const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    p = std::aligned_alloc(kHuge, rounded);
    if (p) ::madvise(p, rounded, MADV_HUGEPAGE);
  }
#endif
  if (!p) p = std::malloc(bytes);
  if (!p) throw std::bad_alloc();
  return static_cast<TGAPixel*>(p);
}

}  // namespace

void TTGAFile::PixelsFree::operator()(TGAPixel* p) const { std::free(p); }

void TTGAFile::Clear() {
  pixels_.reset();
  Width = Height = 0;
  Loaded = false;
}

void TTGAFile::Allocate(std::uint16_t width, std::uint16_t height) {
  if (Loaded) Clear();
  Height = height;
  Width = width;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  pixels_.reset(AllocatePixels(count));
  std::memset(pixels_.get(), 0, count * sizeof(TGAPixel));
  Loaded = true;
}

bool TTGAFile::LoadFromFile(const std::string& name) {
  // The whole path is searched for a dot, folders included.
  if (name.find('.') == std::string::npos) return LoadResolved(name + ".tga");
  return LoadResolved(name);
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

  std::uint8_t header[18];
  // A file too short for its header cannot be a type-2 picture.
  if (std::fread(header, 1, sizeof header, file.get()) != sizeof header || header[2] != 2) {
    ShowMessage(kTypeMessage);
    return false;
  }
  const std::uint8_t idLength = header[0];
  Width = static_cast<std::uint16_t>(header[12] | (header[13] << 8));
  Height = static_cast<std::uint16_t>(header[14] | (header[15] << 8));
  const std::uint8_t depth = header[16];
  if (depth != 24 && depth != 32) {
    ShowMessage(kDepthMessage);
    return false;
  }
  const std::uint8_t descriptor = header[17];
  if ((depth == 32 && descriptor != 8) || (depth == 24 && descriptor != 32)) {
    ShowMessage(kDescriptorMessage);
    return false;
  }
  const std::size_t width = Width, height = Height;
  if (width * height > kMaxPixels) {
    ShowMessage(kSizeMessage);
    return false;
  }

  // The image ID is skipped; colour-map data is not: the pixels are taken to follow the ID.
  bool ended = false;
  if (idLength > 0 && std::fseek(file.get(), idLength, SEEK_CUR) != 0) {
    std::uint8_t skip[255];
    ended = std::fread(skip, 1, idLength, file.get()) != idLength;
  }

  // Every pixel is written below, so the store need not be zeroed first.
  pixels_.reset(AllocatePixels(width * height));
  const std::size_t bytesPerPixel = depth / 8;
  const std::size_t rowBytes = width * bytesPerPixel;
  // Data the file does not hold reads as zero bytes: transparent black, or opaque black in a 24-bit
  // picture. The file's first row is the picture's bottom row.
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

inline std::uint8_t Div255(unsigned v) { return static_cast<std::uint8_t>(v / 255u); }

// The pixel rules, one pixel at a time; the wide kernels below must give the same bytes.
void BlendRowScalar(const TGAPixel* src, std::uint8_t* dst, std::int64_t count, TColor) {
  for (std::int64_t i = 0; i < count; ++i, dst += 3) {
    const TGAPixel s = src[i];
    const unsigned a = s.Alpha;
    if (a == 0) continue;
    if (a == 255) {
      dst[0] = s.Blue;
      dst[1] = s.Green;
      dst[2] = s.Red;
      continue;
    }
    const unsigned ia = 255 - a;
    dst[0] = static_cast<std::uint8_t>(Div255(s.Blue * a) + Div255(dst[0] * ia));
    dst[1] = static_cast<std::uint8_t>(Div255(s.Green * a) + Div255(dst[1] * ia));
    dst[2] = static_cast<std::uint8_t>(Div255(s.Red * a) + Div255(dst[2] * ia));
  }
}

void TintRowScalar(const TGAPixel* src, std::uint8_t* dst, std::int64_t count, TColor colour) {
  const unsigned cb = BlueOf(colour), cg = GreenOf(colour), cr = RedOf(colour);
  for (std::int64_t i = 0; i < count; ++i, dst += 3) {
    const TGAPixel s = src[i];
    const unsigned a = s.Alpha;
    if (a == 0) continue;
    if (a == 255) {
      dst[0] = Div255(s.Blue * cb);
      dst[1] = Div255(s.Green * cg);
      dst[2] = Div255(s.Red * cr);
      continue;
    }
    // The triple product is divided by 65535, not 255 x 255, and each term is truncated on its
    // own: semi-transparent tinted pixels come out up to two levels darker than an exact product.
    const unsigned ia = 255 - a;
    dst[0] = static_cast<std::uint8_t>(s.Blue * a * cb / 65535u + Div255(dst[0] * ia));
    dst[1] = static_cast<std::uint8_t>(s.Green * a * cg / 65535u + Div255(dst[1] * ia));
    dst[2] = static_cast<std::uint8_t>(s.Red * a * cr / 65535u + Div255(dst[2] * ia));
  }
}

// Draws rows x count pixels; src and dst advance by their strides (pixels and bytes) per row.
using RectKernel = void (*)(const TGAPixel* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                            std::ptrdiff_t dstStride, std::int64_t count, std::int64_t rows, TColor colour);

template <void (*kRow)(const TGAPixel*, std::uint8_t*, std::int64_t, TColor)>
void RectScalar(const TGAPixel* src, std::ptrdiff_t srcStride, std::uint8_t* dst, std::ptrdiff_t dstStride,
                std::int64_t count, std::int64_t rows, TColor colour) {
  for (std::int64_t j = 0; j < rows; ++j, src += srcStride, dst += dstStride) kRow(src, dst, count, colour);
}

#if defined(__GNUC__) && defined(__x86_64__)
#pragma GCC diagnostic ignored "-Wpsabi"  // the vector helpers are only called from AVX2 code
// Eight pixels at a time with AVX2, where the processor has it: the preview is redrawn on every
// playback tick, and the blits are nearly all of that time. The rules are computed exactly in
// 16-bit lanes: x div 255 = (x * 0x8081) >> 23 for every 16-bit x, and for the tinted blend
// (s*C) * a = hi * 65536 + lo gives (s*C*a) div 65535 = hi + (hi + lo >= 65535).
#define VESMER_AVX2 __attribute__((target("avx2"), always_inline)) inline

VESMER_AVX2 __m256i Div255x8(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Eight [x B G R] lanes to 24 target bytes.
VESMER_AVX2 void Store8(std::uint8_t* d, __m256i pixels) {
  const __m256i compact = _mm256_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -128, -128, -128, -128,  //
                                           1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -128, -128, -128, -128);
  const __m256i packed =
      _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, compact), _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(packed));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(packed, 1));
}

template <bool kTinted>
__attribute__((target("avx2"))) void RectAvx2(const TGAPixel* srcRow, std::ptrdiff_t srcStride,
                                              std::uint8_t* dstRow, std::ptrdiff_t dstStride, std::int64_t count,
                                              std::int64_t rows, TColor colour) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaByte = _mm256_set1_epi32(0xFF);
  const __m256i c255 = _mm256_set1_epi16(255);
  const __m256i ones = _mm256_set1_epi16(-1);
  // 3-byte target pixels to 4-byte lanes [0 B G R]; the upper half is loaded from dst + 8.
  const __m256i expand = _mm256_setr_epi8(-128, 0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11,  //
                                          -128, 4, 5, 6, -128, 7, 8, 9, -128, 10, 11, 12, -128, 13, 14, 15);
  const __m256i spreadAlpha = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12,  //
                                               0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
  const short cb = BlueOf(colour), cg = GreenOf(colour), cr = RedOf(colour);
  const __m256i tint = _mm256_setr_epi16(0, cb, cg, cr, 0, cb, cg, cr, 0, cb, cg, cr, 0, cb, cg, cr);

  for (std::int64_t row = 0; row < rows; ++row, srcRow += srcStride, dstRow += dstStride) {
    const TGAPixel* src = srcRow;
    std::uint8_t* dst = dstRow;
    std::int64_t i = 0;
    for (; i + 8 <= count; i += 8, dst += 24) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      const __m256i alpha = _mm256_and_si256(s, alphaByte);
      if (_mm256_testz_si256(s, alphaByte)) continue;  // all clear
      if (!kTinted && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaByte)) == -1) {
        Store8(dst, s);  // all opaque: the source's colours as they are
        continue;
      }
      const __m256i t = _mm256_shuffle_epi8(
          _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dst))),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 8)), 1),
          expand);
      const __m256i a8 = _mm256_shuffle_epi8(s, spreadAlpha);
      __m256i out[2];
      for (int half = 0; half < 2; ++half) {
        const __m256i sw = half ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
        const __m256i tw = half ? _mm256_unpackhi_epi8(t, zero) : _mm256_unpacklo_epi8(t, zero);
        const __m256i aw = half ? _mm256_unpackhi_epi8(a8, zero) : _mm256_unpacklo_epi8(a8, zero);
        const __m256i below = Div255x8(_mm256_mullo_epi16(tw, _mm256_sub_epi16(c255, aw)));
        if (!kTinted) {
          // Exact for alpha 0 and 255 as well: s x 255 div 255 = s, t x 255 div 255 = t.
          out[half] = _mm256_add_epi16(Div255x8(_mm256_mullo_epi16(sw, aw)), below);
        } else {
          const __m256i sc = _mm256_mullo_epi16(sw, tint);
          const __m256i lo = _mm256_mullo_epi16(sc, aw), hi = _mm256_mulhi_epu16(sc, aw);
          const __m256i blended =
              _mm256_add_epi16(_mm256_sub_epi16(hi, _mm256_cmpeq_epi16(_mm256_adds_epu16(hi, lo), ones)), below);
          out[half] = _mm256_blendv_epi8(blended, Div255x8(sc), _mm256_cmpeq_epi16(aw, c255));
        }
      }
      Store8(dst, _mm256_packus_epi16(out[0], out[1]));
    }
    if (i < count) (kTinted ? TintRowScalar : BlendRowScalar)(src + i, dst, count - i, colour);
  }
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

RectKernel PickKernel(bool tinted) {
#if defined(__GNUC__) && defined(__x86_64__)
  if (HasAvx2()) return tinted ? RectAvx2<true> : RectAvx2<false>;
#endif
  return tinted ? RectScalar<TintRowScalar> : RectScalar<BlendRowScalar>;
}

}  // namespace

void TTGAFile::Blit(Canvas& target, std::int64_t x, std::int64_t y, const TRect& rect, const TColor* tint,
                    int maxWidth, int maxHeight) const {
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
  if (newWidth < x0 + w)
    newWidth = std::max(newWidth, std::min<std::int64_t>(std::max(x + Width, x0 + w), maxWidth));
  target.SetSize(static_cast<int>(newWidth), static_cast<int>(newHeight));

  // Rows and columns outside the target (negative, or beyond a bounded growth) are skipped.
  const std::int64_t j0 = std::max<std::int64_t>(0, -y0), j1 = std::min<std::int64_t>(h, target.Height() - y0);
  const std::int64_t i0 = std::max<std::int64_t>(0, -x0), i1 = std::min<std::int64_t>(w, target.Width() - x0);
  if (j0 >= j1 || i0 >= i1) return;
  PickKernel(tint != nullptr)(Row(static_cast<int>(top + j0)) + left + i0, Width,
                              target.ScanLine(static_cast<int>(y0 + j0)) + (x0 + i0) * 3, target.Stride(), i1 - i0,
                              j1 - j0, tint ? *tint : 0);
}

void TTGAFile::DrawRect(Canvas& target, std::int32_t x, std::int32_t y, const TRect& rect) const {
  Blit(target, x, y, rect, nullptr, Canvas::kMaxSide, Canvas::kMaxSide);
}

void TTGAFile::DrawTintedRect(Canvas& target, std::int32_t x, std::int32_t y, TColor colour,
                              const TRect& rect) const {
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

void TTGAFile::DrawTintedRectWithin(Canvas& target, std::int32_t x, std::int32_t y, TColor colour,
                                    const TRect& rect, int maxWidth, int maxHeight) const {
  Blit(target, x, y, rect, &colour, maxWidth, maxHeight);
}

}  // namespace vesmer
