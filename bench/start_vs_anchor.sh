#!/usr/bin/env bash
# `vesmer-cli --version`, a whole process from exec to exit, beside the anchor: a C program that
# prints a line (bench/anchor_start.c). What separates them is what the program's start costs: the
# dynamic linker binding its libraries, their constructors, and the program's own set-up. Timed in
# turn (A B A B ...), medians and the median of the pairwise ratios printed.
#
#   bench/start_vs_anchor.sh [BUILD_DIR] [RUNS]     (defaults: build, 201)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-201}
cli=$build/bin/vesmer-cli
anchor=$build/bench/anchor_start
for p in "$cli" "$anchor"; do
  [ -x "$p" ] || { echo "missing $p: build first (cmake --build $build)" >&2; exit 1; }
done
python3 - "$runs" "$cli" "$anchor" <<'PY'
import sys
sys.path.insert(0, 'bench')
from pairs import paired
runs, cli, anchor = int(sys.argv[1]), sys.argv[2], sys.argv[3]
ours, theirs, ratio = paired([[cli, '--version']], [[anchor]], runs)
print(f'--version {ours * 1e3:6.2f} ms   C program {theirs * 1e3:6.2f} ms   '
      f'ratio (median of pairs) {ratio:.2f} x   [{runs} pairs]')
PY
