#!/usr/bin/env bash
# A whole `vesmer-cli render` of one frame of a 16320 x 64 sheet (255 frames), beside the anchor:
# a small C program that decodes the same sheet with stb_image and writes the frame with
# stb_image_write. Both are timed as whole processes, start-up included, in turn (A B A B ...), so
# that a drift of the machine's speed moves both alike; the medians and the median of the pairwise
# ratios are printed.
#
#   bench/render_vs_anchor.sh [BUILD_DIR] [RUNS]     (defaults: build, 31)
#
# Two models are measured: the sheet alone (the anchor's exact work), and the sheet with a mask of
# the same size drawn in the player colour (the anchor then decodes both files too).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-31}
cli=$build/bin/vesmer-cli
anchor=$build/bench/anchor_render
for p in "$cli" "$anchor"; do
  [ -x "$p" ] || { echo "missing $p: build first (cmake --build $build)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import struct, sys, os
work = sys.argv[1]
W, H, F = 16320, 64, 255

def alpha(x, y, cx, cy, rx, ry):
    d = (((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2) ** 0.5
    edge = (1.0 - d) * min(rx, ry) / 2.0
    return 255 if edge >= 1.0 else 0 if edge <= 0.0 else int(edge * 255)

def sheet(name, body, colour):
    # Every frame: a soft-edged figure (opaque inside, a blended rim, clear outside), its colour
    # varying from frame to frame. 32-bit TGA, bottom row first, as the editor's sheets are.
    rows = []
    for y in range(H):
        a = bytes(body(x, y) for x in range(64))
        row = bytearray(W * 4)
        for f in range(F):
            b, g, r = colour(f, y)
            part = bytearray(256)
            part[0::4], part[1::4], part[2::4], part[3::4] = bytes([b]) * 64, bytes([g]) * 64, bytes([r]) * 64, a
            row[f * 256:(f + 1) * 256] = part
        rows.append(bytes(row))
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, W, H, 32, 8)
    with open(os.path.join(work, name), 'wb') as out:
        out.write(header)
        for row in reversed(rows):
            out.write(row)

sheet('sheet.tga', lambda x, y: max(alpha(x, y, 32, 38, 14, 22), alpha(x, y, 32, 12, 9, 9)),
      lambda f, y: (90 + f % 100, 120 + y, 200))
sheet('mask.tga', lambda x, y: alpha(x, y, 32, 36, 12, 10), lambda f, y: (230, 230, 230))

points = ','.join('34:36' for _ in range(F))
for name, mask in (('alone.txt', 'N/A'), ('masked.txt', 'mask.tga')):
    with open(os.path.join(work, name), 'w', newline='\r\n') as out:
        out.write('[Model]\nName=Bench\n[StandAnim]\nresource=sheet.tga\nmask=%s\nframes=%d\npistol_points=%s\n'
                  % (mask, F, points))
PY

frame=200
python3 - "$runs" "$work" "$frame" "$cli" "$anchor" <<'PY'
import os, sys
sys.path.insert(0, 'bench')
from pairs import paired
runs, work, frame, cli, anchor = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]

for model, pictures in (('alone.txt', ['sheet.tga']), ('masked.txt', ['sheet.tga', 'mask.tga'])):
    a = [cli, 'render', f'{work}/{model}', '--out', f'{work}/ours.png', '--frame', frame]
    b = [anchor, f'{work}/anchor.png', frame] + [f'{work}/{p}' for p in pictures]
    # Each render writes a new picture, as a render usually does (one replacing a file is flushed to
    # the disk first, which the anchor never does).
    gone = lambda: os.path.exists(f'{work}/ours.png') and os.remove(f'{work}/ours.png')
    ours, theirs, ratio = paired([a], [b], runs, before_a=gone)
    print(f'{model:11s} render {ours * 1e3:7.2f} ms   anchor {theirs * 1e3:7.2f} ms   '
          f'ratio (median of pairs) {ratio:.2f} x   [{runs} pairs]')
PY
