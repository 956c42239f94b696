#!/usr/bin/env bash
# Runs every benchmark program of the build.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
for b in "$build"/bin/bench-*; do
  echo "== $b"
  "$b" --benchmark_counters_tabular=true
done
