#!/usr/bin/env bash
# Builds the browser build into BUILD (default build-web): Debian's sources of the C libraries it
# compiles for WebAssembly, then the project configured with Emscripten (emcmake) and built. The
# site is BUILD/site/, the Node.js programs BUILD/bin/*.js.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}

# Emscripten's JavaScript tools need their modules, which Debian installs under /usr/share/nodejs;
# a Node.js that is not Debian's does not look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

bash scripts/fetch-web-libraries.sh "$build/debian-sources"
if [[ ! -f "$build/build.ninja" ]]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DGELVA2D_WEB_LIBRARY_SOURCES="$PWD/$build/debian-sources"
fi
cmake --build "$build"
