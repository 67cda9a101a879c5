#!/usr/bin/env bash
# End-to-end: the player's road on the demo data under Xvfb, driven by real input events. From the main
# menu: New Campaign, OK of the third clan's popup, OK of the mission briefing; the engagement briefing hands
# the opening battle to the deployment screen, whose first-time help a click closes. Its screenshot ('r')
# equals the frame the deployment tests compose in memory from the same start (the briefing seeds the main
# stream with the clock's seconds: the frames of the seconds the road took are composed). Then the player's
# drags and clicks, each step's frame equal to the one the same test composes by sending the same messages
# from the matched seed: the lord taken out of headquarters; a follower dropped there brings up the box that
# only the lord may command it (a modal box: no frame is recorded while it is up) and a click closes it; a
# general into slot 1; automatic deployment; a slot turned with its handle; the next formation button asks
# whether to keep the changed formation, and yes writes the player's custom formations. No error and no text
# key without its text on the way. A second run takes the road again to the deployment screen, names the
# recording "e2e" and with Start the lord alone enters the battle mode, whose first-time help (written down as
# seen when it opens) a click closes; the army's retreat, ordered as the help closes, and at once ten frames a
# drawn frame; its frames follow the fight, with the field, the side panel and the minimap drawn. The army gone, the battle
# ends by itself (the defeat box, if it came, left open); the after-battle frame equals the one `datatool deploy`
# composes from the replay "e2e", and the lord, who walked off the field, lives (End turn brings the season, not the
# campaign's end); OK, the world map, its help closed; the army at the capital selected, its movement range drawn;
# the army sent onto the raiders camped beside it, the battle settled from the battle command box: the report of
# the won battle, its figures the log's, and its close disbanding the raiders; the palace button opens the palace,
# Escape closes it; the column of the player's clan, three seasons east of an enemy castle, found through the
# minimap by its colour and ordered there by the mouse; End turn and the season's boxes, each closed by a click,
# until the player's turn emblem shows again; End turn season after season, the column seen further west each time,
# until at an End turn the battle command box before the castle opens, whose Cancel settles the battle there and
# whose report names the castle (or the castle, undefended, falls to the column without a battle); the escape
# menu's save into slot 1 under a typed name, which `datatool autoplay` resumes for a season; the save dialog's
# Back, the escape menu's main menu, and its exit ends the program with status 0.
# Usage: CampaignRoadEndToEnd.sh TORVASK DEMODATA DEPLOYMENTTESTS DATATOOL
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 modetests=$3 datatool=$4
rest_x=640 rest_y=740
# The map's palace button (28 x 28 at (300, 682)); the turn text and emblem of the clan whose turn it is.
palace_x=314 palace_y=696
turn_region="170 36 242 58"

