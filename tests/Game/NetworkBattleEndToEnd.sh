#!/usr/bin/env bash
# End-to-end: a battle between two game processes on the demo data, each under its own X server, driven by
# xdotool on 127.0.0.1. They meet in the lobby (the host by Ctrl+Shift+M, the joiner by "-join"), hire one general
# each, get ready and the host starts. On each deployment screen its first-time help is closed, the recording is
# named "e2e", automatic deployment places the army and Start sends it; the battle begins on both once both have
# loaded. The joiner selects its first division and moves it; the host opens the chat with T and says "hi", which
# the joiner's screen shows. Forty seconds into the battle both leave by the escape menu's main-menu item, the host
# first. Neither side reports a desync (log or error stream), and `datatool battle GAMEFOLDER replay e2e 900` prints
# the same line for the host's replay and the joiner's.
# Usage: NetworkBattleEndToEnd.sh TORVASK DEMODATA DATATOOL
set -euo pipefail

command -v xwd >/dev/null || { echo "SKIP: xwd is not installed"; exit 77; }
source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 datatool=$3
port=$((28000 + $$ % 20000))
rest_x=640 rest_y=740
second_display
display1=$DISPLAY
options=data/cmn/cmn_data_option_settings.opt

# The options file's checksum in the current game folder (a first-time help saves the options as it opens).
options_sum() { cksum "$options" 2>/dev/null || true; }
# The first-time help of MODE: it has opened once the options file changed from $1 (the sum before the mode came);
# a click closes it, again until frames of the mode follow (close_help_until).
close_first_help() {
  local before=$1 mode=$2
  wait_for "the $mode mode's first-time help" eval '[ "$(options_sum)" != "$before" ]'
  close_help_until "$mode"
}
# A click at the point, the pointer then left there.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.3
}
# True when no frame of the mode comes within ten seconds of 'r' (a modal box holds it); recording is off again.
frames_held() {
  local before held=1
  mode_recording_off "$1" 3
  before=$(mode_count "$1")
  xdotool key "$(record_key "$1")"
  for _ in $(seq 100); do
    [ "$(mode_count "$1")" -gt "$before" ] && { held=0; break; }
    sleep 0.1
  done
  xdotool key "$(record_key "$1")"
  [ "$held" -eq 1 ]
}
# The game has handled the step's input and run since: two frames follow one press of 'r' (record_frames); then
# recording is off again and the frames are removed.
settle() {
  record_frames "$1" || fail "no frame of the $1 mode after $2"
  xdotool key "$(record_key "$1")"
  sleep 0.5
  mode_recording_off "$1" 1.5
  rm -f screenshots/screen_"$1"-frame*.bmp
}
# The colour "R G B" of the point X Y of the display's screen, by an X capture (the two-player deployment screen takes
# every character for its chat, so 'r' is no probe there): screen_pixel X Y.
screen_pixel() {
  xwd -root -silent | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
f = struct.unpack_from(">25I", data, 0)
header, byte_order, bpp, line = f[0], f[7], f[11], f[12]
red, green, blue, ncolours = f[14], f[15], f[16], f[19]
x, y = int(sys.argv[1]), int(sys.argv[2])
at = header + 12 * ncolours + y * line + x * (bpp // 8)
value = int.from_bytes(data[at:at + bpp // 8], "big" if byte_order else "little")
print(*(((value & mask) >> ((mask & -mask).bit_length() - 1)) for mask in (red, green, blue)))
' "$1" "$2"
}
# True when the region X0 Y0 X1 Y1 of the display's screen holds a colour far from its first point's (every second
# column looked at; the screen's sky steps by a few levels), by an X capture: screen_varied X0 Y0 X1 Y1.
screen_varied() {
  xwd -root -silent | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
f = struct.unpack_from(">25I", data, 0)
header, bpp, line, ncolours = f[0], f[11], f[12], f[19]
x0, y0, x1, y1 = map(int, sys.argv[1:5])
step, at = bpp // 8, header + 12 * ncolours
first = data[at + y0 * line + x0 * step:][:step]
far = any(max(abs(a - b) for a, b in zip(data[at + y * line + x * step:][:step], first)) > 40
          for y in range(y0, y1) for x in range(x0, x1, 2))
sys.exit(0 if far else 1)
' "$@"
}
# Two changes of the screen, by X captures, after a step: screen_settle WHAT.
screen_sum() { xwd -root -silent | cksum; }
screen_settle() {
  local before
  for _ in 1 2; do
    before=$(screen_sum)
    wait_for "the screen drawn again after $1" eval '[ "$(screen_sum)" != "$before" ]'
  done
}
# True while the record button's prompt is open: its green OK button is on the screen.
prompt_open() {
  local r g b
  read -r r g b <<<"$(screen_pixel 644 466)"
  [ "$g" -gt $((r + 40)) ] && [ "$g" -gt $((b + 40)) ]
}
prompt_closed() { ! prompt_open; }
# On the deployment screen: the record button's prompt named "e2e" (its entry cleared first of any character typed
# before it opened; Enter is its OK), automatic deployment, Start.
deploy_and_start() {
  local attempt
  for attempt in 1 2 3 4; do
    click_at 747 729
    for _ in $(seq 100); do prompt_open && break; sleep 0.1; done
    prompt_open && break
    [ "$attempt" -lt 4 ] || fail "no prompt after a click on the record button"
  done
  xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 100 e2e
  sleep 0.3
  xdotool key Return
  wait_for "the prompt closed" prompt_closed
  click_at 969 86
  click_at 947 729
}
# Leaves by the escape menu's main-menu item, answered yes, until the replay "e2e" is written (a loaded machine may
# show the menu or its question past a press meant for it: an Escape then closes what stayed open).
leave_by_escape_menu() {
  local replay=
  for _ in 1 2 3 4; do
    xdotool mousemove $rest_x $rest_y
    xdotool key Escape
    frames_held bttl3D || true
    click_at 484 429
    sleep 1
    xdotool key y
    for _ in $(seq $((E2E_PATIENCE * 10))); do
      replay=$(find . -iname 'e2e.rpd' | head -n 1)
      [ -n "$replay" ] && return 0
      alive_or_fail "the replay written"
      sleep 0.1
    done
  done
  fail "no replay written after the escape menu's main-menu item was answered yes"
}
# The chat's first line is written at the top left, left of the minimap, over the sky, which is of one colour: a frame
# that shows it holds more than one colour there.
chat_line_in() { varied "$1" 0 0 34 18; }
# The number of the first of the frames given by number whose top left shows the chat line, looked at by one
# process (a process a frame falls behind the frames a loaded machine saves): chat_line_first N...
chat_line_first() {
  (cd "$work/joiner/game/screenshots" && python3 - "$@" <<'EOF2'
import struct, sys
for n in sys.argv[1:]:
    data = open("screen_bttl3D-frame%s.bmp" % n, "rb").read()
    offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    colours = set()
    for y in range(0, 18):
        row = offset + (height - 1 - y) * stride if height > 0 else offset + y * stride
        colours.update(data[row + 3 * x:row + 3 * x + 3] for x in range(0, 34, 2))
    if len(colours) > 1:
        print(n)
        sys.exit(0)
sys.exit(1)
EOF2
  )
}
# The frames of the mode saved from the number $1 on, oldest first.
frames_from() { { find screenshots -name "screen_$2-frame*.bmp" 2>/dev/null || true; } | sed 's/.*frame\([0-9]*\).bmp/\1/' | sort -n | awk -v n="$1" '$1 >= n'; }

lobby_meet "127.0.0.1:$port" "$E2E_PATIENCE"
echo "ok: the lobby handed over: $hand_over [$SECONDS s]"
started=$SECONDS

# Each deployment screen opens with its first-time help (the options as the demo data has them until it opens).
host_options=$(cd "$demodata" && options_sum)
joiner_options=$host_options
as_side host close_first_help "$host_options" tctc
as_side joiner close_first_help "$joiner_options" tctc
host_options=$(as_side host options_sum)
joiner_options=$(as_side joiner options_sum)
as_side host deploy_and_start
as_side joiner deploy_and_start
echo "ok: both recorded as \"e2e\", deployed automatically and started [$SECONDS s]"

# The battle, on both once both have loaded, opens with its first-time help.
as_side host close_first_help "$host_options" bttl3D
as_side joiner close_first_help "$joiner_options" bttl3D
battle_began=$SECONDS
echo "ok: the battle runs on both ($((SECONDS - started)) s after the hand-over) [$SECONDS s]"

# The joiner's first division: its portrait, the move button, a click on the field. While a division is selected
# 'r' is also its order key: each step is awaited by X captures instead, two changes of the screen after the click
# (the clicks queued before a frame are handled before it is drawn).
as_side joiner click_at 35 700
as_side joiner screen_settle "the first portrait clicked"
as_side joiner click_at 950 751
as_side joiner screen_settle "the move button clicked"
as_side joiner click_at 500 350
as_side joiner screen_settle "the field clicked"
# A click on empty ground clears the selection: a key meant for a box ('r', 'y') then orders nothing.
as_side joiner click_at 600 150
as_side joiner settle bttl3D "empty ground clicked"
echo "ok: the joiner moved its first division [$SECONDS s]"

# The host says "hi": one of the joiner's frames while it comes shows the line, which none showed before.
as_side joiner xdotool mousemove $rest_x $rest_y
as_side joiner record_frames bttl3D || as_side joiner fail "no frames of the joiner's battle"
from=$(as_side joiner eval 'frames_from 0 bttl3D | tail -n 1')
as_side joiner eval "! chat_line_in screenshots/screen_bttl3D-frame$from.bmp" || side_fail "the joiner's top left is not plain before the chat"
# T opens the host's entry line ("NAME: _") at the top left, over the sky; the typing waits for it.
as_side host eval "! screen_varied 0 0 34 18" || side_fail "the host's top left is not plain before the chat"
as_side host xdotool mousemove $rest_x $rest_y key t
opened=
deadline=$((SECONDS + E2E_PATIENCE))
while [ "$SECONDS" -lt "$deadline" ]; do
  as_side host screen_varied 0 0 34 18 && { opened=1; break; }
  as_side host alive_or_fail "the chat entry"
  sleep 0.3
done
[ -n "$opened" ] || side_fail "the host's chat entry did not open after T"
as_side host xdotool type --delay 100 hi
as_side host xdotool key Return
shown=
deadline=$((SECONDS + E2E_PATIENCE))
while [ -z "$shown" ] && [ "$SECONDS" -lt "$deadline" ]; do
  # Every frame since the last looked at, but the newest (it may be still being written); the line stays two
  # seconds, which a loaded machine draws in a frame or two.
  whole=
  for n in $(as_side joiner frames_from "$((from + 1))" bttl3D | head -n -1); do
    [ "$(stat -c %s "$work/joiner/game/screenshots/screen_bttl3D-frame$n.bmp")" -ge 2359350 ] || break
    whole="$whole $n"
  done
  if [ -n "$whole" ]; then
    shown=$(chat_line_first $whole) || shown=
    from=${whole##* }
  fi
  as_side joiner alive_or_fail "the chat line"
  sleep 0.2
done
as_side joiner xdotool key F12
as_side joiner mode_recording_off bttl3D 1.5
[ -n "$shown" ] || side_fail "the joiner's screen showed no chat line"
echo "ok: the host's \"hi\" is shown to the joiner (frame $shown) [$SECONDS s]"

# Forty seconds into the battle both leave, the host first.
while [ $((SECONDS - battle_began)) -lt 40 ]; do
  as_side host alive_or_fail "forty seconds of battle"
  as_side joiner alive_or_fail "forty seconds of battle"
  sleep 1
done
as_side host leave_by_escape_menu
as_side joiner leave_by_escape_menu
echo "ok: both left by the escape menu, the host first ($((SECONDS - started)) s after the hand-over) [$SECONDS s]"
stop_sides

for side in host joiner; do
  if grep -qi desync "$work/$side/game/result.txt" "$work/$side/stderr.txt"; then
    side_fail "the $side reported a desync: $(grep -hi desync "$work/$side/game/result.txt" "$work/$side/stderr.txt")"
  fi
done
line_host=$("$datatool" battle "$work/host/game" replay e2e 900) || side_fail "datatool on the host's replay: $line_host"
line_joiner=$("$datatool" battle "$work/joiner/game" replay e2e 900) || side_fail "datatool on the joiner's replay: $line_joiner"
[ "$line_host" = "$line_joiner" ] || side_fail "the replays differ: host '$line_host', joiner '$line_joiner'"
orders=$(sed -n 's/.* orders \([0-9]*\) .*/\1/p' <<<"$line_host")
[ -n "$orders" ] && [ "$orders" -ge 1 ] || side_fail "the replays ran no order: $line_host"
echo "ok: both replays play back alike: $line_host [$SECONDS s]"
echo "PASS ($SECONDS s)"
