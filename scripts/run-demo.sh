#!/usr/bin/env bash
# Starts the demo. It needs an X display (under Wayland it runs through XWayland).
set -euo pipefail
build=${1:-build}
if [[ -z "${DISPLAY:-}" ]]; then
  echo "make demo: no X display (DISPLAY is not set); the demo needs one to open its window." >&2
  exit 1
fi
exec "$build/bin/gelva2d-demo"
