#!/usr/bin/env bash
# End-to-end: a march of several seasons on the world map, in worldhost under Xvfb, driven by real input events.
# `datatool march` writes campaign 1 (seed 7) with the player's army three seasons' walk from the nearest castle at
# war with its clan; the host loads it. A click on the minimap brings the army and the castle into view, a click on
# the army selects it (its panel rises), the Move button and a click on open ground beside the castle give the
# order, which the log gives: all the army's points a season, to a point within the castle's reach. Return ends
# the turn, season after season, each box of the season closed by its button, until the army stands before the
# castle and the battle command box holds the map (its question among the texts drawn; the screen kept as
# command-box.xwd for a look with TORVASK_E2E_KEEP=1): its Cancel settles the battle there, and the battle report
# names the castle.
# Usage: CampaignMarchEndToEnd.sh WORLDHOST DATATOOL DEMODATA
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

host=$1 datatool=$2 demodata=$3
rest_x=900 rest_y=80

mkdir -p "$work/game" && cp -R "$demodata"/. "$work/game"
cd "$work/game"
march=$("$datatool" march . 1 7 3 march.ste) || fail "datatool march: $march"
# "army=A at=X,Y castle=C clan=K at=X,Y cost=D points=P stream=S"
read -r army ax ay castle cx cy cost points stream < <(sed -E \
  's/^army=([0-9]+) at=([0-9]+),([0-9]+) castle=([0-9]+) clan=[0-9]+ at=([0-9]+),([0-9]+) cost=([0-9.]+) points=([0-9.]+) stream=([0-9]+)$/\1 \2 \3 \4 \5 \6 \7 \8 \9/' <<<"$march")
[ -n "$stream" ] || fail "datatool march printed '$march'"
echo "ok: $march"

host_said() { grep -qx "$1" "$work/host.txt"; }
# The dialog open over the map, by its id: the last one told opened and not closed since; nothing when none is.
open_dialog() { awk '$1 == "dialog" { open = ($3 == "opened") ? $2 : "" } END { if (open != "") print open }' "$work/host.txt"; }
click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; sleep 0.4; }
turns_logged() { grep -c "CDDModeWrld: the player's turn, date=" result.txt || true; }

xdotool mousemove $rest_x $rest_y
mkdir -p -m 700 "$work/run"
(XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  exec "$host" . --load march.ste "$stream" >"$work/host.txt" 2>"$work/stderr.txt") &
pid=$!
# The map is up once its frames are recorded ('r'); a box open over it then (a first-time help) is clicked away.
E2E_PATIENCE=$((E2E_PATIENCE * 4)) wait_for "a frame of the map" shot_of wrld
xdotool key r
mode_recording_off wrld
for _ in $(seq 10); do
  [ -z "$(open_dialog)" ] && break
  sleep 3
  xdotool mousemove 500 300 click 1
done
[ -z "$(open_dialog)" ] || fail "dialog $(open_dialog) stays open over the loaded map"
xdotool mousemove $rest_x $rest_y

# The minimap (252 x 150 at (47, 612)) shows the whole map at 1 : 20.54 across and 1 : 20.5 down; a click on it
# centres the view (1024 x 613 at the top of the screen, the map's pixels drawn one to one) on its point. The
# point between the army and the castle is clicked, and the view's centre is where that minimap pixel lies.
mx=$(awk -v a="$ax" -v c="$cx" 'BEGIN { printf "%d", 47 + (a + c) / 2 / 20.54 + 0.5 }')
my=$(awk -v a="$ay" -v c="$cy" 'BEGIN { printf "%d", 612 + (a + c) / 2 / 20.5 + 0.5 }')
vx=$(awk -v m="$mx" 'BEGIN { printf "%d", (m - 47) * 20.54 }')
vy=$(awk -v m="$my" 'BEGIN { printf "%d", (m - 612) * 20.5 }')
army_x=$((512 + ax - vx)) army_y=$((306 + ay - vy))
click "$mx" "$my"
xdotool mousemove $rest_x $rest_y
sleep 1
click "$army_x" "$army_y"
wait_for "army $army's panel after a click on it at ($army_x, $army_y)" host_said "info up"
# The selected army is brought to the view's centre, the castle where it lies from the army. The click on the army
# has turned move mode on; the Move button (827, 633) turns it off and on again: the order then spends all the
# army's points a season.
castle_x=$((512 + cx - ax)) castle_y=$((306 + cy - ay))
sleep 1
click 827 633
click 827 633
# The order: open ground 32 pixels west of the castle (a click on the castle opens its panel); the pointer comes to
# it in steps, each planning the route, and a click gives it.
tx=$((castle_x - 32)) ty=$castle_y
for point in "$((tx - 20)) $((ty + 10))" "$((tx - 5)) $ty" "$tx $ty"; do
  xdotool mousemove $point
  sleep 0.5
