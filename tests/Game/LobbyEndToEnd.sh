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

# A run: host and joiner (through the address given) meet, hire, get ready; the host starts. Sets
# $hand_over to the hand-over line.
run_lobby() {
  lobby_meet "$1" "$2"
  echo "$hand_over" | grep -Eq "^lobby hand-over players=2 battlefield=[^ ]+ side0=[0-9]+/0/[0-9]+/0/[0-9]/[0-9]+ side1=[0-9]+/1/[0-9]+/50000/[0-9]/[0-9]+$" ||
    side_fail "the hand-over line '$hand_over' is not the two players' battle"
  cmp -s "$work/host/game/data/cmn/cmn_data_MultiplayerBattle.per" "$work/joiner/game/data/cmn/cmn_data_MultiplayerBattle.per" ||
    side_fail "the battle person files differ"
  stop_sides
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
lobby_host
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
# Every text drawn on the way had its words.
# (Its entry boxes and chat line are empty until typed into.)
texts_clean "the lobby" 0 words
echo "PASS"
