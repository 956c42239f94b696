#!/usr/bin/env bash
# Builds the Debian packages (debian/, with dpkg-buildpackage through
# scripts/build-debian-packages.sh), checks them with lintian, and then installs them on this
# machine for real, uses them and removes them again:
#
#   - lintian reports no error and no warning on any package; the info, pedantic and
#     experimental tags that remain are the ones listed below with their reasons, and no other;
#   - each shared library exports only what the installed headers declare;
#   - `apt-get install ./gelva2d_*.deb`, with the other packages in a throwaway local
#     repository, pulls the library packages; the installed programs answer --version, run
#     (gelva2d-sim with and without pictures, gelva2d-bmpregion, the demo and gelva2d-buttons on
#     a virtual X server) and have manual pages that man shows;
#   - with the development package alone installed (and what it pulls), the examples build with
#     find_package(Gelva2D 1.0) and pkg-config against /usr, and run;
#   - `apt-get remove` of every package leaves none of their files and no library in ldconfig's
#     cache.
#
# Installing needs root (or sudo without a password). The test refuses to start when one of the
# packages is already installed, and removes what it installed, also when a check fails; apt's
# package lists and cache stay untouched (the local repository has its own). Exit status 77
# (skipped) when the Debian tools are missing, which `make test` installs.
# Arguments: source dir, scratch dir, the project's version.
set -euo pipefail
source=$1 work=$2 version=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Runs a command with its output in a log that is shown only when it fails.
logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { tail -n 60 "$log" >&2; fail "$* (log: $log)"; }
}

for tool in dpkg-buildpackage dh lintian help2man dpkg-scanpackages apt-get man xvfb-run; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing; scripts/install-deps.sh installs the Debian packaging tools"
    exit 77
  fi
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

echo "== the packages build (dpkg-buildpackage -b -us -uc)"
logged "$work/build.log" bash "$source/scripts/build-debian-packages.sh" "$packages"
mapfile -t debs < <(cd "$packages" && ls -- *.deb)
names=()
for deb in "${debs[@]}"; do
  names+=("$(dpkg-deb -f "$packages/$deb" Package)")
done
echo "${names[*]}"
for expected in gelva2d gelva2d-data libgelva2d-dev; do
  [[ " ${names[*]} " == *" $expected "* ]] || fail "no package $expected"
done

