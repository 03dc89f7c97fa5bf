/* The yardstick for a whole `vesmer-cli render`: the least a program can do for the same output.
 * It decodes each given sheet with stb_image, lays the chosen 64 x 64 frame of each over a
 * background colour in turn (plain alpha blending; no tint, no weapon, no catalogue), and writes the
 * frame as an RGB PNG with stb_image_write.
 *
 *   anchor_render OUT.png FRAME SHEET.tga [MORE.tga ...]
 */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <stdio.h>
#include <stdlib.h>

enum { kSide = 64 };

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s OUT.png FRAME SHEET.tga [MORE.tga ...]\n", argv[0]);
    return 2;
  }
  const int frame = atoi(argv[2]);
  unsigned char out[kSide * kSide * 3];
  for (int i = 0; i < kSide * kSide; ++i) out[3 * i] = 160, out[3 * i + 1] = 128, out[3 * i + 2] = 96;

  for (int s = 3; s < argc; ++s) {
    int w, h, n;
    unsigned char* px = stbi_load(argv[s], &w, &h, &n, 4);
    if (!px) {
      fprintf(stderr, "%s: %s\n", argv[s], stbi_failure_reason());
      return 1;
    }
    const int left = frame * kSide;
    for (int y = 0; y < kSide && y < h; ++y)
      for (int x = 0; x < kSide && left + x < w; ++x) {
        const unsigned char* p = px + ((size_t)y * w + left + x) * 4;
        unsigned char* d = out + (y * kSide + x) * 3;
        const unsigned a = p[3];
        for (int c = 0; c < 3; ++c) d[c] = (unsigned char)(p[c] * a / 255 + d[c] * (255 - a) / 255);
      }
    stbi_image_free(px);
  }
  if (!stbi_write_png(argv[1], kSide, kSide, 3, out, kSide * 3)) {
    fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
