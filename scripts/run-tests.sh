#!/usr/bin/env bash
# Runs the whole test suite of the normal build, then the unit tests and the demo's one-minute
# soak under AddressSanitizer and UBSan, then the threaded scene tests under ThreadSanitizer.
set -euo pipefail
build=${1:-build}
asan_build=${2:-build-asan}
tsan_build=${3:-build-tsan}

echo "== all tests ($build)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -LE soak

echo "== unit tests and the demo soak under AddressSanitizer and UBSan ($asan_build)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$asan_build" --output-on-failure --no-tests=error -L 'unit|soak'

echo "== the threaded scene tests under ThreadSanitizer ($tsan_build)"
# The collision pass against the plain pass on every thread count (a thousand random scenes here),
# frames of the shipped scenes stepped on one to three threads, and frames of a scene changed between
# them.
TSAN_OPTIONS=halt_on_error=1 GELVA2D_RANDOM_SCENES=1000 "$tsan_build/bin/test_scene" \
  --gtest_filter='CollisionPass.*:*SpecialScene*:*ShippedScene*:*ChangedBetweenFrames*:SceneStep.*'
