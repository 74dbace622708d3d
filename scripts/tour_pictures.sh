#!/usr/bin/env bash
# Runs the tour (the headless test that plays the game from boot to a restart) and copies four of its
# pictures into docs/pictures/, where the README shows them: the title, the home, a run and its result.
# Usage: bash scripts/tour_pictures.sh [build folder, default build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[[ "$build" = /* ]] || build="$PWD/$build"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target test_tools
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
(cd "$build/tests" && ./test_tools --gtest_filter='TourTest.*')
out="$build/test-out/tour"
mkdir -p "$root/docs/pictures"
for pair in 02-title:title 11-home:home 13-run:run 14-result:result; do
  from="$out/${pair%%:*}.png"
  to="$root/docs/pictures/${pair##*:}.png"
  [[ -f "$from" ]] || { echo "no picture $from" >&2; exit 1; }
  cp "$from" "$to"
  echo "$to"
done
