#!/usr/bin/env bash
# Starts the demo if it has been built; until then says so plainly.
set -euo pipefail
build=${1:-build}
if [[ -x "$build/bin/gelva2d-demo" ]]; then
  exec "$build/bin/gelva2d-demo"
fi
echo "The demo program is not there yet: everything else is built."
echo "Try the headless simulation instead: $build/bin/gelva2d-sim --frames 600 --every 100"