tctc_count() { mode_count tctc; }
# Screenshots off: 'r' when frames are still being saved.
recording_off() {
  local before
  before=$(tctc_count)
  sleep 0.6
  if [ "$(tctc_count)" -gt "$before" ]; then xdotool key r; sleep 0.6; fi
}
# The next deployment frame saved: screenshots on until one is written, then off. Prints its path.
screenshot() {
  local n
  recording_off
  n=$(tctc_count)
  xdotool key r
  for _ in $(seq 200); do
    [ "$(tctc_count)" -gt "$n" ] && break
    sleep 0.1
  done
  xdotool key r
  recording_off
  newest_frame tctc
}
# The composed frame the shot equals (its seed), or nothing.
matching_seed() {
  local expected
  for expected in "$work"/expected/tctc-*.bmp; do
    cmp -s "$1" "$expected" && { basename "$expected" .bmp | cut -d- -f2; return 0; }
  done
  return 0
}
# A point the composing test wrote for the road: "X Y".
point() { awk -v n="$1" '$1 == n { print $2, $3 }' "$work/road/road.txt"; }
# A drag with the left button as a hand makes it: press, a move halfway, a move to the end, release; then the
# pointer at rest.
drag() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.1
  xdotool mousemove "$3" "$4"
  sleep 0.3
  xdotool mouseup 1
  sleep 0.3
  xdotool mousemove $rest_x $rest_y
  sleep 0.3
}
# A click (button $3, left by default) at the point.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click "${3:-1}"
  sleep 0.4
}
# The frame now equals the composed frame of step $1; $2 says what the step did.
# A loaded machine may show the step a few frames late: up to five frames are taken, half a second apart.
step_frame() {
  local shot attempt
  xdotool mousemove $rest_x $rest_y
  sleep 0.3
  for attempt in 1 2 3 4 5; do
    shot=$(screenshot)
    cmp -s "$shot" "$work/road/road-$1.bmp" && { echo "ok: $2"; return; }
    sleep 0.5
  done
  fail "the frame after $2 is not the composed one ($shot)"
}
# True while a modal box holds the mode: with recording on, no frame is saved for a second and a half.
frames_held() {
  local before
  recording_off
  before=$(tctc_count)
  xdotool key r
  sleep 1.5
  [ "$(tctc_count)" -eq "$before" ]
}
# True while a modal box holds the mode $1: with recording on, no frame of it is saved for five seconds. Recording
# is off afterwards.
frames_held_on() {
  local before held=
  mode_recording_off "$1"
  before=$(mode_count "$1")
  xdotool key "$(record_key "$1")"
  sleep 5
  [ "$(mode_count "$1")" -eq "$before" ] && held=1
  xdotool key "$(record_key "$1")"
  [ -n "$held" ]
}
all_count() { { find screenshots -name 'screen_*-frame*.bmp' 2>/dev/null || true; } | wc -l; }
# The newest saved frame of the mode, once written in full (the size of a 1024 x 768 picture). Prints its path.
newest_frame() {
  local shot
  shot="$work/game/screenshots/$(ls -t screenshots | grep "^screen_$1-frame" | head -1)"
  for _ in $(seq 50); do
    [ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -ge 2359350 ] && break
    sleep 0.1
  done
  echo "$shot"
}
# The next frame of the mode saved, written in full (screenshots on until one comes, then off). Prints its path.
mode_screenshot() {
  local n
  mode_recording_off "$1"
  n=$(mode_count "$1")
  xdotool key "$(record_key "$1")"
  for _ in $(seq $((E2E_PATIENCE * 10))); do
    [ "$(mode_count "$1")" -gt "$n" ] && break
    alive_or_fail "a frame of the $1 mode"
    sleep 0.1
  done
  xdotool key "$(record_key "$1")"
  mode_recording_off "$1"
  newest_frame "$1"
}
# Waits up to $2 seconds for a frame of the mode $1 ($3 says what is awaited; more than $4 of them, 0 unless set),
# recording off meanwhile. A mode starts with its recording off, and a press may meet a mode that is ending: 'r'
# and F12 (the battle's recording key; each screen takes one of them), then a frame of any mode awaited a minute;
# when one came, recording is on in the mode shown and the two keys turn it off (the frames are looked at by
# mode); when none came, the press went to a mode that ended, or a slow one: the keys again.
wait_for_mode() {
  local deadline=$((SECONDS + $2)) n
  until [ "$(mode_count "$1")" -gt "${4:-0}" ]; do
    alive_or_fail "$3"
    [ "$SECONDS" -lt "$deadline" ] || fail "no $3 within $2 s"
    n=$(all_count)
    xdotool key r F12
    for _ in $(seq 600); do
      [ "$(all_count)" -gt "$n" ] && break
      alive_or_fail "$3"
      sleep 0.1
    done
    if [ "$(all_count)" -gt "$n" ]; then
      xdotool key r F12
      sleep 1
    fi
    sleep 2
  done
}
# The options file, written when a first-time help opens (the battle's, the palace's).
options_state() { cksum <data/cmn/cmn_data_option_settings.opt 2>/dev/null || true; }
options_changed() { [ "$(options_state)" != "$options_before" ]; }
# True when the rectangle [x0, x1) x [y0, y1) holds the same pixels in two 24-bit 1024 x 768 pictures:
# same_region PICTURE1 PICTURE2 X0 Y0 X1 Y1.
same_region() {
  python3 - "$@" <<'EOF2'
import struct, sys
x0, y0, x1, y1 = map(int, sys.argv[3:7])
def rows(path):
    data = open(path, "rb").read()
    offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    for y in range(y0, y1):
        row = offset + (height - 1 - y) * stride if height > 0 else offset + y * stride
        yield data[row + 3 * x0:row + 3 * x1]
sys.exit(0 if list(rows(sys.argv[1])) == list(rows(sys.argv[2])) else 1)
EOF2
}
# The pixels of a side's colour in the rectangle [x0, x1) x [y0, y1) of a 24-bit picture: strong red (the enemy's
# clan) or strong green (the player's clan), which neither the ground, the sky, the snow nor the fog gives:
# colour_pixels PICTURE red|green X0 Y0 X1 Y1.
colour_pixels() {
  python3 - "$@" <<'EOF2'
import struct, sys
path, hue = sys.argv[1], sys.argv[2]
x0, y0, x1, y1 = map(int, sys.argv[3:7])
data = open(path, "rb").read()
offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) & ~3
n = 0
for y in range(y0, y1):
    row = offset + (height - 1 - y) * stride if height > 0 else offset + y * stride
    for x in range(x0, x1):
        b, g, r = data[row + 3 * x:row + 3 * x + 3]
        n += (r >= 60 and r >= 2 * g and r >= 2 * b) if hue == "red" else (g >= 100 and g >= r + 60 and g >= b + 60)
