#!/bin/sh
# Two machines of a battle between two players on 127.0.0.1, each a datatool netbattle process: deployment,
# exchange and 60 frames in lockstep, then each frame's checksums compared. Directly, through udprelay losing 5 %
# and delaying 150 ms, and losing 20 % and delaying 300 ms, the joiner giving an army order (it runs at one frame
# however the network goes; the host's own order joins the first merged record made after it, which a late
# record of the joiner moves: the departure case gives both sides' orders); with the host drawing
# once more before frame 20 (both report the desync there); with the joiner leaving by the menu at frame 30 (the
# computer leads his army on the host, nobody is lost); with the joiner killed in the battle (the host goes on,
# the computer leads the joiner's army, and the host reports the lost link with status 1). Each recorded replay,
# played back, re-runs its machine's frames to the checksum and draws it had live, and the two machines' replays
# end alike.
# Every wait is for what it waits on (the host's port taken, the relay listening, the trace's frames), bounded
# generously for a sanitizer build on a loaded machine; each case's time is printed.
# Usage: NetBattle.sh DATATOOL UDPRELAY GAMEFOLDER
set -u
datatool=$1
relay=$2
game=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The battles record their replays in the game folder: a copy of its own, since other tests read the demo data at
# the same time.
"$(dirname "$0")/../copy-demo-data.sh" "$game" "$work/game" || exit 1
game=$work/game
port=$((20000 + $$ % 20000))
relayport=$((port + 1))
frames=60
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

# A little-endian 32-bit integer.
le32() {
    n=$1
    [ "$n" -lt 0 ] && n=$((n + 4294967296))
    for shift in 0 8 16 24; do
        printf "\\$(printf %03o $(((n >> shift) & 255)))"
    done
}

# orders FILE SLOT FRAME TYPE: a list of one army order (facing 0, target 0,-10000) for the slot at the frame.
orders() {
    {
        le32 1; le32 1
        le32 1; le32 "$2"; le32 0; le32 "$3"
        le32 1; le32 2; le32 0; le32 "$4"; printf '\001'; le32 -1; le32 0; le32 -10000
    } > "$1"
}
orders "$work/host.orders" 0 10 3
orders "$work/join.orders" 1 12 5

# The value after a word in a netbattle line.
field() {
    grep "^netbattle " "$work/$1" | sed -n "s/.* $2 \([^ ]*\).*/\1/p"
}

# How long a start may take on a slow machine (seconds).
patience=${TORVASK_E2E_PATIENCE:-120}

# until_line FILE TEXT PID: waits until the file holds a line starting with TEXT; false when the process PID ended
# first or after $patience seconds.
until_line() {
    n=0
    while ! grep -q "^$2" "$1" 2> /dev/null; do
        kill -0 "$3" 2> /dev/null || return 1
        [ "$n" -lt $((patience * 20)) ] || return 1
        sleep 0.05
        n=$((n + 1))
    done
}
# hosting NAME PID: the host of the case has taken its port.
hosting() {
    until_line "$work/$1.host" "netbattle hosting port $port" "$2" || fail "$1: the host did not take port $port"
}
started=$(date +%s)
# The seconds since the last case's time was printed.
took() {
    now=$(date +%s)
    echo "$1 took $((now - started)) s"
    started=$now
}

# pair NAME JOINTARGET [HOSTOPTIONS] [JOINOPTIONS]: the host and the joiner; their lines in NAME.host, NAME.join.
pair() {
    "$datatool" netbattle "$game" host "$port" field 4242 "$frames" record "${1}h" $3 > "$work/$1.host" 2>&1 &
    hostpid=$!
    hosting "$1" "$hostpid"
    "$datatool" netbattle "$game" join "$2" "$frames" record "${1}j" $4 > "$work/$1.join" 2>&1
    echo "rc=$?" >> "$work/$1.join"
    wait "$hostpid"
    echo "rc=$?" >> "$work/$1.host"
    echo "--- $1"; grep -h "netbattle\|desync\|datatool:\|rc=" "$work/$1.host" "$work/$1.join"
    took "$1"
}

# replay NAME SIDE: the replay of that machine played back runs the frames to the draws and checksum it had
# live; its line goes to NAME.SIDE.replay.
replay() {
    frames_run=$(field "$1.$2" frames)
    draws=$(field "$1.$2" draws)
    crc=$(field "$1.$2" crc)
    "$datatool" battle "$game" replay "$1$(echo "$2" | cut -c1)" "$frames_run" > "$work/$1.$2.replay" 2>&1
    grep -q "^battle winner -\{0,1\}[0-9] frames $frames_run .* draws $draws crc $crc$" "$work/$1.$2.replay" ||
        fail "$1 $2: the replay gives '$(cat "$work/$1.$2.replay")', live: $(grep "^netbattle" "$work/$1.$2")"
}

# Two machines that agree: the same line but for the role, every frame compared, no desync, the order run.
agree() {
    for side in host join; do
        grep -q "^netbattle $side frames $frames turns [0-9]* orders 1 requests [0-9]* checked $frames desync -1 draws [0-9]* crc [0-9a-f]*$" \
            "$work/$1.$side" || fail "$1: the $side's line"
        grep -q "^rc=0$" "$work/$1.$side" || fail "$1: the $side failed"
    done
    [ "$(field "$1.host" crc)" = "$(field "$1.join" crc)" ] || fail "$1: host and joiner end apart"
    [ "$(field "$1.host" draws)" = "$(field "$1.join" draws)" ] || fail "$1: host and joiner drew apart"
}

