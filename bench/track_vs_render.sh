#!/usr/bin/env bash
# A whole `vesmer-cli track` of the demo model's longest animation (following the hand from frame 0
# to the last), beside `vesmer-cli render` of each of its frames one after another: what checking
# every frame's point by eye takes the command line at the least. Both are timed as whole processes,
# start-up included, in turn (A B A B ...), so that a drift of the machine's speed moves both alike;
# the medians and the median of the pairwise ratios are printed.
#
#   bench/track_vs_render.sh [BUILD_DIR] [RUNS]     (defaults: build, 31)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-31}
cli=$build/bin/vesmer-cli
[ -x "$cli" ] || { echo "missing $cli: build first (cmake --build $build)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$runs" "$work" "$cli" data/demo/demo.txt <<'PY'
import re, sys
sys.path.insert(0, 'bench')
from pairs import paired
runs, work, cli, model = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

# The longest animation of the demo model (the first of the longest), from its description file.
section, frames, longest = None, {}, None
for line in open(model, encoding='cp1251'):
    m = re.match(r'\[(\w+)Anim\]', line.strip())
    if m:
        section = m.group(1)
    elif section and line.lower().startswith('frames='):
        frames[section] = int(line.split('=', 1)[1])
        if longest is None or frames[section] > frames[longest]:
            longest = section
count = frames[longest]

track = [[cli, 'track', model, '--animation', longest, '--weapon', 'pistol', '--frame', '0',
          '--out', f'{work}/tracked.txt']]
render = [[cli, 'render', model, '--animation', longest, '--weapon', 'pistol', '--frame', str(f),
           '--out', f'{work}/frame.png'] for f in range(count)]
ours, theirs, ratio = paired(track, render, runs)
print(f'{longest} ({count} frames): track {ours * 1e3:7.2f} ms   render x {count} {theirs * 1e3:7.2f} ms '
      f'({theirs / count * 1e3:.2f} ms each)   ratio (median of pairs) {ratio:.2f} x   [{runs} pairs]')
PY
