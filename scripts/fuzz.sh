#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14, fuzzer + AddressSanitizer + UBSan) and runs each for a
# bounded time from its seed corpus and kept regression inputs. Fails on any finding: a crash,
# a sanitizer report, a leak, a timeout or a broken check of a target; and when a merge of the
# kept inputs by the target started by a relative path (./fuzz_<name>) keeps fewer of them than
# one by its absolute path (the "merged" column: relative/absolute).
#
#   scripts/fuzz.sh                  every target, 20 seconds each (play: 120)
#   FUZZ_SECONDS=60 scripts/fuzz.sh map xml
#
# The target play starts the game and plays a mission per input, a hundred times slower than a
# reader: it runs FUZZ_PLAY_SECONDS (default six times FUZZ_SECONDS), beside the others.
# FUZZ_BUILD_DIR (default build-fuzz) is the clang build; FUZZ_JOBS targets run at a time.
# A finding's input is left in $FUZZ_BUILD_DIR/fuzz-runs/<target>/ (crash-*, leak-*, timeout-*);
# keep it in fuzz/regressions/<target>/ once its cause is fixed.
#
# scripts/fuzz-extremes.py runs play over the seeds with each integer value set to the 32-bit
# limits, 0, -1 and 1e308 in turn (build the target first, e.g. FUZZ_PLAY_SECONDS=1 scripts/fuzz.sh play).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_EACH=${FUZZ_SECONDS:-20}
SECONDS_PLAY=${FUZZ_PLAY_SECONDS:-$((SECONDS_EACH * 6))}
BUILD=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
JOBS=${FUZZ_JOBS:-$(nproc)}
case "$BUILD" in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac

if [ $# -gt 0 ]; then
  TARGETS=("$@")
else
  TARGETS=()
  for src in fuzz/*.cpp; do TARGETS+=("$(basename "$src" .cpp)"); done
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -DKORVATAN_FUZZ=ON -DKORVATAN_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

# The targets write their files in a scratch folder under TMPDIR (memory is fastest); a target
# stopped by a finding leaves its folder, so all of them live in one removed at the end.
base=${TMPDIR:-/tmp}
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
SCRATCH=$(mktemp -d "$base/korvatan-fuzz-run.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
export TMPDIR=$SCRATCH
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

RUNS=$BUILD/fuzz-runs
run_target() { # target
  local t=$1 dir=$RUNS/$1
  rm -rf "$dir"
  mkdir -p "$dir/corpus"
  # Paths are absolute: a target works in its own scratch folder.
  for kept in "$ROOT/fuzz/corpus/$t" "$ROOT/fuzz/regressions/$t"; do
    if [ -d "$kept" ]; then cp "$kept"/* "$dir/corpus/" 2>/dev/null || true; fi
  done
  local dict=()
  if [ -f "$ROOT/fuzz/$t.dict" ]; then dict=(-dict="$ROOT/fuzz/$t.dict"); fi
  # A small input must not make a reader allocate much; only PNG and JPEG headers may claim a
  # picture of the readers' largest size (256 MB of pixels) before their data is checked.
  local malloc_limit=128
  case $t in png | jpeg) malloc_limit=2048 ;; esac
  # An input of play may keep the full shot lists busy for its few hundred ticks.
  local seconds=$SECONDS_EACH timeout=10
  if [ "$t" = play ]; then seconds=$SECONDS_PLAY timeout=60; fi
  local rc=0
  "$BUILD/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
    -malloc_limit_mb="$malloc_limit" -use_value_profile=1 -print_final_stats=1 "${dict[@]}" -artifact_prefix="$dir/" \
    "$dir/corpus" >"$dir/log.txt" 2>&1 || rc=$?
  echo "$rc" >"$dir/rc"
  check_merge "$t"
}

# A target started by a relative path runs libFuzzer's child processes as one started by an
# absolute path does: a merge of the kept inputs (its child processes start the program again by
# argv[0], from the target's scratch folder) keeps as many of them either way. Writes the two
# counts, relative then absolute, to $dir/merge.
check_merge() { # target
  local t=$1 dir=$RUNS/$1 inputs=() kept
  for kept in "$ROOT/fuzz/corpus/$t" "$ROOT/fuzz/regressions/$t"; do
    if [ -d "$kept" ]; then inputs+=("$kept"); fi
  done
  if [ ${#inputs[@]} = 0 ]; then
    echo "- -" >"$dir/merge"
    return
  fi
  local how program counts=()
  for how in relative absolute; do
    rm -rf "$dir/merge-$how"
    mkdir -p "$dir/merge-$how"
    program=./fuzz_$t
    if [ "$how" = absolute ]; then program=$BUILD/fuzz/fuzz_$t; fi
    (cd "$BUILD/fuzz" && "$program" -merge=1 -timeout=60 -rss_limit_mb=2048 "$dir/merge-$how" \
      "${inputs[@]}") >"$dir/merge-$how.txt" 2>&1 || true
    counts+=("$(find "$dir/merge-$how" -type f | wc -l)")
  done
  echo "${counts[*]}" >"$dir/merge"
}

running=0
for t in "${TARGETS[@]}"; do
  if [ ! -f "fuzz/$t.cpp" ]; then
    echo "no fuzz target $t" >&2
    exit 2
  fi
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
printf '%-16s %12s %8s  %s\n' target executions merged result
for t in "${TARGETS[@]}"; do
  dir=$RUNS/$t
  rc=$(cat "$dir/rc" 2>/dev/null || echo "?")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt" | tail -1)
  findings=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  read -r rel abs <<<"$(cat "$dir/merge" 2>/dev/null || echo '? ?')"
  if [ "$rc" != 0 ] || [ "$findings" != 0 ]; then
    result="FINDING (exit $rc)"
    failed=1
  elif [ "$rel" != - ] && ! { [ "$abs" -gt 0 ] && [ "$rel" -ge "$abs" ]; } 2>/dev/null; then
    result="MERGE by a relative path kept $rel inputs, by an absolute one $abs"
    failed=1
  else
    result=ok
  fi
  printf '%-16s %12s %8s  %s\n' "$t" "${execs:-?}" "$rel/$abs" "$result"
done
if [ "$failed" != 0 ]; then
  for t in "${TARGETS[@]}"; do
    dir=$RUNS/$t
    if [ "$(cat "$dir/rc" 2>/dev/null)" = 0 ]; then
      read -r rel abs <<<"$(cat "$dir/merge" 2>/dev/null || echo '? ?')"
      if [ "$rel" != "$abs" ]; then
        echo "---- $t: $dir/merge-relative.txt" >&2
        tail -5 "$dir/merge-relative.txt" >&2 || true
      fi
      continue
    fi
    echo "---- $t: $dir/log.txt" >&2
    grep -E -A12 'ERROR|runtime error|what\(\)' "$dir/log.txt" | head -40 >&2 || tail -20 "$dir/log.txt" >&2
    ls "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-* 2>/dev/null >&2 || true
  done
  exit 1
fi
