#!/usr/bin/env bash
# What a large JPEG background costs the command line, beside its anchors:
#   time:   `vesmer-cli export` of 255 frames over a 4096 x 4096 JPEG, beside the same export over
#           a TGA of the same picture (its pixels as the JPEG decodes them); the goal is within 1.2 x;
#   memory: the peak resident set of `vesmer-cli render --background` over that JPEG, beside
#           build/bench/anchor_jpeg, libjpeg-turbo decoding the whole file into one buffer; the goal
#           is within 1.2 x. An unclipped render, which shows the whole picture, is measured too.
# Each side is a whole process run through build/bench/run_measured, in turns (one warm-up each),
# the medians and the medians of the ratios in the same turn printed.
#
#   bench/background_vs_tga.sh [BUILD_DIR] [RUNS]     (defaults: build, 11)
#
# The picture is photo-like (gradients under noise, about 2 bits a pixel at quality 90), written by
# Pillow (python3-pil); without it the script says so and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-11}
cli=$build/bin/vesmer-cli
for program in "$cli" "$build/bench/run_measured" "$build/bench/anchor_jpeg"; do
  [ -x "$program" ] || { echo "missing $program: build first (cmake --build $build)" >&2; exit 1; }
done
python=python3
$python -c 'import PIL' 2>/dev/null || python=/usr/bin/python3
$python -c 'import PIL' 2>/dev/null || { echo "Pillow is not installed (apt-get install python3-pil)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

$python - "$runs" "$work" "$cli" "$build" <<'PY'
import os, struct, sys
sys.path.insert(0, 'bench')
from pairs import measured_turns
from PIL import Image
runs, work, cli, build = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
runner = os.path.join(build, 'bench', 'run_measured')
demo = 'data/demo/demo.txt'

# The picture: two gradients and a radial one under noise, 4096 x 4096.
side = 4096
red = Image.linear_gradient('L').resize((side, side))
green = Image.radial_gradient('L').resize((side, side))
noise = Image.effect_noise((side, side), 40)
blue = Image.blend(red.rotate(90), noise, 0.5)
picture = Image.merge('RGB', (Image.blend(red, noise, 0.25), Image.blend(green, noise, 0.25), blue))
jpeg = os.path.join(work, 'big.jpg')
picture.save(jpeg, quality=90)
decoded = Image.open(jpeg).convert('RGBA')
r, g, b, a = decoded.split()
tga = os.path.join(work, 'big.tga')
with open(tga, 'wb') as f:  # 32 bits, descriptor 8, as the game reads them: the bottom row first
    f.write(struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, side, side, 32, 8))
    f.write(Image.merge('RGBA', (b, g, r, a)).transpose(Image.Transpose.FLIP_TOP_BOTTOM).tobytes())
print(f'picture {side} x {side}: JPEG {os.path.getsize(jpeg) / 2**20:.1f} MiB, TGA {os.path.getsize(tga) / 2**20:.1f} MiB')

# The demo's longest animation, its frames (sheet, mask, points) repeated to 255, the most a sheet holds.
from long_demo import long_model
count = 255
model, longest, _ = long_model(work, count)

def export(background):
    return [cli, 'export', model, '--animation', longest, '--background', background, '--out', f'{work}/out.png']
r = measured_turns({'tga': export(tga), 'jpeg': export(jpeg)}, runs, runner, 'tga')
print(f'export of {count} frames ({longest}) over the JPEG {r["jpeg"]["wall"] * 1e3:7.1f} ms, over the TGA '
      f'{r["tga"]["wall"] * 1e3:7.1f} ms: {r["jpeg"]["wall/tga"]:.3f} x   '
      f'(peaks {r["jpeg"]["peak"] / 2**20:.1f} and {r["tga"]["peak"] / 2**20:.1f} MiB)   [{runs} turns]')

def render(*more):
    return [cli, 'render', demo, '--animation', longest, '--background', jpeg, *more, '--out', f'{work}/frame.png']
r = measured_turns({'decoder': [os.path.join(build, 'bench', 'anchor_jpeg'), jpeg], 'render': render(),
                    'unclipped': render('--no-clip')}, runs, runner, 'decoder')
d = r['decoder']
print(f'libjpeg-turbo decoding the JPEG whole: {d["peak"] / 2**20:6.1f} MiB peak, {d["wall"] * 1e3:6.1f} ms')
for name, what in (('render', 'render (clipped, 64 x 64)'), ('unclipped', 'render --no-clip (4096 x 4096)')):
    s = r[name]
    print(f'  {what:32s} {s["peak"] / 2**20:6.1f} MiB peak ({s["peak/decoder"]:.3f} x), '
          f'{s["wall"] * 1e3:6.1f} ms ({s["wall/decoder"]:.3f} x)')
PY
