#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, stage by stage:
#   build    the normal build (development, RelWithDebInfo);
#   tests    its unit, pixel and replay tests (CTest, a process per test);
#   whole    each test program's tests together in one process (the end-to-end program in a few);
#            it runs in the background beside the release stage and is waited for after it;
#   release  the release build (no debug display, log or menus, no test accounts or server switches)
#            and the tests that apply to it;
#   bench    each benchmark once, briefly (never fails on a time); it runs in the background beside the
#            sanitizer stages and is waited for after them;
#   asan     the tests under AddressSanitizer + UndefinedBehaviorSanitizer;
#   tsan     each test program under ThreadSanitizer;
#   arm64    the arm64 cross build (scripts/stage-arm64.sh, when present);
#   fuzz     each libFuzzer target for a fixed number of runs (clang), the targets side by side.
# Every build treats compiler warnings as errors (g++ and clang). Each stage prints its wall time, and
# each CTest stage its slowest tests.
#
# QV_SKIP_<STAGE>=1 skips a stage (QV_SKIP_RELEASE=1, QV_SKIP_ASAN=1, ...). QV_ONLY="<stage> ..." runs
# only the stages named (the tests, whole and bench stages bring the build stage along), e.g.
#   QV_ONLY=tsan bash scripts/test.sh
# A new stage is a function stage_<name> and a line in the list at the bottom.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash scripts/install-deps.sh

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# No shader cache: no cache thread in the test processes and nothing left in ~/.cache.
export MESA_SHADER_CACHE_DISABLE=true
# llvmpipe on one thread per test process: CTest already runs a process per core.
export LP_NUM_THREADS=0
export QV_DATA_DIR="$root/build/test-data"

# The optimised builds keep line tables only (-g1): backtraces and sanitizer reports still name file and
# line, and the builds compile about a sixth faster and link much smaller programs.
relwithdebinfo=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

# The 15 slowest tests of a CTest run, from CTest's own timings in its output.
slowest_tests() {
  echo "-- slowest tests of $2:"
  awk '/ Test +#[0-9]+: / && $NF == "sec" {
         name = $0; sub(/.* Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
         printf "%10.2f s  %s\n", $(NF - 1), name
       }' "$1" | sort -rn | head -n 15 || true
}

# ctest_run <build dir> <log> <ctest args...>: CTest over a build, its output kept in <log>, then the
# slowest tests. Returns CTest's status.
ctest_run() {
  local dir=$1 log=$2 rc=0
  shift 2
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log" || rc=$?
  slowest_tests "$log" "$dir"
  return "$rc"
}

# Each test program of a build once more, its tests together in one process (the programs side by
# side): a process per test hides faults that show only after another test ran in the same process.
# The end-to-end program alone would run for about half an hour in one process, so it is cut into
# <shards> processes (GoogleTest's sharding: every Nth test in each), the others into [other shards]:
#   run_whole <build dir> <shards> [other shards]
# Prints how long each process took and the slowest tests (GoogleTest's own timings).
run_whole() {
  local dir failed=0 i shards
  dir=$(cd "$1" && pwd)
  local -a pids=() names=()
  # Stopped (a later stage failed): the programs stop too.
  trap 'kill -TERM "${pids[@]}" 2>/dev/null; wait; exit 1' TERM
  rm -f "$dir"/*.whole.log "$dir"/*.whole.xml "$dir"/*.whole.time
  for t in "$dir"/tests/test_*; do
    [ -f "$t" ] && [ -x "$t" ] || continue
    shards=${3:-1}
    [ "$(basename "$t")" = test_tools ] && shards=$2
    for ((i = 0; i < shards; ++i)); do
      local name
      name="$(basename "$t").shard$i"
      names+=("$name")
      (
        start=$SECONDS
        cd "$dir/tests"
        # timeout runs the program in a process group of its own: a stop is handed on to it.
        GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i timeout -k 30 3600 "./$(basename "$t")" --gtest_brief=1 \
          --gtest_output="xml:$dir/$name.whole.xml" >"$dir/$name.whole.log" 2>&1 &
        program=$!
        trap 'kill -TERM "$program" 2>/dev/null' TERM
        rc=0
        wait "$program" || rc=$?
        # A stop ends the wait early; the program's own status comes with its end.
        if kill -0 "$program" 2>/dev/null; then
          rc=0
          wait "$program" || rc=$?
        fi
        echo "$((SECONDS - start)) s  $name" >"$dir/$name.whole.time"
        exit "$rc"
      ) &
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
  echo "-- processes of $1, slowest first:"
  cat "$dir"/*.whole.time 2>/dev/null | sort -rn | head -n 15 || true
  echo "-- slowest tests of $1 (in their processes):"
  cat "$dir"/*.whole.xml 2>/dev/null | awk '/<testcase / {
      name = $0; sub(/.* name="/, "", name); sub(/".*/, "", name)
      cls = $0; sub(/.* classname="/, "", cls); sub(/".*/, "", cls)
      t = $0; sub(/.* time="/, "", t); sub(/".*/, "", t)
      printf "%10.2f s  %s.%s\n", t, cls, name
    }' | sort -rn | head -n 15 || true
  return "$failed"
}