echo "== lintian: no error, no warning, only the tags listed with their reasons"
(cd "$packages" &&
  lintian --fail-on none --display-info --display-experimental --pedantic -- *.deb) \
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
headers=$contents/usr/include/gelva2d
[[ -d $headers ]] || fail "no headers in libgelva2d-dev"
mapfile -t libraries < <(find "$contents/usr/lib" -name 'libgelva2d_*.so.*' -type f)
[[ ${#libraries[@]} -gt 0 ]] || fail "no shared libraries in the packages"
for library in "${libraries[@]}"; do
  # Defined, global, not of vague linkage (weak instances of templates and inline functions,
  # which every library may carry): the library's own functions and variables.
  while read -r symbol; do
    name=$(c++filt -- "$symbol" | sed -E 's/\[abi:[^]]*\]//g; s/\(.*//; s/.*:://; s/.* //')
    grep -rqw -- "$name" "$headers" ||
      fail "$(basename "$library") exports $(c++filt -- "$symbol"), which no installed header declares"
  done < <(nm -D --defined-only "$library" | awk '$2 ~ /^[BDGRST]$/ { print $3 }' |
    grep -vxE '_edata|_end|__bss_start|_init|_fini')
done
echo "${#libraries[@]} libraries"

if [[ $(id -u) -eq 0 ]]; then
  root=()
elif sudo -n true 2>/dev/null; then
  root=(sudo -n)
else
  echo "SKIP: installing the packages needs root or sudo without a password"
  exit 77
fi

for name in "${names[@]}"; do
  if [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null || true) == i* ]]; then
    fail "$name is installed on this machine; this test installs and removes the packages itself: remove it first"
  fi
done

# A throwaway local repository of the built packages, with apt's lists and cache of its own, so
# that apt resolves the packages from there and the machine's own lists stay as they are.
aptdir=$work/apt
mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/parts"
(cd "$packages" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
echo "deb [trusted=yes] file:$packages ./" >"$aptdir/sources.list"
apt=("${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y
  -o "Dir::Etc::SourceList=$aptdir/sources.list" -o "Dir::Etc::SourceParts=$aptdir/parts"
  -o "Dir::State::Lists=$aptdir/lists" -o "Dir::Cache=$aptdir/cache"
  -o APT::Sandbox::User=root -o DPkg::Lock::Timeout=600)
logged "$work/apt-update.log" "${apt[@]}" update

# Removes every package this test may have installed, and shows what stays behind.
remove_all() {
  local installed=()
  for name in "${names[@]}"; do
    [[ $(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null || true) == ii* ]] &&
      installed+=("$name")
  done
  [[ ${#installed[@]} -eq 0 ]] || "${apt[@]}" remove "${installed[@]}" >"$work/apt-remove.log" 2>&1
}
trap remove_all EXIT

# Fails if a package's files are still there or the package is still known to dpkg.
check_removed() {
  local deb name status left
  for deb in "$@"; do
    name=$(dpkg-deb -f "$packages/$deb" Package)
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null || true)
    [[ -z $status || ${status:1:1} == n ]] || fail "$name is still known to dpkg: $status"
    left=$(dpkg-deb --fsys-tarfile "$packages/$deb" | tar -t | sed 's|^\./|/|' | grep -v '/$' |
      while read -r file; do [[ -e $file || -L $file ]] && echo "$file"; done || true)
    [[ -z $left ]] || fail "removing $name left $left"
  done
}

echo "== apt-get install ./gelva2d_*.deb pulls the libraries and the data"
program_deb=$(cd "$packages" && ls gelva2d_*.deb)
logged "$work/apt-install-programs.log" "${apt[@]}" install "$packages/$program_deb"
auto=$(apt-mark showauto)
for pulled in gelva2d-data libgelva2d-core1 libgelva2d-softbody1 libgelva2d-scene1 \
  libgelva2d-platform-gdi1 libgelva2d-window1; do
  grep -qx "$pulled" <<<"$auto" || fail "installing gelva2d did not pull $pulled"
done
ldconfig -p | grep -q 'libgelva2d_window.so.1 ' || fail "ldconfig does not know the libraries"

echo "== the installed programs"
for program in gelva2d-demo gelva2d-sim gelva2d-buttons gelva2d-bmpregion; do
  [[ $(command -v "$program") == /usr/bin/$program ]] || fail "$program is not /usr/bin/$program"
  [[ $(env -u DISPLAY "$program" --version) == "$program $version" ]] ||
    fail "$program --version does not say '$program $version'"
done
header=$(gelva2d-sim --scene /usr/share/gelva2d/scenes/pile.toml --frames 2 | head -n 1)
[[ $header == "frame,body,point,x,y,vx,vy" ]] || fail "gelva2d-sim printed '$header'"
# Pictures go through the helper under /usr/libexec/gelva2d, drawn through EGL.
logged "$work/sim-png.log" gelva2d-sim --frames 3 --every 3 --size 80x60 --png "$work/frames"
[[ -s $work/frames/frame-000003.png ]] || fail "gelva2d-sim --png wrote no picture"
gelva2d-bmpregion /usr/share/gelva2d/buttons/round_N.BMP | head -n 1 | grep -qE '^rectangles [1-9]' ||
  fail "gelva2d-bmpregion found no shape in the installed round button"
# The window programs keep running on a virtual X server until stopped.
for command in "gelva2d-demo --windowed --scene /usr/share/gelva2d/scenes/pile.toml" \
  "gelva2d-buttons --cursor /usr/share/gelva2d/cursors/spinner.ani"; do
  status=0
  xvfb-run -a -s '-screen 0 1024x768x24' timeout 4 $command >"$work/window.log" 2>&1 || status=$?
  [[ $status -eq 124 ]] || { cat "$work/window.log" >&2; fail "$command ended with $status"; }
done

echo "== man shows the manual pages"
if grep -rqs '^path-exclude=/usr/share/man' /etc/dpkg/dpkg.cfg.d/; then
  echo "dpkg here leaves out manual pages (/etc/dpkg/dpkg.cfg.d): reading them from the package"
  page() { dpkg-deb --fsys-tarfile "$packages/$program_deb" |
    tar -xO "./usr/share/man/man1/$1.1.gz" | MANWIDTH=80 man -l - 2>/dev/null; }
else
  page() { MANWIDTH=80 MANPAGER=cat man "$1" 2>/dev/null; }
fi
for program in gelva2d-demo gelva2d-sim gelva2d-buttons gelva2d-bmpregion; do
  text=$(page "$program")
  grep -q "^NAME" <<<"$text" || fail "man $program shows no page"
  grep -q -- "--version" <<<"$text" || fail "the page of $program does not list --version"
  grep -q "$program $version" <<<"$text" || fail "the page of $program is not of version $version"
done
grep -q -- "--frames N" <<<"$(page gelva2d-sim)" || fail "man gelva2d-sim does not explain --frames"

echo "== apt-get remove gelva2d gelva2d-data leaves none of their files"
logged "$work/apt-remove-programs.log" "${apt[@]}" remove gelva2d gelva2d-data
check_removed "$program_deb" "$(cd "$packages" && ls gelva2d-data_*.deb)"

echo "== the development package alone: the examples against /usr"
dev_deb=$(cd "$packages" && ls libgelva2d-dev_*.deb)
logged "$work/apt-install-dev.log" "${apt[@]}" install "$packages/$dev_deb"
examples=$source/examples
for example in headless_body draggable_body scene_file; do
  logged "$work/$example.configure.log" cmake -S "$examples/$example" -B "$work/$example" -G Ninja
  found=$(sed -n 's/^Gelva2D_DIR:PATH=//p' "$work/$example/CMakeCache.txt")
  [[ $found == /usr/lib/*/cmake/Gelva2D ]] || fail "$example found Gelva2D in $found, not in /usr"
  logged "$work/$example.build.log" cmake --build "$work/$example"
done
read -r -a flags < <(pkg-config --cflags --libs gelva2d-softbody)
logged "$work/headless_pkg_config.log" \
  g++ -std=c++20 -o "$work/headless_pkg_config" "$examples/headless_body/main.cpp" "${flags[@]}"
output=$("$work/headless_body/headless_body")
echo "$output"
grep -q '^landed at ' <<<"$output" || fail "the headless example did not land"
[[ $("$work/headless_pkg_config") == "$output" ]] || fail "the pkg-config build prints something else"
[[ $("$work/scene_file/scene_file" | head -n 1) == "3 bodies after 300 frames of 0.01111 s" ]] ||
  fail "the scene example did not run the installed demo scene"

echo "== apt-get remove of every package leaves nothing behind"
trap - EXIT
remove_all
check_removed "${debs[@]}"
! ldconfig -p | grep -q libgelva2d || fail "ldconfig still knows libgelva2d libraries"
echo "ok"
