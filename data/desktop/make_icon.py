#!/usr/bin/env python3
"""Draws the editor's icon: a figure holding a weapon, its grip point marked by a crosshair.

The same shapes are written as SVG (vesmer.svg) and rasterised here to PNG (vesmer.png, 64 x 64),
so both stay one picture. Needs only Python's standard library."""
import os
import struct
import zlib

SIZE = 64
# Shapes in a 64 x 64 box, drawn in order: (kind, params, colour)
SHAPES = [
    ("rrect", (2, 2, 60, 60, 12), (58, 88, 128)),      # tile
    ("rect", (38, 30, 20, 5), (70, 70, 78)),          # gun barrel
    ("rect", (40, 34, 6, 9), (70, 70, 78)),           # gun grip
    ("circle", (26, 15, 8), (236, 196, 160)),         # head
    ("rect", (17, 24, 18, 20), (214, 48, 48)),        # body
    ("rect", (31, 29, 12, 6), (214, 48, 48)),         # arm to the grip
    ("rect", (19, 44, 6, 14), (120, 24, 24)),         # legs
    ("rect", (28, 44, 6, 14), (120, 24, 24)),
    ("ring", (43, 33, 6, 1.6), (255, 230, 80)),       # grip point marker
    ("rect", (42, 24, 2, 6), (255, 230, 80)),
    ("rect", (42, 36, 2, 6), (255, 230, 80)),
]

def hexc(c):
    return "#%02x%02x%02x" % c

def svg():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">',
           "  <title>Vesmer, the Kelvrane model editor</title>"]
    for kind, p, c in SHAPES:
        if kind == "rrect":
            x, y, w, h, r = p
            out.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{hexc(c)}"/>')
        elif kind == "rect":
            x, y, w, h = p
            out.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{hexc(c)}"/>')
        elif kind == "circle":
            cx, cy, r = p
            out.append(f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{hexc(c)}"/>')
        elif kind == "ring":
            cx, cy, r, w = p
            out.append(f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{hexc(c)}" stroke-width="{w}"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"

def covered(kind, p, x, y):
    if kind == "rrect":
        x0, y0, w, h, r = p
        if not (x0 <= x < x0 + w and y0 <= y < y0 + h):
            return False
        cx = min(max(x, x0 + r), x0 + w - r)
        cy = min(max(y, y0 + r), y0 + h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "rect":
        x0, y0, w, h = p
        return x0 <= x < x0 + w and y0 <= y < y0 + h
    if kind == "circle":
        cx, cy, r = p
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "ring":
        cx, cy, r, w = p
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        return abs(d - r) <= w / 2
    return False

def png():
    sub = 4  # samples per pixel side, for smooth edges
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(sub):
                for sx in range(sub):
                    x, y = px + (sx + 0.5) / sub, py + (sy + 0.5) / sub
                    colour = None
                    for kind, p, c in SHAPES:
                        if covered(kind, p, x, y):
                            colour = c
                    if colour:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 255
            n = sub * sub
            a = acc[3] // n
            if a:
                k = acc[3] // 255
                row += bytes([acc[0] // k, acc[1] // k, acc[2] // k, a])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "vesmer.svg"), "w") as f:
    f.write(svg())
with open(os.path.join(here, "vesmer.png"), "wb") as f:
    f.write(png())
