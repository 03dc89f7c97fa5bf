#!/usr/bin/env bash
# A whole `vesmer-cli pack` beside pigz -9 compressing the same files, both as whole processes run in
# turn (A B A B ...), each pair after one warm-up of both. Printed per model: the medians of wall
# time, peak resident set and CPU time (user + system) of either side, and the medians of the
# pairwise ratios.
#
#   bench/pack_vs_pigz.sh [BUILD_DIR] [RUNS] [OTHER_CLI]     (defaults: build, 11, none)
#
# OTHER_CLI, when given, is another vesmer-cli (an older build, say) measured on the same models in
# the same turns, so that a change is seen beside the anchor. Models: the demo (30 small files), and
# synthetic ones of 20 and 64 animation kinds whose sheet and mask are 255 frames of 64 x 64 each
# (16320 x 64, 32-bit: 4.2 MB a picture, 167 MB and 535 MB a model). pigz missing: the script says
# so and stops with status 0 (apt-get install pigz).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-11}
other=${3:-}
cli=$build/bin/vesmer-cli
runner=$build/bench/run_measured
for p in "$cli" "$runner"; do
  [ -x "$p" ] || { echo "missing $p: build first (cmake --build $build)" >&2; exit 1; }
done
[ -z "$other" ] || [ -x "$other" ] || { echo "missing $other" >&2; exit 1; }
if ! command -v pigz >/dev/null 2>&1; then
  echo "pigz is not installed (apt-get install pigz): nothing measured"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import math, os, random, struct, sys
work = sys.argv[1]
W, H, F = 16320, 64, 255
rng = random.Random(42)

def segments(frame_kind, colour):
    # One 64-pixel row piece per row of a frame: a figure (an ellipse whose size depends on the
    # frame) over a transparent background, and where its noise may go.
    rows, masks = [], []
    for y in range(H):
        base, mask = bytearray(256), bytearray(256)
        fy = y - 32
        for x in range(64):
            fx = x - 32
            if fx * fx // 2 + fy * fy // 4 < 200 + frame_kind * 20:
                base[4 * x:4 * x + 4] = bytes([40 + fy, 90 + fx + colour, 150, 255])
                mask[4 * x] = mask[4 * x + 2] = 0xFF
        rows.append(bytes(base)), masks.append(bytes(mask))
    return rows, masks

pieces = {(k, c): segments(k, c) for k in range(7) for c in range(16)}
noise1 = bytes(b % 6 for b in range(256))        # channel 0: 0..5
noise3 = bytes((b % 6) * 3 for b in range(256))  # channel 2: 0..15

def tga(path, frames=F):
    # A drawn sheet: the figure shaded with a little noise (added byte-wise through big integers:
    # no byte carries), bottom row first as the editor's sheets are.
    w = 64 * frames
    base = b''.join(pieces[(f % 7, f % 16)][0][y] for y in range(H) for f in range(frames))
    mask = b''.join(pieces[(f % 7, f % 16)][1][y] for y in range(H) for f in range(frames))
    r = rng.randbytes(w * H * 4)
    lane0 = int.from_bytes(b'\xff\0\0\0' * (w * H), 'little')
    n = ((int.from_bytes(r.translate(noise1), 'little') & lane0) |
         (int.from_bytes(r.translate(noise3), 'little') & (lane0 << 16)))
    pixels = (int.from_bytes(base, 'little') + (n & int.from_bytes(mask, 'little'))).to_bytes(w * H * 4, 'little')
    rows = [pixels[y * w * 4:(y + 1) * w * 4] for y in range(H)]
    with open(path, 'wb') as out:
        out.write(struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, w, H, 32, 8))
        out.write(b''.join(reversed(rows)))

def wav(path, size):
    samples = bytes((int(60 * math.sin(i * 0.05) + 20 * math.sin(i * 0.31)) + rng.randrange(9)) & 0xFF
                    for i in range(size))
    with open(path, 'wb') as out:
        out.write(b'RIFF\0\0\0\0WAVEfmt ' + samples)

