#!/usr/bin/env bash
# The built program under Xvfb with a temporary HOME, driven by real X input.
set -u
program="$1"
# A bare X server: no window manager, so the client area stands where it is put.
GORV_WM=none . "$(dirname "$0")/wm.sh"
shot=""

"$program" >"$work/game.log" 2>&1 &
game=$!
wait_window 'GORV × GORV → 5LINES\(NORMAL\)' 15 || fail "no main window titled GORV × GORV → 5LINES(NORMAL)"
main=$id
sleep 0.5

# A second start refuses with its message and ends; the first goes on.
"$program" >"$work/second.log" 2>&1 &
second=$!
wait_window 'GorvGorv' 10 || fail "the second start showed no message"
xdotool windowfocus --sync "$id" key Return
for _ in $(seq 50); do kill -0 "$second" 2>/dev/null || break; sleep 0.1; done
kill -0 "$second" 2>/dev/null && fail "the second start did not end"
kill -0 "$game" 2>/dev/null || fail "the first instance ended"

# Client origin: the window stands at the top left (empty store), its menu bar above the client.
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 246))
[ "$X" -eq 0 ] && [ "$Y" -eq 0 ] || fail "main window at $X,$Y, not at 0,0"
[ "$menu" -gt 5 ] && [ "$menu" -lt 60 ] || fail "unexpected window height $HEIGHT"

# Choose 1 line from the menu, by mouse and keys: ﾓｰﾄﾞ, down to 勝利条件, into it, 1ﾗｲﾝ.
xdotool mousemove 58 $((menu / 2)) click 1
sleep 0.4
xdotool key Down Down sleep 0.1 key Right sleep 0.3 key Return
sleep 0.4
title=$(xdotool getwindowname "$main")
[ "$title" = "GORV × GORV → 1LINE(NORMAL)" ] || fail "title after choosing 1 line: $title"

# Start, then double-click the player's cells in order until the game is decided.
xdotool mousemove 108 $((menu + 224)) click 1
sleep 0.3
decided=""
for cell in $(seq 0 24); do
    r=$((cell / 5)); k=$((cell % 5))
    xdotool mousemove $((28 + 32 * k + 16)) $((menu + 48 + 4 + 28 * r + 14)) click --repeat 2 --delay 60 1
    sleep 0.3
    if [ -f "$store" ] && grep -qE '^[123][1-5](Win|Lose|Draw)=1' "$store"; then decided=yes; break; fi
    sleep 2.1 # the computer's call
    if [ -f "$store" ] && grep -qE '^[123][1-5](Win|Lose|Draw)=1' "$store"; then decided=yes; break; fi
done
[ -n "$decided" ] || fail "no verdict was recorded"
grep -qE '^21(Win|Lose|Draw)=1$' "$store" || fail "the game was not counted under NORMAL, 1 line"
sleep 0.3
if [ -n "${GORV_E2E_SHOT:-}" ] && command -v xwd >/dev/null && command -v convert >/dev/null; then
    xwd -root -display "$DISPLAY" | convert xwd:- -crop 460x300+0+0 "$GORV_E2E_SHOT"
fi

# F12 ends the program and stores the eight settings.
xdotool windowfocus --sync "$main" key F12
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "F12 did not end the program"
wait "$game" || fail "the program ended with status $?"
game=""
for key in Left Top ListLeft ListTop Level Winner List Line; do
    grep -q "^$key=" "$store" || fail "the store has no $key"
done
grep -q '^Winner=1$' "$store" || fail "Winner is not 1"
[ "$(grep -cE '^[123][1-5](Win|Lose|Draw)=' "$store")" -eq 1 ] || fail "more than the one game's counter"
echo "e2e: passed"
