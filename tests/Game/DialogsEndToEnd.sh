#!/usr/bin/env bash
# End-to-end: the dialog kit under Xvfb, driven by real input events. In the game: the campaign
# menu's escape menu asks before it goes to the main menu; 'n' answers no and leaves the escape menu
# open, whose item asks again; yes goes to the main menu, whose frame ('r') matches the one the shell
# composes. In the dialog host: a save name typed with refused characters, three help pages leafed
# and closed, the recruitment slider dragged and confirmed, and the lobby's person sheet with its
# recruitment confirmed.
# Usage: DialogsEndToEnd.sh TORVASK DEMODATA SHELLTESTS DIALOGHOST
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 shelltests=$3 host=$4

# One main menu frame taken now (screenshots on, then off once it is written in full) matches the
# composed one.
menu_matches() {
  rm -f screenshots/screen_menu-frame*.bmp
  xdotool key r
  for _ in $(seq 100); do
    ls screenshots/screen_menu-frame*.bmp >/dev/null 2>&1 && break
    sleep 0.05
  done
  xdotool key r
  sleep 0.5
  local shot
  shot=$(ls screenshots/screen_menu-frame*.bmp 2>/dev/null | head -n 1)
  [ -n "$shot" ] && cmp -s "$shot" "$work/expected/menu.bmp"
}

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
mkdir -p "$work/expected"
TORVASK_DEMO_DATA="$work/game" TORVASK_FRAME_OUT="$work/expected" \
  "$shelltests" --gtest_filter='DemoMenuFrameTest.*' >/dev/null || fail "composing the expected frames"
[ -s "$work/expected/menu.bmp" ] || fail "no expected menu frame"

cd "$work/game"
reach_campaign_menu "$game"
# The escape menu drops in; its main-menu item opens the question; 'n' closes it with no.
xdotool key Escape
sleep 3
xdotool mousemove 394 419 click 1
sleep 1.5
xdotool key n
sleep 1.5
# The item asks again (the escape menu is still there); yes slides the menu up to the main menu.
xdotool mousemove 394 419 click 1
sleep 1.5
xdotool mousemove 648 449 click 1
xdotool mousemove 900 80
matched=
for _ in $(seq 30); do
  alive_or_fail "the main menu after yes"
  if menu_matches; then matched=1; break; fi
  sleep 0.5
done
[ -n "$matched" ] || fail "no main menu frame after yes matches the composed one"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=


start_host input timeout=60000
xdotool type --delay 60 'ab:c?d*'
xdotool key Return
host_says 'dialog 10 closed m_bOk=1 m_szBuffer="abcd"'

start_host help kind=0 timeout=60000
xdotool mousemove 850 745 click 1
sleep 1
xdotool click 1
sleep 1
xdotool mousemove 500 300 click 1
host_says 'dialog 56 closed page=2 pages=3'

start_host recruit budget=500 type=0 count=10 timeout=60000
# The bar of 130 pixels starts at x 398; 10 units put the thumb at 413, 41 units at 464.
xdotool mousemove 418 592 mousedown 1
for x in 430 445 455 464; do xdotool mousemove "$x" 600; sleep 0.2; done
xdotool mouseup 1
sleep 0.3
xdotool mousemove 773 660 click 1
host_says 'dialog 36 closed m_bOk=1 type=0 count=41 budget=469'
# The lobby's person sheet opens the recruitment at once; its OK is what the sheet reports when a
# press beside its buttons closes it.
start_host personnel lobby=1 budget=500 timeout=60000
xdotool mousemove 773 660 click 1
# The sheet takes the press only once the recruitment has closed, which a loaded machine can delay:
# the press is given again each second until the host ends.
for _ in $(seq 20); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || break
  xdotool mousemove 400 300 click 1
done
host_says 'dialog 37 closed m_bRecruited=1'
# Every text drawn on the way had its words.
texts_clean "the dialogs"
echo "PASS"
