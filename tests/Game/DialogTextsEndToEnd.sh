#!/usr/bin/env bash
# End-to-end: every box kind of the dialog host, with its default arguments, shows words in each text it draws
# (the text log holds no empty text and no filler words); the warrior monks' box shows the units lost beside
# their label; a help closes on Esc.
# Usage: DialogTextsEndToEnd.sh DEMODATA DIALOGHOST
set -euo pipefail

source "$(dirname "$0")/E2eCommon.sh" "$0" "$@"

demodata=$(realpath "$1") host=$(realpath "$2")

mkdir -p "$work/game" && "$copy_demo_data" "$demodata" "$work/game"

# The kinds as the host lists them: "KIND (NAMES), KIND (NAMES), ..." on its usage line.
kinds=$({ "$host" 2>&1 || true; } | sed -n 's/^KIND (and its NAMEs): //p' | sed 's/ ([^)]*)//g; s/,//g')
[ -n "$kinds" ] || fail "the dialog host lists no kinds"
# A box drawn alone closes by itself after 1.5 s ("open" in its line); no input is needed, so the host runs in
# the foreground. Its forty short runs draw with Mesa's plain rasteriser: under the compiled one the leak
# checker's tracer now and then crashes as such a run ends.
show() {
  mkdir -p -m 700 "$work/run"
  (cd "$work/game" && XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy GALLIUM_DRIVER=softpipe \
    "$host" "$work/game" "$@" timeout=1500 >"$work/host.txt" 2>"$work/stderr.txt") ||
    fail "dialog host exit status $? for $*"
  grep -q '^dialog [0-9]* open' "$work/host.txt" || fail "the box $* did not stay open: $(cat "$work/host.txt")"
}
for kind in $kinds; do
  from=$(texts_count)
  show "$kind"
  texts_clean "the box $kind" "$from"
done
for extra in "help kind=1" "help kind=3" "help kind=4" "event name=strongest" "event name=visitor" \
  "event name=comingofage" "personnel lobby=1"; do
  from=$(texts_count)
  # shellcheck disable=SC2086
  show $extra
  texts_clean "the box $extra" "$from"
done

# The monks' box: the number lost stands on the label's line, right of it.
from=$(texts_count)
show event name=monks lost=137
label=$(tail -n "+$((from + 1))" "$TORVASK_TEXT_LOG" | awk -F'\t' '$2 == "Units lost:"' | head -n 1)
number=$(tail -n "+$((from + 1))" "$TORVASK_TEXT_LOG" | awk -F'\t' '$2 == "137"' | head -n 1)
[ -n "$label" ] && [ -n "$number" ] || fail "the monks' box drew no 'Units lost:' with its number 137"
read -r lx ly _ <<<"$label"
read -r nx ny _ <<<"$number"
[ "$ny" -eq "$ly" ] && [ "$nx" -gt "$lx" ] || fail "the number lost ($nx, $ny) is not right of its label ($lx, $ly)"

# Esc closes the world map's help.
start_host help kind=0 timeout=60000
xdotool key Escape
host_says 'dialog 56 closed page=0 pages=3'
echo PASS
