#!/usr/bin/env bash
# The arm64 stage: the game's code built for the phones' processor (aarch64, Debian's cross toolchain,
# cmake/aarch64-linux-gnu.cmake) and checked under user-mode emulation (qemu-aarch64):
#   - the test programs run under emulation, each cut into shards that run side by side: the golden
#     runs, the wire vectors and the format fixtures are the same files the x86-64 build compares with,
#     and every golden trace the arm64 run program writes is compared byte for byte with the stored one;
#   - the arm64 content builder's output (package resources and development content) is compared byte
#     for byte with the x86-64 builder's.
# Built without the page view's WebKitGTK (its stand-in instead), benchmarks and fuzzers.
# Run alone: bash scripts/stage-arm64.sh (installs what it needs; makes build-arm64/ and brings the
# normal build's content in build/ up to date). QV_ARM64_PROGRAMS names the programs to
# run (default below), QV_ARM64_JOBS the processes at once (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${QV_ARM64_JOBS:-$(nproc)}
programs=${QV_ARM64_PROGRAMS:-"test_framework test_net test_platform test_data test_run test_home test_app"}
start=$SECONDS
# Its own time, also when it fails (a pass prints it in its last line).
trap 'rc=$?; [ "$rc" = 0 ] || echo "-- arm64 stage failed after $((SECONDS - start)) s"' EXIT

bash scripts/install-deps.sh

qemu=$(command -v qemu-aarch64-static || command -v qemu-aarch64)
# The multiarch libc6:arm64 puts the arm64 loader and libraries beside the build machine's: the arm64
# libraries' root is /.
export QEMU_LD_PREFIX=/

echo "-- arm64 build"
mkdir -p build-arm64
cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON -DQV_WEBKIT=OFF -DQV_BUILD_BENCH=OFF -DQV_BUILD_FUZZ=OFF \
  >build-arm64/configure.log 2>&1 || { cat build-arm64/configure.log; exit 1; }
# shellcheck disable=SC2086
cmake --build build-arm64 -j "$jobs" --target package_resources $programs
# The check reads a program this run built (the first named).
first=${programs%% *}
file "build-arm64/tests/$first" | grep -q "ARM aarch64" || { echo "build-arm64 is not an arm64 build"; exit 1; }

echo "-- content: arm64 builder against x86-64 builder"
# The normal build's content, brought up to date (nothing to do after the test command's build stage).
[ -f build/CMakeCache.txt ] ||
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON >/dev/null
cmake --build build -j "$jobs" --target package_resources
content_diff=0
for d in assets devcontent; do
  if ! diff -r -q "build/$d" "build-arm64/$d" >build-arm64/content-$d.diff; then
    cat build-arm64/content-$d.diff
    content_diff=1
  fi
done
[ "$content_diff" = 0 ] || { echo "the arm64 content builder wrote other bytes than the x86-64 one"; exit 1; }
echo "   $(find build-arm64/assets build-arm64/devcontent -type f | wc -l) files identical"

echo "-- arm64 tests under $(basename "$qemu")"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true LP_NUM_THREADS=0
export QV_DATA_DIR="$root/build-arm64/test-data"
# The golden runs write the traces they ran here, compared below byte for byte with the stored ones
# (which the x86-64 build's run program compares with too).
traces=build-arm64/traces
rm -rf "$traces"
mkdir -p "$traces"
export QV_TRACE_OUT="$root/$traces"
# Shards per program, by its emulated work (the drawing programs the most), so the slow programs end
# with the rest.
shards_of() {
  case $1 in
    test_app | test_run) echo 16 ;;
    test_home) echo 8 ;;
    test_data) echo 12 ;;
    test_framework) echo 8 ;;
    test_net) echo 4 ;;
    *) echo 1 ;;
  esac
}
# Tests that alone run for minutes under emulation (thousands of drawn frames, audio waited for in real
# time) get shards of their own, started first, so the shards of the rest end with them. A pattern that
# matches nothing any more costs an empty shard; the test it meant still runs in the program's shards.
alone_of() {
  case $1 in
    test_run) echo "RunGoldenTest.Screenshots Run2GoldenTest.Screenshots* RunSoundTest.*" ;;
    test_data) echo "LoaderScreenTest.*" ;;
    test_home) echo "ListAllocTest.*" ;;
  esac
}
logs=build-arm64/qemu-logs
rm -rf "$logs"
mkdir -p "$logs"
# One line per shard: program, shard count, shard index, test filter, name.
list=()
for p in $programs; do
  k=0
  read -r -a alone <<<"$(alone_of "$p")"
  for pattern in "${alone[@]}"; do
    k=$((k + 1))
    list+=("$p 1 0 $pattern $p.alone$k")
  done
