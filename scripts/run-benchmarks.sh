#!/usr/bin/env bash
# Runs every benchmark program of the build. The frame benchmark draws, so without a display it
# runs on a virtual X server of its own.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# Each program's results also go to build/bench/NAME.json, which plot-scaling.py draws from.
out=$build/bench
mkdir -p "$out"
shopt -s nullglob
for b in "$build"/bin/bench-*; do
  echo "== $b"
  json=(--benchmark_out="$out/$(basename "$b").json" --benchmark_out_format=json)
  if [[ "$b" == *bench-frame && -z "${DISPLAY:-}" ]]; then
    xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" env LIBGL_ALWAYS_SOFTWARE=1 "$b" "${json[@]}"
  else
    "$b" "${json[@]}"
  fi
done
# Time per frame against bodies, from this run's large-scene benchmarks.
python=$(sed -n 's/^Python3_EXECUTABLE:FILEPATH=//p' "$build/CMakeCache.txt")
"${python:-/usr/bin/python3}" "$root/scripts/plot-scaling.py" "$out" "$out/scaling.png"
# Stepping a scene from Python against the same frames in C++, with the interpreter the module is
# built for, when it is built.
python=$(sed -n 's/^Python3_EXECUTABLE:FILEPATH=//p' "$build/CMakeCache.txt")
if [[ -d "$build/python/gelva2d" && -n "$python" ]]; then
  echo "== bench/python_step_bench.py"
  "$python" "$(dirname "$0")/../bench/python_step_bench.py" --build "$build"
fi
