#!/usr/bin/env bash
# A whole game played by keys alone, under a real window manager: F1, the
# arrows to an open cell and Enter at each turn until the verdict is recorded,
# then F12 ends the program.
set -u
program="$1"
. "$(dirname "$0")/wm.sh"
start_atspi
mkdir -p "$(dirname "$store")"
printf '[WinLv]\nWinner=1\n' >"$store" # one line: a short game
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/game.log" 2>&1 &
game=$!
wait_window '^GORV × GORV → 1LINE' 15 || fail "no main window"
main=$id
activate "$main" || fail "the main window never got the keyboard"
play_by_keys
xdotool key F12
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "F12 did not end the program"
game=""
echo "keyboard: passed ($word)"
