#!/usr/bin/env bash
# End-to-end: the world's event boxes in the dialog host under Xvfb. Each box's frame ('r') matches the one
# the dialog tests compose from the demo data; a real click closes it (the report boxes anywhere, the
# questions on their OK button) and the host prints what its owner reads, with the keys the box shows.
# Usage: EventBoxesEndToEnd.sh DEMODATA DIALOGSTESTS DIALOGHOST
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

demodata=$(realpath "$1") dialogtests=$(realpath "$2") host=$(realpath "$3")
# Each box waits for its own first frame before its picture is taken.
HOST_SETTLE=0

mkdir -p "$work/game" && cp -R "$demodata"/. "$work/game"
mkdir -p "$work/expected"
TORVASK_DEMO_DATA="$work/game" TORVASK_FRAME_OUT="$work/expected" \
  "$dialogtests" --gtest_filter='DemoEventBoxFramesTest.*' >/dev/null || fail "composing the expected frames"

# A box: its frame name, the click that closes it, the line the host prints, then the host's arguments.
box() {
  local name=$1 click=$2 line=$3
  shift 3
  start_host "$@" timeout=60000
  # The window shows before the box's first frame: a frame that does not match yet is taken again.
  local matched=
  for _ in $(seq 10); do
    alive_or_fail "the $name frame"
    if frame_matches "$name"; then matched=1; break; fi
    sleep 0.5
  done
  [ -n "$matched" ] || fail "no $name frame matches the composed one"
  # shellcheck disable=SC2086
  xdotool mousemove $click click 1
  host_says "$line"
}

V=LOCALTEXT_VRS_
R=${V}WRLD_REBELLIONDLG_
N=${V}WRLD_NEWNATIONDLG_
M=${V}PALACE_MARRIAGEMODE_
J=${V}NINJA_MISSION_RESULT_AI_
box dow "500 300" \
  "dialog 3 closed reason=26 keys=${V}DOW_MAINMESSAGE,${V}DOW_NATIONNAME_TITLE,${V}DOW_CITYCOUNT,${V}DOW_ARMYCOUNT,${V}DOW_NATIONSTRENGTH,${V}DOW_NATIONECONOMY,${V}DOW_REASON_TRESPASSING" \
  dow reason=26
box rebellion "500 300" \
  "dialog 44 closed voice=sound\\dlg\\sfx_vrs_wrld_rebelliondlg_msg_join_us.wav played=1 keys=${R}MSG_JOIN_US,${R}GOV_LABEL,${R}FORMER_CLAN_LABEL,${R}NEW_CLAN_JOIN_LABEL,${R}REBELLING_CASTLE_LABEL" \
  rebellion key=_JOIN_US
box newclan "500 300" \
  "dialog 42 closed rebel=1 old=3 keys=${N}MAINDESC,${N}REBELRULER_TITLE,${N}REBELNATIONNAME_TITLE,${N}REBELNATIONDATA_TITLE,${N}OLDNATIONDATA_TITLE,${N}REBELNATIONDATA_MILITARY_TITLE,${N}REBELNATIONDATA_ECONOMY_TITLE,${N}REBELNATIONDATA_POPULATION_TITLE,${N}REBELNATIONDATA_CITYCOUNT_TITLE,${N}REBELNATIONDATA_CAPITALCITY_TITLE" \
  newclan
box marriage "648 449" \
  "dialog 2 closed m_bAnswerYes=1 husband=101 wife=102 keys=${V}WRLD_MARRIAGE_OFFER,${M}FRIENDLINESS_LABEL,${M}HUSBAND_NUM_CASTLES,${M}WIFE_NUM_CASTLES,${M}HUSBAND_TOP_ALLIES,${M}HUSBAND_TOP_ENEMIES,${M}WIFE_TOP_ALLIES,${M}WIFE_TOP_ENEMIES" \
  marriage
box breaktreaty "500 300" \
  "dialog 3 closed keys=${V}WRLD_BREAK_TREATY,${V}WRLD_BREAK_TREATY_TRADE,${V}WRLD_BREAK_TREATY_MILITARY" \
  event name=breaktreaty kinds=3,1
box ability "676 489" \
  "dialog 62 closed m_bAnswerYes=1 keys=${V}DLGCONFIRMDEVABILITY_TARGET_CASTLE,${V}WRLD_SPEC_ABILITY_DEVELOPMENT_RULER,${V}EVENTS_GENERAL_QUESTION_RAISE_COST_LABEL,${V}VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD" \
  ability of=dev
box ninjareport "500 300" \
  "dialog 3 closed keys=${J}TARGET_CASTLE_LABEL,${J}CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES,${J}MULTIPLE_DEFENDING_NINJA_DIED" \
  ninjareport kind=2 damage=8192 dead=2
echo "PASS"
