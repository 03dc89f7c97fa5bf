#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/: small valid files of
each kind the readers take, so that the fuzzers start from inputs that reach past the first check.
The JPEG seeds come from libjpeg's own compressor (jpeg_seeds.cpp, built with c++ here). Run it
from anywhere; it replaces the folders' contents."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("cp1251")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def crlf(text):
    return text.replace("\n", "\r\n")


# ---- description files (INI) ----
DESCRIPTION = """[Model]
name=Ящер
author=vesmer
description="Демо: модель"
version=1
flag_point=30:2
flag_angle=20

[Sound]
pain1=ouch
painlevel1=1
pain2=N/A
painlevel2=1
die1=death
dielevel1=2
die2=N/A

[Gibs]
Resource=gibs
Mask=gibs_mask
Count=4

[StandAnim]
resource=stand
mask=stand_mask
frames=1
waitcount=30
backanim=0

[WalkAnim]
resource=walk
mask=walk_mask
frames=4
waitcount=6
backanim=1
Gun_points=30:20,31:21,-2:$10,0x7fffffff:-2147483648
Rifle_points=1:2,3:4
"""


def descriptions():
    put("fuzz_ini", "demo-crlf.txt", crlf(DESCRIPTION))
    put("fuzz_ini", "demo-lf.txt", DESCRIPTION)
    # Comments, a repeated section, a key before any section, blanks, quotes and a CR CR LF line end.
    put("fuzz_ini", "odd.txt", crlf("lost=1\n; note\n[model]\n  Name = 'quoted' \n[MODEL]\nname=second\n"
                                    "[Sound]\nPAIN1=a\npain1=b\n[WalkAnim]\nframes=300\n") + "Gun_points=1:2\r\r\n")
    put("fuzz_ini", "empty.txt", "")
    # Runs of empty lines of every line end between keys and sections, as a flood would have them.
    put("fuzz_ini", "blank-runs.txt", "[Model]" + "\n" * 300 + "Name=x" + "\r" * 200 + "\r\n" * 100 +
        "; c\n\n[Sound]\r\n\n\rpain1=a\n" + "\n" * 50)


# ---- catalogues ----
CATALOGUE = """[General]
bg_R=0
bg_G=128
bg_B=255
p_R=255
p_G=0
p_B=0
Animations=2
Weapons=2
SuffixN=2
Suffix0=
Suffix1=_1
Die=2
Pain=1

[Animations]
A1ID=Stand
A1Name=Стойка
A1Suffix=0
A1ShowWeapon=0
A2ID=Walk
A2Name=Шаг
A2Suffix=1
A2ShowWeapon=1

[Weapons]
W1ID=Gun
W1Name=Пистолет
W1X=3
W1Y=-4
W2ID=N/A

[Die]
D1=Тихо
D2=Громко

[Pain]
P1=Ой

[Interface]
Button1=Открыть
Button1/hint=Открыть модель
"""


def catalogues():
    put("fuzz_catalogue", "catalogue.ini", crlf(CATALOGUE))
    with open(os.path.join(ROOT, "data", "vesmer.ini"), "rb") as f:
        put("fuzz_catalogue", "bundled.ini", f.read())
    put("fuzz_catalogue", "counts.ini", crlf("[General]\nAnimations=-5\nWeapons=x10\nSuffixN=0\n"
                                             "[Animations]\nA1Suffix=99\n"))


# ---- point lists and integer text: the first byte is the frame count ----
def points():
    for name, frames, text in [
        ("plain", 4, "30:20,31:21,32:22,33:23"),
        ("short", 5, "1:2,3"),
        ("bases", 3, "$1F:-0x10, x7:+5,-2147483648:2147483647"),
        ("long", 2, "1234567890:12345678901,-999999999:0"),
        ("odd", 6, "::,,:1:2,3,,-:x"),
        ("quoted", 2, "\"1:2,3:4\""),
        ("none", 1, "N/A"),
    ]:
        put("fuzz_points", name, bytes([frames]) + text.encode("ascii"))


# ---- TGA pictures ----
def tga_header(width, height, depth, descriptor, id_length=0, kind=2):
    return struct.pack("<BBBHHBHHHHBB", id_length, 0, kind, 0, 0, 0, 0, 0, width, height, depth, descriptor)


def tgas():
    def pixels(n, size):
        return bytes((i * 53 + 7) % 256 for i in range(n * size))

    put("fuzz_tga", "bgra-4x3.tga", tga_header(4, 3, 32, 8) + pixels(12, 4))
    put("fuzz_tga", "bgr-5x2.tga", tga_header(5, 2, 24, 32) + pixels(10, 3))
    put("fuzz_tga", "with-id.tga", tga_header(2, 2, 32, 8, id_length=5) + b"hello" + pixels(4, 4))
    put("fuzz_tga", "truncated.tga", tga_header(64, 64, 32, 8) + pixels(10, 4))
    put("fuzz_tga", "frame-64x64.tga", tga_header(64, 8, 32, 8) + bytes([0, 0, 0, 0, 255, 255, 255, 255] * 256))
    # The tail is read as draw positions: a picture drawn partly off the canvas.
    put("fuzz_tga", "offset.tga", tga_header(3, 3, 24, 32) + pixels(9, 3) + struct.pack(">ii", -2, 250))