def model(name, kinds):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    ids = ['Anim%d' % i for i in range(kinds)]
    with open(os.path.join(folder, 'vesmer.ini'), 'w', newline='\r\n') as out:
        out.write('[General]\nAnimations=%d\nWeapons=1\n[Animations]\n' % kinds)
        for i, a in enumerate(ids):
            out.write('A%dID=%s\nA%dShowWeapon=0\n' % (i + 1, a, i + 1))
        out.write('[Weapons]\nW1ID=pistol\n')
    # The pictures are the same few files under many names: what is packed is each name's bytes.
    tga(os.path.join(folder, 'sheet.tga'))
    tga(os.path.join(folder, 'mask.tga'))
    for i in range(4):
        wav(os.path.join(folder, 'sound%d.wav' % i), 200 * 1024)
    tga(os.path.join(folder, 'gibs.tga'), 4)
    tga(os.path.join(folder, 'gibs_mask.tga'), 4)
    with open(os.path.join(folder, 'm.txt'), 'w', newline='\r\n') as out:
        out.write('[Model]\nname=Bench\n[Sound]\npain1=sound0\npain2=sound1\ndie1=sound2\ndie2=sound3\n'
                  '[Gibs]\nResource=gibs\nMask=gibs_mask\n')
        for a in ids:
            for part in ('sheet', 'mask'):
                os.link(os.path.join(folder, part + '.tga'), os.path.join(folder, '%s_%s.tga' % (a, part)))
            out.write('[%sAnim]\nresource=%s_sheet\nmask=%s_mask\nframes=%d\n' % (a, a, a, F))
    os.remove(os.path.join(folder, 'sheet.tga'))
    os.remove(os.path.join(folder, 'mask.tga'))

model('k20', 20)
model('k64', 64)
PY

python3 - "$runs" "$work" "$cli" "$runner" "$other" <<'PY'
import glob, os, sys
sys.path.insert(0, 'bench')
from pairs import measured_turns
runs, work, cli, runner, other = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]

def files_of(folder, description):
    # What pack packs: the description file and every picture and sound (the catalogue is not packed).
    return [description] + sorted(p for p in glob.glob(os.path.join(folder, '*')) if p.endswith(('.tga', '.wav')))

models = [('demo', 'data/demo/demo.txt', 'data/vesmer.ini', 'data/demo')]
for k in ('k20', 'k64'):
    models.append((k, f'{work}/{k}/m.txt', f'{work}/{k}/vesmer.ini', f'{work}/{k}'))

for name, description, catalogue, folder in models:
    files = files_of(folder, description)
    size = sum(os.path.getsize(f) for f in files)
    sides = {'pack': [cli, 'pack', description, f'{work}/ours.wad', '--catalogue', catalogue]}
    if other:
        sides['other'] = [other, 'pack', description, f'{work}/other.wad', '--catalogue', catalogue]
    sides['pigz'] = ['sh', '-c', 'exec pigz -9 -c "$@" > ' + f'{work}/pigz.gz', 'pigz'] + files
    m = measured_turns(sides, runs, runner, 'pigz')
    print(f'{name}: {len(files)} files, {size / 1e6:.1f} MB, {runs} turns (medians)')
    for side, r in m.items():
        line = (f'  {side:5s} wall {r["wall"] * 1e3:8.1f} ms   peak {r["peak"] / 2**20:7.1f} MiB   '
                f'cpu {r["cpu"] * 1e3:8.1f} ms')
        if side != 'pigz':
            line += (f'   vs pigz: wall {r["wall/pigz"]:.2f} x  peak {r["peak/pigz"]:.2f} x  '
                     f'cpu {r["cpu/pigz"]:.2f} x')
        print(line)
    if other:
        with open(f'{work}/ours.wad', 'rb') as a, open(f'{work}/other.wad', 'rb') as b:
            print('  archives', 'identical' if a.read() == b.read() else 'DIFFER')
PY
