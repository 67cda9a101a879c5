#!/usr/bin/env bash
# End-to-end: every error that ends the program at start-up says so on the error stream in one line
# (game paths as the resolver finds them) with a non-zero exit status, whatever the log threshold:
# a missing "images" folder, a missing or cut main menu background, a command line that is not
# valid, and no display. An error box (a campaign that cannot start) has its line on the error stream
# and in the log, once. "--help" and "-h" show the usage on the output stream and end with 0.
# SIGINT and SIGTERM end the program at once while an error box is up. Without a sound device the
# game plays on silently with a warning on the error stream and in the log; its window's title is the
# name the error box's caption starts with.
# Usage: StartFailuresEndToEnd.sh TORVASK DEMODATA
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

game=$1 demodata=$2
mkdir -p "$work/demo" && "$copy_demo_data" "$demodata" "$work/demo"

no_images() { mv images images.away; }
no_background() { rm images/menu/menu_bkgnd.bmp; }
cut_background() { head -c 1000 images/menu/menu_bkgnd.bmp > cut.bmp && mv cut.bmp images/menu/menu_bkgnd.bmp; }
none() { :; }

# name | set-up | exit status | the error line (an extended regular expression of the whole line) | options
start="Torvask: the first screen \(mode 13\) could not start: "
usage="is not valid; usage: torvask \[-host \[PORT\]\] \[-join \[ADDRESS\]\[:PORT\]\] \[-playersName \"NAME\"\] \[-designer\]"
cases=(
  "no images folder|no_images|1|${start}.*images/menu/Menu_Bkgnd\.bmp.*|"
  "no main menu background|no_background|1|${start}.*images/menu/Menu_Bkgnd\.bmp.*|"
  "cut main menu background|cut_background|1|${start}.*images/menu/menu_bkgnd\.bmp.*|"
  "a stray word|none|2|Torvask: the command line 'foo' $usage|foo"
  "a name without a network option|none|2|Torvask: the command line '-playersName' $usage|-playersName"
)

# Runs the game on a fresh copy of the demo data changed by the set-up; checks the status and that
# the error stream holds the line (and no backslash).
check() {
  local name=$1 setup=$2 want=$3 line=$4
  shift 4
  rm -rf "$work/game"
  cp -a "$work/demo" "$work/game"
  (cd "$work/game" && "$setup")
  local status=0
  (cd "$work/game" && XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    timeout 120 "$game" "$@" 2>"$work/stderr.txt") || status=$?
  [ "$status" -eq "$want" ] || fail "$name: exit status $status, not $want"
  grep -Eqx "$line" "$work/stderr.txt" || fail "$name: no line like '$line' on the error stream"
  grep "^Torvask:" "$work/stderr.txt" | grep -q '\\' && fail "$name: a backslash in the error line"
  echo "ok: $name: $(grep "^Torvask:" "$work/stderr.txt" | head -1)"
}

mkdir -m 700 "$work/run"
for entry in "${cases[@]}"; do
  IFS='|' read -r name setup want line options <<<"$entry"
  # shellcheck disable=SC2086
  check "$name" "$setup" "$want" "$line" $options
done

# The usage on the output stream, status 0, nothing on the error stream, and no log written.
for option in --help -h "-host 80 -h"; do
  rm -rf "$work/game"
  cp -a "$work/demo" "$work/game"
  status=0
  # shellcheck disable=SC2086
  (cd "$work/game" && rm -f result.txt && timeout 30 "$game" $option >"$work/stdout.txt" 2>"$work/stderr.txt") ||
    status=$?
  [ "$status" -eq 0 ] || fail "$option: exit status $status, not 0"
  grep -q "^usage: torvask " "$work/stdout.txt" || fail "$option: no usage on the output stream"
  grep -q -- "--help" "$work/stdout.txt" || fail "$option: the usage does not name --help"
  [ ! -s "$work/stderr.txt" ] || fail "$option: the error stream is not empty"
  [ ! -e "$work/game/result.txt" ] || fail "$option: a log was written"
  echo "ok: $option: $(head -1 "$work/stdout.txt")"
