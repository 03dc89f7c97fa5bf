#!/usr/bin/env bash
# The GIFs `vesmer-cli export` writes, beside two anchors:
#   size: gifsicle -O3 (lossless) of the same frames written whole (gifsicle --unoptimize of ours),
#         the floor a frame-differencing writer can reach; the goal is within 1.1 x of it;
#   time: Pillow encoding the same frames (already zoomed, handed over as RGB pictures) beside
#         EncodeGif alone (build/bench/bench_gif), each side timed in its own process's loop, in
#         turn (A B A B ...), the median of the pairwise ratios printed.
# Every GIF is also decoded with Pillow, frame by frame as a viewer composes it, and with gifsicle's
# --unoptimize read back by Pillow, and compared with the frames of the PNG strip the same export
# writes, in playback order: "0 px differ" is the check, not an assumption.
#
#   bench/gif_vs_anchors.sh [BUILD_DIR] [RUNS]     (defaults: build, 11; 0 times nothing)
#
# Animations: each of the demo model's at zoom 1 and 3, its longest repeated to 64 frames at zoom 1,
# and repeated to 255 frames (the most a sheet holds) at zoom 3. Without gifsicle the size anchor is
# left out, without Pillow (python3-pil) the time anchor and the pixel check.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-11}
cli=$build/bin/vesmer-cli
encoder=$build/bench/bench_gif
for program in "$cli" "$encoder"; do
  [ -x "$program" ] || { echo "missing $program: build first (cmake --build $build)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$runs" "$work" "$cli" "$encoder" <<'PY'
import io, json, os, shutil, statistics, subprocess, sys, time
runs, work, cli, encoder = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
demo = 'data/demo/demo.txt'
gifsicle = shutil.which('gifsicle')
try:
    from PIL import Image
except ImportError:
    Image = None
if not gifsicle:
    print('gifsicle is not installed (apt-get install gifsicle): no size anchor')
if not Image:
    print('Pillow is not installed (apt-get install python3-pil): no time anchor, no pixel check')

sys.path.insert(0, 'bench')
from long_demo import animations as demo_animations, long_model
animations = demo_animations()

# PlaybackLoop and GifCentiseconds, as the export plays an animation.
def shows(fields):
    frames = max(int(fields.get('frames', '0')), 1)
    ticks = min(max(int(fields.get('waitcount', '1')), 1), 256)
    if fields.get('backanim', '0') != '1' or frames == 1:
        loop = [(f, 1) for f in range(frames)]
    else:
        loop = [(0, 2)] + [(f, 1) for f in range(1, frames - 1)] + [(frames - 1, 2)] + \
               [(f, 1) for f in range(frames - 2, 0, -1)]
    return frames, [f for f, _ in loop], [min(max((s * ticks * 100 + 30) // 60, 2), 65535) for _, s in loop]

cases = [(demo, name, f, zoom) for zoom in (1, 3) for name, f in animations]
for count, zoom in ((64, 1), (255, 3)):
    path, longest, long_fields = long_model(os.path.join(work, 'long%d' % count), count)
    cases.append((path, longest, long_fields, zoom))

def gif_frames(path):
    """Every frame as a viewer shows it, composed by Pillow, as RGB bytes."""
    out = []
    with Image.open(path) as im:
        for i in range(im.n_frames):
            im.seek(i)
            out.append(im.convert('RGB').tobytes())
    return out

def differing(got, want):
    """Pixels that differ between two lists of frames; a missing or extra frame counts as all its pixels."""
    wrong = sum(len(w) // 3 for w in (got[len(want):] or want[len(got):]))
    for g, w in zip(got, want):
        if g != w:
            wrong += sum(1 for i in range(0, len(w), 3) if g[i:i + 3] != w[i:i + 3]) if len(g) == len(w) else len(w) // 3
    return wrong

def time_ours(strip, frames, zoom, order, delays):
    out = subprocess.run([encoder, '--benchmark_format=json', '--benchmark_min_time=0.1', strip, str(frames),
                          str(zoom), ','.join(map(str, order)), ','.join(map(str, delays))],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)['benchmarks'][0]['real_time'] / 1e3

def time_pillow(pictures, delays, budget=0.1):
    times = []
    start = time.perf_counter()
    while not times or time.perf_counter() - start < budget:
        buffer = io.BytesIO()
        t = time.perf_counter()
        pictures[0].save(buffer, format='GIF', save_all=True, append_images=pictures[1:],
                         duration=[d * 10 for d in delays], loop=0)
        times.append(time.perf_counter() - t)
    return statistics.median(times)

total_ours = total_floor = 0
print(f'{"animation":28s} {"ours":>9s} {"gifsicle -O3":>13s} {"ratio":>6s}  {"px differ":>9s}  '
      f'{"EncodeGif":>10s} {"Pillow":>10s} {"ratio":>6s}')
for model, name, f, zoom in cases:
    frames, order, delays = shows(f)
    label = f'{name} {frames}f zoom {zoom}'
    ours, strip = os.path.join(work, 'ours.gif'), os.path.join(work, 'strip.png')
    base = [cli, 'export', model, '--animation', name]
    subprocess.run(base + ['--zoom', str(zoom), '--out', ours], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(base + ['--out', strip], check=True, stdout=subprocess.DEVNULL)
    size = os.path.getsize(ours)
    line = f'{label:28s} {size:9d}'
    if gifsicle:
        whole, floor = os.path.join(work, 'whole.gif'), os.path.join(work, 'floor.gif')
        subprocess.run([gifsicle, '--unoptimize', ours, '-o', whole], check=True)
        subprocess.run([gifsicle, '-O3', whole, '-o', floor], check=True)
        floor_size = os.path.getsize(floor)
        total_ours += size
        total_floor += floor_size
        line += f' {floor_size:13d} {size / floor_size:6.3f}'
    else:
        line += f' {"-":>13s} {"-":>6s}'
    if Image:
        with Image.open(strip) as s:
            s = s.convert('RGB')
            # A sheet not found draws nothing, without a word: the frames are then background alone.
            if len(s.getcolors(1 << 24)) < 8:
                sys.exit(f'{label}: the frames hold almost no colours; were the pictures found?')
            side = s.width // frames
            cells = [s.crop((i * side, 0, (i + 1) * side, s.height)).resize((side * zoom, s.height * zoom),
                                                                             Image.NEAREST) for i in range(frames)]
        pictures = [cells[i] for i in order]
        want = [p.tobytes() for p in pictures]
        wrong = differing(gif_frames(ours), want)
        if gifsicle:
            wrong += differing(gif_frames(whole), want) + differing(gif_frames(floor), want)
        line += f'  {wrong:9d}'
        if runs == 0:  # sizes and pixels only
            print(line, flush=True)
            continue
        pairs = []
        time_ours(strip, frames, zoom, order, delays), time_pillow(pictures, delays)  # warm-up
        for _ in range(runs):
            pairs.append((time_ours(strip, frames, zoom, order, delays), time_pillow(pictures, delays)))
        a, b = statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs)
        r = statistics.median(p[0] / p[1] for p in pairs)
        line += f'  {a * 1e3:7.2f} ms {b * 1e3:7.2f} ms {r:6.3f}'
    print(line, flush=True)
if gifsicle:
    print(f'{"all together":28s} {total_ours:9d} {total_floor:13d} {total_ours / total_floor:6.3f}')
print(f'[{runs} pairs each; px differ counts ours, gifsicle --unoptimize of ours and its -O3, decoded by Pillow]')
PY