print(n)
EOF2
}
# A modal box over the mode $1 (no frame is saved while it is up) that a click closes once it has slid in: a click
# at ($2, $3), then 'r' and a frame of the mode awaited $5 seconds; when none came, 'r' again (a press toggles the
# recording even under the box: the state stays off) and the click is given again, $4 times at most. Recording is
# off afterwards. Fails (status 1) when no frame came.
click_until_frames() {
  local mode=$1 attempt n
  for attempt in $(seq "$4"); do
    sleep 2
    xdotool mousemove "$2" "$3" click 1
    sleep 1
    xdotool mousemove "$rest_x" "$rest_y"
    n=$(mode_count "$mode")
    xdotool key "$(record_key "$mode")"
    for _ in $(seq $(($5 * 10))); do
      if [ "$(mode_count "$mode")" -gt "$n" ]; then
        xdotool key "$(record_key "$mode")"
        mode_recording_off "$mode" 3
        return 0
      fi
      alive_or_fail "a frame of the $mode mode"
      sleep 0.1
    done
    xdotool key "$(record_key "$mode")"
  done
  return 1
}
frm_state() { stat -c '%n %s %Y' data/cmn/profile*/*.frm 2>/dev/null || true; }

# From the start of the game to the deployment screen: New Campaign, OK on the third clan's popup, OK on the
# mission panel. Sets $first and $last, the seconds between which the briefing ran.
reach_deployment() {
  reach_campaign_menu "$game"
  click_until 900 620 mission 120 3
  sleep 1.5
  first=$(date +%s)
  click_until 420 715 tctc 100 4
  last=$(date +%s)
  recording_off
}
no_error_on_the_way() {
  alive_or_fail "the end of the $1 run"
  # No text drawn so far (the renderer's text log) is the filler of a text without words. (Empty labels are
  # counted, not refused: an empty save slot's name, a panel's value not yet set.)
  texts_clean "the $1 run" 0 words
  grep -q "^Torvask" "$work/stderr.txt" && fail "an error on the error stream: $(grep "^Torvask" "$work/stderr.txt")"
  grep -q "not found!" result.txt 2>/dev/null && fail "a text key without text: $(grep "not found!" result.txt | head -3)"
  return 0
}

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
cd "$work/game"
reach_deployment

# The frames of every second the briefing may have taken as its seed, from the main stream's state the
# briefing started from (campaign 3's opening battle draws on from what the menus left; the game logs it).
seeds=$(for t in $(seq $((first - 1)) "$last"); do echo $((10#$(date -d "@$t" +%S))); done | sort -un | tr '\n' ' ')
state=$(sed -n 's/^.*the opening battle draws from main stream state \([0-9]*\).*$/\1/p' result.txt | tail -1)
[ -n "$state" ] || fail "the log names no main stream state of the briefing"
export TORVASK_TCTC_STATE=$state
mkdir -p "$work/expected" "$work/composed"
"$copy_demo_data" "$demodata" "$work/composed"
TORVASK_DEMO_DATA="$work/composed" TORVASK_FRAME_OUT="$work/expected" TORVASK_TCTC_SEEDS="$seeds" \
  "$modetests" --gtest_filter='DemoDeploymentScreenTest.WritesTheFrameOfEachSeed' >/dev/null 2>&1 ||
  fail "composing the deployment frames of the seconds $seeds"

# The help has slid in: a click closes it; the pointer rests on the background.
seed=
for attempt in 1 2 3 4 5; do
  sleep 1.5
  xdotool mousemove 500 400 click 1
  sleep 1
  xdotool mousemove $rest_x $rest_y
  shot=$(screenshot)
  seed=$(matching_seed "$shot")
  [ -n "$seed" ] && break
done
[ -n "$seed" ] || fail "no deployment frame equals one composed for the seconds $seeds (last $shot)"
echo "ok: the deployment frame equals the one composed from seed $seed"

# The road's steps composed from that seed, in a fresh copy of the data.
rm -rf "$work/composed" && mkdir -p "$work/road" "$work/composed" && "$copy_demo_data" "$demodata" "$work/composed"
TORVASK_DEMO_DATA="$work/composed" TORVASK_FRAME_OUT="$work/road" TORVASK_TCTC_SEEDS="$seeds" TORVASK_TCTC_ROAD_SEED="$seed" \
  "$modetests" --gtest_filter='DemoDeploymentScreenTest.WritesTheFramesOfTheRoadsSteps' >/dev/null 2>&1 ||
  fail "composing the road's steps from seed $seed"
read -r hq_x hq_y <<<"$(point slot0)"
read -r s1_x s1_y <<<"$(point slot1)"
read -r s2_x s2_y <<<"$(point slot2)"
read -r g_x g_y <<<"$(point general1)"

drag "$hq_x" "$hq_y" $(point away)
step_frame 1 "the lord taken out of headquarters"
drag "$g_x" "$g_y" "$hq_x" "$hq_y"
frames_held || fail "no box held the screen after a follower was dropped on headquarters"
click_at $(point box)
step_frame 2 "a follower dropped on headquarters: the box, closed by a click"
drag "$g_x" "$g_y" "$s1_x" "$s1_y"
step_frame 3 "a general into slot 1"
click_at $(point auto)
step_frame 4 "automatic deployment"
click_at "$s2_x" "$s2_y" 3
click_at $(point rotate)
step_frame 5 "a slot turned by its handle"
frm_before=$(frm_state)
click_at $(point next)
xdotool key y
for _ in $(seq 50); do
  [ "$(frm_state)" != "$frm_before" ] && break
  sleep 0.1
done
[ "$(frm_state)" != "$frm_before" ] || fail "yes to the save question wrote no custom formation"
step_frame 6 "the save question answered yes: the custom formations written"

no_error_on_the_way first
kill -TERM "$pid"
wait_for_end "after SIGTERM"

# Second run, in the same folder (the help seen, the custom formations kept): the road to the deployment
# again; the record button's prompt takes the replay's name "e2e" (Enter is its OK); Start with the lord
# alone at headquarters hands the battle to the battle mode, whose frames keep coming while it is fought.
rm -f screenshots/*.bmp
reach_deployment
click_at 847 729
frames_held || fail "no prompt held the screen after a click on the record button"
# The prompt's entry took the 'r' that looked for frames: it goes again.
xdotool key BackSpace BackSpace BackSpace
xdotool type --delay 100 e2e
sleep 0.3
xdotool key Return
sleep 0.5
options_before=$(options_state)
click_at 947 729
# The battle loads; its first-time help opens once the loading box and any popup of the opening orders have
# gone, and is written down as seen in the options file the moment it opens. A modal box: the battle waits and
# no frame is saved while it is up; a click closes it, given again until frames of the battle come.
E2E_PATIENCE=$((E2E_PATIENCE * 6)) wait_for "the battle's first-time help (the options file written)" options_changed
echo "ok: recorded as \"e2e\", Start with the lord alone: the battle mode, its help opened ($SECONDS s)"
click_until_frames bttl3D 500 400 10 30 || fail "no frame of the battle after clicks on its first-time help"
# The frame the help's close let through shows the battle drawn: the field, the side panel and the minimap each
# hold more than one colour.
shot=$(newest_frame bttl3D)
varied "$shot" 220 180 860 560 || fail "the battle's field view is of one colour ($shot)"
varied "$shot" 896 644 1024 768 || fail "the battle's side panel is of one colour ($shot)"
varied "$shot" 40 40 160 160 || fail "the battle's minimap is of one colour ($shot)"
echo "ok: the battle's help closed, the battle drawn: field, side panel and minimap ($SECONDS s)"
# The player ends the battle at once, before the enemy reaches the lord, who alone falls when caught: nothing
# selected, the army order panel's retreat button, and at once ten frames a drawn frame ('P' nine times). The
# retreat is seen as a defeat, whose box opens 15 s later over the battle and takes the keys from then on, so the
# speed keys go with the retreat. At that pace the battle may be over within seconds: the after-battle screen
# follows by itself (the defeat box, if it came, stays open), as in the replay.
click_at 918 751
xdotool type --delay 100 PPPPPPPPP
wait_for_mode afbt 1800 "the after-battle screen after the retreat"
echo "ok: the retreat ended the battle: the after-battle screen ($SECONDS s)"
# The battle's first frame, looked at once the retreat is under way (the enemy closes in meanwhile): both sides'
# soldiers stand in the battle's view (between the minimap and the side panel), each in its clan's colour:
# the lord's company near the camera in green, the enemy's army and flags far off in red. A good run shows 150 and
# more green pixels and 65 and more red ones there; a frame without soldiers shows none of either.
for side in "green 50 the lord's company" "red 30 the enemy's army"; do
  read -r hue floor who <<<"$side"
  n=$(colour_pixels "$shot" "$hue" 180 120 890 640)
  [ "$n" -ge "$floor" ] || fail "$who is not seen in its colour: $n $hue pixels in the battle's view ($shot)"
done
echo "ok: both sides' soldiers seen in their colours"
mode_recording_off afbt
# Its frame equals the one composed from the replay the run recorded (the drawn battle kept the headless one).
rm -rf "$work/replayed" && mkdir -p "$work/replayed" && cp -R "$work/game"/. "$work/replayed"
rm -rf "$work/replayed/screenshots"
"$datatool" deploy "$work/replayed" replay e2e bmp "$work/expected/afbt.bmp" >"$work/replayed.txt" 2>&1 ||
  fail "composing the after-battle frame of the replay e2e: $(cat "$work/replayed.txt")"
matched=
for attempt in 1 2 3 4 5; do
  shot=$(mode_screenshot afbt)
  cmp -s "$shot" "$work/expected/afbt.bmp" && { matched=1; break; }
  sleep 0.5
done
[ -n "$matched" ] || fail "the after-battle frame is not the one composed from the replay e2e ($shot; $(cat "$work/replayed.txt"))"
echo "ok: the after-battle frame equals the one composed from the replay: $(cat "$work/replayed.txt")"

# The pixels that differ between two 24-bit pictures of one size in the rectangle [x0, x1) x [y0, y1):
# changed_count BEFORE AFTER X0 Y0 X1 Y1.
changed_count() {
  python3 - "$@" <<'EOF2'
import struct, sys
before, after = (open(p, "rb").read() for p in sys.argv[1:3])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
offset, width, height = struct.unpack_from("<I", before, 10)[0], *struct.unpack_from("<ii", before, 18)
stride = (width * 3 + 3) & ~3
count = 0
for y in range(y0, y1):
    row = offset + (height - 1 - y) * stride if height > 0 else offset + y * stride
    a, b = before[row + 3 * x0:row + 3 * x1], after[row + 3 * x0:row + 3 * x1]
    count += sum(1 for x in range(0, len(a), 3) if a[x:x + 3] != b[x:x + 3])
print(count)
EOF2
}
# The movement range of the player's army, which stands on his capital in the middle of the map's first view: a
# click selects it, the army panel's movement-range button draws its reach as markers in the clan's colour over
# the map. The map's log counts them; the frame shows them: the map's view changes under them and nowhere else.
movement_range_drawn() {
  local n_changed drawn
  mode_screenshot wrld >"$work/shot.txt" || fail "no frame of the map before an army was selected"
  cp "$(cat "$work/shot.txt")" "$work/range-before.bmp"
  click_at 511 305
  sleep 1
  click_at 827 660
  xdotool mousemove $rest_x $rest_y
  sleep 1
  mode_screenshot wrld >"$work/shot.txt" || fail "no frame of the map after an army was selected"
  cp "$(cat "$work/shot.txt")" "$work/range-after.bmp"
  drawn=$({ grep -o "movement radius of army [0-9]* drawn: [0-9]* markers" "$work/game/result.txt" || true; } | tail -1)
  [ -n "$drawn" ] && [ "$(awk '{print $7}' <<<"$drawn")" -gt 0 ] ||
    fail "no movement range drawn for the army at the capital (log: ${drawn:-none})"
  n_changed=$(changed_count "$work/range-before.bmp" "$work/range-after.bmp" 0 80 1024 590)
  [ "$n_changed" -ge 1500 ] || fail "the movement range's markers are not on screen: $n_changed pixels of the map changed"
  capital_army=$(awk '{print $5}' <<<"$drawn")
  echo "ok: an army selected, its movement range drawn: $drawn, $n_changed pixels of the map changed ($SECONDS s)"
}
# A battle won on the map: clan 2's raiding party, one small company, camps three cells east of the player's army,
# which stands selected in the middle of the view. The army panel's control button puts the army under the
# player's command; Move pressed, the pointer over the raiders plans its route and a click sends it (without Move a
# click on another army selects it). It meets them at once, and
# the battle command box holds the map: its Cancel settles the battle there (the odds are a hundred to one). The
# battle report opens in its place at (213, 171), holding the map too; its figures are the ones the log gives, and
# a click on it settles the battle: the raiders, beaten and fewer than 320, are disbanded.
raiders_x=559 raiders_y=306
report_kept() {
  # A modal box is in no saved frame of the game: the display's picture is kept, where a tool for it is found.
  command -v xwd >/dev/null || return 0
  xwd -root -silent >"$work/battle-report.xwd" 2>/dev/null || true
}
battle_won_on_the_map() {
  local texts line figures figure settled
  click_at 827 693
  click_at 827 633
  for point in "545 320" "555 310" "$raiders_x $raiders_y"; do
    xdotool mousemove $point
    sleep 0.5
  done
  xdotool click 1
  sleep 3
  frames_held_on wrld || fail "no battle command box held the map after the army was sent onto the raiders"
  texts=$(texts_count)
  click_at 773 493
  xdotool mousemove $rest_x $rest_y
  wait_for "the battle report in the log" grep -q "CDDModeWrld: battle report" "$work/game/result.txt"
  line=$(grep -o "CDDModeWrld: battle report.*" "$work/game/result.txt" | tail -1)
  grep -q "(resolved): victory, castle -1, .* kind 10097$" <<<"$line" || fail "not the report of a won field battle: $line"
  frames_held_on wrld || fail "no battle report held the map: $line"
  sleep 1
  report_kept
  # Its words and figures drawn inside the box: the title, the four strengths of the log line and the two
  # efficiencies.
  figures=$(sed 's/.*efficiency \([0-9.]*\) \/ \([0-9.]*\), strength \([0-9]*\) \/ \([0-9]*\) -> \([0-9]*\) \/ \([0-9]*\),.*/\1 \2 \3 \4 \5 \6/' <<<"$line")
  tail -n "+$((texts + 1))" "$TORVASK_TEXT_LOG" >"$work/report-texts.txt"
  grep -q "VRS_WRLD_BATTLE_RESULT_VICTORY" "$work/report-texts.txt" || fail "the report has no victory title"
  for figure in $figures; do
    awk -F'\t' -v f="$figure" '{ split($1, at, " ") } $2 == f && at[1] >= 213 && at[1] < 813 && at[2] >= 171 && at[2] < 431 { n++ }
      END { exit n ? 0 : 1 }' "$work/report-texts.txt" || fail "the report does not show $figure (the log: $line)"
  done
  echo "ok: sent onto the raiders, the battle command's Cancel: the report of a won battle, showing $figures ($SECONDS s)"
  click_until_frames wrld 513 400 5 20 || fail "the battle report did not close on a click"
  settled=$(grep -o "CDDModeWrld: battle settled.*" "$work/game/result.txt" | tail -1)
  grep -q "victory, .* and 0 of 1 enemy, castle -1" <<<"$settled" || fail "the won battle's settlement: ${settled:-none}"
  echo "ok: the report closed, the battle settled: ${settled#CDDModeWrld: } ($SECONDS s)"
}
# The season's picture beside the date (64 x 54 at (17, 17)) changes with the season End turn brought.
season_picture_changed() {
  same_region "$1" "$2" 17 17 81 71 && fail "the date's season picture did not change with End turn ($2)"
  echo "ok: the date's season picture changed with End turn"
}

