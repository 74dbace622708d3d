#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and tools need; skips what is present.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri mesa-utils-bin
  libfreetype-dev libfontconfig-dev fonts-motoya-l-maruberi fonts-dejavu-core
  libpng-dev zlib1g-dev libdeflate-dev liblz4-dev libvorbis-dev
  libcurl4-openssl-dev libmsgpack-dev nlohmann-json3-dev libsimdjson-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmcrypt-dev python3 python3-msgpack
  libcpp-httplib-dev libsqlite3-dev libssl-dev
  libimgui-dev
  libcairo2-dev  # the content builder draws the development pictures with it
  libwebkit2gtk-4.1-dev
  xvfb  # a display for the page view's test
)

# The arm64 cross build (its own test stage): Debian's cross toolchain, user-mode emulation, and the
# arm64 builds of the libraries the game and its tests link, installed beside the amd64 ones (multiarch).
# QV_SKIP_ARM64=1 leaves it out.
ARM64_HOST_PKGS=(crossbuild-essential-arm64 qemu-user-static)
ARM64_PKGS=(
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev libdeflate-dev libvorbis-dev
  libcurl4-openssl-dev libmsgpack-dev libicu-dev libcairo2-dev
  libgtest-dev libgmock-dev
  libcpp-httplib-dev libsqlite3-dev libssl-dev
  libimgui-dev
)
# Not Multi-Arch: same (they would replace the amd64 build): unpacked into a root of their own instead.
# The page view's WebKitGTK is one of those too; the arm64 build uses the page view's stand-in.
ARM64_ROOT_PKGS=(libsimdjson-dev libsimdjson14 libmcrypt-dev libmcrypt4)
ARM64_ROOT=${QV_ARM64_ROOT:-/opt/qv-arm64}
arm64=1
[ "${QV_SKIP_ARM64:-0}" = "1" ] && arm64=0

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${PKGS[@]}"; do
  installed "$p" || missing+=("$p")
done
need_root=()
if [ "$arm64" = 1 ]; then
  for p in "${ARM64_HOST_PKGS[@]}"; do
    installed "$p" || missing+=("$p")
  done
  for p in "${ARM64_PKGS[@]}"; do
    installed "$p:arm64" || missing+=("$p:arm64")
  done
  for p in "${ARM64_ROOT_PKGS[@]}"; do
    grep -qx "$p" "$ARM64_ROOT/.unpacked" 2>/dev/null || need_root+=("$p")
  done
fi

# The content builder's Ogg Vorbis encoder is compiled from Debian's source of libvorbis
# (cmake/QvVorbisEnc.cmake), so that the sounds it writes are the same bytes on every processor.
VORBIS_SRC=${QV_VORBIS_SOURCE:-/opt/qv-src/libvorbis}
need_vorbis=0
[ -f "$VORBIS_SRC/lib/vorbisenc.c" ] || need_vorbis=1

if [ ${#missing[@]} -eq 0 ] && [ ${#need_root[@]} -eq 0 ] && [ "$need_vorbis" = 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run (an unattended upgrade, a second install) may hold the lock for a while: wait for it
# and try again rather than fail.
apt_retry() {
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    if $SUDO apt-get -o DPkg::Lock::Timeout=120 "$@"; then return 0; fi
    echo "apt-get $1 failed (try $i); retrying"
    sleep 15
  done
  $SUDO apt-get -o DPkg::Lock::Timeout=120 "$@"
}

if [ "$arm64" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
fi
# Source packages (apt-get source) need the archive's source index.
src_list=/etc/apt/sources.list.d/qv-deb-src.sources
if [ "$need_vorbis" = 1 ] && [ ! -f "$src_list" ]; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | $SUDO tee "$src_list" >/dev/null
fi
apt_retry update -q
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt_retry install -y -q --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod a+rwx "$work"  # apt fetches as its own user

if [ "$need_vorbis" = 1 ]; then
  # The same version as the installed library, its Debian patches applied.
  ver=$(dpkg-query -W -f='${source:Version}\n' libvorbis-dev | head -n 1)
  echo "unpacking libvorbis $ver source into $VORBIS_SRC"
  (cd "$work" && apt_retry source --download-only "libvorbis=$ver" && dpkg-source -x ./*.dsc vorbis >/dev/null)
  $SUDO rm -rf "$VORBIS_SRC"
  $SUDO mkdir -p "$(dirname "$VORBIS_SRC")"
  $SUDO mv "$work/vorbis" "$VORBIS_SRC"
fi

if [ ${#need_root[@]} -gt 0 ]; then
  echo "unpacking into $ARM64_ROOT: ${need_root[*]}"
  $SUDO mkdir -p "$ARM64_ROOT" "$work/debs"
  chmod a+rwx "$work/debs"
  for p in "${need_root[@]}"; do
    (cd "$work/debs" && apt_retry download "$p:arm64")
  done
  for deb in "$work"/debs/*.deb; do
    $SUDO dpkg-deb -x "$deb" "$ARM64_ROOT"
  done
  # The packages' .pc files name /usr; their files lie under the root.
  for pc in "$ARM64_ROOT"/usr/lib/aarch64-linux-gnu/pkgconfig/*.pc; do
    [ -f "$pc" ] && $SUDO sed -i "s|^prefix=/usr\$|prefix=$ARM64_ROOT/usr|" "$pc"
  done
  printf '%s\n' "${need_root[@]}" | $SUDO tee -a "$ARM64_ROOT/.unpacked" >/dev/null
fi
