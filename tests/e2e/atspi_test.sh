#!/usr/bin/env bash
# What a screen reader reads, from outside through AT-SPI: the player's cells
# by row, column, number and state, the stars by line, and no number of the
# computer's covered card.
set -u
program="$1"
here="$(dirname "$0")"
. "$here/wm.sh"
start_atspi
QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/game.log" 2>&1 &
game=$!
wait_window '^GORV × GORV' 15 || fail "no main window"
activate "$id"
xdotool key F1
sleep 1
read_tree "$work/tree"
grep -q '^.*|あなたのカード　１行目１列目　[0-9]*番　空き|1$' "$work/tree" ||
    { head -40 "$work/tree"; fail "no player's cell read by row, column, number and state"; }
[ "$(grep -c '|あなたのカード　.行目.列目　[0-9]*番　' "$work/tree")" -eq 25 ] || fail "not 25 player's cells"
grep -q '|あなたのカード　右上から左下の斜めのライン完成|0$' "$work/tree" || fail "no hidden star by its line"
if cut -d'|' -f2 "$work/tree" | grep '相手のカード' | grep -q '[0-9]'; then
    cut -d'|' -f2 "$work/tree" | grep '相手のカード' | head -3
    fail "the covered card's numbers can be read"
fi
[ "$(cut -d'|' -f2 "$work/tree" | grep -c '^相手のカード　.行目.列目$')" -eq 25 ] ||
    fail "not 25 covered cells read by place alone"
kill "$game"
game=""
echo "atspi: passed"
