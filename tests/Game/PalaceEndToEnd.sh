#!/usr/bin/env bash
# End-to-end: the palace over the world map in worldhost under Xvfb, driven by real input events. The screens'
# campaign 1 with seed 7: P opens the palace on the treaties page, whose frame equals the one datatool palace
# composes in memory; Tab visits the pages up to the emperor's, each frame equal to the tool's after as many tabs; a header
# click on the persons page sorts its list (the frame changes, and a second click changes it again); Escape
# closes the palace. (That looking draws nothing is checked in memory: datatool palace's look, PalaceTests.)
# Usage: PalaceEndToEnd.sh WORLDHOST DATATOOL DEMODATA
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

host=$1 datatool=$2 demodata=$3

mkdir -p "$work/cached" && cp -R "$demodata"/. "$work/cached"
"$datatool" world "$work/cached" 1 >/dev/null || fail "building the map's geography"
fresh() { rm -rf "$1" && mkdir -p "$1" && cp -R "$work/cached"/. "$1"; }

# The frames in memory: the treaties page, then after 1 to 4 tabs (ninja, cities, special items, marriage; the
# emperor's tab asks its question at once, so the run stops before it).
mkdir -p "$work/expected"
tabs=()
for n in 0 1 2 3 4; do
  fresh "$work/composed"
  (cd "$work/composed" && "$datatool" palace . 1 7 "${tabs[@]}" --bmp "$work/expected/page$n.bmp" >/dev/null) ||
    fail "composing the palace's frame after $n tabs in memory"
  tabs+=(tab)
done

host_said() { grep -qx "$1" "$work/host.txt"; }

fresh "$work/game"
cd "$work/game"
xdotool mousemove 1000 10
mkdir -p -m 700 "$work/run"
(XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  exec "$host" . --new 1 7 >"$work/host.txt" 2>"$work/stderr.txt") &
pid=$!
E2E_PATIENCE=$((E2E_PATIENCE * 4)) wait_for "the first help" host_said "dialog 56 opened"
# The help slides in first: a click beside its buttons, again until it has closed.
for _ in $(seq 20); do
  host_said "dialog 56 closed" && break
  sleep 3
  xdotool mousemove 500 300 click 1
done
wait_for "the first help's closing" host_said "dialog 56 closed"
xdotool mousemove 1000 10
xdotool key p
wait_for "the palace" host_said "dialog 22 opened"
# The palace's own first help (its child: the host does not log it) slides in over it, late on a loaded machine:
# a click beside the map closes it, given again until the frame is the composed treaties page (a click after the
# help has gone meets no sprite of the treaties page).
for _ in $(seq 30); do
  alive_or_fail "the palace's treaties page"
  frame_matches page0 && break
  xdotool mousemove 800 200 click 1 mousemove 1000 10
  sleep 2
done
frame_settles page0
for n in 1 2 3 4; do
  xdotool key Tab
  sleep 1
  frame_settles "page$n"
done
# One frame taken as 'r' takes it, kept as $work/NAME.bmp.
take_shot() {
  rm -rf screenshots && mkdir -p screenshots
  xdotool key r
  for _ in $(seq 100); do ls screenshots/screen_*-frame*.bmp >/dev/null 2>&1 && break; sleep 0.05; done
  xdotool key r
  sleep 0.5
  cp "$(ls screenshots/screen_*-frame*.bmp | head -n 1)" "$work/$1.bmp" || fail "no frame taken for $1"
}
# The persons tab (the first) shows the chosen city's persons (none chosen): the map's nation button lists the
# whole clan; a click on the AGE header sorts it, a second one turns it round.
xdotool mousemove 30 735 click 1 mousemove 1000 10
sleep 1
xdotool mousemove 40 348 click 1 mousemove 1000 10
sleep 1
take_shot unsorted
xdotool mousemove 251 414 click 1 mousemove 1000 10
sleep 1
take_shot sorted
cmp -s "$work/unsorted.bmp" "$work/sorted.bmp" && fail "a click on the AGE header left the persons page as it was"
xdotool mousemove 251 414 click 1 mousemove 1000 10
sleep 1
take_shot turned
cmp -s "$work/sorted.bmp" "$work/turned.bmp" && fail "a second click on the AGE header left the order as it was"
# GOVERNOR-DROP: the governor assignment's drop and its confirmation come here once the cities page takes drops.
xdotool key Escape
wait_for "the palace's closing" host_said "dialog 22 closed"
echo "PASS"
