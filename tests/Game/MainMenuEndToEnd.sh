#!/usr/bin/env bash
# End-to-end: the game on the demo data under Xvfb with Mesa, driven by real input events: it reaches
# the main menu, whose screenshot ('r') matches the frame the shell composes in memory; the options
# dialog opens and closes (the options file is written, the menu comes back); exit ends the process
# with status 0 and an empty log. Prints the time from start to the first menu frame.
# Usage: MainMenuEndToEnd.sh TORVASK DEMODATA SHELLTESTS
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 shelltests=$3

now_ms() { date +%s%3N; }
count() { ls "$work/game/screenshots" | wc -l; }
# Stops screenshots if they are being taken (the 'r' presses at start leave them either way).
screenshots_off() {
  local before
  before=$(count)
  sleep 0.8
  if [ "$(count)" -gt "$before" ]; then
    xdotool key r
    sleep 0.5
  fi
}
# The first frame saved from now on (frames of a mode are numbered from 0): screenshots on until it
# is written, then off. Prints its path.
screenshot() {
  local n
  screenshots_off
  n=$(count)
  xdotool key r
  for _ in $(seq 200); do
    [ "$(count)" -gt "$n" ] && break
    sleep 0.1
  done
  xdotool key r
  local shot="$work/game/screenshots/screen_menu-frame$n.bmp"
  # Written in full: the size of a 1024 x 768 picture.
  for _ in $(seq 50); do
    [ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -ge "$(stat -c %s "$work/expected/menu.bmp")" ] && break
    sleep 0.1
  done
  echo "$shot"
}

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
mkdir -p "$work/expected"
TORVASK_DEMO_DATA="$work/game" TORVASK_FRAME_OUT="$work/expected" \
  "$shelltests" --gtest_filter='DemoMenuFrameTest.*' >/dev/null || fail "composing the expected frames"
[ -s "$work/expected/menu.bmp" ] || fail "no expected menu frame"

cd "$work/game"
# The pointer waits where the window will open: with no window manager the window under it gets the
# keyboard, and nothing there reacts to the pointer.
xdotool mousemove 900 80
start=$(now_ms)
start_game "$game"
# The first frame of the menu: 'r' once, then up to 10 s for a frame; again while none came (a press during start-up
# is lost, and a press at every look would leave recording off as often as on when a loaded machine takes them in
# bunches). Start-up may take long on a slow machine: waited for while the program runs.
first_frame() {
  local deadline=$((SECONDS + 10))
  xdotool key r
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ "$(mode_count menu)" -gt 0 ] && return 0
    sleep 0.2
  done
  return 1
}
E2E_PATIENCE=$((E2E_PATIENCE * 3)) wait_for "frame of the main menu" first_frame
first=$(now_ms)
echo "time to the first main menu frame: $((first - start)) ms"

# The panel has slid in: the menu at rest.
sleep 0.5
shot=$(screenshot)
cmp -s "$shot" "$work/expected/menu.bmp" || fail "the main menu frame $shot differs from the composed one"

# Options: the panel slides out and the dialog slides down (a modal dialog holds the screenshots);
# Return slides it up and closes it, which writes the options file; the panel comes back.
# Every write replaces the file: a new inode.
options_before=$(stat -c %i data/cmn/cmn_data_option_settings.opt)
xdotool mousemove 200 192 click 1
sleep 1.5
# Return, again while the dialog is still on its way (a click there hits nothing else).
for _ in $(seq 20); do
  xdotool mousemove 659 635 click 1
  for _ in $(seq 10); do
    [ "$(stat -c %i data/cmn/cmn_data_option_settings.opt)" != "$options_before" ] && break 2
    sleep 0.1
  done
done
[ "$(stat -c %i data/cmn/cmn_data_option_settings.opt)" != "$options_before" ] || fail "the options dialog did not open and close"
# The dialog had the pointer's moves: one more lets the menu's item lose its highlight.
xdotool mousemove 900 80
sleep 0.5
shot=$(screenshot)
cmp -s "$shot" "$work/expected/menu.bmp" || fail "after the options dialog the menu frame $shot differs"

# Exit: the farewell screen, then any key ends the program.
xdotool mousemove 200 332 click 1
sleep 1
# A key before the farewell screen is there does nothing in the menu: press until the program ends.
for _ in $(seq 20); do
  kill -0 "$pid" 2>/dev/null || break
  xdotool key space
  for _ in $(seq 5); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.1; done
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
if [ -s result.txt ]; then fail "the log is not empty"; fi
if grep -q "^Torvask:" "$work/stderr.txt"; then fail "an error line on the error stream"; fi
echo "PASS"
