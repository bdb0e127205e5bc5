#!/usr/bin/env bash
# Prints the native launch, step by step, as medians of several fresh processes in a real X
# window under Xvfb: bench/launch_breakdown.sh [BUILD_DIR] [RUNS]   (build/native, 7 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/native}
runs=${2:-7}
program=$build/trivane_launch_breakdown
[[ -x $program ]] || { echo "build $program first (cmake --build --preset native)" >&2; exit 1; }
log_dir=$(mktemp -d)
trap 'rm -rf "$log_dir"' EXIT

xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  for _ in $(seq "$2"); do
    TRIVANE_LAUNCH_T0_NS=$(date +%s%N) SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$1"
  done' _ "$program" "$runs" >"$log_dir/runs.txt"

python3 - "$log_dir/runs.txt" "$runs" <<'PY'
import statistics, sys
steps = {}
for line in open(sys.argv[1], encoding="utf-8"):
    name, _, value = line.rstrip("\n").rpartition(" ")
    try:
        steps.setdefault(name, []).append(float(value))
    except ValueError:
        pass
print(f"native launch, median of {sys.argv[2]} runs (ms)")
for name in ("process start", "sdl start", "window", "fontconfig", "font open", "first frame"):
    if name in steps:
        print(f"  {name:<22}{statistics.median(steps[name]):8.1f}")
# The game's own build opens the window and the fonts again (they are in "first frame").
parts = ("process start", "sdl start", "fontconfig", "first frame")
if all(name in steps for name in parts):
    launch = [sum(values) for values in zip(*(steps[name] for name in parts))]
    print(f"  {'launch to first frame':<22}{statistics.median(launch):8.1f}  (target 250)")
PY