def any_tga(kind, width, height, depth, descriptor, data, colour_map=b"", map_length=0, map_depth=0, id_field=b""):
    header = struct.pack("<BBBHHBHHHHBB", len(id_field), 1 if colour_map else 0, kind, 0, map_length, map_depth, 0, 0,
                         width, height, depth, descriptor)
    return header + id_field + colour_map + data


def convert_tgas():
    """The TGA kinds the converter reads itself: run-length coded, colour-mapped, grey, 16-bit."""
    def pixels(n, size):
        return bytes((i * 53 + 7) % 256 for i in range(n * size))

    put("fuzz_convert", "rle-24.tga", any_tga(10, 4, 2, 24, 0, bytes([0x82, 1, 2, 3, 0x04]) + pixels(5, 3)))
    put("fuzz_convert", "rle-32-across-rows.tga", any_tga(10, 3, 2, 32, 0x28, bytes([0x85, 9, 8, 7, 255])))
    put("fuzz_convert", "grey.tga", any_tga(3, 4, 3, 8, 0, pixels(12, 1)))
    put("fuzz_convert", "grey-alpha-rle.tga", any_tga(11, 4, 1, 16, 0x28, bytes([0x83, 200, 100])))
    put("fuzz_convert", "mapped.tga", any_tga(1, 3, 2, 8, 0, bytes([0, 1, 2, 2, 1, 0]), pixels(3, 3), 3, 24))
    put("fuzz_convert", "mapped-rle-32.tga",
        any_tga(9, 4, 2, 8, 0x20, bytes([0x87, 1]), pixels(2, 4), 2, 32))
    put("fuzz_convert", "16-bit-alpha.tga", any_tga(2, 3, 2, 16, 0x21, pixels(6, 2)))
    put("fuzz_convert", "right-to-left.tga", any_tga(2, 3, 1, 24, 0x10, pixels(3, 3), id_field=b"id"))


# ---- BMP pictures ----
def bmp(width, height, bpp, rows, palette=b"", compression=0, masks=b"", header_size=40):
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bpp, compression, len(rows), 2835, 2835,
                       len(palette) // 4, 0) + masks
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + info + palette + rows


