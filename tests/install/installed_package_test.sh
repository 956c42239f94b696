#!/usr/bin/env bash
# Installs a build into a staging directory (DESTDIR) and uses it as another project would:
# every installed header compiles on its own and reaches no X11 header; the examples build
# with find_package(Gelva2D), the headless one also with pkg-config; it runs and its body lands
# on the floor; the scene example runs the installed scenes; the installed gelva2d-sim runs.
# With the Python module built, the installed module imports, steps an installed scene and draws.
# Arguments: build dir, examples dir, scratch dir, C++ compiler, CMake generator, install
# prefix, library dir relative to the prefix; then, with the Python module, its folder relative
# to the prefix and the python3 it is built for.
set -euo pipefail
build=$1 examples=$2 work=$3 cxx=$4 generator=$5 prefix=$6 libdir=$7 python_dir=${8:-} python=${9:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Runs a command with its output in a log that is shown only when it fails.
logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$*"; }
}

rm -rf "$work"
mkdir -p "$work"
stage=$work/stage
root=$stage$prefix
logged "$work/install.log" env DESTDIR="$stage" cmake --install "$build"
# Shared builds: the programs built here find the staged libraries.
export LD_LIBRARY_PATH=$root/$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

echo "== every installed header compiles alone and reaches no X11 header"
mapfile -t headers < <(cd "$root/include" && find gelva2d -name '*.h' | sort)
[[ ${#headers[@]} -gt 0 ]] || fail "no headers under $root/include/gelva2d"
for header in "${headers[@]}"; do
  printf '#include <%s>\n' "$header" >"$work/header.cpp"
  # -H lists every header the translation unit opens, one per line after a row of dots.
  "$cxx" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -H \
    -I"$root/include" -I"$root/include/gelva2d" "$work/header.cpp" 2>"$work/header.log" ||
    { cat "$work/header.log" >&2; fail "$header does not compile on its own"; }
  if grep -E '^\.+ .*/X11/' "$work/header.log" >&2; then
    fail "$header reaches an X11 header"
  fi
done
echo "${#headers[@]} headers"

echo "== the examples built with find_package(Gelva2D 1.0)"
for example in headless_body draggable_body scene_file; do
  logged "$work/$example.configure.log" cmake -S "$examples/$example" -B "$work/$example" \
    -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$root"
  # The staged package, not one installed on this machine.
  found=$(sed -n 's/^Gelva2D_DIR:PATH=//p' "$work/$example/CMakeCache.txt")
  [[ $found == "$root/"* ]] || fail "$example found Gelva2D in $found, not under $root"
  logged "$work/$example.build.log" cmake --build "$work/$example"
done

echo "== a version of another major number is refused"
mkdir -p "$work/version_2"
printf 'cmake_minimum_required(VERSION 3.20)\nproject(v LANGUAGES CXX)\nfind_package(Gelva2D 2.0 REQUIRED)\n' \
  >"$work/version_2/CMakeLists.txt"
if cmake -S "$work/version_2" -B "$work/version_2/build" -G "$generator" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$root" >"$work/version_2.log" 2>&1; then
  fail "find_package(Gelva2D 2.0) accepted version 1"
fi
grep -q 'Gelva2DConfig.cmake, version: 1.0.0' "$work/version_2.log" ||
  { cat "$work/version_2.log" >&2; fail "the refusal does not name the installed version 1.0.0"; }

echo "== the headless example built with pkg-config"
export PKG_CONFIG_SYSROOT_DIR=$stage
export PKG_CONFIG_PATH=$root/$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}
read -r -a flags < <(pkg-config --cflags --libs gelva2d-softbody)
logged "$work/headless_pkg_config.log" \
  "$cxx" -std=c++20 -o "$work/headless_pkg_config" "$examples/headless_body/main.cpp" "${flags[@]}"

echo "== the headless example runs: its body lands on the floor"
output=$("$work/headless_body/headless_body")
echo "$output"
[[ $("$work/headless_pkg_config") == "$output" ]] ||
  fail "the pkg-config build prints something else"
# Dropped at x = 0, it comes to rest on the floor (y = -12) about its radius above it.
echo "$output" | awk '
  /^landed at / { landed = 1; if ($3 < -0.5 || $3 > 0.5 || $4 < -11.5 || $4 > -9) bad = 1 }
  /^lowest point / { lowest = 1; sub(",", "", $3); if ($3 - $5 > 0.05 || $5 - $3 > 0.05) bad = 1 }
  END { exit !(landed && lowest && !bad) }' || fail "the body did not land on the floor"

echo "== the scene example runs the installed scenes and refuses a bad one"
scenes=$root/share/gelva2d/scenes
[[ -f $scenes/demo.toml && -f $scenes/pile.toml ]] || fail "no scenes in $scenes"
output=$("$work/scene_file/scene_file" "$scenes/pile.toml" 200)
echo "$output" | head -n 3
# Every body of the pile's box (-10, -12) to (10, 8) stays in it.
echo "$output" | awk '
  NR == 1 { if ($1 < 20 || $4 != 200) bad = 1 }
  /^body / { n++; if ($4 < -10 || $4 > 10 || $5 < -12 || $5 > 8) bad = 1 }
  END { exit !(n >= 20 && !bad) }' || fail "the pile's bodies are not all in their box"
# Without arguments: the demo scene from the folder the package names.
[[ $("$work/scene_file/scene_file" | head -n 1) == "3 bodies after 300 frames of 0.01111 s" ]] ||
  fail "the scene example did not find the installed demo scene"
printf '[world]\nmin = [0, 0]\n' >"$work/bad.toml"
if "$work/scene_file/scene_file" "$work/bad.toml" 2>"$work/bad.log"; then
  fail "the scene example accepted a bad scene"
fi
grep -qx "$work/bad.toml:1:1: missing key 'max' in \[world\]" "$work/bad.log" ||
  { cat "$work/bad.log" >&2; fail "the scene example's error lacks its place"; }

if [[ -n $python_dir ]]; then
  echo "== the installed Python module, with PYTHONPATH=$prefix/$python_dir"
  [[ -f $root/$python_dir/gelva2d/__init__.pyi && -f $root/$python_dir/gelva2d/py.typed ]] ||
    fail "no type stubs in $root/$python_dir/gelva2d"
  output=$(cd "$work" && PYTHONPATH=$root/$python_dir "$python" -c '
import os, gelva2d
scene = gelva2d.load_scene(os.path.join(gelva2d.SCENES_DIR, "pile.toml"))
scene.step(10)
print(len(scene.bodies), scene.frame, scene.picture(8, 6).shape, gelva2d.SCENES_DIR)
')
  echo "$output"
  [[ $output == "34 10 (6, 8, 3) $root/share/gelva2d/scenes" ]] ||
    fail "the installed module did not step and draw the installed pile"
  help=$(PAGER=cat PYTHONPATH=$root/$python_dir "$python" -c 'import gelva2d; help(gelva2d)')
  grep -qF 'load_scene(path: os.PathLike) -> gelva2d.Scene' <<<"$help" ||
    fail "help(gelva2d) lacks load_scene"
fi

echo "== the installed gelva2d-sim runs"
header=$("$root/bin/gelva2d-sim" --frames 1 --every 1 | head -n 1)
[[ $header == "frame,body,point,x,y,vx,vy" ]] || fail "gelva2d-sim printed '$header'"
echo "ok"
