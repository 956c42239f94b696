#!/usr/bin/env bash
# Builds the Debian packages (debian/, with dpkg-buildpackage through
# scripts/build-debian-packages.sh, as `make package` does), checks them with lintian, installs
# them into a throwaway root with `dpkg --root`, uses them from there and removes them again:
#
#   - the packages are the ones listed below, of the project's version;
#   - lintian reports no error and no warning on any package; the info, pedantic and
#     experimental tags that remain are the ones listed below with their reasons, and no other;
#   - each shared library exports only what the installed headers declare;
#   - `apt-get install ./gelva2d_*.deb` on this machine would pull the library packages and the
#     data (simulated, with the built packages in a local repository of their own);
#   - installed in the throwaway root, the programs answer --version, run (gelva2d-sim with and
#     without pictures, gelva2d-bmpregion, the demo and gelva2d-buttons on a virtual X server),
#     and man shows their pages; the Python module imports, steps and draws;
#   - with the programs and the Python module removed again, the development package and what
#     it pulls serve the examples: find_package(Gelva2D 1.0), pkg-config gelva2d-softbody, every
#     header on its own (installed_tree_checks.sh);
#   - purging every package leaves nothing of them in the root.
#
# Nothing is installed on this machine and root is not needed: the throwaway root's dpkg
# database starts as a copy of this machine's, so that dpkg checks the packages' dependencies
# on system libraries against what is installed here, whose files the programs then use. Exit
# status 77 (skipped) when the Debian tools are missing, which `make test` installs.
# Arguments: source dir, scratch dir, the project's version, C++ compiler, CMake generator.
set -euo pipefail
source=$1 work=$2 version=$3 cxx=$4 generator=$5
# shellcheck source=tests/install/installed_tree_checks.sh
source "$(dirname "$0")/installed_tree_checks.sh"

for tool in dpkg-buildpackage dh dh_python3 lintian help2man dpkg-scanpackages apt-get man \
  xvfb-run pkg-config; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing; scripts/install-deps.sh installs the Debian packaging tools"
    exit 77
  fi
done

# The binary packages: runtime libraries named after their sonames, the development files, the
# programs, their data and the Python module; debhelper adds a -dbgsym package for each one
# that holds ELF files.
libraries=(libgelva2d-core1 libgelva2d-platform-gdi1 libgelva2d-softbody1 libgelva2d-scene1
  libgelva2d-window1)
expected=(gelva2d gelva2d-data libgelva2d-dev python3-gelva2d "${libraries[@]}")
for name in gelva2d python3-gelva2d "${libraries[@]}"; do
  expected+=("$name-dbgsym")
done

# The tags lintian may still report, each with the reason it stays. Errors and warnings may not.
declare -A accepted=(
  # A symbols file lists every exported C++ symbol by its mangled name, architecture by
  # architecture; the shlibs file (dependency on >= the upstream version) is the usual choice
  # for C++ libraries whose soname changes with every incompatible release.
  [no-symbols-control-file]=1
  # Built with -D_FORTIFY_SOURCE=2 like everything else, but its memcpy and memset calls copy
  # into vectors whose size the compiler cannot know, so none becomes a checked call.
  [hardening-no-fortify-functions]=1
  # The window framework ends the program with status 1 after a fatal set-up failure, such as
  # no X display (THROWERROR), as the framework defines it.
  [exit-in-shared-library]=1
)

rm -rf "$work"
mkdir -p "$work"
packages=$work/packages
multiarch=$(dpkg-architecture -q DEB_HOST_MULTIARCH)

echo "== the packages build (dpkg-buildpackage -b -us -uc)"
logged "$work/build.log" bash "$source/scripts/build-debian-packages.sh" "$packages"
mapfile -t debs < <(cd "$packages" && ls -- *.deb)
names=()
for deb in "${debs[@]}"; do
  names+=("$(dpkg-deb -f "$packages/$deb" Package)")
  [[ $(dpkg-deb -f "$packages/$deb" Version) == "$version" ]] ||
    fail "$deb is not of the project's version $version"
done
[[ $(printf '%s\n' "${names[@]}" | sort) == $(printf '%s\n' "${expected[@]}" | sort) ]] ||
  fail "the packages are ${names[*]}, not ${expected[*]}"
echo "${names[*]}"
deb_of() { (cd "$packages" && ls -- "$1"_*.deb); }

echo "== lintian: no error, no warning, only the tags listed with their reasons"
(cd "$packages" &&
  lintian --fail-on none --display-info --display-experimental --pedantic -- *.changes) \
  >"$work/lintian.txt" 2>&1 || { cat "$work/lintian.txt" >&2; fail "lintian did not run"; }
grep -v '^running with root' "$work/lintian.txt" || true
severe=$(grep -cE '^[EW]: ' "$work/lintian.txt" || true)
[[ $severe -eq 0 ]] || fail "lintian reports $severe errors and warnings"
# The others, overridden ones (O:) included, must be in the list above.
while read -r severity package tag _; do
  [[ -n ${accepted[$tag]:-} ]] ||
    fail "lintian tag $tag ($severity $package) is new: fix it, or list it with its reason"
