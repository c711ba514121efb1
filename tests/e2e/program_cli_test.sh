#!/usr/bin/env bash
# gorvgorv's command line, without any display: --help, --version and
# --history answer on stdout with status 0 (a write error is one line, status 1); Qt's standard
# options are taken; anything else is one line on stderr, status 2; no display,
# or one that cannot be opened, is one line, status 1 (not Qt's abort).
set -u
program="$1"
version="$2"
sim="$3"
work=$(mktemp -d)
out="$work/out" err="$work/err"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../private_home.sh"
gorv_private_home "$work"
home=$HOME
fail=0
environment=()
# Bounded: a run that blocks (on a fifo, say) fails instead of hanging the suite.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${environment[@]}" timeout 20 "$program" "$@" >"$out" 2>"$err"; }
expect() { # status stdout-lines stderr-lines args...
    local want=$1 lines=$2 errs=$3 status
    shift 3
    run "$@"
    status=$?
    if [ "$status" -ne "$want" ] || [ "$(wc -l <"$out")" -ne "$lines" ] || [ "$(wc -l <"$err")" -ne "$errs" ]; then
        echo "FAIL: gorvgorv $* -> status $status, stdout $(wc -l <"$out") lines, stderr $(wc -l <"$err") lines"
        cat "$out" "$err"
        fail=1
    fi
}
expect 0 9 0 --help
grep -q -- '--version' "$out" || { echo "FAIL: --help does not name --version"; fail=1; }
grep -q -- '--history' "$out" || { echo "FAIL: --help does not name --history"; fail=1; }
# No game kept yet: the run line alone. A history that is no database: one line, status 1.
expect 0 1 0 --history
[ "$(cat "$out")" = '{"event":"run","games":0,"seed":null,"player":"human"}' ] ||
    { echo "FAIL: --history on no history says $(cat "$out")"; fail=1; }
expect 2 0 1 --history extra
history_file="$XDG_DATA_HOME/GorvGorv/history.sqlite"
mkdir -p "$(dirname "$history_file")"
# An empty file is a history with no game yet, as for the game itself.
: >"$history_file"
expect 0 1 0 --history
head -c 8192 /dev/urandom >"$history_file"
cp "$history_file" "$work/damaged"
expect 1 0 1 --history
grep -q '壊れているため、履歴を読めません' "$err" || { echo "FAIL: a damaged history: $(cat "$err")"; fail=1; }
cmp -s "$history_file" "$work/damaged" && [ "$(ls "$(dirname "$history_file")")" = history.sqlite ] ||
    { echo "FAIL: reading a damaged history changed what is there"; fail=1; }
# A fifo at its name is refused at once, never opened (which would block).
rm "$history_file"
mkfifo "$history_file"
expect 1 0 1 --history
grep -q 'ファイルでないもの' "$err" || { echo "FAIL: a fifo as the history: $(cat "$err")"; fail=1; }
rm "$history_file"
# A backup that round-trips: the simulator's games imported, written out,
# imported into an empty history and written out again, the same bytes; a
# second import adds nothing; a game cut short is refused by its line.
"$sim" --games 4 --seed 5 --trace - 2>/dev/null | "$program" --import-history - >"$out" 2>"$err"
[ "$(cat "$out")" = "追加 60、既存 0、不採用 0" ] || { echo "FAIL: importing a trace: $(cat "$out" "$err")"; fail=1; }
"$program" --history >"$work/first.jsonl"
"$program" --import-history "$work/first.jsonl" >"$out"
[ "$(cat "$out")" = "追加 0、既存 60、不採用 0" ] || { echo "FAIL: importing again: $(cat "$out")"; fail=1; }
XDG_DATA_HOME="$work/other" "$program" --import-history "$work/first.jsonl" >/dev/null
XDG_DATA_HOME="$work/other" "$program" --history >"$work/second.jsonl"
cmp -s "$work/first.jsonl" "$work/second.jsonl" || { echo "FAIL: export, import, export differ"; fail=1; }
# A history's analyses go with its games: games with their analysis lines
# after each (as --history writes them), imported, written out, imported into
# an empty history and written out again are the same bytes, and the
# simulator's --analyse reads such a backup, skipping the analyses.
"$sim" --games 2 --seed 9 --level normal --lines 3 --player greedy --trace "$work/two.jsonl" >/dev/null 2>&1
"$sim" --analyse "$work/two.jsonl" --seed 1 --playouts 30 --jobs 2 >"$work/two-analysed.jsonl"
python3 - "$work/two.jsonl" "$work/two-analysed.jsonl" >"$work/two-merged.jsonl" <<'PY'
import json, sys
games, after = {}, {}
for line in open(sys.argv[1]):
    e = json.loads(line)
    if 'game' in e: games.setdefault(e['game'], []).append(line)