# OK: the world map. Its first-time help, first in the map's queue of boxes, is written down as seen in the
# options file as the map starts; a click closes it (a modal box: no frame while it is up). The map's loading
# takes a while in the sanitizer tree.
options_before=$(options_state)
click_at 915 735
E2E_PATIENCE=$((E2E_PATIENCE * 6)) wait_for "the world map's first-time help (the options file written)" options_changed
# A click away from the map's centre, where the player's city and armies stand: on a slow machine a click given
# again may reach the map, and a panel it opens would hold End turn's key. (The opening battle starts the
# campaign: no battle's report follows it.)
click_until_frames wrld 790 190 10 30 || fail "no frame of the world map after clicks on its first-time help"
echo "ok: OK on the after-battle screen: the world map, its help closed ($SECONDS s)"
movement_range_drawn
battle_won_on_the_map

# The palace button opens the palace over the map (modal: no frame of the map while it is up), whose own
# first-time help is written down as seen in the options file as it opens; a click beside the treaties page's
# sprites closes that help, Escape the palace: given again until frames of the map come.
options_before=$(options_state)
click_at "$palace_x" "$palace_y"
wait_for "the palace (the options file written by its first help)" options_changed
closed=
for attempt in 1 2 3 4 5 6 7 8; do
  # The help takes a click once it has slid in (a second, and a frame after it).
  sleep 5
  click_at 800 200
  sleep 3
  xdotool key Escape
  n=$(mode_count wrld)
  xdotool key r
  for _ in $(seq 300); do
    [ "$(mode_count wrld)" -gt "$n" ] && { closed=1; break; }
    alive_or_fail "the palace's closing"
    sleep 0.1
  done
  xdotool key r
  [ -n "$closed" ] && break
