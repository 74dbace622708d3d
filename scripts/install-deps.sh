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

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