for line in open(sys.argv[2]):
    e = json.loads(line)
    if 'game' in e: after.setdefault(e['game'], []).append(line)
for g in sorted(games):
    sys.stdout.write(''.join(games[g] + after.get(g, [])))
PY
XDG_DATA_HOME="$work/an1" "$program" --import-history "$work/two-merged.jsonl" >"$out" 2>"$err"
[ "$(cat "$out")" = "追加 2、既存 0、不採用 0" ] || { echo "FAIL: importing analysed games: $(cat "$out" "$err")"; fail=1; }
XDG_DATA_HOME="$work/an1" "$program" --history >"$work/an1.jsonl"
[ "$(grep -c '"event":"analysis"' "$work/an1.jsonl")" -eq "$(grep -c '"event":"analysis"' "$work/two-analysed.jsonl")" ] ||
    { echo "FAIL: the analyses were not kept with their games"; fail=1; }
XDG_DATA_HOME="$work/an2" "$program" --import-history "$work/an1.jsonl" >/dev/null
XDG_DATA_HOME="$work/an2" "$program" --history >"$work/an2.jsonl"
cmp -s "$work/an1.jsonl" "$work/an2.jsonl" || { echo "FAIL: analyses: export, import, export differ"; fail=1; }
"$sim" --analyse - --seed 1 --playouts 5 <"$work/an1.jsonl" >/dev/null 2>"$err" ||
    { echo "FAIL: --analyse of a backup with analyses: $(cat "$err")"; fail=1; }
[ -s "$err" ] && { echo "FAIL: --analyse of a backup with analyses said: $(cat "$err")"; fail=1; }
rm -rf "$work/an1" "$work/an2"
# A game whose rows are not whole is left out, counted and said; the rest is written.
python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("UPDATE steps SET number = 99 WHERE game = 3 AND step = 0"); c.commit()' \
    "$work/other/GorvGorv/history.sqlite"
XDG_DATA_HOME="$work/other" "$program" --history >"$out" 2>"$err"
status=$?
[ "$status" -eq 1 ] && grep -q '履歴の 1 ゲームは壊れているため' "$err" &&
    [ "$(grep -c '"event":"start"' "$out")" -eq 59 ] ||
    { echo "FAIL: a game left out: status $status, $(grep -c '"event":"start"' "$out") games, $(cat "$err")"; fail=1; }
head -n 30 "$work/first.jsonl" | XDG_DATA_HOME="$work/third" "$program" --import-history - >"$out"
status=$?
grep -qE '^追加 [0-9]+、既存 0、不採用 1（[0-9]+ 行目）$' "$out" && [ "$status" -eq 1 ] ||
    { echo "FAIL: a game cut short: status $status, $(cat "$out")"; fail=1; }
# A pipe named by its path is read as - is; endless input without a line end
# is stopped at a line longer than any trace's, with what came before it kept.
"$program" --import-history <(cat "$work/first.jsonl") >"$out" 2>"$err"
[ "$(cat "$out")" = "追加 0、既存 60、不採用 0" ] || { echo "FAIL: a pipe by its path: $(cat "$out" "$err")"; fail=1; }
timeout 20 "$program" --import-history - </dev/zero >"$out" 2>"$err"
status=$?
[ "$status" -eq 1 ] && grep -q '1 行目が長すぎるため' "$err" ||
    { echo "FAIL: endless input: status $status, $(cat "$out" "$err")"; fail=1; }
{ head -n 20 "$work/first.jsonl"; head -c 1100000 /dev/zero | tr '\0' x; echo; cat "$work/first.jsonl"; } |
    XDG_DATA_HOME="$work/long" "$program" --import-history - >"$out" 2>"$err"
