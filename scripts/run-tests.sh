#!/usr/bin/env bash
# Runs the whole test suite of the normal build, then the unit tests and the demo's one-minute
# soak under AddressSanitizer and UBSan.
set -euo pipefail
build=${1:-build}
asan_build=${2:-build-asan}

echo "== all tests ($build)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -LE soak

echo "== unit tests and the demo soak under AddressSanitizer and UBSan ($asan_build)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$asan_build" --output-on-failure --no-tests=error -L 'unit|soak'
