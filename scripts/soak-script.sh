#!/usr/bin/env bash
# scripts/soak-script.sh FRAMES SEED
# Writes to standard output a seeded random input script for the headless driver, FRAMES frames
# long, for a program started with -cheat: through the dock menus into a mission, random play
# (movement, dashes, afterburner, both fire buttons, the special shot, the air strike,
# purchases, pause), then the mission won, lost by Esc or left to run, and back through the
# mission's end screen into the next one. The same FRAMES and SEED give the same script.
set -euo pipefail
frames=${1:?frames}
seed=${2:-1}
RANDOM=$seed

# r N: a random number 0..N-1 in $R (RANDOM gives 15 bits; two draws for larger ranges).
r() { R=$(((RANDOM * 32768 + RANDOM) % $1)); }

out() { [ "$1" -ge 1 ] && [ "$1" -le "$frames" ] && echo "$*" || true; }
click() { # frame x y [button]
  out "$1" mouse "$2" "$3"
  out $(($1 + 1)) click "${4:-left}"
}
hold() { # frame duration key
  out "$1" key down "$3"
  out $(($1 + $2)) key up "$3"
}

# Dock buttons (centres): new game, mission tab, briefing start, failed screen, Continue.
NEW="85 290" TAB="900 740" START="845 615" FAILED="770 605" CONTINUE="845 613"
MOVES=(203 205 200 208 30 32 17 31)

f=2
first=1
while [ $f -lt $((frames - 20)) ]; do
  # Back in the dock: whatever end screen is up, then some menu use, then the next mission.
  click $f $FAILED
  f=$((f + 4))
  click $f $CONTINUE
  f=$((f + 4))
  if [ $first = 1 ]; then
    click $f $NEW
    f=$((f + 4))
    first=0
  fi
  r 4
  for _ in $(seq 1 $R); do
    # Shop, lists and tabs; the left column (main menu items, exit among them) stays clear.
    r 800
    x=$((200 + R))
    r 700
    click $f $x $((40 + R))
    f=$((f + 4))
  done
  r 6
  if [ $R = 0 ]; then
    out $f vk 27 # Esc in the dock: the main menu
    f=$((f + 3))
  fi
  click $f $TAB
  f=$((f + 4))
  click $f $START
  f=$((f + 6))

  # The mission.
  r 3
  [ $R != 0 ] && out $f tap 211 # cheat: hit points 99999
  r 2
  [ $R = 0 ] && out $((f + 1)) tap 181 # cheat: equipment refilled
  r 2500
  end=$((f + 300 + R))
  t=$((f + 2))
  while [ $t -lt $end ]; do
    r 14
    case $R in
      0 | 1 | 2)
        r 8
        key=${MOVES[$R]}
        r 60
        hold $t $((1 + R)) $key
        ;;
      3)
        r 4
        key=${MOVES[$R]}
        out $t tap $key
        out $((t + 4)) tap $key # double tap: a dash
        ;;
      4)
        r 90
        hold $t $((1 + R)) 42 # afterburner
        ;;
      5 | 6)
        r 120
        out $t button down left
        out $((t + 1 + R)) button up left
        ;;
      7)
        r 2
        if [ $R = 0 ]; then out $t click right; else out $t tap 57; fi
        ;;
      8)
        r 2
        if [ $R = 0 ]; then out $t click middle; else out $t tap 2; fi # special shot
        ;;
      9)
        r 2
        if [ $R = 0 ]; then out $t tap 28; else out $t tap 3; fi # air strike
        ;;
      10)
        r 9
        out $t tap $((2 + R)) # reinforcement purchase, keys 1 to 9
        ;;
      11)
        r 60
        out $t vk 80 # pause and resume
        out $((t + 2 + R)) vk 80
        ;;
      *)
        r 1024
        x=$R
        r 700
        out $t mouse $x $((30 + R))
        ;;
    esac
    r 20
    t=$((t + 1 + R))
  done
  r 4
  case $R in
    0 | 1) out $end tap 199 ;; # cheat: the mission won
    2) out $end vk 27 ;;       # Esc: the mission lost
    *) ;;                      # left to run: it goes on in the next round of dock clicks
  esac
  f=$((end + 8))
done
