#!/usr/bin/env bash
# A second start under a real window manager, with a session bus: it ends at
# once, opens no window of its own, and the running game comes to the front
# with the keyboard, as the desktop's single-window programs do. (Without a
# bus, e2e_game sees the message instead.)
set -u
program="$1"
. "$(dirname "$0")/wm.sh"
command -v dbus-launch >/dev/null || fail "dbus-launch is missing"
command -v xmessage >/dev/null || fail "xmessage is missing"
eval "$(dbus-launch --sh-syntax)"
bus=$DBUS_SESSION_BUS_PID
other=""
trap 'kill $other $bus 2>/dev/null; wm_cleanup' EXIT

"$program" >"$work/game.log" 2>&1 &
game=$!
wait_window '^GORV × GORV' 15 || fail "no main window"
main=$id
# Another program's window in front, with the keyboard.
xmessage -title "another program" "another program" &
other=$!
wait_window '^another program$' 10 || fail "no window of another program"
activate "$id" || fail "the other program's window did not take the keyboard"

"$program" >"$work/second.log" 2>&1 &
second=$!
for _ in $(seq 100); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second start did not end"
wait "$second"
status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status: $(cat "$work/second.log")"
for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && break
    sleep 0.1
done
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] ||
    fail "the running game did not take the keyboard (it is on $(xdotool getwindowfocus getwindowname 2>/dev/null))"
xdotool search --onlyvisible --name '^GorvGorv$' >/dev/null 2>&1 && fail "the second start showed a window"
kill -0 "$game" 2>/dev/null || fail "the first game ended"
echo "a second start raised the first"
