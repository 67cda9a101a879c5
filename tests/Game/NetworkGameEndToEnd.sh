#!/usr/bin/env bash
# End-to-end: the network screens on the demo data under Xvfb, driven by real input events, with a
# `datatool netpeer host` on 127.0.0.1. Ctrl+Shift+M opens the connect screen; a name, 127.0.0.1 and
# the host's port are typed; Search finds the host; the chosen game's row and money match the frame
# composed in memory ('r' with no box focused); Join enters the lobby, which joins the host.
# Then again: Host opens the create-game screen, the second battlefield is chosen (matching its
# composed frame), a port of this run's own is typed (the default one may be held by another program)
# and Create enters the lobby, which hosts on it.
# Usage: NetworkGameEndToEnd.sh TORVASK DEMODATA DATATOOL MULTIPLAYERMODESTESTS
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 datatool=$3 modetests=$4
port=$((24000 + $$ % 20000))
hostport=$((port + 1))

count() { ls "$work/game/screenshots" 2>/dev/null | grep -c "screen_$1-frame" || true; }
# The first frame of the mode saved from now on: 'r' until it is written, then 'r' again. Prints its path.
screenshot() {
  local mode=$1 n
  n=$(count "$mode")
  for _ in $(seq 100); do
    xdotool key r
    sleep 0.3
    [ "$(count "$mode")" -gt "$n" ] && break
  done
  xdotool key r
  sleep 0.5
  local shot="$work/game/screenshots/screen_$mode-frame$n.bmp"
  for _ in $(seq 50); do
    [ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -ge "$(stat -c %s "$work/expected/$mode.bmp")" ] && break
    sleep 0.1
  done
  echo "$shot"
}
# The game from the main menu to the connect screen with the name, address and port typed.
to_connect_screen() {
  rm -rf "$work/game"
  mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
  cd "$work/game"
  xdotool mousemove 900 80
  start_game "$game"
  wait_for "frame of the main menu" shot_of menu
  xdotool key r
  sleep 2
  xdotool key ctrl+shift+m
  for attempt in 1 2 3; do
    try_reach mconn 100 && break
    [ "$attempt" -lt 3 ] || fail "no frame of the connect screen"
    xdotool key ctrl+shift+m
  done
  xdotool mousemove 400 70 click 1 && sleep 0.3 && xdotool type --delay 80 "Bob"
  xdotool mousemove 200 145 click 1 && sleep 0.3 && xdotool type --delay 80 "127.0.0.1"
  xdotool mousemove 560 145 click 1 && sleep 0.3 && xdotool type --delay 80 "$port"
  xdotool mousemove 900 400 click 1
  sleep 0.3
}
# The lobby's log line (the second argument, a fixed text), then the game is ended for the next run.
expect_lobby() {
  wait_for "lobby line '$1'" grep -Fq "$1" "$work/game/result.txt"
  kill "$pid"
  wait_for_end "after it was told to end"
}

"$datatool" netpeer host "$port" 300 >"$work/netpeer.txt" 2>&1 &
peer=$!
trap 'kill "$peer" 2>/dev/null || true; cleanup' EXIT INT TERM
for _ in $(seq 100); do grep -q "netpeer hosting port" "$work/netpeer.txt" && break; sleep 0.1; done
grep -q "netpeer hosting port $port" "$work/netpeer.txt" || fail "the netpeer host did not start"

mkdir -p "$work/expected" "$work/composed"
"$copy_demo_data" "$demodata" "$work/composed"
TORVASK_DEMO_DATA="$work/composed" TORVASK_FRAME_OUT="$work/expected" TORVASK_NETPEER_PORT="$port" \
  "$modetests" --gtest_filter='DemoNetworkFramesTest.*' >/dev/null || fail "composing the expected frames"
[ -s "$work/expected/mconn.bmp" ] && [ -s "$work/expected/mcreategame.bmp" ] || fail "no expected frames"

# Search blocks the game for 10 s; the game found is chosen, its row and money shown.
to_connect_screen
xdotool mousemove 290 590 click 1
sleep 12
xdotool mousemove 120 255 click 1
xdotool mousemove 900 80
sleep 1
shot=$(screenshot mconn)
cmp -s "$shot" "$work/expected/mconn.bmp" || fail "the connect screen $shot differs from the composed one"
echo "ok: Search found the netpeer host; its row and money are shown"
xdotool mousemove 400 655 click 1
expect_lobby "lobby joined 127.0.0.1:$port"
echo "ok: Join entered the lobby, which joined the netpeer host"

kill "$peer" 2>/dev/null || true
# Another program holds the default port meanwhile (when none does already): hosting must not need it.
python3 -c 'import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
try: s.bind(("0.0.0.0", 8080))
except OSError: pass
time.sleep(600)' &
holder=$!
trap 'kill "$peer" "$holder" 2>/dev/null || true; cleanup' EXIT INT TERM
to_connect_screen
xdotool mousemove 520 655 click 1
try_reach mcreategame 100 || fail "no frame of the create-game screen"
xdotool mousemove 44 205 click 1
xdotool mousemove 900 80
sleep 1
shot=$(screenshot mcreategame)
cmp -s "$shot" "$work/expected/mcreategame.bmp" || fail "the create-game screen $shot differs from the composed one"
echo "ok: the second battlefield is chosen"
xdotool mousemove 680 93 click 1 && sleep 0.3 && xdotool type --delay 80 "$hostport"
xdotool mousemove 900 400 click 1
sleep 0.3
xdotool mousemove 860 745 click 1
expect_lobby "lobby hosting port=$hostport"
echo "ok: Create entered the lobby, which hosts on the port typed"
kill "$holder" 2>/dev/null || true
# Every text drawn on the way had its words.
# (Its entry boxes are empty until typed into.)
texts_clean "the network screens" 0 words