done
[ -n "$closed" ] || fail "the palace did not close on Escape"
mode_recording_off wrld 3
echo "ok: the palace button opened the palace, Escape closed it ($SECONDS s)"

# A march of several seasons: the column of the player's clan stands on open ground three seasons' walk east of
# Tallis (castle 10 of clan 2, at war with him). The minimap (252 x 150 at (47, 612), 1 : 20.54 across and 1 : 20.5
# down) centres the view (1024 x 613, the map's pixels one to one) on the point clicked: the one between the column
# and the castle, so that both are in view. The column is found there by its clan's colour (the player's clan's
# exact green, which only his figures show, none of them near); a click on it selects it (its movement range drawn,
# move mode on) and leaves the view where it is; the Move button (827, 633), pressed, makes the next click an order
# wherever it lands and the order spend all the army's points a season; the pointer comes in steps to the castle
# (as far west of the column as the castle lies in the map) and a click there gives the order, which the log gives:
# "army N ordered to (X, Y), route cost C, P points a turn of which it spends S".
castle=10 castle_wx=1800 castle_wy=2400 column_wx=2140
minimap_x=$(awk -v a="$column_wx" -v c="$castle_wx" 'BEGIN { printf "%d", 47 + (a + c) / 2 / 20.54 + 0.5 }')
minimap_y=$(awk -v c="$castle_wy" 'BEGIN { printf "%d", 612 + c / 20.5 + 0.5 }')
# The screen point of the player's clan's figures in the map's view of a 24-bit picture, and their pixels: "X Y N"
# (N 0 when none is there).
clan_figures() {
  python3 - "$1" <<'EOF2'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) & ~3
