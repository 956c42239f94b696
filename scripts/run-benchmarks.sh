#!/usr/bin/env bash
# Runs every benchmark program of the build. The frame benchmark draws, so without a display it
# runs on a virtual X server of its own.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
for b in "$build"/bin/bench-*; do
  echo "== $b"
  if [[ "$b" == *bench-frame && -z "${DISPLAY:-}" ]]; then
    xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" env LIBGL_ALWAYS_SOFTWARE=1 "$b"
  else
    "$b"
  fi
done
# Stepping a scene from Python against the same frames in C++, with the interpreter the module is
# built for, when it is built.
python=$(sed -n 's/^Python3_EXECUTABLE:FILEPATH=//p' "$build/CMakeCache.txt")
if [[ -d "$build/python/gelva2d" && -n "$python" ]]; then
  echo "== bench/python_step_bench.py"
  "$python" "$(dirname "$0")/../bench/python_step_bench.py" --build "$build"
fi