done

# No display: no DISPLAY at all, and one that cannot be opened. The program ends at once.
for display in "" ":9876"; do
  rm -rf "$work/game"
  cp -a "$work/demo" "$work/game"
  status=0
  (cd "$work/game" && DISPLAY=$display XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy \
    timeout 30 "$game" 2>"$work/stderr.txt") || status=$?
  [ "$status" -eq 1 ] || fail "display '$display': exit status $status, not 1"
  if [ -z "$display" ]; then want="Torvask: no display to open the window on: DISPLAY is not set"
  else want="Torvask: no display to open the window on: the display \"$display\" could not be opened"; fi
  grep -Fqx "$want" "$work/stderr.txt" || fail "display '$display': no line '$want' on the error stream"
  echo "ok: display '$display': $want"
done

# An error box: a campaign that cannot start (its start list removed) says so in a box, whose line is on
# the error stream and in the log once; closed, the main menu comes back.
campaign_box() {
  cd "$work"
  rm -rf "$work/game"
  cp -a "$work/demo" "$work/game"
  cd "$work/game"
  rm data/wrld/wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste
  reach_campaign_menu "$@"
  local attempt
  for attempt in 1 2 3; do
    xdotool mousemove 240 620 click 1
    sleep 2
    error_box_shown && return 0
  done
  fail "no error box for the missing start list"
}
box_line="Torvask - Error: The campaign cannot start: its start list data/wrld/wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste could not be read. Back to the main menu."
SDL_AUDIODRIVER=no-such-driver campaign_box "$game"
[ "$(grep -Fxc "$box_line" "$work/stderr.txt")" -eq 1 ] || fail "error box: not one box line on the error stream"
[ "$(grep -Fxc "$box_line" "$work/game/result.txt")" -eq 1 ] || fail "error box: not one box line in the log"
close_error_boxes
xdotool mousemove 900 80
rm -f screenshots/screen_menu-frame*.bmp
wait_for "frame of the main menu after the box" shot_of menu
kill -TERM "$pid"
wait_for_end "after SIGTERM"
echo "ok: error box: $box_line"

# A signal while the box is up ends the program at once, with 128 + the signal.
for signal in INT TERM; do
  campaign_box "$game"
  sleep 1
  kill -s "$signal" "$pid"
  E2E_PATIENCE=5 wait_for_end "within 5 s of SIG$signal while a message box was up"
  want=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$want" ] || fail "SIG$signal during a box: exit status $status, not $want"
  grep -Fqx "Torvask: ended by a signal while a message box was up" "$work/stderr.txt" ||
    fail "SIG$signal during a box: no line on the error stream"
  echo "ok: SIG$signal while a message box is up: exit status $status"
done
cd "$work"

# No sound device: the main menu still comes, with a warning on the error stream and in the log.
rm -rf "$work/game"
cp -a "$work/demo" "$work/game"
SDL_AUDIODRIVER=no-such-driver start_game "$game"
menu_frame() {
  ls "$work/game"/screenshots/screen_menu-frame*.bmp >/dev/null 2>&1 && return 0
  xdotool key r
  return 1
}
wait_for "frame of the main menu without a sound device" menu_frame
warning="No sound device (Audio target 'no-such-driver' not available): playing on without sound"
grep -Fqx "Torvask: warning: ${warning,}" "$work/stderr.txt" || fail "no sound device: no warning on the error stream"
grep -Fqx "$warning" "$work/game/result.txt" || fail "no sound device: no warning in the log"
# The window's title is the program's name, as in the error box's caption.
xdotool search --onlyvisible --name '^Torvask$' >/dev/null || fail "the window's title is not the program's name"
echo "ok: no sound device: $(grep "^Torvask:" "$work/stderr.txt")"
echo "PASS"
