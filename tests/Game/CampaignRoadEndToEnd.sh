#!/usr/bin/env bash
# End-to-end: the player's road on the demo data under Xvfb, driven by real input events. From the main
# menu: New Campaign, OK of the third clan's popup, OK of the mission briefing; the engagement briefing hands
# the opening battle to the deployment screen, whose first-time help a click closes. Its screenshot ('r')
# equals the frame the deployment tests compose in memory from the same start (the briefing seeds the main
# stream with the clock's seconds: the frames of the seconds the road took are composed); no error and no
# text key without its text on the way.
# Usage: CampaignRoadEndToEnd.sh TORVASK DEMODATA DEPLOYMENTTESTS
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2 modetests=$3
rest_x=640 rest_y=740

tctc_count() { ls screenshots/screen_tctc-frame*.bmp 2>/dev/null | wc -l; }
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
mkdir -p "$work/game" && cp -R "$demodata"/. "$work/game"
cd "$work/game"
xdotool mousemove 900 80
start_game "$game"
wait_for "frame of the menu mode" shot_of menu
xdotool key r
sleep 1.8
for attempt in 1 2 3 4; do
  xdotool mousemove 200 122 click 1
  try_reach cmenu 100 && break
  [ "$attempt" -lt 4 ] || fail "no frame of the cmenu mode"
done
sleep 4.5
# OK on the third clan's popup.
for attempt in 1 2 3; do
  xdotool mousemove 900 620 click 1
  try_reach mission 120 && break
  [ "$attempt" -lt 3 ] || fail "no frame of the mission mode"
done
sleep 1.5
# OK on the mission panel (again when it came while the panel still moved).
first=$(date +%s)
for attempt in 1 2 3 4; do
  xdotool mousemove 420 715 click 1
  try_reach tctc 100 && break
  [ "$attempt" -lt 4 ] || fail "no frame of the deployment mode"
done
last=$(date +%s)
recording_off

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

alive_or_fail "the end of the first run"
grep -q "^Torvask" "$work/stderr.txt" && fail "an error on the error stream: $(grep "^Torvask" "$work/stderr.txt")"
grep -q "not found!" result.txt 2>/dev/null && fail "a text key without text: $(grep "not found!" result.txt | head -3)"
kill -TERM "$pid"
wait_for_end "after SIGTERM"
echo "PASS"