done
for p in $programs; do
  n=$(shards_of "$p")
  rest=$(alone_of "$p" | tr ' ' ':')
  for ((i = 0; i < n; ++i)); do list+=("$p $n $i ${rest:+-}${rest:-*} $p.$i"); done
done
# simdjson picks its kernel when it first parses (arm64's here, x86-64's on the desktop): the master
# data tests once more on its portable kernel.
case " $programs " in *" test_data "*) list+=("test_data 1 0 Master* test_data.simdjson-fallback") ;; esac
# One shard: its log, and a line in results (name, exit status, seconds).
run_shard() {
  local p=$1 n=$2 i=$3 filter=$4 name=$5 t0=$SECONDS rc=0
  local -a envs=(GTEST_TOTAL_SHARDS="$n" GTEST_SHARD_INDEX="$i")
  case $name in *.simdjson-fallback) envs+=(SIMDJSON_FORCE_IMPLEMENTATION=fallback) ;; esac
  (cd build-arm64/tests && env "${envs[@]}" timeout -k 30 1800 "$qemu" "./$p" --gtest_brief=1 \
    --gtest_filter="$filter" >"$root/$logs/$name.log" 2>&1) || rc=$?
  echo "$name $rc $((SECONDS - t0))" >>"$root/$logs/results"
}
export -f run_shard
export qemu root logs
printf '%s\n' "${list[@]}" | xargs -P "$jobs" -L 1 bash -c 'run_shard "$@"' run_shard
failed=0
while read -r name rc secs; do
  if [ "$rc" != 0 ]; then
    tail -n 60 "$logs/$name.log"
    echo "$name failed under emulation (status $rc after $secs s; log: $logs/$name.log)"
    failed=1
  fi
done <"$logs/results"
[ "$(wc -l <"$logs/results")" = "${#list[@]}" ] || { echo "a shard left no result"; failed=1; }
echo "   slowest shards: $(sort -k3 -nr "$logs/results" | head -n 5 | awk '{printf "%s %ss  ", $1, $3}')"
# Every stored golden trace, run on arm64 and written byte for byte the same.
case " $programs " in
  *" test_run "*)
    goldens=0
    for want in tests/data/run/*.trace; do
      goldens=$((goldens + 1))
      got="$traces/$(basename "$want")"
      if [ ! -f "$got" ]; then
        echo "the golden run $(basename "$want" .trace) wrote no trace under emulation"
        failed=1
      elif ! cmp "$want" "$got"; then
        echo "the arm64 golden run $(basename "$want" .trace) differs from the stored trace"
        failed=1
      fi
    done
    [ "$failed" = 0 ] && echo "   $goldens golden traces byte for byte the stored ones"
    ;;
esac
[ "$failed" = 0 ] || exit 1
passed=$(cat "$logs"/*.log | grep -o '^\[  PASSED  \] [0-9]*' | awk '{s += $4} END {print s + 0}')
echo "-- arm64 stage passed: $passed tests in ${#list[@]} shards, content identical, $((SECONDS - start)) s"
