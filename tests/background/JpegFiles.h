#pragma once
// JPEG files made with libjpeg's compressor, for the tests, the benchmark and the fuzz seeds.
#include <cstdint>
#include <cstdio>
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
    for (int c = 0; c < cinfo.num_components; ++c)
      cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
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

// Every scan of a progression for one component, each AC coefficient in a band of its own, each bit
// of it in a scan of its own (the most a valid progression can have: 1 DC scan, then 63 x 14), cut
// to the first `scans`.
inline std::vector<jpeg_scan_info> FinestProgression(int scans, int component = 0) {
  std::vector<jpeg_scan_info> script;
  script.push_back({1, {component}, 0, 0, 0, 0});
  for (int k = 1; k < 64; ++k)
    for (int al = 13; al >= 0; --al) script.push_back({1, {component}, k, k, al == 13 ? 0 : al + 1, al});
  if (scans >= 0 && std::size_t(scans) < script.size()) script.resize(std::size_t(scans));
  return script;
}

// A progressive JPEG of flat mid-grey samples (every coefficient 0), written by hand: each scan after
// the DC ones is a few runs of empty blocks, so a scan costs a few bytes however large the picture.
// libjpeg's compressor would walk the whole picture for every scan to write the same file. Every
// component is sampled at full size; the script's component_index counts from 0.
inline std::string FlatProgressiveJpeg(int width, int height, int components,
                                       const std::vector<jpeg_scan_info>& script) {
  std::string f;
  auto byte = [&f](int v) { f += static_cast<char>(v & 0xFF); };
  auto word = [&](int v) { byte(v >> 8), byte(v); };
  auto segment = [&](int marker, int length) { byte(0xFF), byte(marker), word(length); };
  byte(0xFF), byte(0xD8);
  segment(0xDB, 67);  // quantisation table 0: all ones
  byte(0x00);
  for (int i = 0; i < 64; ++i) byte(1);
  segment(0xC2, 8 + 3 * components);
  byte(8), word(height), word(width), byte(components);
  for (int c = 0; c < components; ++c) byte(c + 1), byte(0x11), byte(0);
  // DC table 0: the one difference there is, 0, is the 1-bit code 0. AC table 0: the end-of-band
  // runs EOB0 ... EOB14 as 4-bit codes 0 ... 14.
  segment(0xC4, 2 + 17 + 1 + 17 + 15);
  byte(0x00), byte(1);
  for (int i = 1; i < 16; ++i) byte(0);
  byte(0x00);
  byte(0x10);
  for (int i = 0; i < 16; ++i) byte(i == 3 ? 15 : 0);
  for (int r = 0; r < 15; ++r) byte(r << 4);

  const std::uint64_t blocks = std::uint64_t((width + 7) / 8) * std::uint64_t((height + 7) / 8);
  std::uint32_t bits = 0;
  int used = 0;
  auto put = [&](std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      bits = bits << 1 | (value >> i & 1);
      if (++used == 8) {
        byte(int(bits));
        if ((bits & 0xFF) == 0xFF) byte(0);  // stuffed
        bits = 0, used = 0;
      }
    }
  };
  for (const jpeg_scan_info& scan : script) {
    segment(0xDA, 6 + 2 * scan.comps_in_scan);
    byte(scan.comps_in_scan);
    for (int i = 0; i < scan.comps_in_scan; ++i) byte(scan.component_index[i] + 1), byte(0x00);
    byte(scan.Ss), byte(scan.Se), byte(scan.Ah << 4 | scan.Al);
    if (scan.Ss == 0) {
      // First DC scan: a code 0 per block; a refinement: the bit it adds, 0.
      for (std::uint64_t b = 0; b < blocks * std::uint64_t(scan.comps_in_scan); ++b) put(0, 1);
    } else {
      for (std::uint64_t left = blocks; left > 0;) {
        const std::uint64_t run = left < 32767 ? left : 32767;
        int r = 0;
        while ((run >> (r + 1)) != 0) ++r;
        put(std::uint32_t(r), 4);
        put(std::uint32_t(run - (std::uint64_t(1) << r)), r);
        left -= run;
      }
    }
    if (used > 0) put(0x7F, 8 - used);  // padded with ones
  }
  byte(0xFF), byte(0xD9);
  return f;
}

}  // namespace vesmer::testing