stage_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${relwithdebinfo[@]}" -DQV_WERROR=ON >/dev/null
  cmake --build build -j "$jobs"
}

stage_tests() {
  ctest_run build build/ctest.log --timeout 600
}

# The whole pass only runs finished programs, so it can run while the next stage builds; it is started
# here and waited for by whole_wait (before the script ends at the latest).
whole_pid=""
whole_start=0
stage_whole() {
  whole_start=$SECONDS
  run_whole build "${QV_WHOLE_SHARDS:-6}" &
  whole_pid=$!
  echo "-- running in the background (logs: build/*.whole.log)"
  return 0
}
whole_wait() {
  [ -n "$whole_pid" ] || return 0
  local pid=$whole_pid rc=0
  whole_pid=""
  current_stage=whole
  wait "$pid" || rc=$?
  current_stage=""
  echo "== whole took $((SECONDS - whole_start)) s (beside the stages after it)"
  if [ "$rc" != 0 ]; then
    echo "== stage whole failed"
    exit 1
  fi
}

stage_release() {
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${relwithdebinfo[@]}" -DQV_DEVELOP=OFF -DQV_WERROR=ON \
    -DQV_BUILD_BENCH=OFF -DQV_BUILD_FUZZ=OFF >/dev/null
  cmake --build build-release -j "$jobs"
  QV_DATA_DIR="$root/build-release/test-data" ctest_run build-release build-release/ctest.log --timeout 600
}

# The benchmarks only print their figures (none fails on a time) and mostly keep one core busy, so they
# run in the background beside the sanitizer stages; bench_wait prints what they printed, in order.
bench_pid=""
bench_start=0
run_benches() {
  local b name
  for b in build/bench/bench_*; do
    [ -x "$b" ] || continue
    name=$(basename "$b")
    if ! timeout -k 30 600 "$b" --benchmark_min_time=0.01 >"build/$name.txt" 2>&1; then
      echo "benchmark $b failed" >>"build/$name.txt"
      echo "$name" >build/bench-failed.txt
      return 1
    fi
  done
}
stage_bench() {
  bench_start=$SECONDS
  rm -f build/bench-failed.txt build/bench_*.txt
  run_benches &
  bench_pid=$!
  echo "-- running in the background (output: build/bench_*.txt)"
  return 0
}
bench_wait() {
  [ -n "$bench_pid" ] || return 0
  local pid=$bench_pid rc=0 b
  bench_pid=""
  current_stage=bench
  wait "$pid" || rc=$?
  current_stage=""
  for b in build/bench_*.txt; do
    [ -f "$b" ] || continue
    echo "-- $(basename "$b" .txt)"
    if [ "$rc" != 0 ] && [ "$(basename "$b" .txt)" = "$(cat build/bench-failed.txt 2>/dev/null)" ]; then
      cat "$b"
    else
      tail -n 25 "$b"
    fi
  done
  echo "== bench took $((SECONDS - bench_start)) s (beside the stages after it)"
  if [ "$rc" != 0 ]; then
    echo "== stage bench failed"
    exit 1
  fi
}

# Mesa's llvmpipe frees with the wrong deallocator in places; that is its matter, not ours.
asan_options=detect_leaks=1:abort_on_error=1:alloc_dealloc_mismatch=0
lsan_options="suppressions=$root/tests/lsan.supp:print_suppressions=0"

stage_asan() {
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON -DQV_BUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  local -x ASAN_OPTIONS=$asan_options LSAN_OPTIONS=$lsan_options UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  local log=build-asan/ctest.log
  if ! QV_DATA_DIR="$root/build-asan/test-data" ctest_run build-asan "$log" --timeout 900; then
    # LeakSanitizer's own tracer thread sometimes dies while it stops the world at exit
    # ("Tracer caught signal 11"), after the test itself passed; in some processes it always does.
    # Only then are the failed tests run once more, one at a time, with AddressSanitizer and
    # UndefinedBehaviorSanitizer still on but without the leak check that cannot run there; any
    # other failure stands.
    if grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
       ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error:|\[  FAILED  \]" "$log"; then
      echo "-- sanitizer tracer failed; running the failed tests again without the leak check"
      ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:alloc_dealloc_mismatch=0 QV_DATA_DIR="$root/build-asan/test-data" \
        ctest --test-dir build-asan --output-on-failure --rerun-failed --timeout 900
    else
      return 1
    fi
  fi
}