status=$?
[ "$status" -eq 1 ] && grep -q '21 行目が長すぎるため' "$err" && grep -qE '^追加 [1-9][0-9]*、' "$out" ||
    { echo "FAIL: a line too long: status $status, $(cat "$out" "$err")"; fail=1; }
rm -rf "$work/long"
# What cannot be read is said with why.
expect 1 0 1 --import-history "$work/no-such-file"
grep -q "'$work/no-such-file'（ファイルがありません）" "$err" || { echo "FAIL: a missing file: $(cat "$err")"; fail=1; }
expect 1 0 1 --import-history "$work"
grep -q "（フォルダです）" "$err" || { echo "FAIL: a folder to import: $(cat "$err")"; fail=1; }
if [ "$(id -u)" -ne 0 ]; then # root reads what it may not
    : >"$work/secret.jsonl" && chmod 000 "$work/secret.jsonl"
    expect 1 0 1 --import-history "$work/secret.jsonl"
    grep -q "（読み取りが許可されていません）" "$err" || { echo "FAIL: an unreadable file: $(cat "$err")"; fail=1; }
fi
expect 2 0 1 --import-history
grep -q -- "--import-history には読み込むファイル" "$err" || { echo "FAIL: --import-history alone: $(cat "$err")"; fail=1; }
# A relative XDG folder is ignored, as the XDG rules say; with no HOME and no
# XDG folder nothing is written at the root.
mkdir -p "$work/cwd"
(cd "$work/cwd" && HOME="$work/h2" XDG_DATA_HOME=relative "$program" --import-history "$work/first.jsonl" >"$out" 2>"$err")
[ "$(cat "$out")" = "追加 60、既存 0、不採用 0" ] && [ -z "$(ls -A "$work/cwd")" ] &&
    [ -f "$work/h2/.local/share/GorvGorv/history.sqlite" ] ||
    { echo "FAIL: a relative XDG_DATA_HOME: $(cat "$out" "$err"; ls -A "$work/cwd")"; fail=1; }
before=$(ls -A /)
environment=(-u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME)
expect 1 0 1 --import-history "$work/first.jsonl"
grep -q '記録を置くフォルダがありません' "$err" && [ "$(ls -A /)" = "$before" ] ||
    { echo "FAIL: no HOME: $(cat "$err")"; fail=1; }
expect 0 1 0 --version
environment=()
rm -r "$XDG_DATA_HOME/GorvGorv" "$work/other" "$work/third" "$work/h2"
mkdir -p "$(dirname "$history_file")"
expect 0 1 0 --version
[ "$(cat "$out")" = "gorvgorv $version" ] || { echo "FAIL: --version says $(cat "$out")"; fail=1; }
expect 0 9 0 -h
expect 0 1 0 -style fusion --version
[ "$(cat "$out")" = "gorvgorv $version" ] || { echo "FAIL: -style fusion --version says $(cat "$out")"; fail=1; }
# A usage error names the argument that is wrong. What the game does not know
# is Qt's to take; what Qt leaves is refused.
for args in "--version extra" "--help --version" "-platform offscreen extra" \
    "-platform offscreen --bogus" "-platform offscreen -style"; do
    read -r -a args <<<"$args"
    expect 2 0 1 "${args[@]}"
    grep -q "'${args[-1]}'" "$err" || { echo "FAIL: ${args[*]} blames: $(cat "$err")"; fail=1; }
