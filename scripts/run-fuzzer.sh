#!/usr/bin/env bash
# Runs a fuzzer: scripts/run-fuzzer.sh FUZZER SEED_DIR WORK_DIR [libFuzzer options...]
# The picture, scene and state files of SEED_DIR (.bmp, .cur, .ico, .ani, .toml, .state) are the seeds; what the fuzzer learns is
# kept in WORK_DIR/corpus for the next run. A crash or leak ends it with a non-zero status and a
# reproducer in WORK_DIR.
set -euo pipefail
fuzzer=$(realpath "${1:?fuzzer}") seeds_from=${2:?seed directory} work=${3:?work directory}
shift 3
mkdir -p "$work/corpus" "$work/seeds"
shopt -s nullglob
seeds=("$seeds_from"/*.{bmp,cur,ico,ani,toml,state})
[[ ${#seeds[@]} -gt 0 ]] || { echo "run-fuzzer: no seeds in $seeds_from" >&2; exit 2; }
cp "${seeds[@]}" "$work/seeds/"
cd "$work"
exec "$fuzzer" -print_final_stats=1 -detect_leaks=1 "$@" corpus seeds
