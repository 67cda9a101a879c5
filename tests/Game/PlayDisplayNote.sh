#!/usr/bin/env bash
# The play command's choice of display, without a build: a copy of scripts/play runs in a scratch project
# whose install, build, demo data maker, game and xvfb-run are stand-ins that only say they ran. With no
# DISPLAY (unset or empty) it tells the player that the game runs on an invisible virtual display and how to
# see it, and starts the game under xvfb-run; with a DISPLAY it says nothing of it and starts the game
# directly. The game's arguments pass through in both.
# Usage: PlayDisplayNote.sh PLAY_SCRIPT
set -euo pipefail

play=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/project/scripts" "$work/project/build/bin" "$work/path"
cp "$play" "$work/project/scripts/play"
stub() {
  printf '#!/usr/bin/env bash\n%s\n' "$2" > "$1"
  chmod +x "$1"
}
stub "$work/project/scripts/install-deps" ':'
stub "$work/project/scripts/build" ':'
stub "$work/project/build/bin/makedemodata" '[ "$1" != --if-stale ] || shift
mkdir -p "$1" && echo "makedemodata: wrote x" && touch "$1/makedemodata.stamp"'
stub "$work/project/build/bin/torvask" 'echo "game in $(basename "$PWD") on ${DISPLAY:-no display} with: $*"'
# xvfb-run: skips its options and runs the command on display :99.
stub "$work/path/xvfb-run" 'while [ $# -gt 0 ]; do case $1 in -a) shift ;; -s) shift 2 ;; *) break ;; esac; done
echo "xvfb-run"
DISPLAY=:99 exec "$@"'

note="scripts/play: no DISPLAY is set, so the game runs on an invisible virtual display (Xvfb): nothing
of it can be seen here. To see it, run scripts/play in a desktop session, or with DISPLAY naming a
display you can see (for example DISPLAY=:0 scripts/play). Ctrl+C ends it."

status=0
# name | DISPLAY ("unset" for none) | the error stream | the output
check() {
  local name=$1 display=$2 want_err=$3 want_out=$4 out err
  if [ "$display" = unset ]; then
    out=$(env -u DISPLAY PATH="$work/path:$PATH" "$work/project/scripts/play" -host 1234 2>"$work/err")
  else
    out=$(env DISPLAY="$display" PATH="$work/path:$PATH" "$work/project/scripts/play" -host 1234 2>"$work/err")
  fi
  err=$(cat "$work/err")
  if [ "$err" != "$want_err" ] || [ "$out" != "$want_out" ]; then
    printf 'FAIL %s\n--- error stream:\n%s\n--- output:\n%s\n' "$name" "$err" "$out"
    status=1
  else
    echo "ok $name"
  fi
}

check "no DISPLAY" unset "$note" $'xvfb-run\ngame in game on :99 with: -host 1234'
check "an empty DISPLAY" "" "$note" $'xvfb-run\ngame in game on :99 with: -host 1234'
check "a DISPLAY named" ":5" "" "game in game on :5 with: -host 1234"
exit $status
