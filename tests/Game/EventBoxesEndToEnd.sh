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

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
mkdir -p "$work/expected"
TORVASK_DEMO_DATA="$work/game" TORVASK_FRAME_OUT="$work/expected" \
  "$dialogtests" --gtest_filter='DemoEventBoxFramesTest.*' >/dev/null || fail "composing the expected frames"

# A box: its frame name, the click that closes it, the line the host prints, then the host's arguments.
box() {
  local name=$1 click=$2 line=$3
  shift 3
  start_host "$@" timeout=300000
  frame_settles "$name"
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
  "dialog 2 closed m_bAnswerYes=1 husband=101 wife=102 keys=${M}FRIENDLINESS_LABEL,${V}WRLD_MARRIAGE_OFFER,${M}HUSBAND_NUM_CASTLES,${M}WIFE_NUM_CASTLES,${M}HUSBAND_TOP_ALLIES,${M}HUSBAND_TOP_ENEMIES,${M}WIFE_TOP_ALLIES,${M}WIFE_TOP_ENEMIES" \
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
W=${V}WRLD_
box capitalmoved "500 300" \
  "dialog 45 closed lost=2 winner=1 keys=${W}CAPITALMOVEDDLG_MSG_PLAYER,${W}CAPITALMOVEDDLG_CONQUEREDNATION_TITLE,${W}CAPITALMOVEDDLG_OLDCAPITAL_TITLE,${W}CAPITALMOVEDDLG_NEWCAPITAL_TITLE,${W}CAPITALMOVEDDLG_CONQUERINGNATION_TITLE" \
  event name=capitalmoved player=1
C=${W}NATIONCOLORCHANGE_
box colorchange "500 300" \
  "dialog 43 closed keys=${C}MSG,${C}NATIONNAME_TITLE,${C}TOTALCITIES_TITLE,${C}NATIONPOPULATION_TITLE,${C}NATIONBANNER_TITLE" \
  event name=colorchange
E=${W}NATIONELIM_
box elimination "500 300" \
  "dialog 41 closed keys=${E}MSG_MILITARY,${E}ELIMINATEDNATION_TITLE,${E}TAKEOVERNATION_TITLE,${E}NATIONNAME_TITLE,${E}RULER_TITLE" \
  event name=elimination
box joinplayer "676 489" "dialog 2 closed m_bAnswerYes=1 keys=${W}NATION_JOIN_PLAYERS_SURRENDER" \
  event name=joinplayer key=SURRENDER flag=-1
box visitor "676 489" \
  "dialog 49 closed m_bAnswerYes=1 keys=${V}VISITORDLG_BASICQUESTION_NINJA,${V}VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD" \
  event name=visitor of=ninja
box specialitem "500 300" \
  "dialog 65 closed keys=${V}EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER,${V}DEMO_SPECIAL_ITEM_DESC" \
  event name=specialitem of=daughter
box castletaken "500 300" \
  "dialog 60 closed keys=${V}DLGCASTLETAKENTACTIC_SURRENDER,${V}DLGCASTLETAKENTACTIC_TACTIC_PERFORMER_TALK" \
  event name=castletaken
box tacticfailure "500 300" \
  "dialog 67 closed keys=${V}DLGTACTICABILITYFAILURE_MAIN_MSG,${V}DLGTACTICABILITYFAILURE_RESULT_LOST_SOLDIERS" \
  event name=tacticfailure result=4
box comingofage "500 300" \
  "dialog 3 closed keys=${V}COMINGOFAGEDLG_GENERIC,${V}COMINGOFAGEDLG_PERSONNAME_TITLE,${V}COMINGOFAGEDLG_PERSONNAME_CITY_TITLE" \
  event name=comingofage
# The son of the player clan's ruler (she is his mother).
box comingofage-son "500 300" \
  "dialog 3 closed keys=${V}COMINGOFAGEDLG_SON,${V}COMINGOFAGEDLG_PERSONNAME_TITLE,${V}COMINGOFAGEDLG_PERSONNAME_CITY_TITLE" \
  event name=comingofage of=son
# The plundering marshal's question, answered on its OK button.
box plunder "676 489" \
  "dialog 46 closed m_bAnswerYes=1 marshal=103 keys=${V}EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY" \
  plunder
# Every text drawn on the way had its words.
texts_clean "the event boxes"
echo "PASS"
