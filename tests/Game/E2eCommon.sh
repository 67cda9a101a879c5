# Shared start of the end-to-end scripts: sourced with "$0" "$@" of the script.
# Re-runs the script under Xvfb (no window manager: the keyboard focus follows the pointer), sets the
# sanitizer suppressions, makes the work folder $work and the cleanup that ends the game ($pid) and
# removes $work (TORVASK_E2E_KEEP=1 keeps it, with its screenshots, for a look), and defines fail,
# start_game, the waits that tell a slow machine from a program that has ended, and the road to the
# campaign menu.

if [ -z "${TORVASK_E2E_INNER:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  export TORVASK_E2E_INNER=1
  # -noreset: an X server whose last client leaves resets itself and refuses connections meanwhile;
  # the game starting just after an xdotool call would meet that.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$@"
fi

# A second X server for a second game process (second_display sets $display2); ended by the cleanup.
display2=
display2_pid=
second_display() {
  local n
  for n in $(seq $((100 + $$ % 300)) 499); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  display2_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  [ -e "/tmp/.X11-unix/X$n" ] || { echo "FAIL: the second X server did not start"; exit 1; }
  display2=":$n"
}
# Game processes started besides $pid; the cleanup ends them too.
extra_pids=()

# In the sanitizer build: what system libraries keep is not ours (and the leak checker's tracer does not read
# dynamic TLS by its own guess of the bounds: scripts/test says why).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$1")/.." && pwd)/sanitizer-suppressions.txt:print_suppressions=0:intercept_tls_get_addr=0}
# A game folder from the demo data: copy_demo_data FROM TO (its pictures are links to FROM's own).
copy_demo_data=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/copy-demo-data.sh
work=$(mktemp -d)
pid=
# Every game and tool started records the texts it draws, each text at its place once: a line
# "X Y WIDTH ID<tab>TEXT<tab>TAG" (line breaks as \n; the tag is the text key a block was copied from), appended to one file for the whole test.
export TORVASK_TEXT_LOG="$work/texts.log"
# The lines of the text log so far (0 before the first text is drawn): texts_clean's starting point for a step.
texts_count() { if [ -f "$TORVASK_TEXT_LOG" ]; then wc -l <"$TORVASK_TEXT_LOG"; else echo 0; fi; }
# Fails when a text drawn (after line FROM of the log, 0 unless given) is empty or shows the words of a text id
# that has none ("(unused)", "(missing text)"), or when no text was drawn at all: texts_clean WHAT [FROM [words]].
# With "words" only the filler words fail; the empty texts drawn are counted in a note (screens whose table cells
# or entry boxes may be empty: a clan without allies, a city without governor, an address not yet typed).
texts_clean() {
  local what=$1 from=${2:-0} only_words=${3:-} bad empty
  [ "$(texts_count)" -gt "$from" ] || fail "no text drawn in $what"
  bad=$(tail -n "+$((from + 1))" "$TORVASK_TEXT_LOG" |
    awk -F'\t' -v words="$only_words" '(words == "" && $2 ~ /^ *$/) || index($2, "(unused)") || index($2, "(missing text)")' |
    head -n 20)
  [ -z "$bad" ] || fail "$what drew empty or filler texts (X Y WIDTH ID, text, tag):
$bad"
  if [ -n "$only_words" ]; then
    empty=$(tail -n "+$((from + 1))" "$TORVASK_TEXT_LOG" | awk -F'\t' '$2 ~ /^ *$/' | wc -l)
    echo "note: $what drew $empty empty texts"
  fi
}
cleanup() {
  local p
  for p in $pid "${extra_pids[@]}"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then
      kill "$p"
      for _ in $(seq 30); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$p" 2>/dev/null || true
    fi
  done
  if [ -n "$display2_pid" ]; then kill "$display2_pid" 2>/dev/null || true; fi
  if [ -n "${TORVASK_E2E_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT INT TERM
fail() {
  echo "FAIL: $*"
  if [ -s "$work/game/result.txt" ]; then sed 's/^/  log: /' "$work/game/result.txt"; else echo "  log: (empty)"; fi
  if [ -s "$work/game/worldhost.txt" ]; then sed 's/^/  worldhost log: /' "$work/game/worldhost.txt" | tail -n 40; fi
  if [ -s "$work/stderr.txt" ]; then sed 's/^/  stderr: /' "$work/stderr.txt"; else echo "  stderr: (empty)"; fi
  exit 1
}

# Starts the game (arguments: the program and its options) in $work/game in the background on the
# X display of xvfb-run (no probing for other display systems), with a silent sound output unless
# SDL_AUDIODRIVER says otherwise; its error stream goes to $work/stderr.txt.
start_game() {
  mkdir -p -m 700 "$work/run"
  (cd "$work/game" && XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    exec "$@" 2>"$work/stderr.txt") &
  pid=$!
}

# Fails at once, with the program's exit status, error stream and log, when it has ended.
alive_or_fail() {
  kill -0 "$pid" 2>/dev/null && return 0
  local status=0
  wait "$pid" || status=$?
  pid=
  fail "the program ended (exit status $status) before $1"
}

# How long a step may take on a slow machine while the program still runs (seconds).
E2E_PATIENCE=${TORVASK_E2E_PATIENCE:-90}

# Runs the command (the rest of the arguments) every 0.05 s until it succeeds; fails at once when
# the program ends, and when it still runs after E2E_PATIENCE seconds. $1 says what is awaited.
wait_for() {
  local what=$1 deadline=$((SECONDS + E2E_PATIENCE))
  shift
  until "$@"; do
    alive_or_fail "$what"
    [ "$SECONDS" -lt "$deadline" ] || fail "still running but no $what after $E2E_PATIENCE s (a slow machine?)"
    sleep 0.05
  done
}

# The game's error boxes ("Torvask - Error"), one window id a line. xdotool's name search misses
# their UTF-8 names, so every shown top-level window's name is compared.
error_boxes() {
  local window
  for window in $(xdotool search --maxdepth 1 --onlyvisible --class '' 2>/dev/null); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "Torvask - Error" ] && echo "$window"
  done
  return 0
}
error_box_shown() { [ -n "$(error_boxes)" ]; }
# Return on each error box (given the keyboard first: the pointer alone does not give it).
close_error_boxes() {
  local window
  for window in $(error_boxes); do xdotool windowfocus "$window" key Return || true; done
}

# Waits (within E2E_PATIENCE) for the program to end; fails when it does not. Sets $status.
wait_for_end() {
  for _ in $(seq $((E2E_PATIENCE * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end $1"
  status=0
  wait "$pid" || status=$?
  pid=
}

# The key that switches recording in the mode: F12 in the battle (its R is the retreat order), 'r' elsewhere.
record_key() { if [ "$1" = bttl3D ]; then echo F12; else echo r; fi; }
# True when $2 frames (1 unless set) of the mode have been saved; otherwise presses its recording key.
shot_of() {
  [ "$(mode_count "$1")" -ge "${2:-1}" ] && return 0
  xdotool key "$(record_key "$1")"
  return 1
}
# 'r' until $3 frames (1 unless set) of the mode are saved (at most $2 presses), then 'r' once more to stop:
# proves the mode is on screen. Fails (status 1) when they did not come; fails the test when the program ended.
try_reach() {
  local mode=$1 presses=$2 frames=${3:-1}
  for _ in $(seq "$presses"); do
    shot_of "$mode" "$frames" && break
    alive_or_fail "the $mode mode"
    sleep 0.05
  done
  [ "$(mode_count "$mode")" -ge "$frames" ] || return 1
  xdotool key "$(record_key "$mode")"
  sleep 0.3
}

# From $work/game: starts the game (the program and its options) with the pointer off the menu,
# waits for the main menu, clicks New Campaign once the menu's panel has slid in (again when the
# click came too early) until a frame of the campaign menu is saved, and waits while its popups
# drop in.
reach_campaign_menu() {
  xdotool mousemove 900 80
  start_game "$@"
  wait_for "frame of the menu mode" shot_of menu
  xdotool key r
  sleep 1.8
  local attempt
  for attempt in 1 2 3 4; do
    xdotool mousemove 200 122 click 1
    try_reach cmenu 100 && break
    [ "$attempt" -lt 4 ] || fail "no frame of the cmenu mode after $attempt clicks on New Campaign"
  done
  sleep 4.5
}

# True when the rectangle [x0, x1) x [y0, y1) of a 24-bit 1024 x 768 picture holds more than one colour (every
# second column looked at): varied PICTURE X0 Y0 X1 Y1.
varied() {
  python3 - "$@" <<'EOF2'
import struct, sys
path, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:6])
data = open(path, "rb").read()
offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) & ~3
colours = set()
for y in range(y0, y1):
    row = offset + (height - 1 - y) * stride if height > 0 else offset + y * stride
    for x in range(x0, x1, 2):
        colours.add(data[row + 3 * x:row + 3 * x + 3])
        if len(colours) > 1:
            sys.exit(0)
sys.exit(1)
EOF2
}
# The frames of MODE saved so far (no screenshots folder, or none of the mode: 0; find keeps a pipeline under
# pipefail alive where ls over no files would end it).
mode_count() { { find screenshots -name "screen_$1-frame*.bmp" 2>/dev/null || true; } | wc -l; }
# Recording turned on in MODE and seen working: two frames saved after the call began (the game has taken every
# input given before and run frame steps since). Recording may already be on (a press of an earlier step handled
# late, or a run of presses that looked for a mode): frames that keep coming are watched for first, and 'r' is
# pressed only when none came, each press then awaited, the waits by the clock (a loaded machine may take seconds
# a frame and seconds a poll). With CLICK_X CLICK_Y, a click there before a press is given again closes a
# first-time help that slid in after a frame was saved (a modal box: no frame while it is up).
# record_frames MODE [CLICK_X CLICK_Y]; fails (status 1) when no two frames came after six presses; sets
# $recorded_from to the count the frames are counted from.
frames_beyond() {
  local mode=$1 count=$2 seconds=$3 deadline
  deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ "$(mode_count "$mode")" -gt "$count" ] && return 0
    alive_or_fail "frames of the $mode mode"
    sleep 0.2
  done
  [ "$(mode_count "$mode")" -gt "$count" ]
}
record_frames() {
  local mode=$1 attempt
  recorded_from=$(mode_count "$mode")
  for attempt in 1 2 3 4 5 6; do
    if [ "$attempt" -gt 1 ] && [ $# -ge 3 ]; then
      xdotool mousemove "$2" "$3" click 1
      sleep 1
      xdotool mousemove "$rest_x" "$rest_y"
    fi
    recorded_from=$(mode_count "$mode")
    # Frames still coming: recording is on; a second one proves the step taken.
    if frames_beyond "$mode" "$recorded_from" 8; then
      frames_beyond "$mode" $((recorded_from + 1)) "$E2E_PATIENCE" && return 0
      continue
    fi
    xdotool key "$(record_key "$mode")"
    frames_beyond "$mode" $((recorded_from + 1)) 30 && return 0
  done
  return 1
}
# Recording off in MODE: 'r' while frames are still being saved, watched $2 seconds each time (1 unless set;
# a mode drawn slowly needs more).
mode_recording_off() {
  local before
  for _ in 1 2 3 4; do
    before=$(mode_count "$1")
    sleep "${2:-1}"
    [ "$(mode_count "$1")" -gt "$before" ] || return 0
    xdotool key "$(record_key "$1")"
  done
}

# A click at X Y given again (up to TRIES clicks) until a frame of MODE is saved, each click waited for by PRESSES
# looks: click_until X Y MODE PRESSES TRIES. A click that came while a panel still moved is so given again.
click_until() {
  local x=$1 y=$2 mode=$3 presses=$4 tries=$5 attempt
  for attempt in $(seq "$tries"); do
    xdotool mousemove "$x" "$y" click 1
    try_reach "$mode" "$presses" && return 0
  done
  fail "no frame of the $mode mode"
}

# A mode whose first-time help slides in (a modal box: no frame is saved while it is up): a click closes it, again
# (ATTEMPTS times at most, 8 unless set: close_help_until MODE [ATTEMPTS]) until a second frame of MODE is saved and
# the newest is not of one colour (a frame read back with nothing drawn does not say the help is gone); the pointer
# then rests at $rest_x $rest_y. The help opens in the frame after the one that closes the mode's loading box, which
# may be saved. The mode starts with recording off: one press turns it on, and it stays on over the attempts while
# their frames are awaited by the clock (20 s each: a loaded machine may take seconds a frame and handle a run of
# presses in one frame, so presses are not repeated while waiting); one more press turns it off.
close_help_until() {
  local mode=$1 attempt before shot recording=0
  for attempt in $(seq "${2:-8}"); do
    sleep 4
    xdotool mousemove 500 400 click 1
    sleep 1
    xdotool mousemove "$rest_x" "$rest_y"
    before=$(mode_count "$mode")
    [ "$recording" -eq 1 ] || { xdotool key "$(record_key "$mode")"; recording=1; }
    # Two frames at least: the one that closes the loading box may come before the help.
    frames_beyond "$mode" $((before < 1 ? 1 : before)) 20 || continue
    xdotool key "$(record_key "$mode")"
    recording=0
    sleep 0.3
    shot="screenshots/$(ls -t screenshots | grep "^screen_$mode-frame" | head -n 1)"
    for _ in $(seq 50); do
      [ "$(stat -c %s "$shot" 2>/dev/null || echo 0)" -ge 2359350 ] && break
      sleep 0.1
    done
    varied "$shot" 0 0 1024 768 && return 0
  done
  fail "no frame of the $mode mode after its help"
}

# The dialog host (its path in $host) over the game folder $work/game. start_host KIND [NAME=VALUE...] starts it
# (its line goes to $work/host.txt) and waits for its window, then HOST_SETTLE seconds (3 unless set) for the
# dialog's first frame; host_says LINE waits for its end and compares its line; frame_matches NAME takes one
# frame ('r' on, then off once it is written: a loaded machine may take seconds) and compares it with
# $work/expected/NAME.bmp; frame_settles NAME waits for such a frame.
host_window() { xdotool search --name '^dialoghost$' >/dev/null; }
start_host() {
  mkdir -p -m 700 "$work/run"
  (cd "$work/game" && XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    exec "$host" "$work/game" "$@" >"$work/host.txt" 2>"$work/stderr.txt") &
  pid=$!
  wait_for "dialog host window" host_window
  xdotool mousemove 900 80
  # The window shows before the dialog's first frame; a loaded machine needs the margin.
  sleep "${HOST_SETTLE:-3}"
}
host_says() {
  wait_for_end "in the dialog host"
  [ "$status" -eq 0 ] || fail "dialog host exit status $status"
  [ "$(cat "$work/host.txt")" = "$1" ] || fail "the dialog host printed '$(cat "$work/host.txt")', not '$1'"
}
frame_matches() {
  rm -rf "$work/game/screenshots" && mkdir -p "$work/game/screenshots"
  # 'r' turns the screenshots on; when no picture comes within the wait, the press may have been lost (the
  # window not yet taking keys) or the frames are slow: 'r' again, each wait twice the last, so the state comes
  # right either way; once a picture has come, 'r' turns them off.
  local deadline=$((SECONDS + E2E_PATIENCE)) wait=5 got= stop
  while :; do
    xdotool key r
    stop=$((SECONDS + wait))
    while [ "$SECONDS" -lt "$stop" ]; do
      ls "$work/game"/screenshots/screen_*-frame*.bmp >/dev/null 2>&1 && { got=1; break; }
      alive_or_fail "a frame of the dialog host"
      sleep 0.05
    done
    [ -n "$got" ] && break
    [ "$SECONDS" -lt "$deadline" ] || break
    wait=$((wait * 2))
  done
  [ -n "$got" ] && xdotool key r
  sleep 0.5
  local shot
  shot=$(ls "$work/game"/screenshots/screen_*-frame*.bmp 2>/dev/null | head -n 1)
  [ -n "$shot" ] && cmp -s "$shot" "$work/expected/$1.bmp"
}
# frame_settles NAME: the window shows before the dialog's first frame, so a frame that does not match yet is
# taken again (ten times at most, half a second apart); fails when none matches.
frame_settles() {
  for _ in $(seq 10); do
    alive_or_fail "the $1 frame"
    frame_matches "$1" && return 0
    sleep 0.5
  done
  fail "no $1 frame matches the composed one"
}

# --- Two game processes, a host and a joiner, each on its own X server (second_display) ---
# The caller sets $game, $demodata, $port (the host's), $display1 (the host's, xvfb-run's) and $display2. Each side
# plays in $work/SIDE/game, its error stream in $work/SIDE/stderr.txt; $host_pid and $joiner_pid are their pids.

# Starts the game in $work/SIDE/game on a display with the options: start_side SIDE DISPLAY [OPTION...]. With
# $side_texts set each side writes the texts it draws to $work/SIDE/texts.log instead of the common text log.
start_side() {
  local side=$1 display=$2 texts=$TORVASK_TEXT_LOG
  shift 2
  rm -rf "$work/$side"
  mkdir -p "$work/$side/game" "$work/$side/run"
  chmod 700 "$work/$side/run"
  "$copy_demo_data" "$demodata" "$work/$side/game"
  [ -z "${side_texts:-}" ] || texts=$work/$side/texts.log
  (cd "$work/$side/game" && DISPLAY=$display XDG_RUNTIME_DIR="$work/$side/run" SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER=dummy TORVASK_TEXT_LOG=$texts exec "$game" "$@" 2>"$work/$side/stderr.txt") &
  eval "${side}_pid=$!"
  extra_pids+=($!)
}
on() { DISPLAY=$1 xdotool "${@:2}"; }
side_log() { cat "$work/$1/game/result.txt" 2>/dev/null || true; }
side_fail() {
  local side
  echo "FAIL: $*"
  for side in host joiner; do
    side_log "$side" | sed "s/^/  $side log: /" | tail -40
    sed "s/^/  $side stderr: /" "$work/$side/stderr.txt" 2>/dev/null | tail -20 || true
  done
  exit 1
}
# Waits (E2E_PATIENCE unless $3 says) for a fixed text in a side's log: await_line SIDE TEXT [SECONDS].
await_line() {
  local side=$1 text=$2 deadline=$((SECONDS + ${3:-$E2E_PATIENCE}))
  until side_log "$side" | grep -Fq "$text"; do
    [ "$SECONDS" -lt "$deadline" ] || side_fail "no '$text' in the $side's log"
    sleep 0.1
  done
}
# 'r' until a frame of the mode is saved on that side (at most $4 presses), then 'r' again; status 1 when none came:
# try_frame SIDE DISPLAY MODE [PRESSES].
try_frame() {
  local side=$1 display=$2 mode=$3 presses=${4:-200}
  on "$display" mousemove 900 80
  for _ in $(seq "$presses"); do
    ls "$work/$side/game/screenshots/screen_$mode-frame"*.bmp >/dev/null 2>&1 && break
    on "$display" key r
    sleep 0.3
  done
  ls "$work/$side/game/screenshots/screen_$mode-frame"*.bmp >/dev/null 2>&1 || return 1
  on "$display" key r
  sleep 0.5
}
await_frame() { try_frame "$@" || side_fail "no frame of $3 on the $1"; }
# One general hired from the available generals (the first of the list: one hired leaves it), its soldiers
# bought, its sheet closed, $generals times (1 unless set); then ready: hire_and_ready SIDE DISPLAY. The clicks
# queue in order; the ready button's answer (a "lobby ready=" line when the
# ready changes; with no general hired a box says so and nothing is logged) is awaited a quarter of E2E_PATIENCE (a
# loaded machine may take seconds a frame), and the steps are given again when it says the general or the ready is
# missing, or never came.
ready_lines() { side_log "$1" | grep -c "lobby ready=[01] generals=[0-9]*" || true; }
hire_and_ready() {
  local side=$1 display=$2 attempt before deadline pid_var
  pid_var=${side}_pid
  for attempt in 1 2 3 4; do
    before=$(ready_lines "$side")
    for _ in $(seq "${generals:-1}"); do
      on "$display" mousemove 584 477 click 1
      sleep 1.5
      on "$display" mousemove 350 251 click 1
      sleep 0.5
      on "$display" mousemove 725 505 click 1
      sleep 1.5
      on "$display" mousemove 773 660 click 1
      for _ in $(seq 4); do
        sleep 1
        on "$display" mousemove 400 300 click 1
      done
    done
    on "$display" mousemove 790 748 click 1
    deadline=$((SECONDS + E2E_PATIENCE / 4))
    while [ "$(ready_lines "$side")" -le "$before" ] && [ "$SECONDS" -lt "$deadline" ]; do
      kill -0 "${!pid_var}" 2>/dev/null || side_fail "the $side ended while hiring a general"
      sleep 0.1
    done
    side_log "$side" | grep -o "lobby ready=[01] generals=[0-9]*" | tail -1 |
      awk -v n="${generals:-1}" -F'generals=' '/ready=1/ && $2 >= n {ok = 1} END {exit !ok}' && return 0
    on "$display" mousemove 400 300 click 1
  done
  side_fail "the $side did not hire a general and get ready"
}
# The host from the main menu: Ctrl+Shift+M, the name, Host, the port on the create-game screen, Create.
lobby_host() {
  local attempt
  start_side host "$display1"
  await_frame host "$display1" menu
  sleep 2
  for attempt in 1 2 3; do
    on "$display1" key ctrl+shift+m
    try_frame host "$display1" mconn 60 && break
    [ "$attempt" -lt 3 ] || side_fail "no connect screen on the host after Ctrl+Shift+M"
  done
  on "$display1" mousemove 400 70 click 1
  sleep 0.3
  on "$display1" type --delay 80 Ann
  on "$display1" mousemove 900 400 click 1
  sleep 0.3
  on "$display1" mousemove 520 655 click 1
  await_frame host "$display1" mcreategame
  on "$display1" mousemove 680 93 click 1
  sleep 0.3
  on "$display1" type --delay 80 "$port"
  on "$display1" mousemove 900 400 click 1
  sleep 0.3
  on "$display1" mousemove 860 745 click 1
}
# Host and joiner (through the address given, "-join ADDRESS") meet in the lobby, each hires one general and gets
# ready, the host starts; both log the same hand-over line within PATIENCE seconds. lobby_meet ADDRESS PATIENCE sets
# $hand_over to the line.
lobby_meet() {
  local address=$1 patience=$2
  lobby_host
  await_line host "lobby hosting port=$port"
  await_line host "lobby player slot=0"
  start_side joiner "$display2" -join "$address" -playersName Bob
  await_frame joiner "$display2" mconn
  on "$display2" mousemove 290 590 click 1
  sleep 12
  on "$display2" mousemove 120 255 click 1
  sleep 0.5
  on "$display2" mousemove 400 655 click 1
  await_line joiner "lobby joined $address"
  await_line joiner "lobby player slot=1"
  # The joiner's team arrow: the two players on two teams.
  on "$display2" mousemove 470 128 click 1
  sleep 0.5
  hire_and_ready host "$display1"
  hire_and_ready joiner "$display2"
  local started=$SECONDS asked deadline answered
  # The host's start is refused while the joiner's ready is still on its way: it is given again. A refusal shows a
  # box that the next click closes (nothing logged): a click that brings no answer within 3 s is given again. Once
  # the start is taken, the hand-over is awaited without another click.
  deadline=$((SECONDS + patience))
  until side_log host | grep -Fq "lobby hand-over"; do
    [ "$SECONDS" -lt "$deadline" ] || side_fail "no 'lobby hand-over' in the host's log"
    if side_log host | grep -Eq "lobby start$"; then sleep 0.1; continue; fi
    asked=$(side_log host | grep -c "lobby start" || true)
    on "$display1" mousemove 960 748 click 1
    answered=$((SECONDS + 3))
    until [ "$(side_log host | grep -c "lobby start" || true)" -gt "$asked" ] || [ "$SECONDS" -ge "$answered" ]; do
      sleep 0.1
    done
  done
  await_line joiner "lobby hand-over" "$patience"
  echo "start completed in $((SECONDS - started)) s"
  local line_host line_joiner
  line_host=$(side_log host | grep -o "lobby hand-over .*")
  line_joiner=$(side_log joiner | grep -o "lobby hand-over .*")
  [ "$line_host" = "$line_joiner" ] || side_fail "the hand-over lines differ: '$line_host' and '$line_joiner'"
  hand_over=$line_host
}
# Ends both sides' games.
stop_sides() {
  local p
  for p in "${host_pid:-}" "${joiner_pid:-}"; do
    [ -n "$p" ] || continue
    kill "$p" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null || true
  done
  host_pid= joiner_pid=
}
# Runs a command of the one-game helpers above (fail, alive_or_fail, mode_count, try_reach, record_frames, ...) for
# one side: in its game folder, on its display, with its pid, its log and error stream: as_side SIDE COMMAND...
as_side() {
  local side=$1 display
  shift
  if [ "$side" = host ]; then display=$display1; else display=$display2; fi
  (
    pid=$(eval echo "\$${side}_pid")
    work=$work/$side
    export DISPLAY=$display
    cd "$work/game"
    "$@"
  )
}
