#!/usr/bin/env bash
# End-to-end: the treaty boxes in the dialog host under Xvfb, driven by real input events. The offer of
# campaign 1's clan 9 to the player and the negotiation with the clan at war with him one way each show the
# frame ('r') that the dialog tests compose; the offer is accepted with a click on OK, and the negotiation is
# clicked through its option, its question and its outcome box.
# Usage: TreatyBoxesEndToEnd.sh DEMODATA DIALOGSTESTS DIALOGHOST
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

demodata=$1 dialogtests=$2 host=$3

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
mkdir -p "$work/expected"
TORVASK_DEMO_DATA="$work/game" TORVASK_FRAME_OUT="$work/expected" \
  "$dialogtests" --gtest_filter='TreatyBoxesFrameTest.*' >/dev/null || fail "composing the expected frames"
for name in treatyoffer treaties; do
  [ -s "$work/expected/$name.bmp" ] || fail "no expected $name frame"
done

# The pointer rests on the point for a few frames (buttons answer once they show their highlight), then clicks.
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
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
# Every text drawn on the way had its words.
texts_clean "the treaty boxes"
echo "PASS"