withorders_host="orders $work/host.orders"
withorders_join="orders $work/join.orders"
pair direct "127.0.0.1:$port" "" "$withorders_join"
agree direct
replay direct host
replay direct join
# Both machines' replays end alike.
[ "$(sed -n 's/.* crc //p' "$work/direct.host.replay")" = "$(sed -n 's/.* crc //p' "$work/direct.join.replay")" ] ||
    fail "direct: the two replays end apart"

# relayed_pair NAME LOSS DELAYMS SEED: the joiner's order through udprelay; they agree, and end where the battle
# without the relay ends.
relayed_pair() {
    "$relay" "$relayport" "127.0.0.1:$port" "$2" "$3" "$4" 600 > "$work/$1.relay" 2>&1 &
    relaypid=$!
    until_line "$work/$1.relay" "udprelay listening" "$relaypid" || fail "$1: the relay did not start"
    pair "$1" "127.0.0.1:$relayport" "" "$withorders_join"
    kill "$relaypid" 2> /dev/null
    wait "$relaypid" 2> /dev/null
    agree "$1"
    [ "$(field "$1.host" crc)" = "$(field direct.host crc)" ] || fail "$1: the battle ends elsewhere than without the relay"
}

relayed_pair relayed 5 150 7
replay relayed host
replay relayed join

# A fifth of the datagrams lost and 300 ms each way: the battle goes on, slower, and its end closes both links
# cleanly (the last checksums still arrive; neither machine takes the other's close for a lost link).
relayed_pair lossy 20 300 11

pair perturbed "127.0.0.1:$port" "perturb 20" ""
for side in host join; do
    [ "$(field "perturbed.$side" desync)" = 20 ] || fail "perturbed: the $side reports no desync at frame 20"
    grep -q "desync at frame 20:" "$work/perturbed.$side" || fail "perturbed: the $side wrote no desync line"
done

# The joiner leaves by the menu at frame 30 after both gave orders: his departure runs on both machines at one
# frame, the host plays on with the computer leading the joiner's army, and each replay ends where its battle did.
pair left "127.0.0.1:$port" "$withorders_host" "$withorders_join leave 30"
grep -q "^netbattle host frames $frames turns [0-9]* orders 3 .* desync -1 draws [0-9]* crc [0-9a-f]*$" "$work/left.host" ||
    fail "left: the host's line (its own order, the joiner's, his departure)"
grep -q "^netbattle join frames [0-9]* turns [0-9]* orders 3 .* desync -1 draws [0-9]* crc [0-9a-f]*$" "$work/left.join" ||
    fail "left: the joiner's line"
[ "$(field left.join frames)" -lt "$frames" ] || fail "left: the joiner played on"
for side in host join; do
    grep -q "^rc=0$" "$work/left.$side" || fail "left: the $side failed"
    replay left "$side"
done

# The joiner is killed once its battle runs; the host plays on alone and says the link was lost.
"$datatool" netbattle "$game" host "$port" field 4242 "$frames" record killedh > "$work/killed.host" 2>&1 &
hostpid=$!
hosting killed "$hostpid"
"$datatool" netbattle "$game" join "127.0.0.1:$port" "$frames" trace "$work/killed.trace" > "$work/killed.join" 2>&1 &
joinpid=$!
n=0
while [ "$(cat "$work/killed.trace" 2> /dev/null | wc -l)" -lt 15 ] && [ "$n" -lt $((patience * 10)) ] && kill -0 "$joinpid" 2> /dev/null; do
    sleep 0.1
    n=$((n + 1))
done
kill -9 "$joinpid"
wait "$joinpid" 2> /dev/null
wait "$hostpid"
echo "rc=$?" >> "$work/killed.host"
echo "--- killed"; grep -h "netbattle\|datatool:\|rc=" "$work/killed.host"
grep -q "^netbattle host frames $frames .* desync -1 .* lost$" "$work/killed.host" ||
    fail "killed: the host did not play on, or did not say the link was lost"
grep -q "^rc=1$" "$work/killed.host" || fail "killed: the host's status is not 1"
# The replay starts with the joiner's army in human hands; the departure it keeps hands it to the computer at
# the frame it ran live.
replay killed host
took killed

# A port in use: the second host is refused.
"$datatool" netbattle "$game" host "$port" field 4242 "$frames" > "$work/first.host" 2>&1 &
firstpid=$!
until_line "$work/first.host" "netbattle hosting port $port" "$firstpid" || fail "a port in use: the first host did not take it"
"$datatool" netbattle "$game" host "$port" field 4242 "$frames" > "$work/second.host" 2>&1
echo "rc=$?" >> "$work/second.host"
kill "$firstpid" 2> /dev/null
wait "$firstpid" 2> /dev/null
grep -q "^datatool: port $port is in use$" "$work/second.host" && grep -q "^rc=1$" "$work/second.host" ||
    fail "a port in use: $(cat "$work/second.host")"
exit "$failed"
