// JPEG backgrounds through libjpeg(-turbo)'s decompression interface, decoded straight into the
// canvas rows. libjpeg reports errors by calling error_exit, which must not return; ours longjmps
// back to Decode. Nothing between there and libjpeg has a destructor: Decode holds only a pointer
// to the job, plain C data, and the canvas is made through a callback that has returned by then.
#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <limits>

#include "picture/Background.h"
#include "picture/Decoders.h"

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

// Each scan of a progressive picture walks the whole coefficient buffer, and a scan can take a few
// bytes: a small hostile file could otherwise keep the decoder busy for minutes. Real encoders
// write a dozen or so.
constexpr int kMaxScans = 500;

// Unfinished is what a job holds until the decode says otherwise.
enum class Status { Unfinished, Ok, LibraryError, TooLarge, TooManyScans, NoMemory };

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
  bool tooManyScans;
};

// Everything the guarded decode touches; plain data, alive in the caller's frame.
struct Job {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  jpeg_progress_mgr progress;
  const std::uint8_t* data;
  std::size_t size;
  RowTarget target;
  Status status;
  int code;  // libjpeg's message code, for LibraryError
  unsigned width, height;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// A warning (level -1) means corrupt or missing data that libjpeg would paper over: refused as an
// error. Trace messages are dropped; nothing is ever printed.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) ErrorExit(cinfo);
}
void OutputNothing(j_common_ptr) {}

void CheckScans(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    errors->tooManyScans = true;
    std::longjmp(errors->jump, 1);
  }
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

// The decode after the header is accepted: kept out of Decode so that no local of it lives across
// the setjmp there.
void DecodeRows(Job* job) {
  j_decompress_ptr cinfo = &job->cinfo;
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  // libjpeg-turbo turns grey, YCbCr and RGB into blue, green, red itself; CMYK it only passes on.
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(cinfo);  // a multi-scan picture is read whole here, before the canvas exists

  const unsigned width = cinfo->output_width, height = cinfo->output_height;
  std::ptrdiff_t stride = 0;
  std::uint8_t* rows = job->target.allocate(job->target.context, int(width), int(height), stride);
  if (!rows) {
    job->status = Status::NoMemory;
    return;
  }
  JSAMPARRAY scratch = nullptr;
  if (cmyk) scratch = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, width * 4, 1);

  constexpr unsigned kBatch = 16;  // rows handed to libjpeg at once; it fills as many as it can
  JSAMPROW pointers[kBatch];
  while (cinfo->output_scanline < height) {
    const unsigned first = cinfo->output_scanline;
    if (cmyk) {
      jpeg_read_scanlines(cinfo, scratch, 1);
      CmykToBgr(scratch[0], rows + std::ptrdiff_t(first) * stride, width, cinfo->saw_Adobe_marker);
      continue;
    }
    const unsigned count = std::min(kBatch, height - first);
    for (unsigned i = 0; i < count; ++i) pointers[i] = rows + std::ptrdiff_t(first + i) * stride;
    jpeg_read_scanlines(cinfo, pointers, count);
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
  job->errors.tooManyScans = false;
  if (setjmp(job->errors.jump)) {
    job->status = job->errors.tooManyScans ? Status::TooManyScans : Status::LibraryError;
    job->code = job->errors.mgr.msg_code;
    jpeg_destroy_decompress(&job->cinfo);
    return;
  }
  jpeg_create_decompress(&job->cinfo);
  job->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  job->progress.progress_monitor = CheckScans;
  job->cinfo.progress = &job->progress;
  jpeg_mem_src(&job->cinfo, job->data, static_cast<unsigned long>(job->size));
  jpeg_read_header(&job->cinfo, TRUE);
  job->width = job->cinfo.image_width;
  job->height = job->cinfo.image_height;
  if (!picture_detail::Fits(job->width, job->height))
    job->status = Status::TooLarge;
  else
    DecodeRows(job);
  jpeg_destroy_decompress(&job->cinfo);
}

std::uint8_t* AllocateCanvas(void* context, int width, int height, std::ptrdiff_t& stride) noexcept {
  auto& canvas = *static_cast<Canvas*>(context);
  try {
    canvas = Canvas::Unfilled(width, height, canvas.BrushColour);  // the decoder writes every row
  } catch (...) {  // bad_alloc: nothing may unwind through libjpeg
    return nullptr;
  }
  stride = canvas.Stride();
  return canvas.ScanLine(0);
}

}  // namespace

std::optional<std::string> LoadJpeg(const std::uint8_t* data, std::size_t size, Canvas& out) {
  if (size > std::numeric_limits<unsigned long>::max()) return "JPEG file too large";
  Canvas picture;
  picture.BrushColour = out.BrushColour;
  Job job{};
  job.data = data;
  job.size = size;
  job.target = {AllocateCanvas, &picture};
  Decode(&job);
  switch (job.status) {
    case Status::Ok:
      out = std::move(picture);
      return std::nullopt;
    case Status::LibraryError:
      return "JPEG error #" + std::to_string(job.code);
    case Status::TooLarge:
      return picture_detail::TooLargeMessage(job.width, job.height);
    case Status::TooManyScans:
      return "JPEG picture has more than " + std::to_string(kMaxScans) + " scans";
    case Status::NoMemory:
      return "Not enough memory for a " + std::to_string(job.width) + " x " + std::to_string(job.height) +
             " picture";
    case Status::Unfinished:
      break;
  }
  return "JPEG error";
}

}  // namespace vesmer