# Every test program runs threads (the thread pool, the loaders, loopback servers), so each runs under
# ThreadSanitizer, whole and in the same shards as in the whole pass, so the same tests share a process
# (a process per test would repeat each program's set-up some 600 times at the sanitizer's pace). The
# fuzz replays, which start no thread, are left to the other builds.
stage_tsan() {
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${relwithdebinfo[@]}" -DQV_TSAN=ON -DQV_WERROR=ON \
    -DQV_BUILD_BENCH=OFF -DQV_BUILD_FUZZ=OFF >/dev/null
  cmake --build build-tsan -j "$jobs"
  # tests/tsan.supp says what is suppressed and why; any other report fails its program.
  TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:second_deadlock_stack=1" \
    QV_DATA_DIR="$root/build-tsan/test-data" run_whole build-tsan "${QV_WHOLE_SHARDS:-6}"
}

stage_arm64() {
  if [ -f scripts/stage-arm64.sh ]; then
    bash scripts/stage-arm64.sh
  else
    echo "-- no arm64 stage script"
  fi
}

stage_fuzz() {
  ls fuzz/fuzz_*.cpp >/dev/null 2>&1 || return 0
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQV_FUZZ_ENGINE=ON -DQV_SANITIZE=OFF -DQV_WERROR=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
  local f name work failed=0
  local -a targets=() pids=() names=()
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
  # Only the fuzz targets and what they link (not the game, the tools or their content).
  cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
  local -x ASAN_OPTIONS=$asan_options LSAN_OPTIONS=$lsan_options
  mkdir -p build-fuzz/artifacts
  # Each target runs on one core, all of them side by side; a fixed seed and run count keep every run
  # the same from one CI run to the next.
  for name in "${targets[@]}"; do
    f="build-fuzz/fuzz/$name"
    [ -x "$f" ] || continue
    work="build-fuzz/corpus-$name"
    rm -rf "$work"
    mkdir -p "$work"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
    "$f" -seed=1 -runs="${QV_FUZZ_RUNS:-30000}" -max_total_time="${QV_FUZZ_SECONDS:-30}" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$name-" "$work" >"build-fuzz/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
  done
  local i
  for i in "${!pids[@]}"; do
    name=${names[$i]}
    echo "-- $name"
    if wait "${pids[$i]}"; then
      tail -n 3 "build-fuzz/$name.log"
    else
      tail -n 60 "build-fuzz/$name.log"
      echo "fuzzer $name found a failure (input saved under build-fuzz/artifacts/)"
      failed=1
    fi
  done
  return "$failed"
}

# Runs stage_<name> unless QV_SKIP_<NAME>=1 or QV_ONLY leaves it out, and prints its wall time.
wanted() {
  local name=$1 upper skip
  upper=$(echo "$name" | tr '[:lower:]' '[:upper:]')
  skip="QV_SKIP_$upper"
  [ "${!skip:-0}" = "1" ] && return 1
  if [ -n "${QV_ONLY:-}" ]; then
    local only=" ${QV_ONLY//,/ } "
    # The stages over the normal build build it first.
    if [ "$name" = build ]; then
      [[ "$only" == *" build "* || "$only" == *" tests "* || "$only" == *" whole "* || "$only" == *" bench "* ]] ||
        return 1
    else
      [[ "$only" == *" $name "* ]] || return 1
    fi
  fi
  return 0
}
# A stage runs outside any condition so that `set -e` stops it at its first failing command.
current_stage=""
stage_start=0
on_exit() {
  local rc=$?
  [ "$rc" = 0 ] || [ -z "$current_stage" ] || echo "== stage $current_stage failed after $((SECONDS - stage_start)) s"
  # A failed stage leaves no whole-pass or benchmark processes behind.
  [ -z "$whole_pid" ] || kill -TERM "$whole_pid" 2>/dev/null || true
  [ -z "$bench_pid" ] || { pkill -TERM -P "$bench_pid"; kill -TERM "$bench_pid"; } 2>/dev/null || true
}
trap on_exit EXIT
run_stage() {
  local name=$1
  wanted "$name" || { echo "== $name skipped"; return 0; }
  echo "== $name"
  current_stage=$name
  stage_start=$SECONDS
  "stage_$name"
  [ "$name" = whole ] || [ "$name" = bench ] || echo "== $name took $((SECONDS - stage_start)) s"
  current_stage=""
}

# The stages in order. A stage of its own goes in this list (the arm64 cross build has its place);
# a check that is a CTest test (such as comparing the pictures of repeated runs) runs in the tests stages
# and needs no line here.
total_start=$SECONDS
run_stage build
run_stage tests
run_stage whole
run_stage release
whole_wait
run_stage bench
run_stage asan
run_stage tsan
bench_wait
run_stage arm64
run_stage fuzz
whole_wait
echo "== all tests passed in $((SECONDS - total_start)) s"
