#!/usr/bin/env bash
# End-to-end: two game processes on the demo data meet in the lobby on 127.0.0.1, each under its own
# X server, driven by xdotool. The host goes the player's way: Ctrl+Shift+M on the main menu, a name,
# Host, the port typed on the create-game screen (a port of this run's own, so that no other test's host
# on the default port is met), Create; the joiner starts with "-join 127.0.0.1:PORT", searches, chooses
# the game and joins. Each hires one general (available
# generals, OK, the person sheet's soldiers and OK) and sets ready; the host starts. Both log the same
# "lobby hand-over" line and write the same battle person file. Again with the joiner through udprelay
# (5 % loss, 150 ms): the start completes within 90 s. Then a hostile client (datatool netpeer join)
# against a lobby host: its messages are dropped, and a real joiner's run gives the first run's line.
# Usage: LobbyEndToEnd.sh TORVASK DEMODATA DATATOOL UDPRELAY NETMSGFOLDER
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 datatool=$3 relay=$4 msgs=$5
port=$((26000 + $$ % 20000))
relayport=$((port + 1))
second_display
display1=$DISPLAY

# Starts the game in $work/SIDE/game on a display with the options; prints nothing, sets the pid.
start_side() {
  local side=$1 display=$2
  shift 2
  rm -rf "$work/$side"
  mkdir -p "$work/$side/game" "$work/$side/run"
  chmod 700 "$work/$side/run"
  cp -R "$demodata"/. "$work/$side/game"
  (cd "$work/$side/game" && DISPLAY=$display XDG_RUNTIME_DIR="$work/$side/run" SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER=dummy exec "$game" "$@" 2>"$work/$side/stderr.txt") &
  eval "${side}_pid=$!"
  extra_pids+=($!)
}
on() { DISPLAY=$1 xdotool "${@:2}"; }
side_log() { cat "$work/$1/game/result.txt" 2>/dev/null || true; }
side_fail() {
  local side
  echo "FAIL: $*"
  for side in host joiner; do
    side_log "$side" | sed "s/^/  $side log: /" | tail -40
    sed "s/^/  $side stderr: /" "$work/$side/stderr.txt" 2>/dev/null | tail -20 || true
  done
  exit 1
}
# Waits (E2E_PATIENCE) for a fixed text in a side's log.
await_line() {
  local side=$1 text=$2 deadline=$((SECONDS + ${3:-$E2E_PATIENCE}))
  until side_log "$side" | grep -Fq "$text"; do
    [ "$SECONDS" -lt "$deadline" ] || side_fail "no '$text' in the $side's log"
    sleep 0.1
  done
}
# 'r' until a frame of the mode is saved on that side (at most $4 presses), then 'r' again; status 1
# when none came.
try_frame() {
  local side=$1 display=$2 mode=$3 presses=${4:-200}
  on "$display" mousemove 900 80
  for _ in $(seq "$presses"); do
    ls "$work/$side/game/screenshots/screen_$mode-frame"*.bmp >/dev/null 2>&1 && break
    on "$display" key r
    sleep 0.3
  done
  ls "$work/$side/game/screenshots/screen_$mode-frame"*.bmp >/dev/null 2>&1 || return 1
  on "$display" key r
  sleep 0.5
}
await_frame() { try_frame "$@" || side_fail "no frame of $3 on the $1"; }
# One general hired from the available generals, its soldiers bought, its sheet closed; then ready.
hire_and_ready() {
  local side=$1 display=$2 attempt
  for attempt in 1 2 3; do
    on "$display" mousemove 584 477 click 1
    sleep 1.5
    on "$display" mousemove 350 251 click 1
    sleep 0.5
    on "$display" mousemove 725 505 click 1
    sleep 1.5
    on "$display" mousemove 773 660 click 1
    for _ in $(seq 4); do
      sleep 1
      on "$display" mousemove 400 300 click 1
    done
    on "$display" mousemove 790 748 click 1
    for _ in $(seq 30); do
      [ "$(side_log "$side" | grep -o "lobby ready=[01] generals=[0-9]*" | tail -1)" != "" ] || { sleep 0.1; continue; }
      side_log "$side" | grep -o "lobby ready=[01] generals=[0-9]*" | tail -1 | grep -q "ready=1 generals=[1-9]" && return 0
      sleep 0.1
    done
    on "$display" mousemove 400 300 click 1
  done
  side_fail "the $side did not hire a general and get ready"
}

