#!/usr/bin/env python3
"""Pictures for the converter's tests, written and read back by Pillow (python3-pil), the outside
judge of what the converter reads and writes.

  pictures.py write DIR        every kind of picture the tests convert, into DIR
  pictures.py model DIR        a model's pictures as paint programs save them, into DIR: a PNG walk
                               sheet with a grey PNG mask, a run-length coded stand sheet and mask,
                               a 24-bit bottom-left gibs picture with a grey TGA mask
  pictures.py decode FILE OUT [FILE OUT ...]
                               each FILE as Pillow decodes it, into its OUT: "W H\\n", then W x H
                               pixels of red, green, blue, alpha bytes, the top row first

A JPEG is turned upright by its EXIF orientation, as image viewers show it. Pillow reads a 16-bit
TGA's top bit as nothing; where the header declares it as one alpha bit (descriptor 0x21, top row
first) the alpha written is that bit, read here from the file's bytes.
"""
import random
import struct
import sys

from PIL import Image, ImageOps

W, H = 150, 7  # a row longer than one run-length packet's 128 pixels


def picture():
    """Runs of one colour (run packets) between noise (raw packets), with clear, opaque and
    half-transparent pixels, and colour under the clear ones."""
    rng = random.Random(7)
    pixels = []
    for y in range(H):
        x = 0
        while x < W:
            if rng.random() < 0.3:
                n = rng.choice([3, 40, 130])
                colour = (rng.randrange(256), rng.randrange(256), rng.randrange(256), rng.choice([0, 255, 128]))
            else:
                n = 1
                colour = (rng.randrange(256), rng.randrange(256), rng.randrange(256),
                          rng.choice([0, 255, rng.randrange(256)]))
            pixels += [colour] * min(n, W - x)
            x += n
    im = Image.new("RGBA", (W, H))
    im.putdata(pixels)
    return im


def tga16(path, descriptor, rng):
    values = [rng.randrange(65536) for _ in range(W * H)]
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, W, H, 16, descriptor)
    with open(path, "wb") as f:
        f.write(header + b"".join(struct.pack("<H", v) for v in values))


def tga_raw(path, im, depth, descriptor, id_field=b""):
    """An uncompressed true-colour TGA Pillow does not write: any descriptor, any image ID."""
    rgba = list(im.convert("RGBA").getdata())
    rows = [rgba[y * W:(y + 1) * W] for y in range(H)]
    if not descriptor & 0x20:
        rows.reverse()
    if descriptor & 0x10:
        rows = [list(reversed(r)) for r in rows]
    data = bytearray()
    for row in rows:
        for r, g, b, a in row:
            data += bytes([b, g, r] + ([a] if depth == 32 else []))
    header = struct.pack("<BBBHHBHHHHBB", len(id_field), 0, 2, 0, 0, 0, 0, 0, W, H, depth, descriptor)
    with open(path, "wb") as f:
        f.write(header + id_field + bytes(data))


def write(folder):
    im = picture()
    rgb = im.convert("RGB")
    grey = im.convert("L")
    im.save(folder + "/rgba.png")
    rgb.save(folder + "/rgb.png")
    grey.save(folder + "/grey.png")
    im.convert("LA").save(folder + "/grey-alpha.png")
    grey.convert("RGB").save(folder + "/rgb-grey.png")
    grey.convert("RGBA").save(folder + "/rgba-opaque-grey.png")
    rgb.save(folder + "/rgb24.bmp")
    rgb.save(folder + "/photo.jpg", quality=90)
    exif = Image.Exif()
    exif[0x0112] = 6  # stored turned a quarter to the left: shown turned back
    rgb.save(folder + "/photo-turned.jpg", quality=90, exif=exif)
    rgb.save(folder + "/bottom-left-24.tga")
    rgb.save(folder + "/top-left-24.tga", orientation=1)
    im.save(folder + "/bottom-left-32.tga")
    im.save(folder + "/top-left-32.tga", orientation=1)
    rgb.save(folder + "/rle-24.tga", compression="tga_rle")
    im.save(folder + "/rle-32.tga", compression="tga_rle")
    grey.save(folder + "/grey.tga")
    grey.save(folder + "/grey-rle.tga", compression="tga_rle")
    im.convert("LA").save(folder + "/grey-alpha.tga")
    mapped = rgb.convert("P", palette=Image.ADAPTIVE, colors=40)
    mapped.save(folder + "/colour-mapped.tga")
    mapped.save(folder + "/colour-mapped-rle.tga", compression="tga_rle")
    rgb.save(folder + "/image-id.tga", id_section=b"made by a paint program")
    rng = random.Random(16)
    tga16(folder + "/16-bit.tga", 0x00, rng)
    tga16(folder + "/16-bit-alpha-bit.tga", 0x21, rng)
    tga_raw(folder + "/right-to-left-24.tga", rgb, 24, 0x10)
    tga_raw(folder + "/32-bit-no-alpha-bits.tga", im, 32, 0x20)


def model(folder):
    rng = random.Random(3)

    def sheet(width, height):
        im = Image.new("RGBA", (width, height))
        im.putdata([(rng.randrange(256), rng.randrange(256), rng.randrange(256), rng.choice([0, 255, 90]))
                    for _ in range(width * height)])
        return im

    def grey(width, height):
        im = Image.new("L", (width, height))
        im.putdata([rng.choice([0, 255, rng.randrange(256)]) for _ in range(width * height)])
        return im

    sheet(128, 64).save(folder + "/walk.png")
    grey(128, 64).save(folder + "/walk_mask.png")
    sheet(64, 64).save(folder + "/stand.tga", compression="tga_rle")
    grey(64, 64).save(folder + "/stand_mask.tga", compression="tga_rle")
    sheet(32, 16).convert("RGB").save(folder + "/gibs.tga")
    grey(32, 16).save(folder + "/gibs_mask.tga")


def decode(path, out):
    im = Image.open(path)
    if im.format == "JPEG":
        im = ImageOps.exif_transpose(im)
    rgba = im.convert("RGBA")
    data = bytearray(rgba.tobytes())
    with open(path, "rb") as f:
        raw = f.read()
    if im.format == "TGA" and raw[2] == 2 and raw[16] == 16 and raw[17] == 0x21:
        for i in range(rgba.width * rgba.height):
            value = struct.unpack_from("<H", raw, 18 + raw[0] + 2 * i)[0]
            data[4 * i + 3] = 255 if value & 0x8000 else 0
    with open(out, "wb") as f:
        f.write(b"%d %d\n" % rgba.size + bytes(data))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2])
    elif sys.argv[1] == "model":
        model(sys.argv[2])
    else:
        for i in range(2, len(sys.argv), 2):
            decode(sys.argv[i], sys.argv[i + 1])
