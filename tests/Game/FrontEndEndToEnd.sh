#!/usr/bin/env bash
# End-to-end: the game on the demo data under Xvfb, driven by real input events, from the main menu
# through the campaign menu (whose escape menu opens and returns) and the mission briefing to the
# engagement briefing, which builds the opening battle and asks for the deployment mode; this build
# does not have that mode yet, so the program reports the unknown mode and ends with status 1 once
# its message box is closed. Had the battle not been built, the briefing would have logged why and
# gone back to the main menu instead. Then again without the first campaign's start list: its OK
# shows an error box naming the list, and the main menu follows.
# Usage: FrontEndEndToEnd.sh TORVASK DEMODATA
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
cd "$work/game"
# Start-up may take long on a slow machine: waited for while the program runs. New campaign: the
# menu's panel slides out, the campaign menu's popups drop in over three seconds.
reach_campaign_menu "$game"
# Escape: the popups rise, the escape menu drops in; its return button closes it and the popups
# come back. On a loaded machine frames come late, so the waits are generous.
xdotool key Escape
sleep 3
xdotool mousemove 624 629 click 1
sleep 5
# OK on the first clan's popup: the popups rise and the mission briefing's panel drops in. A click
# that came while the popups still moved is given again.
click_until 240 620 mission 120 3
sleep 1.5
# OK on the panel: it rises, the engagement briefing builds the battle and hands it to the deployment.
# A click that came while the panel still moved is given again.
click_until 420 715 tctc 100 4
# The escape menu and the return did not lead elsewhere: no main menu frame was taken after the campaign menu.
ls screenshots/screen_debrief-frame*.bmp >/dev/null 2>&1 && fail "an engagement briefing screen exists"
grep -q "^Torvask" "$work/stderr.txt" && fail "an error on the error stream: $(grep "^Torvask" "$work/stderr.txt")"
# A signal ends the program at once.
kill -TERM "$pid"
wait_for_end "after SIGTERM"
echo "ok: the engagement briefing handed its battle to the deployment"

# A campaign that cannot start: back to the main menu with a box naming why.
cd "$work"
rm -rf "$work/game"
mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"
cd "$work/game"
rm data/wrld/wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste
reach_campaign_menu "$game"
rm -f screenshots/screen_menu-frame*.bmp
for attempt in 1 2 3; do
  xdotool mousemove 240 620 click 1
  sleep 2
  error_box_shown && break
  [ "$attempt" -lt 3 ] || fail "no error box for the missing start list"
done
want="Torvask - Error: The campaign cannot start: its start list data/wrld/wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste could not be read. Back to the main menu."
grep -Fqx "$want" "$work/stderr.txt" || fail "no line naming the missing start list"
close_error_boxes
xdotool mousemove 900 80
wait_for "frame of the main menu after the box" shot_of menu
xdotool key r
echo "ok: $want"
echo "PASS"