xs, ys = [], []
for y in range(0, 590):
    row = offset + (height - 1 - y) * stride if height > 0 else offset + y * stride
    for x in range(width):
        if data[row + 3 * x:row + 3 * x + 3] == bytes((50, 170, 40)):
            xs.append(x)
            ys.append(y)
print(round(sum(xs) / len(xs)) if xs else 0, round(sum(ys) / len(ys)) if ys else 0, len(xs))
EOF2
}
# The column in the view the minimap's point gives: sets $seen_x and $seen_y, the point of its figure; fails when it
# is not there ($1 says when).
column_seen() {
  local shot n
  click_at "$minimap_x" "$minimap_y"
  xdotool mousemove $rest_x $rest_y
  sleep 1
  mode_screenshot wrld >"$work/shot.txt" || fail "no frame of the map over the column"
  shot=$(cat "$work/shot.txt")
  read -r seen_x seen_y n <<<"$(clan_figures "$shot")"
  [ "$n" -gt 0 ] || fail "$1: the column is not seen in the minimap's view ($shot)"
}
column_seen "before its order"
click_at "$seen_x" "$seen_y"
column_selected() { grep -o "movement radius of army [0-9]*" "$work/game/result.txt" | grep -qv "army $capital_army$"; }
wait_for "the column selected (its movement range in the log)" column_selected
sleep 1
click_at 827 633
target_x=$((seen_x + castle_wx - column_wx)) target_y=$seen_y
for point in "$((target_x + 20)) $((target_y + 10))" "$((target_x + 5)) $target_y" "$target_x $target_y"; do
  xdotool mousemove $point
  sleep 0.5
done
xdotool click 1
sleep 1
xdotool mousemove $rest_x $rest_y
wait_for "the column's order in the log" eval \
  '[ "$(grep -c "CDDModeWrld: army [0-9]* ordered to" "$work/game/result.txt")" -ge 2 ]'
line=$(grep -o "CDDModeWrld: army [0-9]* ordered to .*" "$work/game/result.txt" | tail -1)
read -r column dx dy cost points share <<<"$(sed 's/.*army \([0-9]*\) ordered to (\([0-9]*\), \([0-9]*\)), route cost \([0-9.]*\), \([0-9.]*\) points a turn of which it spends \([0-9.]*\).*/\1 \2 \3 \4 \5 \6/' <<<"$line")"
[ "$column" != "$capital_army" ] || fail "the order went to the army at the capital, not the column: $line"
# The order's point lies before the castle (within 40 pixels); it spends all the army's points a season, and the
# route costs more than two seasons' points and no more than three.
awk -v x="$dx" -v y="$dy" -v cx="$castle_wx" -v cy="$castle_wy" -v s="$share" -v c="$cost" -v p="$points" \
  'BEGIN { exit (x - cx) ^ 2 + (y - cy) ^ 2 <= 1600 && s == 1 && c > 2 * p && c <= 3 * p ? 0 : 1 }' ||
  fail "not an order of all the points to castle $castle at ($castle_wx, $castle_wy), three seasons away: $line"
# The order walks the column at once with this season's points.
from_x=$seen_x
column_seen "after its order"
[ "$seen_x" -lt "$from_x" ] || fail "the column did not walk west on its order (x $from_x, now $seen_x)"
at_x=$seen_x
echo "ok: the column (army $column) found by its colour, ordered to castle $castle: route cost $cost, $points points a season; it walked from x $from_x to $at_x ($SECONDS s)"

