# shellcheck shell=bash
# Checks of an installed Gelva 2D used as another project would use it, shared by the test of a
# staged `cmake --install` (installed_package_test.sh) and the test of the Debian packages
# installed into a throwaway root (debian_packages_test.sh). Sourced, not run; each function
# stops the test with FAIL on the first thing that is wrong.
#
# ROOT is the installed prefix as it lies on the disk (a staging directory's usr/local, a
# throwaway root's usr), SYSROOT the directory that stands for / (pkg-config prefixes its paths
# with it), LIBDIR the library folder relative to the prefix. The caller puts ROOT/LIBDIR on
# LD_LIBRARY_PATH when the libraries are shared and not in the system's folders.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs a command with its output in a log that is shown only when it fails.
logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { tail -n 80 "$log" >&2; fail "$* (log: $log)"; }
}

# Every installed header compiles on its own and reaches no X11 header.
#   check_headers ROOT WORK CXX
check_headers() {
  local root=$1 work=$2 cxx=$3 headers header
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
}

# The examples build with find_package(Gelva2D 1.0) against ROOT alone, a version of another
# major number is refused, the headless example builds with pkg-config too, and both run: the
# body lands on the floor, the scene example runs the installed scenes and refuses a bad one.
#   check_examples ROOT SYSROOT LIBDIR EXAMPLES WORK CXX GENERATOR
check_examples() {
  local root=$1 sysroot=$2 libdir=$3 examples=$4 work=$5 cxx=$6 generator=$7
  local example found flags output scenes
  echo "== the examples built with find_package(Gelva2D 1.0)"
  for example in headless_body draggable_body scene_file; do
    grep -q 'find_package(Gelva2D 1.0 REQUIRED)' "$examples/$example/CMakeLists.txt" ||
      fail "$example does not ask for find_package(Gelva2D 1.0 REQUIRED)"
    logged "$work/$example.configure.log" cmake -S "$examples/$example" -B "$work/$example" \
      -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$root"
    # The package under ROOT, not one installed on this machine.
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

  echo "== the headless example built with pkg-config gelva2d-softbody"
  read -r -a flags < <(PKG_CONFIG_SYSROOT_DIR=$sysroot \
    PKG_CONFIG_PATH=$root/$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH} \
    pkg-config --cflags --libs gelva2d-softbody)
  [[ " ${flags[*]} " == *" -I$root/include "* ]] ||
    fail "pkg-config gelva2d-softbody gives ${flags[*]}, not the headers under $root"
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
}

# The installed Python module imports from ROOT/PYTHON_DIR, steps an installed scene and draws.
#   check_python_module ROOT PYTHON_DIR PYTHON WORK
check_python_module() {
  local root=$1 python_dir=$2 python=$3 work=$4 output help
  echo "== the installed Python module, with PYTHONPATH=$root/$python_dir"
  [[ -f $root/$python_dir/gelva2d/__init__.pyi && -f $root/$python_dir/gelva2d/py.typed ]] ||
    fail "no type stubs in $root/$python_dir/gelva2d"
  output=$(cd "$work" && PYTHONPATH=$root/$python_dir "$python" -c '
import os, gelva2d
scene = gelva2d.load_scene(os.path.join(gelva2d.SCENES_DIR, "pile.toml"))
scene.step(10)
print(len(scene.bodies), scene.frame, scene.picture(8, 6).shape, gelva2d.SCENES_DIR,
      os.path.dirname(gelva2d.__file__))
')
  echo "$output"
  [[ $output == "34 10 (6, 8, 3) $root/share/gelva2d/scenes $root/$python_dir/gelva2d" ]] ||
    fail "the installed module did not step and draw the installed pile"
  help=$(PAGER=cat PYTHONPATH=$root/$python_dir "$python" -c 'import gelva2d; help(gelva2d)')
  grep -qF 'load_scene(path: os.PathLike) -> gelva2d.Scene' <<<"$help" ||
    fail "help(gelva2d) lacks load_scene"
}
