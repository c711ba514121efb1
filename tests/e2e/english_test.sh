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
activate "$main"
# Names and descriptions only: the first field is the role.
japanese_in() { # tree; the language menu names Japanese in its own script
    cut -d'|' -f2- "$1" | grep -v '^日本語|' |
        grep -P '[\x{3000}-\x{30ff}\x{3400}-\x{9fff}\x{ff00}-\x{ffef}]'
}
picture() { # window name
    xwd -frame -id "$1" -display "$DISPLAY" 2>/dev/null | convert xwd:- "$shots/$2.png" ||
        fail "no screenshot of $2"
}
# Opens a window from the main window by its key; sets $id to it.
open_by_key() { # key title-pattern what
    activate "$main"
    xdotool key "$1"
    wait_window "$2" 10 || fail "$1 opened no $3 in English"
    sleep 0.5
}
picture "$main" main-ready
read_tree "$work/ready.tree"
grep -q '|Your card, row 1, column 1, number [0-9]*, open|1$' "$work/ready.tree" ||
    { head -30 "$work/ready.tree"; fail "the player's cells are not read in English"; }
play_by_keys 'Your card' ', open'
# What is stored never changes with the language: the streak keeps its own form.
case "$word" in
Win) want='1連勝' ;; Lose) want='1連敗' ;; *) want='' ;;
esac
[ -z "$want" ] || [ "$(stored 2Con)" = "$want" ] || fail "the streak is stored as $(stored 2Con), not $want"
sleep 0.5
picture "$main" main-decided
picture "$records" records
open_by_key F6 '^Review$' review
review=$id
# The review weighs the game's calls: at the first call, each cell's chances
# and the coach's line are read too.
activate "$review"
xdotool key Home
coached=""
for _ in $(seq 40); do
    sleep 0.5
    read_tree "$work/review.tree"
    grep -qE '\|You called [0-9]+ \([0-9]+ %\)(; best [0-9]+(/…)? \([0-9]+ %\)|: a best call)' "$work/review.tree" &&
        { coached=yes; break; }
done
[ -n "$coached" ] || { grep -i 'call\|chances' "$work/review.tree" | head; fail "the coach's figures are not read in English"; }
grep -q 'chances [0-9]*%' "$work/review.tree" || fail "the cells' chances are not read in English"
# The slider's summary in sentences: where it stands, then what happened.
grep -qE 'Step [0-9]+/[0-9]+, You [0-9]+/[0-9]+ lines?, COM [0-9]+/[0-9]+ lines?\. ' "$work/review.tree" ||
    { grep -i 'step' "$work/review.tree" | head -3; fail "the slider's summary runs its sentences together"; }
picture "$review" review
open_by_key F8 '^GorvGorv Help$' help
picture "$id" help
open_by_key F9 '^About GORV .* GORV$' 'version dialog'
picture "$id" version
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