done
xdotool click 1
sleep 1
xdotool mousemove $rest_x $rest_y
wait_for "the move order in the log" grep -q "CDDModeWrld: army $army ordered to" result.txt
ordered=$(grep -o "CDDModeWrld: army $army ordered to .*" result.txt | tail -1)
read -r dx dy share <<<"$(sed 's/.* ordered to (\([0-9]*\), \([0-9]*\)), .* of which it spends \([0-9.]*\).*/\1 \2 \3/' <<<"$ordered")"
# The castle lies three seasons of the army's full points away, and the order's point within its reach (40 pixels).
awk -v c="$cost" -v p="$points" -v s="$share" 'BEGIN { exit c >= 3 * p && s == 1 ? 0 : 1 }' ||
  fail "not an order of all the points to a castle three seasons away (cost $cost, $points points): $ordered"
awk -v x="$dx" -v y="$dy" -v cx="$cx" -v cy="$cy" 'BEGIN { exit (x - cx) ^ 2 + (y - cy) ^ 2 <= 1600 ? 0 : 1 }' ||
  fail "the order's point is not before castle $castle at ($cx, $cy): $ordered"
echo "ok: ${ordered#CDDModeWrld: } ($SECONDS s)"

# End turn: Return, then each box of the season closed as it holds the map, until the log has the player's next
# turn and no box is open. The battle command box (dialog 8) takes its Cancel (773, 493): the battle is settled on
# the map; the battle report (11) closes on a click inside it; the treaty offers' and questions' No buttons share
# the point (756, 489), which also lies on the event boxes (600 x 360 at (213, 171)), closed by a click anywhere on
# them. A box that stays open after its click is given Return, then Escape.
commands=0 boxes=0
end_turn() {
  local turns tries=0 last= id deadline=$((SECONDS + 900))
  turns=$(turns_logged)
  xdotool mousemove $rest_x $rest_y
  xdotool key Return
  while :; do
    alive_or_fail "the season's end"
    [ "$SECONDS" -lt "$deadline" ] || fail "the season's boxes: the player's turn did not come back ($boxes boxes closed)"
    id=$(open_dialog)
    if [ -z "$id" ]; then
      [ "$(turns_logged)" -gt "$turns" ] && { sleep 2; [ -z "$(open_dialog)" ] && return 0; }
      sleep 0.5
      continue
    fi
    if [ "$(grep -c "^dialog $id opened" "$work/host.txt"):$id" = "$last" ]; then tries=$((tries + 1)); else tries=0; fi
    last="$(grep -c "^dialog $id opened" "$work/host.txt"):$id"
    # A box takes clicks once it has slid in.
    sleep 1.5
    [ "$(open_dialog)" = "$id" ] || continue
    case "$id:$tries" in
      8:0)
        commands=$((commands + 1))
        xwd -root -silent >"$work/command-box.xwd" 2>/dev/null || true
        click 773 493 ;;
      11:0) click 513 400 ;;
      *:0|*:1) click 756 489 ;;
      *:2) xdotool key Return ;;
      *:3) xdotool key Escape ;;
      *) fail "dialog $id stays open after a click, Return and Escape" ;;
    esac
    boxes=$((boxes + 1))
    xdotool mousemove $rest_x $rest_y
  done
}

seasons=0 report=
while [ "$seasons" -lt 6 ]; do
  end_turn
  seasons=$((seasons + 1))
  report=$(grep -o "CDDModeWrld: battle report.*castle $castle,.*" result.txt | tail -1 || true)
  echo "ok: season $seasons ended, $boxes boxes closed so far ($SECONDS s)"
  [ -n "$report" ] && break
done
[ -n "$report" ] || fail "the army sent to castle $castle met no battle there in $seasons seasons"
[ "$commands" -ge 1 ] || fail "no battle command box held the map before the castle's battle: $report"
[ "$seasons" -ge 2 ] || fail "the army reached the castle in $seasons End turns"
grep -q "VRS_WRLD_COMMAND_BTTLE$" "$TORVASK_TEXT_LOG" || fail "the battle command box drew no question"
echo "ok: after $seasons End turns the army stood before castle $castle, its battle command box settled: ${report#CDDModeWrld: } ($SECONDS s)"
xwd -root -silent >"$work/after.xwd" 2>/dev/null || true
texts_clean "the march" 0 words
echo "PASS"
