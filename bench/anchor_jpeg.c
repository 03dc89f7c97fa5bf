/* The yardstick for a background JPEG's cost: libjpeg-turbo's own decode of the whole file into one
 * RGB buffer, the least a program that holds the picture needs. The file is read through stdio a few
 * kilobytes at a time (vesmer-cli holds it whole, 6 MiB more for the bench's picture).
 *
 *   anchor_jpeg PICTURE.jpg
 */
#include <stdio.h>
#include <stdlib.h>

#include <jpeglib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s PICTURE.jpg\n", argv[0]);
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (!f) {
    perror(argv[1]);
    return 1;
  }
  struct jpeg_decompress_struct cinfo;
  struct jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const size_t stride = (size_t)cinfo.output_width * 3;
  unsigned char* pixels = malloc(stride * cinfo.output_height);
  if (!pixels) return 1;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  unsigned sum = 0; /* every row is touched, and the buffer is not optimised away */
  for (size_t y = 0; y < cinfo.output_height; ++y) sum += pixels[y * stride];
  printf("%u x %u, %u\n", cinfo.output_width, cinfo.output_height, sum);
  free(pixels);
  fclose(f);
  return 0;
}
