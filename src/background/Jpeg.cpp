// JPEG backgrounds through libjpeg(-turbo)'s decompression interface, decoded straight into the
// canvas rows. libjpeg reports errors by calling error_exit, which must not return; ours longjmps
// back to Decode. Nothing between there and libjpeg has a destructor: Decode holds only a pointer
// to the job, plain C data, and the canvas is made through a callback that has returned by then.
#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <limits>
#include <new>

#include "background/Background.h"
#include "background/Decoders.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo is needed: the decoder writes JCS_EXT_BGR, the canvas's byte order"
#endif

namespace vesmer {

namespace {

// What libjpeg may allocate for itself: a progressive or multi-scan picture keeps every
// coefficient (2 bytes a sample) until the last scan. Enough for the largest accepted picture with
// four full-size components; a file asking more fails with libjpeg's "no backing store" error.
constexpr long kMaxDecoderMemory = long(TTGAFile::kMaxPixels) * 4 * 2 + (long(64) << 20);

// Each scan of a progressive picture walks every block of the components it holds, and a scan of
// empty blocks takes a few bytes: a small hostile file could otherwise keep the decoder busy for
// minutes. Real encoders write a dozen or so scans.
constexpr int kMaxScans = 500;
// The blocks of 8 x 8 samples all scans together may cover: 64 passes over every block of the
// largest picture's one full-size component (about a second of decoding), where libjpeg's own
// progression, as ImageMagick and Pillow write it, takes 14 in colour and 24 in CMYK.
constexpr std::uint64_t kMaxScanBlocks = std::uint64_t(1) << 26;

// Unfinished is what a job holds until the decode says otherwise.
enum class Status { Unfinished, Ok, LibraryError, TooLarge, TooManyScans, TooMuchScanning, NoMemory, Stopped };

// What a file's scans will cost, read from its markers before libjpeg decodes any of them.
struct ScanCount {
  int scans = 0;
  std::uint64_t blocks = 0;  // summed over the scans, of the components each holds
  int orientation = 1;       // the EXIF block's, from the header before the scans
};

// A component's blocks, as libjpeg sizes it: its samples rounded up to whole blocks.
std::uint64_t ComponentBlocks(std::uint64_t width, std::uint64_t height, int h, int v, int maxH, int maxV) {
  const std::uint64_t across = (width * h + std::uint64_t(maxH) * 8 - 1) / (std::uint64_t(maxH) * 8);
  const std::uint64_t down = (height * v + std::uint64_t(maxV) * 8 - 1) / (std::uint64_t(maxV) * 8);
  return across * down;
}

// The orientation an EXIF block (an APP1 segment's bytes) gives, 1 to 8 as the camera was held; 1
// when it is no EXIF block or says none: a phone's photo is stored sideways with a tag saying so.
int ExifOrientationOf(const std::uint8_t* app, std::size_t appSize) {
  if (appSize < 14 || std::memcmp(app, "Exif\0\0", 6) != 0) return 1;
  const std::uint8_t* tiff = app + 6;
  const std::size_t tiffSize = appSize - 6;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  auto u16 = [&](std::size_t o) {
    return o + 2 > tiffSize ? 0u : little ? unsigned(tiff[o] | tiff[o + 1] << 8) : unsigned(tiff[o] << 8 | tiff[o + 1]);
  };
  auto u32 = [&](std::size_t o) -> std::size_t {
    if (o + 4 > tiffSize) return 0;
    return little ? std::size_t(u16(o)) | std::size_t(u16(o + 2)) << 16
                  : std::size_t(u16(o)) << 16 | std::size_t(u16(o + 2));
  };
  if (u16(2) != 42) return 1;
  const std::size_t ifd = u32(4);
  const unsigned entries = u16(ifd);
  for (unsigned i = 0; i < entries; ++i) {
    const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
    if (entry + 12 > tiffSize) break;
    if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {  // Orientation, a SHORT
      const unsigned value = u16(entry + 8);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

// Walks the segments and skips the entropy-coded data after each scan header (where a 0xFF byte
// is followed by 0 or a restart marker), stopping once there are too many scans. Whatever it cannot
// follow is left to libjpeg, which refuses it or stops at it: the count then holds what was read.
ScanCount CountScans(const std::uint8_t* data, std::size_t size) {
  ScanCount count;
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return count;
  std::array<std::uint64_t, 256> blocks{};  // per component identifier, once the frame header is read
  for (std::size_t at = 2; at < size;) {
    if (data[at] != 0xFF) break;
    while (at < size && data[at] == 0xFF) ++at;  // fill bytes
    if (at >= size) break;
    const std::uint8_t marker = data[at++];
    if (marker == 0xD9) break;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length of their own
    if (at + 2 > size) break;
    const std::size_t length = std::size_t(data[at]) << 8 | data[at + 1];
    if (length < 2 || at + length > size) break;
    const std::uint8_t* segment = data + at + 2;
    const std::size_t bytes = length - 2;
    at += length;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && bytes >= 6) {
      const std::uint64_t height = std::uint64_t(segment[1]) << 8 | segment[2];
      const std::uint64_t width = std::uint64_t(segment[3]) << 8 | segment[4];
      const int components = segment[5];
      if (bytes < 6 + 3 * std::size_t(components)) break;
      int maxH = 1, maxV = 1;
      for (int c = 0; c < components; ++c) {
        maxH = std::max(maxH, segment[7 + 3 * c] >> 4);
        maxV = std::max(maxV, segment[7 + 3 * c] & 15);
      }
      for (int c = 0; c < components; ++c) {
        const int h = segment[7 + 3 * c] >> 4, v = segment[7 + 3 * c] & 15;
        blocks[segment[6 + 3 * c]] = ComponentBlocks(width, height, std::max(h, 1), std::max(v, 1), maxH, maxV);
      }
    } else if (marker == 0xE1 && count.scans == 0 && count.orientation == 1) {
      count.orientation = ExifOrientationOf(segment, bytes);
    } else if (marker == 0xDA && bytes >= 1) {
      const int components = segment[0];
      if (bytes < 1 + 2 * std::size_t(components)) break;
      ++count.scans;
      for (int c = 0; c < components; ++c) count.blocks += blocks[segment[1 + 2 * c]];
      if (count.scans > kMaxScans) break;
      for (;;) {
        const void* next = std::memchr(data + at, 0xFF, size - at);
        if (!next) return count;
        at = std::size_t(static_cast<const std::uint8_t*>(next) - data);
        if (at + 1 >= size) return count;
        const std::uint8_t after = data[at + 1];
        if (after == 0x00 || (after >= 0xD0 && after <= 0xD7)) {
          at += 2;
          continue;
        }
        if (after == 0xFF) {  // fill bytes before the marker
          ++at;
          continue;
        }
        break;
      }
    }
  }
  return count;
}

// Where the pixels go: asked once the size is known, before the first row is decoded. Returns
// the first of height rows of width x 3 bytes, stride bytes apart, or null when there is no
// memory for them. Must not throw: it is called between libjpeg calls.
struct RowTarget {
  std::uint8_t* (*allocate)(void* context, int width, int height, std::ptrdiff_t& stride) noexcept;
  void* context;
};

struct ErrorManager {
  jpeg_error_mgr mgr;  // first: libjpeg hands it back as cinfo->err
  std::jmp_buf jump;
  Status refusal;  // why the guard below jumped; Unfinished when libjpeg did
};

// Called by libjpeg before every row of blocks it reads or writes: checks each scan as it starts,
// in case the markers said otherwise than the count before, and whether the caller still waits.
struct ScanGuard {
  jpeg_progress_mgr mgr;  // first: libjpeg hands it back as cinfo->progress
  int seenScan;
  std::uint64_t blocks;
  const std::stop_token* stop;
};

// Everything the guarded decode touches; plain data, alive in the caller's frame.
struct Job {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  ScanGuard progress;
  const std::uint8_t* data;
  std::size_t size;
  RowTarget target;
  Status status;
  int code;                    // libjpeg's message code, for LibraryError
  char text[JMSG_LENGTH_MAX];  // and libjpeg's own words for it
  unsigned width, height;
  int scans;            // for TooMuchScanning
  int orientation = 1;  // the EXIF block's, for turning the picture upright
  ShownPart shown;      // of the upright picture
  bool readRest;        // past the shown rows, to the end of the file
  bool restUnread;      // set when the decode stopped after the shown rows
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

// A warning (level -1) means corrupt or missing data that libjpeg would paper over: refused as an
// error. Trace messages are dropped; nothing is ever printed.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) ErrorExit(cinfo);
}
void OutputNothing(j_common_ptr) {}

[[noreturn]] void Refuse(j_common_ptr cinfo, Status why) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  errors->refusal = why;
  std::longjmp(errors->jump, 1);
}

void CheckScans(j_common_ptr common) {
  if (!common->is_decompressor) return;
  auto* guard = reinterpret_cast<ScanGuard*>(common->progress);
  if (guard->stop && guard->stop->stop_requested()) Refuse(common, Status::Stopped);
  const auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
  if (cinfo->input_scan_number == guard->seenScan) return;
  guard->seenScan = cinfo->input_scan_number;
  if (cinfo->input_scan_number > kMaxScans) Refuse(common, Status::TooManyScans);
  for (int c = 0; c < cinfo->comps_in_scan; ++c)
    guard->blocks +=
        std::uint64_t(cinfo->cur_comp_info[c]->width_in_blocks) * cinfo->cur_comp_info[c]->height_in_blocks;
  if (guard->blocks > kMaxScanBlocks) Refuse(common, Status::TooMuchScanning);
}

// Adobe's CMYK JPEGs (the only kind in use) hold inverted inks: a stored value is 255 - ink. Without
// an Adobe marker the values are taken as plain inks.
void CmykToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, unsigned width, bool inverted) {
  for (unsigned x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

// The rectangle of the stored picture that turns into the shown top-left corner of the upright one:
// its size swapped where the orientation swaps the sides, at the right where the turn mirrors the
// columns and at the bottom where it mirrors the rows.
struct StoredPart {
  unsigned x, y, width, height;
};
StoredPart StoredPartShown(unsigned width, unsigned height, int orientation, ShownPart shown) {
  const bool swap = orientation >= 5 && orientation <= 8;
  const unsigned shownWidth = std::min(swap ? height : width, unsigned(shown.Width));
  const unsigned shownHeight = std::min(swap ? width : height, unsigned(shown.Height));
  StoredPart part{0, 0, swap ? shownHeight : shownWidth, swap ? shownWidth : shownHeight};
  if (orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8) part.x = width - part.width;
  if (orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7) part.y = height - part.height;
  return part;
}

// Skips to row `to`. libjpeg still reads every block of the rows it skips (the entropy-coded data
// must be followed to find the next row's), so a damage there is refused as in a whole decode; it
// only leaves out turning them into pixels.
void SkipTo(j_decompress_ptr cinfo, unsigned to) {
  while (cinfo->output_scanline < to) jpeg_skip_scanlines(cinfo, to - cinfo->output_scanline);
}

// The decode after the header is accepted: kept out of Decode so that no local of it lives across
// the setjmp there.
void DecodeRows(Job* job) {
  j_decompress_ptr cinfo = &job->cinfo;
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  // libjpeg-turbo turns grey, YCbCr and RGB into blue, green, red itself; CMYK it only passes on.
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(cinfo);  // a multi-scan picture is read whole here, before the canvas exists

  const unsigned width = cinfo->output_width, height = cinfo->output_height;
  const StoredPart part = StoredPartShown(width, height, job->orientation, job->shown);
  std::ptrdiff_t stride = 0;
  std::uint8_t* rows = job->target.allocate(job->target.context, int(part.width), int(part.height), stride);
  if (!rows) {
    job->status = Status::NoMemory;
    return;
  }
  // Whole rows go straight into the canvas; CMYK, or a part of each row, through whole rows of
  // libjpeg's own.
  constexpr unsigned kBatch = 16;  // rows handed to libjpeg at once; it fills as many as it can
  const bool direct = !cmyk && part.width == width;
  const unsigned samples = cmyk ? 4 : 3;
  JSAMPARRAY scratch = nullptr;
  if (!direct || part.height < height)
    scratch = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, width * samples, kBatch);

  SkipTo(cinfo, part.y);
  JSAMPROW pointers[kBatch];
  const unsigned end = part.y + part.height;
  while (cinfo->output_scanline < end) {
    const unsigned first = cinfo->output_scanline;
    const unsigned count = std::min(kBatch, end - first);
    std::uint8_t* to = rows + std::ptrdiff_t(first - part.y) * stride;
    if (direct) {
      for (unsigned i = 0; i < count; ++i) pointers[i] = to + std::ptrdiff_t(i) * stride;
      jpeg_read_scanlines(cinfo, pointers, count);
      continue;
    }
    const unsigned read = jpeg_read_scanlines(cinfo, scratch, count);
    for (unsigned i = 0; i < read; ++i, to += stride) {
      const JSAMPLE* from = scratch[i] + std::size_t(part.x) * samples;
      if (cmyk)
        CmykToBgr(from, to, part.width, cinfo->saw_Adobe_marker);
      else
        std::memcpy(to, from, std::size_t(part.width) * 3);
    }
  }
  if (cinfo->output_scanline < height && !job->readRest) {
    job->restUnread = true;
    job->status = Status::Ok;
    return;  // destroying the decoder ends it here
  }
  if (cinfo->output_scanline < height) {
    // Skipping the last rows would end the decode without reading their blocks: every row but the
    // last is skipped, and the last is decoded, so that the whole file is read as in a full decode.
    SkipTo(cinfo, height - 1);
    jpeg_read_scanlines(cinfo, scratch, 1);
  }
  jpeg_finish_decompress(cinfo);  // the rest of the file must be sound too
  job->status = Status::Ok;
}

// The guarded part. The job is reached through a volatile pointer, read from memory after a longjmp.
void Decode(Job* plainJob) {
  Job* volatile job = plainJob;
  std::memset(&job->cinfo, 0, sizeof job->cinfo);  // so that destroy is safe whenever create failed
  job->cinfo.err = jpeg_std_error(&job->errors.mgr);
  job->errors.mgr.error_exit = ErrorExit;
  job->errors.mgr.emit_message = EmitMessage;
  job->errors.mgr.output_message = OutputNothing;
  job->errors.refusal = Status::Unfinished;
  if (setjmp(job->errors.jump)) {
    job->status = job->errors.refusal != Status::Unfinished ? job->errors.refusal : Status::LibraryError;
    job->code = job->errors.mgr.msg_code;
    job->text[0] = '\0';
    job->cinfo.err->format_message(reinterpret_cast<j_common_ptr>(&job->cinfo), job->text);
    job->scans = job->cinfo.input_scan_number;
    jpeg_destroy_decompress(&job->cinfo);
    return;
  }
  jpeg_create_decompress(&job->cinfo);
  job->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  job->progress.mgr.progress_monitor = CheckScans;
  job->progress.seenScan = 0;
  job->progress.blocks = 0;
  job->cinfo.progress = &job->progress.mgr;
  jpeg_mem_src(&job->cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_read_header(&job->cinfo, TRUE);
  job->width = job->cinfo.image_width;
  job->height = job->cinfo.image_height;
  if (!picture_detail::Fits(job->width, job->height)) {
    job->status = Status::TooLarge;
  } else {
    // A file of too many scans, or too much scanning for its size, is refused before the first
    // scan is decoded.
    const ScanCount count = CountScans(job->data, job->size);
    job->scans = count.scans;
    job->orientation = count.orientation;
    if (count.scans > kMaxScans)
      job->status = Status::TooManyScans;
    else if (count.blocks > kMaxScanBlocks)
      job->status = Status::TooMuchScanning;
    else
      DecodeRows(job);
  }
  jpeg_destroy_decompress(&job->cinfo);
}

std::uint8_t* AllocateCanvas(void* context, int width, int height, std::ptrdiff_t& stride) noexcept {
  auto& canvas = *static_cast<Canvas*>(context);
  try {
    canvas = Canvas::Unfilled(width, height, canvas.BrushColour);  // the decoder writes every row
  } catch (...) {                                                  // bad_alloc: nothing may unwind through libjpeg
    return nullptr;
  }
  stride = canvas.Stride();
  return canvas.ScanLine(0);
}

}  // namespace

namespace {

// The picture turned upright by its EXIF orientation: 2-4 mirror or turn it half round, 5-8 also
// swap its sides.
Canvas Upright(Canvas picture, int orientation) {
  if (orientation <= 1 || orientation > 8) return picture;
  const int w = picture.Width(), h = picture.Height();
  const bool swap = orientation >= 5;
  Canvas out = Canvas::Unfilled(swap ? h : w, swap ? w : h, picture.BrushColour);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* from = picture.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      int tx = x, ty = y;
      switch (orientation) {
        case 2: tx = w - 1 - x; break;
        case 3: tx = w - 1 - x, ty = h - 1 - y; break;
        case 4: ty = h - 1 - y; break;
        case 5: tx = y, ty = x; break;
        case 6: tx = h - 1 - y, ty = x; break;
        case 7: tx = h - 1 - y, ty = w - 1 - x; break;
        case 8: tx = y, ty = w - 1 - x; break;
      }
      std::memcpy(out.ScanLine(ty) + std::size_t(tx) * 3, from + std::size_t(x) * 3, 3);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> LoadJpeg(const std::uint8_t* data, std::size_t size, Canvas& out, std::stop_token stop,
                                    ShownPart shown) {
  bool restUnread = false;
  return picture_detail::LoadJpegPart(data, size, out, stop, shown, true, restUnread);
}

namespace picture_detail {

std::optional<std::string> LoadJpegPart(const std::uint8_t* data, std::size_t size, Canvas& out, std::stop_token stop,
                                        ShownPart shown, bool readRest, bool& restUnread) {
  restUnread = false;
  if (size > std::numeric_limits<unsigned long>::max()) return "JPEG file too large";
  Canvas picture;
  picture.BrushColour = out.BrushColour;
  Job job{};
  job.data = data;
  job.size = size;
  job.shown = {std::clamp(shown.Width, 1, Canvas::kMaxSide), std::clamp(shown.Height, 1, Canvas::kMaxSide)};
  job.target = {AllocateCanvas, &picture};
  job.progress.stop = stop.stop_possible() ? &stop : nullptr;
  job.readRest = readRest;
  Decode(&job);
  switch (job.status) {
    case Status::Ok: try { out = Upright(std::move(picture), job.orientation);
      } catch (const std::bad_alloc&) {
        return "Not enough memory to turn the JPEG picture upright";
      }
      restUnread = job.restUnread;
      return std::nullopt;
    case Status::LibraryError:
      // The number as the editor always said it, then what libjpeg says the number means.
      return "JPEG error #" + std::to_string(job.code) + (job.text[0] ? ": " + std::string(job.text) : std::string());
    case Status::TooLarge: return picture_detail::TooLargeMessage(job.width, job.height);
    case Status::TooManyScans: return "JPEG picture has more than " + std::to_string(kMaxScans) + " scans";
    case Status::TooMuchScanning:
      return "JPEG picture has too many scans for its size (" + std::to_string(job.scans) + " scans of " +
             std::to_string(job.width) + " x " + std::to_string(job.height) + " pixels): the scans may cover at most " +
             std::to_string(kMaxScanBlocks) + " blocks of 8 x 8 samples in all";
    case Status::Stopped: return "Picture decoding stopped";
    case Status::NoMemory:
      return "Not enough memory for a " + std::to_string(job.width) + " x " + std::to_string(job.height) + " picture";
    case Status::Unfinished: break;
  }
  return "JPEG error";
}

}  // namespace picture_detail

}  // namespace vesmer
