#!/usr/bin/env bash
# Renders every dock screen and a mission frame headless into a folder, in both languages:
#   scripts/screens.sh [OUT]   (default build/screens; needs the build in build/)
# en-*.png and cz-*.png: menu, load and save lists, shop, briefing, missions 1 and 2, completed,
# failed.
# The run plays the campaign once round with the cheat key Home (win at once), so the lists
# show real saves, the autosave of the last map among them.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=${1:-$ROOT/build/screens}
case "$OUT" in /*) ;; *) OUT=$ROOT/$OUT ;; esac
mkdir -p "$OUT"
WORK=$(mktemp -d /tmp/korvatan-screens.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

F=5
at() { echo "$F $*"; }
wait_() { F=$((F + ${1:-4})); }
click() { # x y: move there, click on the next frame
  at mouse "$1" "$2"
  wait_ 1
  at click left
  wait_ 4
}
shot() { # name, cursor parked at x y first
  at mouse "$2" "$3"
  wait_ 2
  at shot "$OUT/$P-$1.png"
  wait_ 1
}
win() { # from the briefing: start, play a moment, win with Home
  click 800 610
  at mouse 700 350
  wait_ 1
  at button down left
  wait_ "$1"
  [ -z "${2:-}" ] || at shot "$OUT/$P-$2.png"
  wait_ 1
  at button up left
  wait_ 2
  at tap 199
  wait_ 6
}
script() {
  [ "$P" = en ] || click 20 20 # the Czech flag
  shot menu 300 500
  click 50 340 # load list (empty)
  shot load-empty 300 500
  click 50 290 # new game
  click 600 740 # shop
  shot shop 700 300
  click 400 530 # the air strike
  shot shop9 700 650
  click 850 740 # briefing
  shot briefing 850 500
  win 340 mission
  shot completed 500 500
  click 800 610 # continue: the shop
  click 850 740
  win 1500 mission2
  click 800 610
  click 850 740
  win 20
  click 800 610 # the campaign starts again; slot 10 holds its autosave
  click 120 740 # main menu
  click 50 390 # save list
  click 600 165 # save into slot 1
  shot save 300 500
  click 50 340
  shot load 300 500
  click 850 740
  click 800 610 # start and abort
  wait_ 10
  at vk 27
  wait_ 4
  shot failed 500 500
  at quit
}
for P in en cz; do
  rm -rf "$WORK/game" && cp -r build/game "$WORK/game"
  F=5
  script >"$WORK/script.txt"
  (cd "$WORK/game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$ROOT/build/korvatan" \
    --headless --seed 7 --script "$WORK/script.txt" -cheat >/dev/null)
done
ls "$OUT"
