#!/usr/bin/env bash
# Fetches the sources of the C libraries the browser build compiles for WebAssembly (zlib, libpng,
# pixman) from Debian's archive, the same releases as the machine's own -dev packages, and
# unpacks them into DEST/<package>/ with Debian's patches applied (security fixes included).
#
# apt itself resolves the newest source of each package in bookworm and checks the archive's
# signature; every file is then checked against the SHA-256 sum apt read from the signed index.
# Runs without root: apt's lists and downloads live in DEST/apt. Nothing is fetched again once
# DEST/<package>/ exists.
#
#   scripts/fetch-web-libraries.sh DEST
set -euo pipefail

dest=${1:?usage: fetch-web-libraries.sh DEST}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)

# Package, and whether Debian's changes are applied. pixman's Debian changes hold only its
# packaging (and the archive's mirror here does not serve its .diff.gz), so its upstream
# tarball as Debian ships it is used.
packages=(zlib:patched libpng1.6:patched pixman:upstream)

missing=()
for entry in "${packages[@]}"; do
  [[ -f "$dest/${entry%%:*}/.unpacked" ]] || missing+=("$entry")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

apt_dir=$dest/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dest/downloads"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
EOF
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)"
)
echo "fetch-web-libraries: reading Debian's source index"
apt-get "${apt_options[@]}" -qq update

for entry in "${missing[@]}"; do
  package=${entry%%:*}
  mode=${entry##*:}
  # One line per file: 'URI' NAME SIZE SHA256:SUM (asked in an empty folder: apt leaves out the
  # files it finds already downloaded in the current one).
  mapfile -t files < <(cd "$apt_dir/cache" &&
    apt-get "${apt_options[@]}" -qq --print-uris source "$package" | grep "^'")
  [[ ${#files[@]} -gt 0 ]] || { echo "fetch-web-libraries: no source of $package" >&2; exit 1; }
  dsc=
  orig=
  for line in "${files[@]}"; do
    read -r uri name _size sum <<<"$line"
    uri=${uri//\'/}
    case "$name" in
      *.dsc) dsc=$name ;;
      *.orig.tar.*) orig=$name ;;
    esac
    if [[ $mode == upstream && $name != *.orig.tar.* ]]; then continue; fi
    file=$dest/downloads/$name
    if [[ ! -f "$file" ]] || ! echo "${sum#SHA256:}  $file" | sha256sum --quiet -c - 2>/dev/null; then
      echo "fetch-web-libraries: $name"
      curl -fsS --retry 3 -o "$file.part" "$uri"
      mv "$file.part" "$file"
    fi
    echo "${sum#SHA256:}  $file" | sha256sum --quiet -c - ||
      { echo "fetch-web-libraries: $name does not match the archive's checksum" >&2; exit 1; }
  done
  rm -rf "${dest:?}/$package"
  if [[ $mode == patched ]]; then
    # The maintainers' signatures cannot be checked without Debian's keyring of developers; the
    # files were checked against the archive's signed index above, and dpkg-source checks them
    # against the .dsc again.
    (cd "$dest/downloads" && dpkg-source --no-copy -q -x "$dsc" "$dest/$package" >/dev/null) \
      2> >(grep -v -e '^gpgv:' -e 'cannot verify.*signature' >&2)
  else
    mkdir -p "$dest/$package"
    tar -xf "$dest/downloads/$orig" -C "$dest/$package" --strip-components=1
  fi
  echo "${dsc%.dsc}" >"$dest/$package/.unpacked"
done
