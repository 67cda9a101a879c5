#!/usr/bin/env bash
# End-to-end: a battle between two game processes on the demo data, each under its own X server, driven by
# xdotool on 127.0.0.1. They meet in the lobby (the host by Ctrl+Shift+M, the joiner by "-join"), hire two generals
# each, get ready and the host starts. On each deployment screen its first-time help is closed, the follower's
# portrait shows in the list and no detachment marker stands off the field's map; each drags his follower into a
# slot by hand; the recording is named "e2e", automatic deployment places the army and Start sends it (the host's
# screen then says that he waits for the other player until the joiner's Start); the battle begins on both once both have
# loaded. The joiner selects its first division and moves it; the host types T and "hi" at once, and the joiner's
# screen draws the line whole. Forty seconds into the battle both leave by the escape menu's main-menu item, the
# joiner first: the host's log and screen say that he left. Neither side reports a desync (log or error stream), and
# `datatool battle GAMEFOLDER replay e2e 900` prints the same line for the host's replay and the joiner's.
# Usage: NetworkBattleEndToEnd.sh TORVASK DEMODATA DATATOOL
set -euo pipefail

command -v xwd >/dev/null || { echo "SKIP: xwd is not installed"; exit 77; }
source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 datatool=$3
port=$((28000 + $$ % 20000))
rest_x=640 rest_y=740
second_display
display1=$DISPLAY
side_texts=1
generals=2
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
# The deployment screen as each player finds it: his follower's portrait in the list of generals, no detachment
# marker over the list or below the field's map (the bands around them plain), by X captures.
deployment_shown() {
  screen_varied 133 35 189 95 || fail "no follower's portrait in the list of generals"
  ! screen_varied 160 138 480 150 || fail "something stands over the bottom of the list of generals"
  ! screen_varied 160 676 480 720 || fail "something stands below the field's map"
}
# The follower dragged by hand from the list into the formation's slot at X Y: his portrait leaves the list.
deploy_by_hand() {
  xdotool mousemove 160 60
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mousemove 300 200
  sleep 0.3
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mouseup 1
  xdotool mousemove $rest_x $rest_y
  wait_for "the follower placed by hand" eval '! screen_varied 133 35 189 95'
}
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
as_side host xdotool mousemove $rest_x $rest_y
as_side joiner xdotool mousemove $rest_x $rest_y
as_side host deployment_shown
as_side joiner deployment_shown
# The host attacks in Geese (army formation 7), its slots on a diagonal ahead of the headquarters at 537 466: the
# first stands at its far end, at 557 267. The joiner defends the castle in formation 42, its slots in a ring round
# the headquarters at 189 427: the first stands ahead of it, at 267 427.
as_side host deploy_by_hand 557 267
as_side joiner deploy_by_hand 267 427
echo "ok: each player placed his follower by hand [$SECONDS s]"
as_side host deploy_and_start
# The host waits for the joiner's Start: a box over his deployment screen says so, its text in its place.
deadline=$((SECONDS + E2E_PATIENCE))
until grep -qP "^263 221 [0-9]+ [0-9]+\t.*\tMULTIPLAY_WAITING_FOR_OPPONENT_DN$" "$work/host/texts.log" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || side_fail "no box on the host's screen says that he waits for the other player"
  as_side host alive_or_fail "the box that says the host waits"
  sleep 0.2
done
echo "ok: the host's screen says that he waits for the other player [$SECONDS s]"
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

# The host says "hi": T and the line typed at once, as a player types; the joiner's screen draws the line whole
# (each side writes the texts it draws to its own log).
as_side host xdotool mousemove $rest_x $rest_y
as_side host xdotool type thi
as_side host xdotool key Return
deadline=$((SECONDS + E2E_PATIENCE))
until grep -qP "\tAnn: hi\t" "$work/joiner/texts.log" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || side_fail "the joiner's screen drew no line 'Ann: hi': $(grep -P '\tAnn:' "$work/joiner/texts.log")"
  as_side joiner alive_or_fail "the chat line"
  sleep 0.2
done
echo "ok: the host's \"hi\" is shown whole to the joiner [$SECONDS s]"

# Forty seconds into the battle both leave, the joiner first: the host's log and screen say that he left and
# the computer leads his army; what his machine sent before it went is not taken for a stranger's.
while [ $((SECONDS - battle_began)) -lt 40 ]; do
  as_side host alive_or_fail "forty seconds of battle"
  as_side joiner alive_or_fail "forty seconds of battle"
  sleep 1
done
as_side joiner leave_by_escape_menu
await_line host "The player of index 1 left; the computer leads army 1"
deadline=$((SECONDS + E2E_PATIENCE))
until grep -qP "\tBob has left\.\t" "$work/host/texts.log" 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || side_fail "the host's screen did not say that Bob left"
  sleep 0.2
done
if side_log host | grep -q "not a player of the battle"; then
  side_fail "the host took the joiner for a stranger: $(side_log host | grep "not a player of the battle" | head -3)"
fi
echo "ok: the host saw the joiner leave and the computer take his army [$SECONDS s]"
as_side host leave_by_escape_menu
echo "ok: both left by the escape menu, the joiner first ($((SECONDS - started)) s after the hand-over) [$SECONDS s]"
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