def bmps():
    def padded(row):
        return row + b"\0" * (-len(row) % 4)

    put("fuzz_bmp", "rgb24.bmp", bmp(3, 2, 24, b"".join(padded(bytes(range(r * 9, r * 9 + 9))) for r in range(2))))
    put("fuzz_bmp", "top-down32.bmp", bmp(2, -2, 32, bytes(range(16))))
    palette = b"".join(struct.pack("<BBBB", i * 60, 255 - i * 60, i * 30, 0) for i in range(4))
    put("fuzz_bmp", "indexed8.bmp", bmp(4, 2, 8, bytes([0, 1, 2, 3, 3, 2, 1, 0]), palette))
    put("fuzz_bmp", "mono.bmp", bmp(9, 2, 1, padded(b"\xAA\x80") + padded(b"\x55\x00"), palette[:8]))
    put("fuzz_bmp", "rgb565.bmp", bmp(2, 2, 16, padded(b"\x1f\x00\xe0\x07") * 2, compression=3,
                                      masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
    rle = bytes([3, 1, 0, 0, 2, 2, 0, 2, 1, 0, 0, 1])  # a run, a line end, a skip, the end
    put("fuzz_bmp", "rle8.bmp", bmp(4, 2, 8, rle, palette, compression=1))
    # A header claiming more rows than the file holds.
    put("fuzz_bmp", "truncated24.bmp", bmp(3, 5, 24, b"".join(padded(bytes(range(r * 9, r * 9 + 9))) for r in range(2))))


# ---- archives ----
def archive(records, streams):
    """records: (name, is_section) in table order; streams: the content of each resource, in order."""
    head = struct.pack("<5sBH", b"QVPAK", 1, len(records))
    data_start = 8 + 24 * len(records)
    table = b""
    data = b""
    resources = iter(streams)
    for name, section in records:
        if section:
            table += struct.pack("<16sii", name, 0, 0)
        else:
            stream = zlib.compress(next(resources), 9)
            table += struct.pack("<16sii", name, data_start + len(data), len(stream))
            data += stream
    return head + table + data


def raw_archive(records, data):
    """records: (name, offset from the data area's start, length) in table order, length 0 for a
    section; data: the data area as it is."""
    head = struct.pack("<5sBH", b"QVPAK", 1, len(records))
    data_start = 8 + 24 * len(records)
    table = b"".join(struct.pack("<16sii", name, data_start + offset if length else 0, length)
                     for name, offset, length in records)
    return head + table + data


def archives():
    put("fuzz_archive", "model.wad", archive([(b"MODELS", True), (b"DEMO", False), (b"SOUNDS", True),
                                              (b"OUCH", False), (b"EMPTY", False)],
                                             [crlf(DESCRIPTION).encode("cp1251"), b"RIFF" + bytes(40), b""]))
    put("fuzz_archive", "empty.wad", archive([], []))
    put("fuzz_archive", "names.wad", archive([(b"..\\..\\A:B*C", False), ("ЯЩЕР".encode("cp1251") + b"\xff" * 12, True),
                                              (b"1234567890123456", False)], [b"x" * 300, b"y"]))
    # What the reader refuses: records on one stream, and one stream inside another's bytes; beside
    # them a stream shared by no one, so that a mutation that parts them is accepted.
    big = zlib.compress(bytes(1 << 20), 9)
    small = zlib.compress(b"alone", 9)
    put("fuzz_archive", "shared.wad", raw_archive([(b"TEXT", 0, 0), (b"A", 0, len(big)), (b"B", 0, len(big)),
                                                   (b"C", len(big), len(small))], big + small))
    put("fuzz_archive", "inside.wad", raw_archive([(b"A", 0, len(big) + len(small)), (b"SOUNDS", 0, 0),
                                                   (b"B", len(big), len(small))], big + small))


# ---- archive round trips: items of control byte, name length, name, 16-bit length, content ----
def roundtrip_item(name, content=b"", section=False, front=False):
    name = name.encode("utf-8")
    item = bytes([(1 if section else 0) | (2 if front else 0), len(name)]) + name
    return item if section else item + struct.pack("<H", len(content)) + content


def roundtrips():
    put("fuzz_roundtrip", "model", roundtrip_item("models", section=True) + roundtrip_item("demo", b"[Model]\r\n") +
        roundtrip_item("sounds", section=True) + roundtrip_item("ouch", bytes(range(256))) +
        roundtrip_item("first", b"abc" * 20, front=True))
    put("fuzz_roundtrip", "names", roundtrip_item("  ящер длинное имя ресурса ", b"1") +
        roundtrip_item("a\0b", b"") + roundtrip_item("\u4e2d", b"refused") + roundtrip_item("", b"", section=True))


def jpegs():
    folder = os.path.join(CORPUS, "fuzz_jpeg")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        program = os.path.join(tmp, "jpeg_seeds")
        subprocess.run([os.environ.get("CXX", "c++"), "-std=c++20", "-O1", "-I", os.path.join(ROOT, "tests"),
                        os.path.join(HERE, "jpeg_seeds.cpp"), "-o", program, "-ljpeg"], check=True)
        subprocess.run([program, folder], check=True)


# ---- tracking: frames, narrowing, height, patch, radius, threshold, start, direction, points, pixels ----
def track_input(points, pixel):
    head = bytes([4, 1, 63, 9, 9, 24, 1, 1, len(points)])
    for x, y in points:
        head += bytes([0, x + 96, 0, y + 96])
    # The pixels of one 64 x 64 frame, which the target repeats in every frame.
    return head + b"".join(bytes(pixel(x, y)) for y in range(64) for x in range(64))


def tracks():
    blob = lambda x, y: (200, 40 + x, 90, 255) if abs(x - 20) <= 3 and abs(y - 30) <= 3 else (0, 0, 0, 0)
    put("fuzz_track", "hand.bin", track_input([(20, 30)] * 4, blob))
    dot = lambda x, y: (0, 0, 0, 255) if (x, y) == (10, 12) else (255, 255, 255, 0)
    put("fuzz_track", "marker.bin", track_input([(0, 0)], dot))


# ---- GIF: width, height, pictures, zoom, paletted, 8 palette colours, pixels, shows ----
def gifs():
    palette = bytes([0, 0, 0, 255, 255, 255, 200, 40, 40, 40, 200, 40, 40, 40, 200, 90, 90, 90, 250, 250, 0, 0, 128, 128])
    few = bytes([15, 15, 2, 1, 1]) + palette + bytes((x * 7 + x // 5) % 8 for x in range(2 * 16 * 16))
    put("fuzz_gif", "few.bin", few + bytes([3, 0, 5, 1, 5, 0, 5]))
    many = bytes([23, 23, 1, 2, 0]) + palette + bytes((i * 37) % 256 for i in range(24 * 24 * 3))
    put("fuzz_gif", "many.bin", many + bytes([1, 0, 1]))


def main():
    for target in ["fuzz_ini", "fuzz_catalogue", "fuzz_points", "fuzz_tga", "fuzz_bmp", "fuzz_jpeg",
                   "fuzz_archive", "fuzz_roundtrip", "fuzz_track", "fuzz_gif", "fuzz_convert"]:
        shutil.rmtree(os.path.join(CORPUS, target), ignore_errors=True)
    descriptions()
    catalogues()
    points()
    tgas()
    convert_tgas()
    bmps()
    archives()
    roundtrips()
    jpegs()
    tracks()
    gifs()
    return 0


if __name__ == "__main__":
    sys.exit(main())
