#!/usr/bin/env bash
# At 2x on a small screen (1280x960) the records window's default place (under the
# main window) is moved up just enough to stay on the screen.
set -u
program="$1"
GORV_SCREEN=1280x960x24 . "$(dirname "$0")/wm.sh"
mkdir -p "$(dirname "$store")"
printf '[WinOpt]\nList=True\n' >"$store"
QT_SCALE_FACTOR=2 "$program" >"$work/game.log" 2>&1 &
game=$!
wait_window '^GORV × GORV' 15 || fail "no main window"
main=$id
wait_window '^勝敗表$' 10 || fail "the records window is not shown"
sleep 0.5
frame_of "$id"
[ $((FY + FH)) -le 960 ] || fail "the records window runs off the screen: frame $FY..$((FY + FH))"
[ "$FY" -gt 0 ] || fail "the records window went to the top: frame at $FY"
activate "$main"
xdotool key F12
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
game=""
echo "hidpi: passed"