# The turn emblem of the clan whose turn it is: the player's, in a frame of the map before End turn. The time that
# frame took after 'r' is the map's pace: a box holds the map when no frame comes in eight times as long (5 s at
# least, 20 at most).
mode_recording_off wrld
n=$(mode_count wrld)
started=$(date +%s%N)
xdotool key r
wait_for "a frame of the map before End turn" eval '[ "$(mode_count wrld)" -gt "$n" ]'
pace_ms=$((($(date +%s%N) - started) / 1000000))
xdotool key r
mode_recording_off wrld
hold=$((pace_ms * 8 / 1000 + 1))
[ "$hold" -ge 5 ] || hold=5
[ "$hold" -le 20 ] || hold=20
cp "$(newest_frame wrld)" "$work/player-turn.bmp"

# End turn: the computer's season; its boxes come one by one, each holding the map until a click closes it. The
# treaty offer's No (its small buttons, 56 x 28, at (643, 481) and (718, 481)), the clan-joins confirmation's
# No (at (666, 479) and (746, 479)) and the battle command box's Cancel (at (746, 479)) share the point (756, 489),
# which also lies on the declaration of war and the event boxes (600 x 360 at (213, 171)), closed by a click
# anywhere on them. A battle report (600 x 260 at (213, 171)), which the log announces as it opens, takes a click
# at (513, 400). Each look: 'r', a frame awaited $hold seconds, 'r'; none came: a box, clicked. The season is over
# when the log has the player's next turn and the map's frames show his turn emblem again.
turns_logged() { grep -c "CDDModeWrld: the player's turn, date=" "$work/game/result.txt" || true; }
reports_logged() { grep -c "CDDModeWrld: battle report" "$work/game/result.txt" || true; }
end_turn() {
  local turns deadline=$((SECONDS + 900)) n came reports
  turns=$(turns_logged)
  reports=$(reports_logged)
  boxes=0
  xdotool mousemove $rest_x $rest_y
  xdotool key Return
  while :; do
    alive_or_fail "the season's end"
    [ "$SECONDS" -lt "$deadline" ] || fail "the season's boxes: the player's turn did not come back ($boxes boxes closed)"
    # A campaign whose lord fell ends at End turn: its end screen's frames come instead of the map's.
    [ "$(mode_count cmpgnend)" -eq 0 ] || fail "End turn ended the campaign (its end screen) after $boxes boxes"
    n=$(mode_count wrld)
    xdotool key r
    came=
    for _ in $(seq $((hold * 10))); do
      [ "$(mode_count wrld)" -gt "$n" ] && { came=1; break; }
      sleep 0.1
    done
    xdotool key r
    if [ -z "$came" ]; then
      boxes=$((boxes + 1))
      if [ "$(reports_logged)" -gt "$reports" ]; then
        reports=$(reports_logged)
        click_at 513 400
      else
        click_at 756 489
      fi
      continue
    fi
    mode_recording_off wrld
    [ "$(turns_logged)" -gt "$turns" ] && same_region "$(newest_frame wrld)" "$work/player-turn.bmp" $turn_region && break
  done
  mode_recording_off wrld 3
}
end_turn
[ "$boxes" -ge 2 ] || fail "the season's boxes: $boxes held the map, two at least expected (a declaration of war, a treaty offer)"
# The date moved on with the season: the player's turn comes back three months later.
dates=$(grep -o "CDDModeWrld: the player's turn, date=[0-9/]*" "$work/game/result.txt" | sed 's/.*date=//' | uniq | tr '\n' ' ')
[ "$(echo $dates | wc -w)" -ge 2 ] || fail "the date did not change with End turn (the player's turns: $dates)"
echo "ok: the player's turns by date: $dates"
season_picture_changed "$work/player-turn.bmp" "$(newest_frame wrld)"
echo "ok: End turn: $boxes boxes of the season (the map's pace $pace_ms ms, a box seen after $hold s without a frame), each closed by a click on its No or on it; the player's turn again ($SECONDS s)"

# The march goes on: at each End turn the column walks with the season's points when its clan's turn comes (the
# order spent the first season's at once), seen further west in the minimap's view after each, until it stands
# before the castle and the battle command box holds the map: its Cancel settles the battle there, and the battle
# report names the castle. (The campaign draws on from the opening battle, fought in real time: in a run where the
# castle stands without defenders and raises none when the column comes, it falls to the column without a battle,
# as the log says, and its clan's box of the lost castle is among the season's.)
report=
taken=
for season in 2 3 4; do
  column_seen "season $season"
  # The first End turn found the season's points spent; each later one walks the column on.
  if [ "$season" -eq 2 ]; then
    [ "$seen_x" -le "$at_x" ] || fail "season $season: the column walked back east (x $at_x, now $seen_x)"
  else
    [ "$seen_x" -lt "$at_x" ] || fail "season $season: the column came no closer to the castle (x $at_x, now $seen_x)"
  fi
  echo "ok: season $season: the column at x $seen_x in the minimap's view"
  at_x=$seen_x
  end_turn
  report=$(grep -o "CDDModeWrld: battle report.*castle $castle,.*" "$work/game/result.txt" | tail -1 || true)
  taken=$(grep -o "CDDModeWrld: castle $castle passes from clan [0-9]* to clan [0-9]* by force, the player's" \
    "$work/game/result.txt" | tail -1 || true)
  # Another clan may take the castle first: the computer clans fight on from draws the clock's second seeds.
  lost=$(grep -oE "CDDModeWrld: castle $castle passes from clan [0-9]+ to clan [0-9]+( by force)?$" \
    "$work/game/result.txt" | tail -1 || true)
  echo "ok: season $season ended: $boxes boxes closed ($SECONDS s)"
  [ -n "$report" ] && break
  if [ -n "$taken" ]; then
    # Taken without a battle: the column stands at the castle, seen in the minimap's view where the order sent it.
    column_seen "castle $castle taken"
    at_castle_x=$((512 + castle_wx + 32 - (column_wx + castle_wx) / 2))
    [ "$seen_x" -le $((at_castle_x + 40)) ] && [ "$seen_x" -ge $((at_castle_x - 40)) ] ||
      fail "castle $castle passed to the player's clan with the column elsewhere (x $seen_x, its order's point at x $at_castle_x): $taken"
    break
  fi
  [ -n "$lost" ] && break
