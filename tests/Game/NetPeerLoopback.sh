#!/bin/sh
# Two processes on 127.0.0.1 over real ENet: a joiner sends malformed, oversized and spoofed
# messages, then good ones. The host drops the bad ones, each with its line, accepts and
# acknowledges the good ones; first directly, then through udprelay losing 5 % and delaying 150 ms.
# Usage: NetPeerLoopback.sh DATATOOL UDPRELAY MESSAGEFOLDER
set -u
datatool=$1
relay=$2
msgs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
port=$((20000 + $$ % 20000))
relayport=$((port + 1))
failed=0

# Waits up to 30 s for a line in a file (a started process's first line).
wait_for() {
    n=0
    while ! grep -q -- "$2" "$1" 2>/dev/null; do
        n=$((n + 1))
        [ "$n" -gt 300 ] && return 1
        sleep 0.1
    done
}

expect() {
    if ! grep -q -- "$2" "$work/$1"; then
        echo "FAIL: $1 lacks '$2'"
        failed=1
    fi
}

run() {
    "$datatool" netpeer host "$port" 16 > "$work/host.out" 2>&1 &
    hostpid=$!
    wait_for "$work/host.out" "netpeer hosting port" || { echo "FAIL: the host did not start"; cat "$work/host.out"; exit 1; }
    "$datatool" netpeer join "$1" "$msgs/three-players.msg" "$msgs/huge-count.msg" "$msgs/oversized-chat.msg" \
        "$msgs/players.msg" "$msgs/start.msg" "$msgs/type14.msg" "$msgs/humans.msg" "$msgs/chat.msg" \
        > "$work/join.out" 2>&1
    echo "join rc=$?" >> "$work/join.out"
    wait "$hostpid"
    echo "--- $2: host"; cat "$work/host.out"; echo "--- $2: joiner"; cat "$work/join.out"
    expect host.out "more than two players"
    expect host.out "player count beyond the bytes"
    expect host.out "type 13: chat line not of the mode's size"
    expect host.out "type 0: only the host sends it"
    expect host.out "type 12: only the host sends it"
    expect host.out "type 14: unknown type"
    expect host.out "^netpeer host players=1 received=[0-9]* accepted=2 dropped=[0-9]*$"
    expect join.out "^netpeer join games=1 sent=8 acked=2$"
    expect join.out "^join rc=0$"
}

run "127.0.0.1:$port" direct
"$relay" "$relayport" "127.0.0.1:$port" 5 150 7 40 > "$work/relay.out" 2>&1 &
relaypid=$!
wait_for "$work/relay.out" "udprelay listening" || { echo "FAIL: the relay did not start"; exit 1; }
run "127.0.0.1:$relayport" relayed
kill "$relaypid"
wait "$relaypid"
cat "$work/relay.out"
expect relay.out "^udprelay forwarded [1-9][0-9]* dropped [0-9]* clients [12]$"
[ "$failed" = 0 ] && echo "NetPeerLoopback passed"
exit "$failed"
