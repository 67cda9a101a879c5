#!/usr/bin/env bash
# End-to-end: the world map in worldhost under Xvfb, driven by real input events. The screens'
# campaign 1 with seed 7: frames 0, 1 and 60 equal those datatool worldscreen composes in memory; a
# click closes the first help; a right click on the ruler's portrait opens his person sheet, a click
# beside its buttons closes it; an army is raised in the army management panel and another one walks,
# as the same presses do in memory (datatool worldinput); closing the window ends the host with status 0
# and its closing line.
# A season of automatic play in the host ends it by itself with the season's line composed in memory.
# A game folder without the background picture is refused with the picture's path on the error stream.
# Usage: WorldMapEndToEnd.sh WORLDHOST DATATOOL DEMODATA
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

host=$1 datatool=$2 demodata=$3
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }

# The demo data with the map's geography built once (the map then reads it instead of building it, with
# a progress frame shown for each step); each run takes a fresh copy, as the first help is shown once.
mkdir -p "$work/cached" && "$copy_demo_data" "$demodata" "$work/cached"
"$datatool" world "$work/cached" 1 >/dev/null || fail "building the map's geography"
fresh() { rm -rf "$1" && mkdir -p "$1" && cp -R "$work/cached"/. "$1"; }

mkdir -p "$work/expected" "$work/shots"
for n in 0 1 60; do
  fresh "$work/composed"
  (cd "$work/composed" && "$datatool" worldscreen . 1 7 "$n" --bmp "$work/expected/$n.bmp" >/dev/null) ||
    fail "composing frame $n in memory"
done

# Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
close_window() {
  python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, event.xclient.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
EOF
}

host_window() { xdotool search --name '^worldhost$' 2>/dev/null | head -n 1; }
host_said() { grep -qx "$1" "$work/host.txt"; }
# A frame written whole: the 1024 x 768 24-bit picture's size.
shot_written() { [ -f "$1" ] && [ "$(stat -c %s "$1")" -eq 2359350 ]; }

fresh "$work/game"
cd "$work/game"
# The pointer rests outside the map's buttons, so that the frames compared see no hover.
xdotool mousemove 900 80
mkdir -p -m 700 "$work/run"
(XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  exec "$host" . --new 1 7 --shot-at 0 "$work/shots/0.bmp" --shot-at 1 "$work/shots/1.bmp" \
  --shot-at 60 "$work/shots/60.bmp" >"$work/host.txt" 2>"$work/stderr.txt") &
pid=$!
# Start-up and sixty frames of the sanitizer build on Mesa's software rasteriser take a while.
E2E_PATIENCE=$((E2E_PATIENCE * 4)) wait_for "frame 60" shot_written "$work/shots/60.bmp"
for n in 0 1 60; do
  cmp -s "$work/shots/$n.bmp" "$work/expected/$n.bmp" || fail "frame $n differs from the one composed in memory"
done
wait_for "the first help" host_said "dialog 56 opened"
# The help has slid in by frame 60: a click beside its buttons closes it.
xdotool mousemove 500 300 click 1
wait_for "the first help's closing" host_said "dialog 56 closed"
xdotool mousemove 768 687 click 3
wait_for "the person sheet" host_said "dialog 37 opened"
# The sheet closes on a click beside its buttons (ESC does nothing while a dialog is open).
xdotool mousemove 400 300 click 1
wait_for "the person sheet's closing" host_said "dialog 37 closed"
# The army management panel by its key: the AGE header, tab 2, create-army mode, two rows, the marshal
# and OK raise an army at the capital; the minimap brings army 1 into view, a click selects it, the
# army control button puts it under the player's orders and a click on the map sends it to a point in
# its reach, where warrior monks meet it. The same presses in memory give the same capital's armies
# and the same meeting.
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
xdotool key a
wait_for "the army management panel" host_said "panel army"
for point in "657 283" "609 253" "711 588" "717 383" "717 403" "843 609" "884 609"; do click $point; done
wait_for "the army management panel lowered" host_said "panel -"
click 136 727
click 530 319
wait_for "the army info panel" host_said "info up"
click 827 693
click 570 306
wait_for "the monks on the army's way" host_said "dialog 3 opened"
xdotool mousemove 400 300 click 1
wait_for "the monks' notice closing" host_said "dialog 3 closed"
fresh "$work/composed"
presses=$(cd "$work/composed" && "$datatool" worldinput . 1 7 frames:60 click:500,300 frames:1 rclick:768,687 \
  frames:1 click:400,300 frames:1 char:a frames:20 click:657,283 click:609,253 click:711,588 click:717,383 \
  click:717,403 click:843,609 click:884,609 frames:20 click:136,727 click:530,319 frames:15 click:827,693 \
  click:570,306 frames:200 click:400,300 frames:1 2>/dev/null) || fail "the same presses in memory"
