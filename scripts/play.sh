#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With no display it runs offscreen for a
# few seconds and writes out/screenshot.png. Extra arguments go to the game (--frames N, --size WxH, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target unkai_run
mkdir -p out
cd out
exec ../build/unkai_run "$@"
