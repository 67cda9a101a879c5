#!/usr/bin/env bash
# End-to-end: the palace over the world map in worldhost under Xvfb, driven by real input events. The screens'
# campaign 1 with seed 7: P opens the palace on the treaties page, whose frame equals the one datatool palace
# composes in memory; Tab visits the pages up to the emperor's, each frame equal to the tool's after as many tabs; a header
# click on the persons page sorts its list (the frame changes, and a second click changes it again); Escape
# closes the palace, and the main stream's draw count in the palace's opening and closing log lines is the same
# (the host keeps warnings in the log: --log 75). P opens it again: on the cities page a governor's portrait
# dragged onto the city without governor and confirmed pays the cost the tool reports: the main information panel
# shows the capital's gold less that cost, as the tool's frame after the same governor action does.
# Usage: PalaceEndToEnd.sh WORLDHOST DATATOOL DEMODATA
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

host=$1 datatool=$2 demodata=$3

mkdir -p "$work/cached" && "$copy_demo_data" "$demodata" "$work/cached"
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
# The governor move of the cities page: Glenbarrow's governor (person 61, the second candidate row) to Wildmarch
# (city 30, the first city row, without governor).
governor_person=61 governor_city=30
fresh "$work/composed"
(cd "$work/composed" && "$datatool" palace . 1 7 look tab tab governor $governor_person $governor_city \
  --bmp "$work/expected/governor.bmp" >"$work/governor.txt") || fail "composing the governor move in memory"
gold_before=$(sed -n 's/^look .* gold=\([0-9]*\) .*/\1/p' "$work/governor.txt")
read -r gold_after cost < <(sed -n 's/^governor .* gold=\([0-9]*\) .* cost=\([0-9]*\)$/\1 \2/p' "$work/governor.txt")
[ -n "$cost" ] && [ "$cost" -gt 0 ] && [ "$((gold_before - cost))" -eq "$gold_after" ] ||
  fail "the tool's governor move: gold $gold_before, cost '$cost', gold after '$gold_after'"

host_said() { grep -qx "$1" "$work/host.txt"; }
# The host said the line at least N times: host_said_times LINE N.
host_said_times() { [ "$(grep -cx "$1" "$work/host.txt")" -ge "$2" ]; }
# The draw counts of the palace's opening and closing log lines (worldhost's own log), in order, one a line.
palace_draws() { sed -n 's/^CDDDlgPalace: \(opened\|closed\), draws=\([0-9]*\)$/\1 \2/p' "$work/game/worldhost.txt"; }
# The rectangle [x0, x1) x [y0, y1) of two 24-bit 1024 x 768 pictures holds the same pixels: same_area A B X0 Y0 X1 Y1.
same_area() {
  python3 - "$@" <<'EOF2'
import struct, sys
a, b, x0, y0, x1, y1 = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:7])
def rows(path):
    data = open(path, "rb").read()
    offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    return [data[offset + (height - 1 - y) * stride + 3 * x0:offset + (height - 1 - y) * stride + 3 * x1]
            for y in range(y0, y1)]
sys.exit(0 if rows(a) == rows(b) else 1)
EOF2
}

fresh "$work/game"
cd "$work/game"
xdotool mousemove 1000 10
mkdir -p -m 700 "$work/run"
(XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  exec "$host" . --new 1 7 --log 75 >"$work/host.txt" 2>"$work/stderr.txt") &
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
xdotool key Escape
wait_for "the palace's closing" host_said "dialog 22 closed"
wait_for "the palace's closing log line" eval '[ "$(palace_draws | grep -c "^closed")" -ge 1 ]'
looked=$(palace_draws | head -n 2 | tr '\n' ' ')
case "$looked" in
  "opened "*" closed "*) ;;
  *) fail "the palace's opening and closing log lines: '$looked'" ;;
esac
read -r _ opened_draws _ closed_draws <<<"$looked"
[ "$opened_draws" = "$closed_draws" ] || fail "only looking, the draws went from $opened_draws to $closed_draws"
# GOVERNOR-DROP: P opens the palace again (its help is not shown twice); two tabs reach the cities page.
xdotool key p
wait_for "the palace's second opening" host_said_times "dialog 22 opened" 2
frame_settles page0
xdotool key Tab
sleep 1
xdotool key Tab
sleep 1
frame_settles page2
# The candidate's row pressed, his portrait dragged in steps (the drag starts 4 pixels out) onto the city's row.
xdotool mousemove 800 71 mousedown 1
for point in "796 75" "760 120" "600 250" "400 380" "200 435"; do
  sleep 0.2
  xdotool mousemove $point
done
sleep 0.5
xdotool mouseup 1
# The cost confirmation (over the page, state-driven): 'y' answers it and any warning after it; a message box left
# open over the page is clicked inside, where the governor panel beneath has no sprite; until the main information
# panel shows what the tool's does after the move.
moved=
for _ in $(seq 20); do
  alive_or_fail "the governor move"
  xdotool key y
  sleep 1
  take_shot moving
  if same_area "$work/moving.bmp" "$work/expected/governor.bmp" 0 0 620 88 &&
     same_area "$work/moving.bmp" "$work/expected/governor.bmp" 226 171 609 369; then
    moved=1
    break
  fi
  if ! same_area "$work/moving.bmp" "$work/expected/governor.bmp" 226 171 609 369; then
    xdotool mousemove 700 400 click 1 mousemove 1000 10
    sleep 1
  fi
done
[ -n "$moved" ] || fail "after the governor's drop and its answer the gold shown is not $gold_before - $cost = $gold_after"
same_area "$work/moving.bmp" "$work/expected/page2.bmp" 0 0 620 88 && fail "the governor move left the gold as it was"
xdotool key Escape
wait_for "the palace's second closing" host_said_times "dialog 22 closed" 2
# Every text drawn on the way had its words (a table's cell may be empty).
texts_clean "the palace" 0 words
echo "PASS"
