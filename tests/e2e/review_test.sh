#!/usr/bin/env bash
# The history and the review from outside, under a real window manager: a game
# played by keys is in the history even when the program is killed right after
# its verdict; gorvgorv --history gives it back without a display; F6 opens the
# review, which keys alone step through and a screen reader reads; the review
# weighs the game's calls as gorvsim --analyse does and keeps them in the history.
set -u
program="$1"
sim="$2"
here="$(dirname "$0")"
. "$here/wm.sh"
start_atspi
history_file="$XDG_DATA_HOME/GorvGorv/history.sqlite"
start_game() {
    QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >>"$work/game.log" 2>&1 &
    game=$!
    wait_window '^GORV × GORV → 1LINE' 15 || fail "no main window"
    main=$id
    sleep 0.3
    activate "$main"
}
mkdir -p "$(dirname "$store")"
printf '[WinLv]\nWinner=1\n' >"$store" # one line: a short game
start_game
play_by_keys
# Killed the moment the records show the verdict: the history has it already.
kill -9 "$game"
wait "$game" 2>/dev/null
game=""

env -u DISPLAY "$program" --history >"$work/history.jsonl" 2>"$work/history.err" ||
    { cat "$work/history.err"; fail "--history failed"; }
head -n 1 "$work/history.jsonl" | grep -q '^{"event":"run","games":1,' || fail "no run line for one game"
grep -q '"event":"start","played":"[0-9T:-]*Z","level":2,"lines":1,' "$work/history.jsonl" ||
    fail "no start event with the time played"
status=$(sed -n 's/.*"event":"verdict","status":\([0-2]\).*/\1/p' "$work/history.jsonl")
case "$word" in Lose) want=0 ;; Win) want=1 ;; Draw) want=2 ;; esac
[ "$status" = "$want" ] || fail "the history's verdict ($status) is not the records' ($word)"
calls=$(grep -c '"event":"call"' "$work/history.jsonl")
[ "$calls" -ge 1 ] || fail "no call in the history"

# The next start can look back at it: F6, then Home, read; End, read.
start_game
xdotool key F6
wait_window '^振り返り$' 10 || fail "F6 opened no review"
review=$id
activate "$review"
# While the history is read, --history is not refused by the running game (the
# review's analysis, kept meanwhile, aside).
games_only() { grep -v '"event":"\(analysis\|summary\)"'; }
env -u DISPLAY "$program" --history | games_only | cmp -s - "$work/history.jsonl" ||
    fail "--history beside the running game differs"
# The review weighs the calls and keeps the figures: --history gives them after
# the game, the very figures of gorvsim --analyse with the review's seed.
for _ in $(seq 300); do
    env -u DISPLAY "$program" --history >"$work/analysed.jsonl"
    grep -q '"event":"summary"' "$work/analysed.jsonl" && break
    sleep 0.1
done
grep -q '"event":"summary"' "$work/analysed.jsonl" || fail "no analysis kept in 30 s"
"$sim" --analyse "$work/history.jsonl" --seed 1 --jobs 2 | tail -n +2 >"$work/sim-analysis.jsonl" ||
    fail "gorvsim --analyse of the history failed"
grep '"event":"\(analysis\|summary\)"' "$work/analysed.jsonl" | cmp -s - "$work/sim-analysis.jsonl" ||
    { head -c 300 "$work/sim-analysis.jsonl"; fail "the review's figures are not gorvsim --analyse's"; }
xdotool key Home
sleep 0.5
read_tree "$work/start.tree"
[ "$(grep -c '|相手のカード　.行目.列目　[0-9]*番　空き|1' "$work/start.tree")" -eq 25 ] ||
    { grep '相手のカード' "$work/start.tree" | head; fail "the review's computer card is not read open at the start"; }
grep -q "|手順|1|手順　０／.*　ゲーム開始時のカードです。" "$work/start.tree" ||
    { grep '手順' "$work/start.tree"; fail "the step is not read with the slider"; }
xdotool key End
sleep 0.5
read_tree "$work/end.tree"
[ "$(grep -c '|相手のカード　.行目.列目　[0-9]*番　呼ばれた番号|1' "$work/end.tree")" -eq "$calls" ] ||
    fail "the review's end does not show the $calls calls on the computer's card"
grep -q '|手順の一覧|' "$work/end.tree" || fail "no list of steps"
grep -q '|過去のゲーム|' "$work/end.tree" || fail "no list of past games"
# Each window reads as one, not as a filler.
for title in '振り返り' 'GORV × GORV → 1LINE(NORMAL)'; do
    grep -q "^frame|$title|1" "$work/end.tree" ||
        { grep "|$title|" "$work/end.tree"; fail "$title does not read as a window"; }
done
# Where the player puts it, it stays for the session: dragged, closed, opened again.
xdotool windowmove "$review" 200 300
sleep 1
frame_of "$review"
moved="$FX,$FY"
activate "$review"
xdotool key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^振り返り$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^振り返り$' >/dev/null 2>&1 && fail "Escape did not close the review"
activate "$main"
xdotool key F6
wait_window '^振り返り$' 10 || fail "F6 did not open the review again"
review=$id
sleep 0.5
frame_of "$review"
[ "$FX,$FY" = "$moved" ] || fail "the review opened again at $FX,$FY, not where it was put ($moved)"
activate "$review"
xdotool key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^振り返り$' >/dev/null 2>&1 || break; sleep 0.1; done
activate "$main"
xdotool key F12
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "F12 did not end the program"
game=""
echo "review: passed"