done < <(grep -E '^[A-Z]: ' "$work/lintian.txt" || true)

echo "== each shared library exports only what the installed headers declare"
contents=$work/contents
for deb in "${debs[@]}"; do
  dpkg-deb -x "$packages/$deb" "$contents"
done
include_dir=$contents/usr/include/gelva2d
[[ -d $include_dir ]] || fail "no headers in libgelva2d-dev"
mapfile -t shared < <(find "$contents/usr/lib" -name 'libgelva2d_*.so.*' -type f)
[[ ${#shared[@]} -eq ${#libraries[@]} ]] ||
  fail "${#shared[@]} shared libraries in the packages, not ${#libraries[@]}"
for library in "${shared[@]}"; do
  # Defined, global, not of vague linkage (weak instances of templates and inline functions,
  # which every library may carry): the library's own functions and variables.
  while read -r symbol; do
    name=$(c++filt -- "$symbol" | sed -E 's/\[abi:[^]]*\]//g; s/\(.*//; s/.*:://; s/.* //')
    grep -rqw -- "$name" "$include_dir" ||
      fail "$(basename "$library") exports $(c++filt -- "$symbol"), which no installed header declares"
  done < <(nm -D --defined-only "$library" | awk '$2 ~ /^[BDGRST]$/ { print $3 }' |
    grep -vxE '_edata|_end|__bss_start|_init|_fini')
done

echo "== apt-get install ./gelva2d_*.deb would pull the libraries and the data"
for name in "${expected[@]}"; do
  [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null || true) != i* ]] ||
    fail "$name is installed on this machine, so apt would not pull it: remove it first"
done
# The packages' folder as apt's only source (its Packages index comes from `make package`), with
# apt's lists and cache of its own, so that the machine's own lists stay as they are.
aptdir=$work/apt
mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/parts"
[[ -s $packages/Packages ]] || fail "no Packages index beside the packages"
echo "deb [trusted=yes] file:$packages ./" >"$aptdir/sources.list"
apt=(apt-get -q -o "Dir::Etc::SourceList=$aptdir/sources.list"
  -o "Dir::Etc::SourceParts=$aptdir/parts" -o "Dir::State::Lists=$aptdir/lists"
  -o "Dir::Cache=$aptdir/cache" -o APT::Sandbox::User="$(id -un)")
logged "$work/apt-update.log" "${apt[@]}" update
# The packages of ours that `apt-get install FILE` would install, sorted.
pulled() {
  "${apt[@]}" -s install "$packages/$(deb_of "$1")" >"$work/apt-$1.log" 2>&1 ||
    { cat "$work/apt-$1.log" >&2; fail "apt-get cannot install $1"; }
  sed -nE 's/^Inst ([^ :]*gelva2d[^ :]*).*/\1/p' "$work/apt-$1.log" | sort | xargs
}
for case in \
  "gelva2d: gelva2d gelva2d-data libgelva2d-core1 libgelva2d-platform-gdi1 libgelva2d-scene1 libgelva2d-softbody1 libgelva2d-window1" \
  "python3-gelva2d: gelva2d-data libgelva2d-core1 libgelva2d-scene1 libgelva2d-softbody1 python3-gelva2d" \
  "libgelva2d-dev: gelva2d-data libgelva2d-core1 libgelva2d-dev libgelva2d-platform-gdi1 libgelva2d-scene1 libgelva2d-softbody1 libgelva2d-window1"; do
  package=${case%%:*} want=${case#*: }
  got=$(pulled "$package")
  [[ $got == "$want" ]] || fail "apt-get install ./$(deb_of "$package") installs $got, not $want"
  echo "$package: $got"
done

echo "== installed into a throwaway root with dpkg --root"
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
# This machine's packages as dpkg knows them (their files stay where they are), with empty file
# lists, so that dpkg checks our dependencies against them.
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
dpkg-query -W -f='${binary:Package}\n' | while read -r installed; do
  : >"$root/var/lib/dpkg/info/$installed.list"
done
dpkg_root=(dpkg --root="$root" --force-not-root --force-script-chrootless)
# Every package but the Python module's two is set up; those are unpacked only: the module's
# maintainer scripts byte-compile with py3compile, which writes into this machine's /usr rather
# than the root. It imports the same from its sources.
others=() python=()
for deb in "${debs[@]}"; do
  if [[ $deb == python3-gelva2d* ]]; then python+=("$packages/$deb"); else others+=("$packages/$deb"); fi
done
logged "$work/dpkg-install.log" "${dpkg_root[@]}" --install "${others[@]}"
logged "$work/dpkg-unpack.log" "${dpkg_root[@]}" --unpack "${python[@]}"
usr=$root/usr
export LD_LIBRARY_PATH=$usr/lib/$multiarch${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

echo "== the installed programs"
programs=(gelva2d-demo gelva2d-sim gelva2d-buttons gelva2d-bmpregion)
listed=$(cd "$usr/bin" && printf '%s\n' * | xargs)
[[ $listed == "$(printf '%s\n' "${programs[@]}" | sort | xargs)" ]] ||
  fail "$usr/bin holds $listed, not ${programs[*]}"
for program in "${programs[@]}" ../libexec/gelva2d/gelva2d-sim-pictures; do
  # Every library of ours that a program needs is found in the root, and nothing is missing.
  ldd "$usr/bin/$program" >"$work/ldd.txt"
  ! grep -E 'not found' "$work/ldd.txt" || fail "$program misses a library"
  ! grep -E 'libgelva2d' "$work/ldd.txt" | grep -v "=> $usr/lib/$multiarch/" ||
    fail "$program takes a library of ours from outside the root"
done
for program in "${programs[@]}"; do
  [[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" --version) == "$program $version" ]] ||
    fail "$program --version does not say '$program $version'"
done
"$usr/bin/gelva2d-sim" --scene "$usr/share/gelva2d/scenes/pile.toml" --frames 2 >"$work/sim.csv"
[[ $(head -n 1 "$work/sim.csv") == "frame,body,point,x,y,vx,vy" ]] ||
  fail "gelva2d-sim printed $(head -n 1 "$work/sim.csv")"
# Pictures go through the helper under usr/libexec/gelva2d, drawn through EGL.
logged "$work/sim-png.log" \
  "$usr/bin/gelva2d-sim" --frames 3 --every 3 --size 80x60 --png "$work/frames"
[[ -s $work/frames/frame-000003.png ]] || fail "gelva2d-sim --png wrote no picture"
"$usr/bin/gelva2d-bmpregion" "$usr/share/gelva2d/buttons/round_N.BMP" >"$work/region.txt"
head -n 1 "$work/region.txt" | grep -qE '^rectangles [1-9]' ||
  fail "gelva2d-bmpregion found no shape in the installed round button"
# The window programs keep running on a virtual X server until stopped.
for case in "gelva2d-demo --windowed --scene $usr/share/gelva2d/scenes/pile.toml" \
  "gelva2d-buttons --cursor $usr/share/gelva2d/cursors/spinner.ani"; do
  read -r -a command <<<"$case"
  status=0
  xvfb-run -a -s '-screen 0 1024x768x24' timeout 4 "$usr/bin/${command[0]}" "${command[@]:1}" \
    >"$work/window.log" 2>&1 || status=$?
  [[ $status -eq 124 ]] || { cat "$work/window.log" >&2; fail "$case ended with $status"; }
done

echo "== man shows the manual pages"
for program in "${programs[@]}"; do
  text=$(MANPATH=$usr/share/man MANWIDTH=80 MANPAGER=cat man "$program" 2>"$work/man.log") ||
    { cat "$work/man.log" >&2; fail "man $program shows no page"; }
  grep -q "^NAME" <<<"$text" || fail "man $program shows no NAME section"
  grep -q -- "--version" <<<"$text" || fail "the page of $program does not list --version"
  grep -q "$program $version" <<<"$text" || fail "the page of $program is not of version $version"
done
grep -q -- "--frames N" <<<"$(MANPATH=$usr/share/man MANPAGER=cat man gelva2d-sim 2>/dev/null)" ||
  fail "man gelva2d-sim does not explain --frames"

check_python_module "$usr" lib/python3/dist-packages /usr/bin/python3 "$work"

# Fails if a file of one of the packages is still in the root or dpkg there still knows it.
check_removed() {
  local name deb status left
  for name in "$@"; do
    deb=$(deb_of "$name")
    status=$(dpkg-query --root="$root" -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null || true)
    [[ -z $status || $status == pn* || $status == un* ]] || fail "$name is still known to dpkg: $status"
    left=$(dpkg-deb --fsys-tarfile "$packages/$deb" | tar -t | sed 's|^\./|/|' | grep -v '/$' |
      while read -r file; do [[ -e $root$file || -L $root$file ]] && echo "$file"; done || true)
    [[ -z $left ]] || fail "removing $name left $left"
  done
}

echo "== the programs and the Python module purged, the development package serves the examples"
removed=(gelva2d gelva2d-dbgsym python3-gelva2d python3-gelva2d-dbgsym)
logged "$work/dpkg-purge-programs.log" "${dpkg_root[@]}" --purge "${removed[@]}"
check_removed "${removed[@]}"
check_headers "$usr" "$work" "$cxx"
check_examples "$usr" "$root" "lib/$multiarch" "$source/examples" "$work" "$cxx" "$generator"

echo "== purging every package leaves nothing of them in the root"
remaining=()
for name in "${names[@]}"; do
  [[ " ${removed[*]} " == *" $name "* ]] || remaining+=("$name")
done
logged "$work/dpkg-purge.log" "${dpkg_root[@]}" --purge "${remaining[@]}"
check_removed "${names[@]}"
left=$(cd "$root" && find . -mindepth 1 -not -path './var/lib/dpkg*' -not -path ./var/lib \
  -not -path ./var -not -path './var/log*')
[[ -z $left ]] || fail "the root still holds $left"
echo "ok"
