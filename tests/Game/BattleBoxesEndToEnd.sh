#!/usr/bin/env bash
# End-to-end: the campaign's battle boxes in the dialog host under Xvfb. Each box's frame ('r') matches the one
# the dialog tests compose from the demo data. Each box is closed by real input: the battle report by a click,
# the captured city's question by OK, the command panel with the ally's army chosen, the successor's fourth
# child, the division box and the popup by a click, and a reward dragged onto an official before OK. Each
# printed line is the owner's reading, ending in the keys shown.
# Usage: BattleBoxesEndToEnd.sh DEMODATA DIALOGSTESTS DIALOGHOST
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

demodata=$(realpath "$1") dialogtests=$(realpath "$2") host=$(realpath "$3")

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
mkdir -p "$work/expected"
TORVASK_DEMO_DATA="$work/game" TORVASK_FRAME_OUT="$work/expected" \
  "$dialogtests" --gtest_filter='DemoBattleBoxFramesTest.*' >/dev/null || fail "composing the expected frames"
cd "$work/game"
# Each box waits for its own first frame before its picture is taken.
HOST_SETTLE=0
click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }
# A box of the kind with the arguments, once its frame matches the composed one.
open_box() {
  start_host "$@" timeout=300000
  frame_settles "$1"
}

R=LOCALTEXT_VRS_WRLD_BATTLE_RESULT_
open_box battlereport victory=1 enemies=2 killed=40
click_at 500 400
host_says "dialog 11 closed m_bPlayerWon=1 keys=${R}TOTAL,${R}TOTAL,${R}TOTAL,${R}TOTAL,${R}KILLED,${R}KILLED,\
${R}KILLED,${R}KILLED,${R}EFFICIENCY,${R}EFFICIENCY,${R}BEGINNING_ARMY_STRENGTH,${R}BEGINNING_ARMY_STRENGTH,\
${R}ENDING_ARMY_STRENGTH,${R}ENDING_ARMY_STRENGTH,${R}VICTORY"

open_box captured governor=1
click_at 728 471
host_says 'dialog 53 closed m_bOk=1 m_nChosenOption=1 keys=LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION'

# The ally's flag (army 12, second in the left column) at the ally's city: his leader 1012 leads.
C=LOCALTEXT_VRS_WRLD_CMMD_BTTL_
open_box command castle=1
click_at 283 361
click_at 671 484
host_says "dialog 8 closed m_bAnswerYes=1 m_nSelectedArmy=12 m_nLeaderId=1012 keys=${C}LEADERSHIP_BONUS,\
${C}LEADERSHIP_BONUS,${C}LEADERSHIP_BONUS,${C}LEADERSHIP_BONUS,${C}MORALE_EFF,${C}MORALE_EFF,${C}MORALE_EFF,\
${C}MORALE_EFF,${C}OVERALL_STRENGTH,${C}OVERALL_STRENGTH,${C}OVERALL_STRENGTH,${C}OVERALL_STRENGTH"

# The fourth child's option heads the second column.
S=LOCALTEXT_VRS_CMPGNEND_RULERS_CHILD_
open_box successor children=4
click_at 555 261
click_at 671 510
host_says "dialog 13 closed m_bOk=1 m_nChosenOption=4 keys=${S}AGE,${S}AGE,${S}AGE,${S}AGE,${S}SINGLE,${S}MARRY,\
${S}SINGLE,${S}SINGLE,${S}MARRIED_STATUS,${S}MARRIED_STATUS,${S}MARRIED_STATUS,${S}MARRIED_STATUS,\
${S}NUM_CHILDREN,${S}NUM_CHILDREN,${S}NUM_CHILDREN,${S}NUM_CHILDREN"

D=LOCALTEXT_VRS_DLGBTTLDIVINFO_
open_box divinfo order=16 commander=1
click_at 500 400
host_says "dialog 3 closed keys=${D}MORALE,${D}FATIGUE,${D}READNESS,${D}NUM_UNITS,${D}STRENGTH,${D}HP"

open_box bttlpopup kind=0
click_at 800 550
host_says 'dialog 3 closed keys=-'

# A medal from the first row onto the first official of the grid, then OK.
open_box reward fund=1099 officials=4
xdotool mousemove 265 428 mousedown 1
for step in 320,380 420,320 500,290 523,261; do xdotool mousemove "${step%,*}" "${step#*,}"; sleep 0.2; done
xdotool mouseup 1
sleep 0.3
click_at 520 690
host_says 'dialog 40 closed rewarded=1 fund=999 keys=LOCALTEXT_POP_REWARD_TITLE'
# Every text drawn on the way had its words.
texts_clean "the battle boxes"
echo "PASS"
