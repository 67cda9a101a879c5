#!/usr/bin/env bash
# End-to-end: the treaty boxes in the dialog host under Xvfb, driven by real input events. The offer of
# campaign 1's clan 9 to the player and the negotiation with the clan at war with him one way each show the
# frame ('r') that the dialog tests compose; the offer is accepted with a click on OK, and the negotiation is
# clicked through its option, its question and its outcome box.
# Usage: TreatyBoxesEndToEnd.sh DEMODATA DIALOGSTESTS DIALOGHOST
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

demodata=$1 dialogtests=$2 host=$3

mkdir -p "$work/game" && cp -R "$demodata"/. "$work/game"
mkdir -p "$work/expected"
TORVASK_DEMO_DATA="$work/game" TORVASK_FRAME_OUT="$work/expected" \
  "$dialogtests" --gtest_filter='TreatyBoxesFrameTest.*' >/dev/null || fail "composing the expected frames"
for name in treatyoffer treaties; do
  [ -s "$work/expected/$name.bmp" ] || fail "no expected $name frame"
done

host_window() { xdotool search --name '^dialoghost$' >/dev/null; }
start_host() {
  mkdir -p -m 700 "$work/run"
  (cd "$work/game" && XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    exec "$host" "$work/game" "$@" >"$work/host.txt" 2>"$work/stderr.txt") &
  pid=$!
  wait_for "dialog host window" host_window
  xdotool mousemove 900 80
  # The window shows before the dialog's first frame; a loaded machine needs the margin.
  sleep 3
}
host_says() {
  wait_for_end "in the dialog host"
  [ "$status" -eq 0 ] || fail "dialog host exit status $status"
  [ "$(cat "$work/host.txt")" = "$1" ] || fail "the dialog host printed '$(cat "$work/host.txt")', not '$1'"
}
# The pointer rests on the point for a few frames (buttons answer once they show their highlight), then clicks.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
}
# One frame taken now (screenshots on, then off once it is written in full) matches the composed one.
frame_matches() {
  rm -rf "$work/game/screenshots"
  xdotool key r
  for _ in $(seq 100); do
    ls "$work/game"/screenshots/screen_*-frame*.bmp >/dev/null 2>&1 && break
    sleep 0.05
  done
  xdotool key r
  sleep 0.5
  local shot
  shot=$(ls "$work/game"/screenshots/screen_*-frame*.bmp 2>/dev/null | head -n 1)
  [ -n "$shot" ] && cmp -s "$shot" "$work/expected/$1.bmp"
}

start_host treatyoffer timeout=60000
frame_matches treatyoffer || fail "the offer's frame differs from the composed one"
click_at 663 491
# Both panels' labels (clan 9's first), the bringer's question, then the two headings.
host_says 'dialog 2 closed m_bAnswerYes=1 keys=LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER,LOCALTEXT_VRS_CONFIRMTREATY_NATION_MILITARY_STRENGTH,LOCALTEXT_VRS_CONFIRMTREATY_NATION_MILITARY_STRENGTH,LOCALTEXT_VRS_CONFIRMTREATY_NATION_ECO_STRENGTH,LOCALTEXT_VRS_CONFIRMTREATY_NATION_ECO_STRENGTH,LOCALTEXT_VRS_TOP_3_STRONG_ALLIES,LOCALTEXT_VRS_TOP_3_STRONG_ALLIES,LOCALTEXT_VRS_CONFIRMTREATY_TOP_3_STRONG_ENEMIES,LOCALTEXT_VRS_CONFIRMTREATY_TOP_3_STRONG_ENEMIES,LOCALTEXT_VRS_CONFIRMTREATY_ACCEPT_OFFER,LOCALTEXT_VRS_CONFIRMTREATY_OFFERING_NATION,LOCALTEXT_VRS_CONFIRMTREATY_RECEIVING_NATION'

start_host treaties other=23 timeout=60000
frame_matches treaties || fail "the negotiation's frame differs from the composed one"
# The one option (an alliance), OK, yes to the question, and a click on the outcome box.
for point in "300 285" "686 489" "663 454" "500 300"; do
  click_at $point
  sleep 1
done
host_says 'dialog 52 closed m_bNegotiatorLost=0 m_bNegotiatorUsed=0 m_bTreatyChanged=0 keys=LOCALTEXT_VRS_TREATY_NEGOTIATE_SIGN_MILIT_FAIL'
echo "PASS"
