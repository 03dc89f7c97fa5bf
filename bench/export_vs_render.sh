#!/usr/bin/env bash
# A whole `vesmer-cli export` of an animation (as a PNG strip, and as a GIF) beside what it saves:
# a `vesmer-cli render` of each of the animation's frames in turn, one process per frame. Both sides
# are timed as whole processes, start-up included, in turn (A B A B ...), so that a drift of the
# machine's speed moves both alike; the medians and the median of the pairwise ratios are printed.
#
#   bench/export_vs_render.sh [BUILD_DIR] [RUNS]     (defaults: build, 21)
#
# Two animations are measured at zoom 3 (the README's): the demo model's longest, and a long one of
# 64 frames made from the same sheet's frames over and over, where the per-frame work outweighs
# starting the program.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-21}
cli=$build/bin/vesmer-cli
[ -x "$cli" ] || { echo "missing $cli: build first (cmake --build $build)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$runs" "$work" "$cli" <<'PY'
import os, re, struct, sys
sys.path.insert(0, 'bench')
from pairs import paired
runs, work, cli = int(sys.argv[1]), sys.argv[2], sys.argv[3]
demo = 'data/demo/demo.txt'

# The demo's longest animation: the first section with the most frames.
text = open(demo, 'rb').read().decode('cp1251')
animations = []
for name, body in re.findall(r'^\[(\w+)Anim\]\s*$(.*?)(?=^\[|\Z)', text, re.M | re.S):
    fields = dict(re.findall(r'^(\w+)=(.*?)\s*$', body, re.M))
    animations.append((int(fields.get('frames', '0')), name, fields))
frames, longest, fields = max(animations, key=lambda a: a[0])

# The long animation: that animation's frames repeated to 64, sheet and mask, in a folder of its own
# (the points repeated too).
def repeat(name, count):
    data = open(os.path.join('data/demo', name + '.tga'), 'rb').read()
    header = list(struct.unpack('<BBBHHBHHHHBB', data[:18]))
    width, height, depth = header[8], header[9], header[10] // 8
    start = 18 + header[0]
    rows = [data[start + y * width * depth:start + (y + 1) * width * depth] for y in range(height)]
    side = 64 * depth
    out = []
    for row in rows:
        cells = [row[i * side:(i + 1) * side] for i in range(width // 64)]
        out.append(b''.join(cells[i % len(cells)] for i in range(count)))
    header[8], header[0] = 64 * count, 0
    with open(os.path.join(work, name + '.tga'), 'wb') as f:
        f.write(struct.pack('<BBBHHBHHHHBB', *header))
        f.writelines(out)

long_frames = 64
repeat(fields['resource'], long_frames)
repeat(fields['mask'], long_frames)
points = {k: v.split(',') for k, v in fields.items() if k.endswith('_points')}
# The pictures are named with their .tga: a bare name gets one only when its whole path holds no
# '.', and the temporary folder's name has one.
with open(os.path.join(work, 'long.txt'), 'w', newline='\r\n') as out:
    out.write('[%sAnim]\nresource=%s.tga\nmask=%s.tga\nframes=%d\nwaitcount=%s\nbackanim=%s\n'
              % (longest, fields['resource'], fields['mask'], long_frames, fields.get('waitcount', '1'),
                 fields.get('backanim', '0')))
    for k, v in points.items():
        out.write('%s=%s\n' % (k, ','.join(v[i % len(v)] for i in range(long_frames))))

zoom = ['--zoom', '3', '--animation', longest]
for model, count in ((demo, frames), (os.path.join(work, 'long.txt'), long_frames)):
    renders = [[cli, 'render', model, *zoom, '--frame', str(f), '--out', f'{work}/frame.png'] for f in range(count)]
    label = f'{longest} ({count} frames{", demo" if model == demo else ""})'
    for kind in ('png', 'gif'):
        export = [[cli, 'export', model, *zoom, '--out', f'{work}/out.{kind}']]
        ours, theirs, ratio = paired(export, renders, runs)
        print(f'{label:24s} export {kind} {ours * 1e3:8.2f} ms   {count} renders {theirs * 1e3:8.2f} ms   '
              f'ratio (median of pairs) {ratio:.3f} x   [{runs} pairs]')
PY
