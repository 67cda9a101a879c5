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
# recording "e2e" and with Start the lord alone enters the battle mode, whose first-time help a click closes;
# its frames follow the fight, with the field, the side panel and the minimap drawn; with TORVASK_ROAD_PAST_BATTLE=1 it goes on: ten frames a drawn frame
# and the army's retreat. The army gone, the battle ends by itself (the defeat box, if it came, left open);
# the after-battle frame equals the one `datatool deploy` composes from the replay "e2e"; OK, the world map, its
# help closed; End turn and the season's boxes, each closed by a click; the escape menu's save into slot 1 under
# a typed name, which `datatool autoplay` resumes for a season.
# Usage: CampaignRoadEndToEnd.sh TORVASK DEMODATA DEPLOYMENTTESTS DATATOOL
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 modetests=$3 datatool=$4
rest_x=640 rest_y=740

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
  local n shot
  recording_off
  n=$(tctc_count)
  xdotool key r
  for _ in $(seq 200); do
    [ "$(tctc_count)" -gt "$n" ] && break
    sleep 0.1
  done
  xdotool key r
  recording_off
  shot="$work/game/screenshots/$(ls -t screenshots | grep '^screen_tctc-frame' | head -1)"
  # Written in full: the size of a 1024 x 768 picture.
  for _ in $(seq 50); do
    [ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -ge 2359350 ] && break
    sleep 0.1
  done
  echo "$shot"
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
all_count() { { find screenshots -name 'screen_*-frame*.bmp' 2>/dev/null || true; } | wc -l; }
# The next frame of the mode saved, written in full (screenshots on until one comes, then off). Prints its path.
mode_screenshot() {
  local n shot
  mode_recording_off "$1"
  n=$(mode_count "$1")
  xdotool key r
  for _ in $(seq $((E2E_PATIENCE * 10))); do
    [ "$(mode_count "$1")" -gt "$n" ] && break
    alive_or_fail "a frame of the $1 mode"
    sleep 0.1
  done
  xdotool key r
  mode_recording_off "$1"
  shot="$work/game/screenshots/$(ls -t screenshots | grep "^screen_$1-frame" | head -1)"
  for _ in $(seq 50); do
    [ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -ge 2359350 ] && break
    sleep 0.1
  done
  echo "$shot"
}
# Waits up to $2 seconds for a frame of the mode $1 ($3 says what is awaited), recording off meanwhile: every few
# seconds one frame is taken ('r', the next frame of any mode awaited as long as E2E_PATIENCE allows, then 'r'
# again: a loaded machine drew frames more than 30 s apart) and its mode looked at.
wait_for_mode() {
  local deadline=$((SECONDS + $2)) n
  until [ "$(mode_count "$1")" -gt 0 ]; do
    alive_or_fail "$3"
    [ "$SECONDS" -lt "$deadline" ] || fail "no $3 within $2 s"
    n=$(all_count)
    xdotool key r
    for _ in $(seq $((E2E_PATIENCE * 10))); do
      [ "$(all_count)" -gt "$n" ] && break
      alive_or_fail "$3"
      sleep 0.1
    done
    xdotool key r
    sleep 4
  done
}
# True while a modal box holds the mode: with recording on, no frame is saved for ten seconds (a loaded machine
# takes seconds a frame); recording is off again afterwards.
mode_frames_held() {
  local before held=1
  mode_recording_off "$1" 3
  before=$(mode_count "$1")
  xdotool key r
  for _ in $(seq 100); do
    [ "$(mode_count "$1")" -gt "$before" ] && { held=0; break; }
    sleep 0.1
  done
  xdotool key r
  [ "$held" -eq 1 ]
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
  grep -q "^Torvask" "$work/stderr.txt" && fail "an error on the error stream: $(grep "^Torvask" "$work/stderr.txt")"
  grep -q "not found!" result.txt 2>/dev/null && fail "a text key without text: $(grep "not found!" result.txt | head -3)"
  return 0
}

mkdir -p "$work/game" && cp -R "$demodata"/. "$work/game"
cd "$work/game"
reach_deployment

