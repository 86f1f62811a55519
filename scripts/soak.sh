#!/usr/bin/env bash
# scripts/soak.sh [FRAMES] [SEED]
# Plays FRAMES frames (default 30000) of seeded random input (scripts/soak-script.sh) with the
# sanitizer build's program, headless, in a copy of its generated game folder, and fails unless
# the program exits with 0, no sanitizer report and no exception appear, and the resident
# memory at the end is at most 10 % above its value at frame 5000 (at half the run for runs of
# 10000 frames or less).
# KORVATAN_SOAK_BUILD names another build folder (default build-asan, made by ./run.sh asan).
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-30000}
seed=${2:-1}
build=${KORVATAN_SOAK_BUILD:-build-asan}
program=$PWD/$build/korvatan
game=$PWD/$build/game
if [ ! -x "$program" ] || [ ! -f "$game/database.vtdb" ]; then
  echo "soak: $program or $game is missing (build it with ./run.sh asan)" >&2
  exit 1
fi
if [ "$frames" -lt 100 ]; then
  echo "soak: at least 100 frames" >&2
  exit 2
fi
base=5000
[ "$frames" -le 10000 ] && base=$((frames / 2))

work=$(mktemp -d /tmp/korvatan-soak-XXXXXX)
cp -r "$game/." "$work/"
scripts/soak-script.sh "$frames" "$seed" >"$work/soak.txt"
{
  echo "$base dump base.txt"
  echo "$frames dump end.txt"
} >>"$work/soak.txt"

fail() {
  echo "soak: FAILED: $*" >&2
  echo "soak: the run is kept in $work" >&2
  exit 1
}

echo "soak: $frames frames, seed $seed, $program"
start=$(date +%s)
rc=0
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=1:exitcode=86:quarantine_size_mb=4 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$program" --headless --seed "$seed" --script soak.txt --frames "$frames" -cheat \
  >stdout.txt 2>stderr.txt) || rc=$?
echo "soak: finished in $(($(date +%s) - start)) s with status $rc"

[ "$rc" = 0 ] || fail "exit status $rc; $(tail -n 20 "$work/stderr.txt")"
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: " "$work/stderr.txt"; then
  fail "sanitizer report: $(grep -m 5 -E "ERROR|runtime error|SUMMARY" "$work/stderr.txt")"
fi
grep -q "Exception" "$work/logfile.txt" && fail "exception in the log: $(grep -m 3 Exception "$work/logfile.txt")"
for f in base end; do [ -f "$work/$f.txt" ] || fail "no state dump $f.txt"; done
value() { sed -n "s/^$1=//p" "$work/$2.txt"; }
rss_base=$(value RSS base)
rss_end=$(value RSS end)
[ -n "$rss_base" ] && [ "$rss_base" -gt 0 ] || fail "no resident memory in the dump"
echo "soak: resident memory $rss_base kB at frame $base, $rss_end kB at frame $frames"
echo "soak: at the end: mission $(value CurrentMission end), round $(value CampaignRound end), \
state $(value GameState end), screen $(value Screen end)"
[ $((rss_end * 10)) -le $((rss_base * 11)) ] || fail "resident memory grew by more than 10 %"
rm -rf "$work"
echo "soak: passed"
