#pragma once
// JPEG files made with libjpeg's compressor, for the tests, the benchmark and the fuzz seeds.
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace vesmer::testing {

struct JpegOptions {
  J_COLOR_SPACE space = JCS_RGB;  // of the samples given: JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
  int quality = 95;
  bool progressive = false;
  bool fullChroma = false;  // 4:4:4 instead of libjpeg's default 4:2:0
};

inline int Components(J_COLOR_SPACE space) { return space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3; }

// samples: height rows of width x Components(space) bytes, top row first.
inline std::string EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& samples,
                              const JpegOptions& options = {}) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);  // a failure here is the test's own fault: libjpeg exits with its text
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = Components(options.space);
  cinfo.in_color_space = options.space;
  jpeg_set_defaults(&cinfo);  // CMYK is written with an Adobe marker: inverted inks, as Photoshop does
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.fullChroma)
    for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  if (options.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * cinfo.input_components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string file(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return file;
}

// Where the segment with the given marker starts (at its 0xFF), or npos. Walks the header segments
// up to the first scan.
inline std::size_t FindSegment(const std::string& jpeg, std::uint8_t marker) {
  for (std::size_t at = 2; at + 4 <= jpeg.size();) {
    const auto code = static_cast<std::uint8_t>(jpeg[at + 1]);
    if (code == marker) return at;
    if (code == 0xDA) break;
    at += 2 + (static_cast<std::uint8_t>(jpeg[at + 2]) << 8 | static_cast<std::uint8_t>(jpeg[at + 3]));
  }
  return std::string::npos;
}

// Rewrites the size a baseline (SOF0) or progressive (SOF2) header claims.
inline void SetJpegSize(std::string& jpeg, int width, int height) {
  std::size_t sof = FindSegment(jpeg, 0xC0);
  if (sof == std::string::npos) sof = FindSegment(jpeg, 0xC2);
  if (sof == std::string::npos) return;
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xFF);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xFF);
}

}  // namespace vesmer::testing
