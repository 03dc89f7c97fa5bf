// Writes the JPEG seeds into the folder given: small pictures of each kind the decoder takes,
// through libjpeg's own compressor (built and run by make_corpus.py).
#include <fstream>
#include <string>

#include "background/JpegFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using vesmer::testing::EncodeJpeg;
  using vesmer::testing::JpegOptions;
  auto samples = [](int w, int h, int components) {
    std::vector<std::uint8_t> s(std::size_t(w) * h * components);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(i * 37 % 251);
    return s;
  };
  const struct {
    const char* name;
    int w, h;
    JpegOptions options;
  } seeds[] = {
      {"rgb-420.jpg", 16, 16, {JCS_RGB, 75, false, false}},
      {"rgb-444.jpg", 9, 7, {JCS_RGB, 90, false, true}},
      {"grey.jpg", 8, 8, {JCS_GRAYSCALE, 75, false, false}},
      {"progressive.jpg", 16, 8, {JCS_RGB, 75, true, false}},
      {"progressive-grey.jpg", 8, 16, {JCS_GRAYSCALE, 50, true, false}},
      {"cmyk-adobe.jpg", 8, 8, {JCS_CMYK, 75, false, false}},
  };
  for (const auto& seed : seeds) {
    const std::string file =
        EncodeJpeg(seed.w, seed.h, samples(seed.w, seed.h, vesmer::testing::Components(seed.options.space)),
                   seed.options);
    std::ofstream(std::string(argv[1]) + "/" + seed.name, std::ios::binary) << file;
  }
  // Many scans of empty blocks, each a few bytes: the kind of file the scan bounds are for.
  std::ofstream(std::string(argv[1]) + "/many-scans.jpg", std::ios::binary)
      << vesmer::testing::FlatProgressiveJpeg(16, 16, 1, vesmer::testing::FinestProgression(120));
  return 0;
}
