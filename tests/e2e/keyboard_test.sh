#!/usr/bin/env bash
# A whole game played by keys alone, under a real window manager: F1, arrows to
# the first cell, then Enter on each cell in turn until the verdict is recorded.
set -u
program="$1"
. "$(dirname "$0")/wm.sh"

mkdir -p "$(dirname "$store")"
printf '[WinLv]\nWinner=1\n' >"$store" # one line: a short game
"$program" >"$work/game.log" 2>&1 &
game=$!
wait_window '^GORV × GORV → 1LINE' 15 || fail "no main window"
main=$id
sleep 0.3
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key F1
sleep 0.3
xdotool key Up Up Left Left # from the centre to the top left; the edges hold
decided=""
for cell in $(seq 0 24); do
    xdotool key Return
    sleep 0.3
    if grep -qE '^21(Win|Lose|Draw)=1' "$store"; then decided=yes; break; fi
    sleep 2.1 # the computer's call, after which the focus is back on the card
    if grep -qE '^21(Win|Lose|Draw)=1' "$store"; then decided=yes; break; fi
    if [ $((cell % 5)) -eq 4 ]; then xdotool key Down Left Left Left Left; else xdotool key Right; fi
done
[ -n "$decided" ] || fail "no verdict was recorded after a game by keys"
xdotool key F12
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "F12 did not end the program"
game=""
echo "keyboard: passed"