# The frames of every second the briefing may have taken as its seed.
seeds=$(for t in $(seq $((first - 1)) "$last"); do echo $((10#$(date -d "@$t" +%S))); done | sort -un | tr '\n' ' ')
mkdir -p "$work/expected" "$work/composed"
cp -R "$demodata"/. "$work/composed"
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
rm -rf "$work/composed" && mkdir -p "$work/road" "$work/composed" && cp -R "$demodata"/. "$work/composed"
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
click_at 947 729
# The battle loads, then its first-time help slides in (a modal box: no frame is saved while it is up): a click
# closes it, again while no frame of the battle comes.
close_help_until bttl3D
echo "ok: recorded as \"e2e\", Start with the lord alone: the battle mode, its help closed ($SECONDS s)"
# The first-time help can slide in after a frame of the battle was saved: a click closes it before a press is given
# again (on the field a click only clears the selection).
record_frames bttl3D 500 400 || fail "the battle mode saved no frames while it was fought"
echo "ok: the battle fought: $(($(mode_count bttl3D) - recorded_from)) frames saved"
# The last frame saved shows the battle drawn: the field, the side panel and the minimap each hold more than one
# colour.
shot="$work/game/screenshots/$(ls -t screenshots | grep '^screen_bttl3D-frame' | head -1)"
for _ in $(seq 50); do
  [ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -ge 2359350 ] && break
  sleep 0.1
done
varied "$shot" 220 180 860 560 || fail "the battle's field view is of one colour ($shot)"
varied "$shot" 896 644 1024 768 || fail "the battle's side panel is of one colour ($shot)"
varied "$shot" 40 40 160 160 || fail "the battle's minimap is of one colour ($shot)"
echo "ok: the battle drawn: field, side panel and minimap ($SECONDS s)"
mode_recording_off bttl3D 3

# The leg past the battle runs only when TORVASK_ROAD_PAST_BATTLE=1: on a loaded machine the battle's first-time
# help can still come after the frames were seen, the retreat then comes late, and the after-battle frame of
# such a long battle has been seen to differ from the replay's.
if [ "${TORVASK_ROAD_PAST_BATTLE:-0}" = 1 ]; then
# The player ends the battle: ten frames a drawn frame ('P' nine times), then, nothing selected, the army order
# panel's retreat button (after the frames were seen: the first-time help, which can slide in after the battle's
# first frame, would take them). The lord's army leaves the field and the battle ends by itself, as its replay
# does; the after-battle screen follows.
xdotool type --delay 150 PPPPPPPPP
sleep 0.5
click_at 918 751
wait_for_mode afbt 400 "the after-battle screen after the retreat"
echo "ok: the retreat ended the battle: the after-battle screen ($SECONDS s)"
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

# OK: the world map, whose first-time help a click closes (a modal box: no frame while it is up). The map's loading
# (its roads' nearest points for every point) takes minutes in the sanitizer tree: the clicks go on meanwhile.
click_at 915 735
close_help_until wrld 40
mode_recording_off wrld
echo "ok: OK on the after-battle screen: the world map, its help closed ($SECONDS s)"

# End turn: the computer's season; its boxes come one by one, each holding the map until a click closes it. The
# treaty offer's No (its small buttons, 56 x 28, at (643, 481) and (718, 481)) and the clan-joins confirmation's
# No (at (666, 479) and (746, 479)) share the point (756, 489), which also lies on the declaration of war (600 x
# 360 at (213, 171)), closed by a click anywhere on it.
xdotool key Return
boxes=0
for attempt in $(seq 20); do
  sleep 2
  if mode_frames_held wrld; then
    boxes=$((boxes + 1))
    click_at 756 489
  elif [ "$boxes" -gt 0 ]; then
    break
  fi
done
mode_recording_off wrld
[ "$boxes" -ge 2 ] || fail "the season's boxes: $boxes held the map, two at least expected (a declaration of war, a treaty offer)"
echo "ok: End turn: $boxes boxes of the season, each closed by a click on its No or on it ($SECONDS s)"

# The escape menu's save: Escape, Save Game, a double click on the first slot, a typed name, Return; the slot
# is written (a loaded machine may take long: the file is polled) and resumes headless for a season.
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
for _ in $(seq 600); do
  [ -s "$slot_save" ] && [ -s "$slot_info" ] && break
  alive_or_fail "the saved slot"
  sleep 0.1
done
[ -s "$slot_save" ] || fail "the save through the escape menu wrote no slot file"
resumed=$("$datatool" autoplay . --resume "$slot_save" 5 1 2>/dev/null | tail -n 1) || fail "the saved slot does not resume"
grep -q '^season=1 ' <<<"$resumed" || fail "the saved slot's season: $resumed"
echo "ok: saved through the escape menu, resumed: $resumed ($SECONDS s)"
fi
no_error_on_the_way second
kill -TERM "$pid"
wait_for_end "after SIGTERM"
echo "PASS"
