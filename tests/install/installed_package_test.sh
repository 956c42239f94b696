#!/usr/bin/env bash
# Installs a build into a staging directory (DESTDIR) and uses it as another project would:
# every installed header compiles on its own and reaches no X11 header; the examples build
# with find_package(Gelva2D 1.0), the headless one also with pkg-config; it runs and its body
# lands on the floor; the scene example runs the installed scenes; the installed gelva2d-sim
# runs. With the Python module built, the installed module imports, steps an installed scene and
# draws. The checks are those of installed_tree_checks.sh.
# Arguments: build dir, examples dir, scratch dir, C++ compiler, CMake generator, install
# prefix, library dir relative to the prefix; then, with the Python module, its folder relative
# to the prefix and the python3 it is built for.
set -euo pipefail
build=$1 examples=$2 work=$3 cxx=$4 generator=$5 prefix=$6 libdir=$7 python_dir=${8:-} python=${9:-}
# shellcheck source=tests/install/installed_tree_checks.sh
source "$(dirname "$0")/installed_tree_checks.sh"

rm -rf "$work"
mkdir -p "$work"
stage=$work/stage
root=$stage$prefix
logged "$work/install.log" env DESTDIR="$stage" cmake --install "$build"
# Shared builds: the programs built here find the staged libraries.
export LD_LIBRARY_PATH=$root/$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

check_headers "$root" "$work" "$cxx"
check_examples "$root" "$stage" "$libdir" "$examples" "$work" "$cxx" "$generator"
if [[ -n $python_dir ]]; then
  check_python_module "$root" "$python_dir" "$python" "$work"
fi

echo "== the installed gelva2d-sim runs"
header=$("$root/bin/gelva2d-sim" --frames 1 --every 1 | head -n 1)
[[ $header == "frame,body,point,x,y,vx,vy" ]] || fail "gelva2d-sim printed '$header'"
echo "ok"
