#!/usr/bin/env bash
# Builds the Debian packages of debian/ with `dpkg-buildpackage -b -us -uc` from a copy of this
# source tree in OUT/source, so that the packages, the .buildinfo and .changes files land in OUT
# and the source tree stays clean. The copy is the tree as it is, uncommitted changes included,
# without .git and the build directories. OUT also gets a Packages index, which makes it a flat
# repository that apt can install from (deb [trusted=yes] file:OUT ./).
#   scripts/build-debian-packages.sh OUT
set -euo pipefail
out=${1:?usage: build-debian-packages.sh OUT}
mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$(cd "$(dirname "$0")/.." && pwd)

rm -rf "$out/source"
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.buildinfo "$out"/*.changes "$out"/Packages
mkdir "$out/source"
tar -C "$tree" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . |
  tar -C "$out/source" -xf -

# Where ccache is installed, rebuilds reuse what an earlier build compiled, also one made in
# another OUT (paths are hashed relative to the copy). debhelper gives the build a HOME of its
# own, so the cache is named here.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  CCACHE_DIR=$(ccache -k cache_dir)
  export CCACHE_DIR CCACHE_BASEDIR=$out/source
fi
cd "$out/source"
dpkg-buildpackage -b -us -uc -jauto
cd "$out"
dpkg-scanpackages --multiversion . >Packages 2>/dev/null
