#!/usr/bin/env bash
# Writes the state-file fuzzer's seeds: scripts/make-state-corpus.sh GELVA2D_SIM SCENES_DIR OUT_DIR
# The small shipped scenes saved in the middle of a drag, and the demo's world saved after it
# blew up (infinities and NaN in its points).
set -euo pipefail
sim=${1:?gelva2d-sim} scenes=${2:?scenes folder} out=${3:?output folder}
mkdir -p "$out"
for name in demo pile ring-sizes wide-world soft-stack; do
  "$sim" --scene "$scenes/$name.toml" --frames 40 --drag '20:0,0;60:2,1' \
    --save-state "$out/$name.state" > /dev/null
done
blown=$(mktemp --suffix=.toml)
trap 'rm -f "$blown"' EXIT
sed 's/^time_step = .*/time_step = 0.02/' "$scenes/demo.toml" > "$blown"
grep -q '^time_step = 0.02' "$blown"
"$sim" --scene "$blown" --frames 120 --save-state "$out/blown-up.state" > /dev/null 2>&1