done
if [ -z "$report" ] && [ -n "$taken" ]; then
  echo "ok: the column stood before castle $castle at End turn $season; undefended, the castle fell to it without a battle: ${taken#CDDModeWrld: } ($SECONDS s)"
elif [ -z "$report" ] && [ -n "$lost" ]; then
  echo "ok: castle $castle fell to another clan before the column came, which has no battle to fight there: ${lost#CDDModeWrld: } ($SECONDS s)"
else
  [ -n "$report" ] || fail "the column, three seasons from castle $castle, met no battle there in four End turns"
  grep -q "(resolved)" <<<"$report" || fail "the castle's battle was not settled from the battle command box: $report"
  settled=$(grep -o "CDDModeWrld: battle settled.*castle $castle .*" "$work/game/result.txt" | tail -1 || true)
  [ -n "$settled" ] || fail "the castle's battle was not settled: $report"
  echo "ok: the column stood before castle $castle at End turn $season, its battle command box settled: ${report#CDDModeWrld: }; ${settled#CDDModeWrld: } ($SECONDS s)"
fi

# The escape menu's save: Escape, Save Game, a double click on the first slot, a typed name, Return; the slot
# is written (a loaded machine may take long: the file is polled) and resumes headless for a season. The save
# dialog stays for more saves; its Back slides it up and the escape menu slides back, whose main-menu item
# answered yes leads to the main menu, whose exit ends the program.
slot_info=data/cmn/profile1/save_game_slot1_info.slt
slot_save=data/cmn/profile1/wrld_data_slot1_saved_game.ste
rm -f "$slot_info" "$slot_save"
xdotool key Escape
sleep 4
click_at 394 179
sleep 5
xdotool mousemove 450 160 click --repeat 2 --delay 80 1
sleep 5
xdotool type --delay 80 road
sleep 1
xdotool key Return
for _ in $(seq $((E2E_PATIENCE * 10))); do
  [ -s "$slot_save" ] && [ -s "$slot_info" ] && break
  alive_or_fail "the saved slot"
  sleep 0.1
done
[ -s "$slot_save" ] || fail "the save through the escape menu wrote no slot file"
# The season after the player's last turn (before the resumed season's lines join the log).
next=$(grep -o "CDDModeWrld: the player's turn, date=[0-9]*/[0-9]*" "$work/game/result.txt" | tail -1 |
  awk -F'[=/]' '{ if ($3 >= 9) printf "%d/0", $2 + 1; else printf "%d/%d", $2, $3 + 3 }')
resumed=$("$datatool" autoplay . --resume "$slot_save" 5 1 2>"$work/resume.txt" | tail -n 1) ||
  fail "the saved slot does not resume: $(tail -n 3 "$work/resume.txt")"
grep -Eq "^season=1 date=$next( |\$)" <<<"$resumed" || fail "the saved slot's season (after $next expected): $resumed"
echo "ok: saved through the escape menu, resumed: $resumed ($SECONDS s)"

click_at 660 634
sleep 4
click_at 484 429
sleep 4
xdotool key y
# 'r' at every look until a frame of the main menu comes: a press that met the map still ending went nowhere.
menu_frames=$(mode_count menu)
E2E_PATIENCE=300 wait_for "the main menu after the escape menu's main-menu item" shot_of menu $((menu_frames + 1))
xdotool key r
mode_recording_off menu
echo "ok: the save dialog's Back, the escape menu's main-menu item: the main menu ($SECONDS s)"
no_error_on_the_way second
# Exit: the farewell screen, then any key ends the program.
sleep 2
xdotool mousemove 200 332 click 1
sleep 1
for attempt in $(seq 60); do
  kill -0 "$pid" 2>/dev/null || break
  # A click while the menu's panel still moved is given again.
  [ $((attempt % 10)) -eq 0 ] && xdotool mousemove 200 332 click 1
  xdotool key space
  for _ in $(seq 10); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.1; done
done
wait_for_end "after exit in the main menu"
[ "$status" -eq 0 ] || fail "exit status $status after exit in the main menu"
grep -q "^Torvask" "$work/stderr.txt" && fail "an error on the error stream: $(grep "^Torvask" "$work/stderr.txt")"
echo "ok: exit in the main menu: status 0 ($SECONDS s)"
echo "PASS"
