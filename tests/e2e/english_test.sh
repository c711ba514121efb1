#!/usr/bin/env bash
# The game in English once chosen, under a real window manager and a Japanese
# locale: a whole game played by keys, then every window (the main window, the
# records, the review, the help, the version) read from outside as a screen
# reader reads it, with no Japanese character left; a screenshot of each.
set -u
program="$1"
shots="$2"
here="$(dirname "$0")"
. "$here/wm.sh"
start_atspi
mkdir -p "$(dirname "$store")" "$shots"
printf '[WinOpt]\nLanguage=en\nList=True\n[WinLv]\nWinner=1\n' >"$store"
LANG=ja_JP.UTF-8 QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/game.log" 2>&1 &
game=$!
wait_window "^GORV .* GORV .* 1LINE" 15 || fail "no main window"
main=$id
wait_window '^Records$' 10 || fail "no records window in English"
records=$id
sleep 0.3
xdotool windowactivate --sync "$main" 2>/dev/null
read_tree() { # file
    timeout 60 /usr/bin/python3 "$here/atspi_read.py" >"$1" 2>"$work/err" || { cat "$work/err"; fail "reading the tree"; }
}
# Names and descriptions only: the first field is the role.
japanese_in() { # tree
    cut -d'|' -f2- "$1" | grep -P '[\x{3000}-\x{30ff}\x{3400}-\x{9fff}\x{ff00}-\x{ffef}]'
}
picture() { # window name
    xwd -frame -id "$1" -display "$DISPLAY" 2>/dev/null | convert xwd:- "$shots/$2.png" ||
        fail "no screenshot of $2"
}
picture "$main" main-ready
xdotool key F1
sleep 0.3
read_tree "$work/playing.tree"
grep -q '|Your card, row 1, column 1, number [0-9]*, open|1$' "$work/playing.tree" ||
    { head -30 "$work/playing.tree"; fail "the player's cells are not read in English"; }
xdotool key Up Up Left Left
word=""
for cell in $(seq 0 24); do
    xdotool key Return
    for _ in $(seq 30); do
        word=$(sed -n 's/^21\(Win\|Lose\|Draw\)=1$/\1/p' "$store" 2>/dev/null)
        [ -n "$word" ] && break 2
        sleep 0.1
    done
    if [ $((cell % 5)) -eq 4 ]; then xdotool key Down Left Left Left Left; else xdotool key Right; fi
done
[ -n "$word" ] || fail "no verdict after a whole game by keys"
# What is stored never changes with the language: the streak keeps its own form.
case "$word" in
Win) want='1連勝' ;; Lose) want='1連敗' ;; *) want='' ;;
esac
[ -z "$want" ] || [ "$(stored 2Con)" = "$want" ] || fail "the streak is stored as $(stored 2Con), not $want"
sleep 0.5
picture "$main" main-decided
picture "$records" records
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key F6
wait_window '^Review$' 10 || fail "F6 opened no review in English"
review=$id
# The review weighs the game's calls: at the first call, each cell's chances
# and the coach's line are read too.
xdotool windowactivate --sync "$review" 2>/dev/null
xdotool key Home
coached=""
for _ in $(seq 40); do
    sleep 0.5
    read_tree "$work/review.tree"
    grep -q '|Your call [0-9]*: [0-9]*%, best [0-9]*: [0-9]*%' "$work/review.tree" && { coached=yes; break; }
done
[ -n "$coached" ] || { grep -i 'call\|chances' "$work/review.tree" | head; fail "the coach's figures are not read in English"; }
grep -q 'chances [0-9]*%' "$work/review.tree" || fail "the cells' chances are not read in English"
picture "$review" review
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key F8
wait_window '^GorvGorv Help$' 10 || fail "F8 opened no help in English"
help=$id
sleep 0.5
picture "$help" help
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key F9
wait_window "^About GORV .* GORV$" 10 || fail "F9 opened no version dialog in English"
version=$id
sleep 0.5
picture "$version" version
read_tree "$work/all.tree"
for title in 'GORV × GORV → 1LINE(NORMAL)' 'Records' 'Review' 'GorvGorv Help' 'About GORV × GORV'; do
    grep -q "^[a-z ]*|$title|1" "$work/all.tree" || fail "$title is not read as a window"
done
if japanese_in "$work/all.tree" >"$work/left"; then
    head -20 "$work/left"
    fail "Japanese left in English"
fi
grep -q '|Lines to win|' "$work/all.tree" || grep -q '|Streaks|' "$work/all.tree" ||
    fail "the English texts are not in the tree"
kill "$game"
game=""
echo "english: passed"
