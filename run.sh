#!/usr/bin/env bash
# ./run.sh [ARGS] install the dependencies, build, generate the game folder and start the game
#                 (ARGS go to the game: --window, -cheat)
# ./run.sh test   build and run every test
# ./run.sh asan   the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"
JOBS=$(nproc)
build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}
mode=play
case "${1:-}" in
  test | asan | play) mode=$1; shift ;;
esac
case "$mode" in
  play)
    scripts/deps.sh
    build build
    if [ ! -x build/korvatan ]; then
      echo "The game program is not built yet; the build made:" >&2
      ls build >&2
      exit 1
    fi
    cd build/game && exec ../korvatan "$@"
    ;;
  test)
    scripts/deps.sh
    build build
    ctest --test-dir build --output-on-failure -j "$JOBS"
    ;;
  asan)
    scripts/deps.sh
    build build-asan -DKORVATAN_SANITIZE=ON -DKORVATAN_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan --output-on-failure -j "$JOBS"
    ;;
esac