done
expect 2 0 1 --version --help
grep -q "'--version' と '--help' は一緒に使えません" "$err" || { echo "FAIL: two options: $(cat "$err")"; fail=1; }
expect 1 0 1
grep -q 'ディスプレイがありません' "$err" || { echo "FAIL: no display: $(cat "$err")"; fail=1; }
# A display that is named but cannot be opened.
dead=":$(gorv_free_display)"
for environment in "DISPLAY=$dead" "QT_QPA_PLATFORM=xcb" \
    "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=gorv-no-such-socket"; do
    read -r -a environment <<<"$environment"
    expect 1 0 1
    grep -q 'ディスプレイを開けません' "$err" || { echo "FAIL: ${environment[*]}: $(cat "$err")"; fail=1; }
done
# The display or the platform that was tried is the one named, with Qt's list
# of the platforms it has.
other=":$(gorv_free_display)"
environment=("DISPLAY=$other")
expect 1 0 1 -display "$dead"
grep -q "（$dead）" "$err" || { echo "FAIL: -display $dead with DISPLAY=$other: $(cat "$err")"; fail=1; }
environment=("QT_QPA_PLATFORM=gorv-no-such-platform")
expect 1 0 1
grep -q 'gorv-no-such-platform.*offscreen' "$err" || { echo "FAIL: an unknown platform: $(cat "$err")"; fail=1; }
environment=()
# Qt's own options start the game (ended here by the timeout) without a word.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -platform offscreen -style Fusion \
    -session gorv-test-session >"$out" 2>"$err" &
pid=$! # the program itself, not a subshell around it
sleep 3
if kill -0 $pid 2>/dev/null; then
    kill $pid; wait $pid 2>/dev/null
    grep -q "gorvgorv:" "$err" && { echo "FAIL: Qt options: $(cat "$err")"; fail=1; }
else
    wait $pid
    echo "FAIL: -platform offscreen -style Fusion -session ID ended with status $?: $(cat "$err")"
    fail=1
fi
# Standard output that cannot be written.
for option in --help --version --history; do
    env -u DISPLAY "$program" $option >/dev/full 2>"$err"
    status=$?
    [ $status -eq 1 ] && [ "$(wc -l <"$err")" -eq 1 ] ||
        { echo "FAIL: $option >/dev/full -> status $status: $(cat "$err")"; fail=1; }
done
# In English once chosen, with no Japanese character left; the locale never
# chooses, and an unknown value is Japanese.
japanese='[ぁ-んァ-ン一-龯ｦ-ﾟ（）、。]'
ini="$XDG_CONFIG_HOME/GorvGorv/GorvGorv.ini"
mkdir -p "$(dirname "$ini")"
for stored in "" "Language=fr" "Language=EN"; do
    printf '[WinOpt]\n%s\n' "$stored" >"$ini"
    LANG=en_US.UTF-8 expect 0 9 0 --help
    grep -q '使い方: gorvgorv' "$out" || { echo "FAIL: '$stored' does not give Japanese: $(cat "$out")"; fail=1; }
done
printf '[WinOpt]\nLanguage=en\n' >"$ini"
for locale in C ja_JP.UTF-8; do
    LANG=$locale expect 0 9 0 --help
    grep -q '^Usage: gorvgorv' "$out" || { echo "FAIL: English --help under $locale: $(cat "$out")"; fail=1; }
    grep -q "$japanese" "$out" && { echo "FAIL: Japanese left in English --help: $(cat "$out")"; fail=1; }
done
expect 2 0 1 --history extra
[ "$(cat "$err")" = "gorvgorv: unknown argument: 'extra' (--help shows the usage)" ] ||
    { echo "FAIL: English usage error: $(cat "$err")"; fail=1; }
expect 1 0 1
grep -q "$japanese" "$err" && { echo "FAIL: Japanese left without a display: $(cat "$err")"; fail=1; }
"$sim" --games 2 --seed 5 --trace - 2>/dev/null | "$program" --import-history - >"$out" 2>"$err"
grep -q '^[0-9]* added, [0-9]* already there, 0 refused$' "$out" ||
    { echo "FAIL: English import: $(cat "$out" "$err")"; fail=1; }
rm "$ini"
exit $fail
