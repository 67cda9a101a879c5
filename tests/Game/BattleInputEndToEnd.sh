#!/usr/bin/env bash
# End-to-end: the battle commanded by real input under Xvfb, on the demo data. The road of the campaign to the
# deployment screen (New Campaign, OK of the clan's popup, OK of the mission briefing), its first-time help
# closed, automatic deployment, the recording named "e2e", Start: the army enters the battle, whose first-time help a click
# closes. Then xdotool gives the battle: a click on the first portrait, the move button, a click on the field
# dragged 100 pixels for the facing, a click on empty ground, the halt button, the army formation button; a hot
# key, the wheel both ways, a middle-button drag and a rubber band, the arrow keys. The game stays up without an
# error; the escape menu's main-menu item, answered yes, ends the battle and writes its replay, in which
# `datatool battle GAMEFOLDER replay e2e 2000` runs the two orders given (or more).
# Usage: BattleInputEndToEnd.sh TORVASK DEMODATA DATATOOL
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 datatool=$3
rest_x=640 rest_y=740

# A click (button $3, left by default) at the point, the pointer then left there.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click "${3:-1}"
  sleep 0.5
}
# A drag with button $5 (left by default) as a hand makes it: press, a move halfway, a move to the end, release.
drag() {
  local button=${5:-1}
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown "$button"
  sleep 0.3
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.2
  xdotool mousemove "$3" "$4"
  sleep 0.3
  xdotool mouseup "$button"
  sleep 0.5
}
# A key held down for a moment (the camera steps while it is down).
hold_key() {
  xdotool keydown "$1"
  sleep 0.6
  xdotool keyup "$1"
  sleep 0.3
}
# The game has handled the step's input and run frame steps since: two frames are saved after it (recording stays
# on from step to step; the frames are removed). A loaded machine handles a frame's queued clicks together, before
# the order panel changes between them, without this.
settle() {
  record_frames bttl3D || fail "no frame of the battle after $1"
  rm -f screenshots/screen_bttl3D-frame*.bmp
}
step_done() {
  settle "$1"
  alive_or_fail "$1"
  # Recording stays on across the steps; its stop after 600 frames is a notice, and record_frames presses 'r' again.
  errors=$({ grep "^Torvask" "$work/stderr.txt" || true; } | { grep -v "recording stopped by itself after 600 frames" || true; })
  [ -n "$errors" ] && fail "an error on the error stream after $1: $errors"
  echo "ok: $1"
}

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
cd "$work/game"
reach_campaign_menu "$game"
click_until 900 620 mission 120 3
sleep 1.5
click_until 420 715 tctc 100 4
# The deployment's first-time help slides in; a click closes it.
sleep 3
click_at 500 400
sleep 1
# Automatic deployment: the whole army takes the field (the lord alone can be beaten before a loaded machine has
# given every step, and a beaten army's end box takes no Escape).
click_at 969 86
sleep 1
# The record button's prompt takes the replay's name (Enter is its OK); Start with the lord at headquarters.
click_at 847 729
sleep 1.5
xdotool type --delay 100 e2e
sleep 0.3
xdotool key Return
sleep 0.8
click_at 947 729
# The battle loads, then its first-time help slides in (no frame is saved while it is up): a click closes it.
rm -f screenshots/screen_bttl3D-frame*.bmp
close_help_until bttl3D
echo "ok: recorded as \"e2e\", Start: the battle mode, its help closed"

# The first portrait selects the lord's division; the move button awaits a target; a click on the field, dragged
# 100 pixels to the east, gives the target and the facing; a click on empty ground clears the selection.
click_at 35 700
sleep 0.5
step_done "the first portrait clicked"
click_at 950 751
step_done "the move button clicked"
drag 500 350 600 350
step_done "the field clicked and the facing dragged 100 pixels"
click_at 600 150
sleep 0.5
step_done "empty ground clicked"
# With nothing selected the army's buttons show: halt, then the army formation button.
click_at 950 719
step_done "the halt button clicked"
click_at 908 687
click_at 600 150
step_done "the army formation button clicked"
# A hot key, the wheel both ways, a middle-button drag, a rubber band and the arrow keys.
xdotool key 1
sleep 0.5
step_done "a hot key"
xdotool mousemove 500 350
for b in 4 4 5; do xdotool click "$b"; sleep 0.3; done
step_done "the wheel"
drag 600 300 400 260 2
step_done "a middle-button drag"
drag 300 250 700 500
step_done "a rubber band"
for key in Left Up Right Down; do hold_key "$key"; done
step_done "the arrow keys"
xdotool mousemove $rest_x $rest_y

# The escape menu's main-menu item, answered yes: the battle ends and writes its replay. The menu is a modal box
# (no frame is saved while it is up): that is how the script knows it came. An Escape that closed a panel still
# open leaves no menu: it is given again; a box still up after a try is closed by Escape first.
# True when no frame of the battle is saved within 15 s of a press of F12, the battle's recording key (recording
# turned off before and after).
battle_held() {
  local before held=1
  mode_recording_off bttl3D 5
  before=$(mode_count bttl3D)
  xdotool key F12
  for _ in $(seq 150); do
    [ "$(mode_count bttl3D)" -gt "$before" ] && { held=0; break; }
    alive_or_fail "a frame of the battle"
    sleep 0.1
  done
  xdotool key F12
  [ "$held" -eq 1 ]
}
replay=
for _ in 1 2 3 4 5 6; do
  if battle_held; then
    xdotool key Escape
    sleep 3
    continue
  fi
  xdotool key Escape
  sleep 3
  battle_held || continue
  click_at 484 429
  sleep 3
  xdotool key y
  for _ in $(seq 600); do
    replay=$(find "$work/game" -iname 'e2e.rpd' | head -n 1)
    [ -n "$replay" ] && break
    alive_or_fail "the replay written"
    sleep 0.1
  done
  [ -n "$replay" ] && break
done
[ -n "$replay" ] || fail "no replay written after the escape menu's main-menu item was answered yes"
kill -TERM "$pid"
wait_for_end "after SIGTERM"
line=$("$datatool" battle "$work/game" replay e2e 2000) || fail "datatool battle replay e2e: $line"
orders=$(sed -n 's/.* orders \([0-9]*\) .*/\1/p' <<<"$line")
[ -n "$orders" ] && [ "$orders" -ge 2 ] || fail "the replay ran fewer than two orders: $line"
echo "ok: the replay runs the orders given: $line"
echo "PASS"
