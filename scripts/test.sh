#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the normal build: unit, pixel and replay tests (CTest, a process per test), then each test
#      program's tests together in one process (the end-to-end program in a few), then each benchmark
#      once, briefly;
#   2. the release build (no debug display, log or menus, no test accounts or server switches) and
#      the tests that apply to it;
#   3. the same tests under AddressSanitizer + UndefinedBehaviorSanitizer;
#   4. each libFuzzer target for a few seconds (clang).
# Every build treats compiler warnings as errors (g++ and clang).
# Set QV_SKIP_RELEASE=1, QV_SKIP_ASAN=1 or QV_SKIP_FUZZ=1 to skip a stage locally.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash scripts/install-deps.sh

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# No shader cache: no cache thread in the test processes and nothing left in ~/.cache.
export MESA_SHADER_CACHE_DISABLE=true
export QV_DATA_DIR="$root/build/test-data"

# Each test program of a build once more, its tests together in one process (the programs side by
# side): a process per test hides faults that show only after another test ran in the same process.
# The end-to-end program alone would run for about half an hour in one process, so it is cut into
# QV_WHOLE_SHARDS processes (GoogleTest's sharding: every Nth test in each).
run_whole() {
  local dir failed=0 i shards
  dir=$(cd "$1" && pwd)
  local -a pids=() names=()
  for t in "$dir"/tests/test_*; do
    [ -f "$t" ] && [ -x "$t" ] || continue
    shards=1
    [ "$(basename "$t")" = test_tools ] && shards=${QV_WHOLE_SHARDS:-6}
    for ((i = 0; i < shards; ++i)); do
      local name
      name="$(basename "$t").shard$i"
      names+=("$name")
      (cd "$dir/tests" && LP_NUM_THREADS=0 GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i timeout -k 30 1800 \
        "./$(basename "$t")" --gtest_brief=1 >"$dir/$name.whole.log" 2>&1) &
      pids+=($!)
    done
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      tail -n 60 "$dir/${names[$i]}.whole.log"
      echo "${names[$i]} failed when its tests ran together in one process (log: $dir/${names[$i]}.whole.log)"
      failed=1
    fi
  done
  return "$failed"
}

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
echo "== tests"
# llvmpipe on one thread per test process: CTest already runs a process per core.
LP_NUM_THREADS=0 ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
echo "== tests, each program whole"
run_whole build

if [ "${QV_SKIP_RELEASE:-0}" != "1" ]; then
  echo "== release build"
  release_start=$SECONDS
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_DEVELOP=OFF -DQV_WERROR=ON \
    -DQV_BUILD_BENCH=OFF -DQV_BUILD_FUZZ=OFF >/dev/null
  cmake --build build-release -j "$jobs"
  echo "== release tests"
  QV_DATA_DIR="$root/build-release/test-data" LP_NUM_THREADS=0 \
    ctest --test-dir build-release --output-on-failure -j "$jobs" --timeout 600
  echo "== release stage took $((SECONDS - release_start)) s"
fi

echo "== benchmarks (one short run each; never fails on a time)"
for b in build/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "-- $(basename "$b")"
  timeout -k 30 300 "$b" --benchmark_min_time=0.01 >"build/$(basename "$b").txt" 2>&1 || { cat "build/$(basename "$b").txt"; echo "benchmark $b failed"; exit 1; }
  tail -n 25 "build/$(basename "$b").txt"
done

if [ "${QV_SKIP_ASAN:-0}" != "1" ]; then
  echo "== sanitizer build"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON -DQV_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  # Mesa's llvmpipe frees with the wrong deallocator in places; that is its matter, not ours.
  export LP_NUM_THREADS=0 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:alloc_dealloc_mismatch=0 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QV_DATA_DIR="$root/build-asan/test-data"
  log=build-asan/ctest.log
  if ! ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 2>&1 | tee "$log"; then
    # LeakSanitizer's own tracer thread sometimes dies while it stops the world at exit
    # ("Tracer caught signal 11"), after the test itself passed; in some processes it always does.
    # Only then are the failed tests run once more, one at a time, with AddressSanitizer and
    # UndefinedBehaviorSanitizer still on but without the leak check that cannot run there; any
    # other failure stands.
    if grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
       ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|\[  FAILED  \]" "$log"; then
      echo "== sanitizer tracer failed; running the failed tests again without the leak check"
      ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:alloc_dealloc_mismatch=0 \
        ctest --test-dir build-asan --output-on-failure --rerun-failed --timeout 900
    else
      exit 1
    fi
  fi
fi

if [ "${QV_SKIP_FUZZ:-0}" != "1" ] && ls fuzz/fuzz_*.cpp >/dev/null 2>&1; then
  echo "== fuzzers"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQV_FUZZ_ENGINE=ON -DQV_SANITIZE=OFF -DQV_WERROR=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  for f in build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    work="build-fuzz/corpus-$name"
    rm -rf "$work"
    mkdir -p "$work"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
    echo "-- $name"
    mkdir -p build-fuzz/artifacts
    # A fixed seed and run count keep the run the same from one CI run to the next.
    if ! "$f" -seed=1 -runs="${QV_FUZZ_RUNS:-30000}" -max_total_time="${QV_FUZZ_SECONDS:-30}" -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/artifacts/$name-" "$work" >"build-fuzz/$name.log" 2>&1; then
      tail -n 60 "build-fuzz/$name.log"
      echo "fuzzer $name found a failure (input saved under build-fuzz/artifacts/)"
      exit 1
    fi
    tail -n 3 "build-fuzz/$name.log"
  done
fi

echo "== all tests passed"