# The host from the main menu: Ctrl+Shift+M, the name, Host, the port on the create-game screen, Create.
start_host() {
  local attempt
  start_side host "$display1"
  await_frame host "$display1" menu
  sleep 2
  for attempt in 1 2 3; do
    on "$display1" key ctrl+shift+m
    try_frame host "$display1" mconn 60 && break
    [ "$attempt" -lt 3 ] || side_fail "no connect screen on the host after Ctrl+Shift+M"
  done
  on "$display1" mousemove 400 70 click 1
  sleep 0.3
  on "$display1" type --delay 80 Ann
  on "$display1" mousemove 900 400 click 1
  sleep 0.3
  on "$display1" mousemove 520 655 click 1
  await_frame host "$display1" mcreategame
  on "$display1" mousemove 680 93 click 1
  sleep 0.3
  on "$display1" type --delay 80 "$port"
  on "$display1" mousemove 900 400 click 1
  sleep 0.3
  on "$display1" mousemove 860 745 click 1
}

# A run: host and joiner (through the address given) meet, hire, get ready; the host starts. Sets
# $hand_over to the hand-over line.
run_lobby() {
  local address=$1 patience=$2
  start_host
  await_line host "lobby hosting port=$port"
  await_line host "lobby player slot=0"
  start_side joiner "$display2" -join "$address" -playersName Bob
  await_frame joiner "$display2" mconn
  on "$display2" mousemove 290 590 click 1
  sleep 12
  on "$display2" mousemove 120 255 click 1
  sleep 0.5
  on "$display2" mousemove 400 655 click 1
  await_line joiner "lobby joined $address"
  await_line joiner "lobby player slot=1"
  # The joiner's team arrow: the two players on two teams.
  on "$display2" mousemove 470 128 click 1
  sleep 0.5
  hire_and_ready host "$display1"
  hire_and_ready joiner "$display2"
  local started=$SECONDS
  on "$display1" mousemove 890 748 click 1
  await_line host "lobby hand-over" "$patience"
  await_line joiner "lobby hand-over" "$patience"
  echo "start completed in $((SECONDS - started)) s"
  local line_host line_joiner
  line_host=$(side_log host | grep -o "lobby hand-over .*")
  line_joiner=$(side_log joiner | grep -o "lobby hand-over .*")
  [ "$line_host" = "$line_joiner" ] || side_fail "the hand-over lines differ: '$line_host' and '$line_joiner'"
  echo "$line_host" | grep -Eq "^lobby hand-over players=2 battlefield=[^ ]+ side0=[0-9]+/0/[0-9]+/0/[0-9]/[0-9]+ side1=[0-9]+/1/[0-9]+/50000/[0-9]/[0-9]+$" ||
    side_fail "the hand-over line '$line_host' is not the two players' battle"
  cmp -s "$work/host/game/data/cmn/cmn_data_MultiplayerBattle.per" "$work/joiner/game/data/cmn/cmn_data_MultiplayerBattle.per" ||
    side_fail "the battle person files differ"
  stop_sides
  hand_over=$line_host
}
stop_sides() {
  local p
  for p in "${host_pid:-}" "${joiner_pid:-}"; do
    [ -n "$p" ] || continue
    kill "$p" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null || true
  done
  host_pid= joiner_pid=
}

run_lobby "127.0.0.1:$port" "$E2E_PATIENCE"
first=$hand_over
echo "ok: $first"

"$relay" "$relayport" "127.0.0.1:$port" 5 150 7 300 >"$work/relay.txt" 2>&1 &
extra_pids+=($!)
for _ in $(seq 100); do grep -q "udprelay listening" "$work/relay.txt" && break; sleep 0.1; done
run_lobby "127.0.0.1:$relayport" 90
[ "$hand_over" = "$first" ] || side_fail "through the relay the line is '$hand_over', not '$first'"
echo "ok: through udprelay the start completed within 90 s"

# A hostile client joins a lobby host and sends malformed and forbidden messages; all are dropped.
start_host
await_line host "lobby hosting port=$port"
await_line host "lobby player slot=0"
"$datatool" netpeer join "127.0.0.1:$port" "$msgs/three-players.msg" "$msgs/huge-count.msg" \
  "$msgs/oversized-chat.msg" "$msgs/players.msg" "$msgs/start.msg" "$msgs/type14.msg" >"$work/netpeer.txt" 2>&1 ||
  side_fail "the hostile client did not run: $(cat "$work/netpeer.txt")"
grep -q "^netpeer join games=1 sent=6 acked=0$" "$work/netpeer.txt" || side_fail "the hostile client: $(cat "$work/netpeer.txt")"
for reason in "more than two players" "type 0: only the host sends it" "type 12: only the host sends it" \
  "type 13: chat line not of the mode's size" "type 14: unknown type"; do
  await_line host "$reason"
done
stop_sides
echo "ok: the hostile client's messages were dropped"
run_lobby "127.0.0.1:$port" "$E2E_PATIENCE"
[ "$hand_over" = "$first" ] || side_fail "after the hostile client the line is '$hand_over', not '$first'"
echo "PASS"
