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
import os, sys
sys.path.insert(0, 'bench')
from pairs import paired
runs, work, cli = int(sys.argv[1]), sys.argv[2], sys.argv[3]
demo = 'data/demo/demo.txt'

# The demo's longest animation, and a long one of 64 frames made from its frames over and over.
from long_demo import longest as longest_animation, long_model
longest, fields = longest_animation()
frames = int(fields.get('frames', '0'))
long_frames = 64
long_path, _, _ = long_model(work, long_frames)

zoom = ['--zoom', '3', '--animation', longest]
for model, count in ((demo, frames), (long_path, long_frames)):
    renders = [[cli, 'render', model, *zoom, '--frame', str(f), '--out', f'{work}/frame.png'] for f in range(count)]
    label = f'{longest} ({count} frames{", demo" if model == demo else ""})'
    for kind in ('png', 'gif'):
        export = [[cli, 'export', model, *zoom, '--out', f'{work}/out.{kind}']]
        ours, theirs, ratio = paired(export, renders, runs)
        print(f'{label:24s} export {kind} {ours * 1e3:8.2f} ms   {count} renders {theirs * 1e3:8.2f} ms   '
              f'ratio (median of pairs) {ratio:.3f} x   [{runs} pairs]')
PY
