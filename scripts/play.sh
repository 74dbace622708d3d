#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With no display it runs offscreen for a
# few seconds and writes out/screenshot.png. Extra arguments go to the game (--frames N, --size WxH, ...;
# --help lists them); relative paths in them are taken from the folder the command was started in.
# The last frame goes to out/screenshot.png unless --screenshot names another file.
# Where no server is configured (UNKAI_API_URL unset), the local development server is started on
# 127.0.0.1:${UNKAI_DEV_SERVER_PORT:-8620} with the development content, and stopped when the game ends.
set -euo pipefail
caller=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
# Configure once; later runs let the build itself notice changed CMake files, so a run with nothing
# changed builds nothing.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j "$(nproc)" --target unkai_run unkai_dev_server
mkdir -p out
shot=(--screenshot "$root/out/screenshot.png")
for a in "$@"; do
  case "$a" in --screenshot | --help | -h) shot=() ;; esac
done
if [ -z "${UNKAI_API_URL:-}" ]; then
  port="${UNKAI_DEV_SERVER_PORT:-8620}"
  build/tools/unkai_dev_server --port "$port" --content "$root/build/devcontent" --db "$root/out/dev_server.sqlite" &
  server=$!
  trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
  base="http://127.0.0.1:$port"
  export UNKAI_DEV_SERVER_PORT="$port" UNKAI_RESOURCE_URL="$base/resource/" \
    UNKAI_MASTERDATA_URL="$base/master/" UNKAI_BANNER_URL="$base/banner/"
fi
cd "$caller"
"$root/build/unkai_run" "${shot[@]}" "$@"
