#!/usr/bin/env bash
# Installs the Debian packages this project needs, and only those that are missing.
# Uses sudo only when not running as root. Safe to run again and again.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ make cmake ninja-build pkg-config
  # the Debian packages (make package and their test): debhelper and dh-python, the programs'
  # manual pages (help2man), Debian's package checker, and man to read the pages
  file dpkg-dev debhelper dh-python help2man lintian man-db
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # OpenGL 1.1 + GLU (libglvnd + Mesa software renderer), X11 and its extensions
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0
  # off-screen pictures of gelva2d-sim: desktop GL through EGL on Mesa without X, PNG and GIF
  libopengl-dev libegl-dev libegl-mesa0 libpng-dev libgif-dev
  libx11-dev libxext-dev libxtst-dev libxft-dev
  # the monitors of the desktop: RandR 1.5 monitors, Xinerama heads as the fallback
  libxrandr-dev libxinerama-dev
  # cursors from files, animated ones included; the tests read the shown cursor back with XFixes
  libxcursor-dev libxfixes-dev
  # the message box and status bar draw UTF-8 text with this scalable font
  fonts-dejavu-core
  # regions (pixman), PNG output of the region tool
  libpixman-1-dev libpng-dev
  # scene files (TOML), and the parallel loops of large scenes
  libtomlplusplus-dev libtbb-dev
  # the gelva2d Python module: pybind11 and the Python headers to build it, NumPy for its arrays,
  # pytest for its tests, matplotlib for its example
  pybind11-dev python3-dev python3-numpy python3-pytest python3-matplotlib
  # test only: an independent BMP decoder, and clang's libFuzzer for the DIB reader's fuzzer
  python3 python3-pil clang libclang-rt-14-dev
  # a virtual X server, a window manager and X tools for the GUI tests
  xvfb xauth openbox x11-utils x11-apps xfonts-base imagemagick
  # a nested X server of two monitors for the tests of several monitors
  xserver-xephyr
  # the browser build (make web): Emscripten, Node.js for its tools and for gelva2d-sim.js, and
  # the sources of the C libraries it compiles (dpkg-source unpacks them); its tests drive a real
  # headless Chromium through chromedriver with Selenium
  emscripten nodejs curl dpkg-dev chromium chromium-driver python3-selenium
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  SUDO=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