grep -q '^click:884,609 .* armies=1:5,9:1,10:1,12:2 ' <<<"$presses" ||
  fail "the army was not raised in memory: $(grep '^click:884,609' <<<"$presses")"
grep -q '^frames:200 .* dialog=3:LOCALTEXT_VRS_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK ' <<<"$presses" ||
  fail "the army's walk in memory met no monks: $(grep '^frames:200' <<<"$presses")"
window=$(host_window)
[ -n "$window" ] || fail "no window named worldhost"
close_window "$window" || fail "the window could not be asked to close"
wait_for_end "after its window was closed"
[ "$status" -eq 0 ] || fail "worldhost ended with status $status after its window was closed"
grep -Eq '^exit frames=[0-9]+ date=1548/0 armies=([0-9]+:[0-9]+,[0-9]+:[0-9]+;)*[0-9]+:[0-9]+,[0-9]+:[0-9]+ hash=[0-9a-f]{16}$' \
  "$work/host.txt" || fail "no closing line: $(cat "$work/host.txt")"
# The army raised in memory (the capital's new army id) stands in the window's campaign too, its two
# generals' strength with it.
exit_armies=$(sed -n 's/^exit .* armies=\([^ ]*\) .*/\1/p' "$work/host.txt")
before=$(grep '^click:843,609' <<<"$presses" | sed 's/.* armies=\([^ ]*\) .*/\1/')
after=$(grep '^click:884,609' <<<"$presses" | sed 's/.* armies=\([^ ]*\) .*/\1/')
raised=${after#"$before",}
[ "$raised" != "$after" ] && [ -n "$raised" ] || fail "no army raised in memory: $before -> $after"
grep -Eq "(^|;)${raised%%:*}:[0-9]+,[0-9]+:[1-9][0-9]*(;|$)" <<<"$exit_armies" ||
  fail "army ${raised%%:*} raised in memory is not in the window's: $exit_armies"

# Automatic play on screen: the host ends by itself after the season, whose line is the one the map
# composed in memory prints.
fresh "$work/composed"
expected=$(cd "$work/composed" && "$datatool" worldscreen . 1 7 0 --seasons 1 | tail -n 1) ||
  fail "a season of automatic play in memory"
cd "$work"
fresh "$work/game"
cd "$work/game"
(XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  exec "$host" . --new 1 7 --autoplay 1 >"$work/host.txt" 2>"$work/stderr.txt") &
pid=$!
E2E_PATIENCE=$((E2E_PATIENCE * 4)) wait_for_end "after its season of automatic play"
[ "$status" -eq 0 ] || fail "worldhost ended automatic play with status $status"
grep -qxF "$expected" "$work/host.txt" || fail "the season's line on screen is not '$expected': $(cat "$work/host.txt")"

# Without the background picture the host ends at once, naming the picture.
fresh "$work/nobackground"
rm "$work/nobackground/images/wrld/CampaignLong/wrld_bkgnd_big.bmp"
cd "$work/nobackground"
status=0
XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$host" . --new 1 7 >/dev/null 2>"$work/stderr.txt" || status=$?
[ "$status" -ne 0 ] || fail "worldhost started without the background picture"
grep -q 'wrld_bkgnd_big.bmp' "$work/stderr.txt" || fail "the background's path is not on the error stream"
# Every text drawn on the way had its words (a table's cell may be empty).
texts_clean "the world map and army management" 0 words
echo "PASS"
