#!/usr/bin/env bash
# gorvgorv's command line, without any display: --help, --version and
# --history answer on stdout with status 0 (a write error is one line, status 1); Qt's standard
# options are taken; anything else is one line on stderr, status 2; no display,
# or one that cannot be opened, is one line, status 1 (not Qt's abort).
set -u
program="$1"
version="$2"
out=$(mktemp) err=$(mktemp) home=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"
unset XDG_DATA_HOME
fail=0
environment=()
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${environment[@]}" "$program" "$@" >"$out" 2>"$err"; }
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
expect 0 6 0 --help
grep -q -- '--version' "$out" || { echo "FAIL: --help does not name --version"; fail=1; }
grep -q -- '--history' "$out" || { echo "FAIL: --help does not name --history"; fail=1; }
# No game kept yet: the run line alone. A history that is no database: one line, status 1.
expect 0 1 0 --history
[ "$(cat "$out")" = '{"event":"run","games":0,"seed":null,"player":"human"}' ] ||
    { echo "FAIL: --history on no history says $(cat "$out")"; fail=1; }
expect 2 0 1 --history extra
mkdir -p "$home/.local/share/GorvGorv"
head -c 8192 /dev/urandom >"$home/.local/share/GorvGorv/history.sqlite"
expect 1 0 1 --history
grep -q '履歴を読めません' "$err" || { echo "FAIL: a damaged history: $(cat "$err")"; fail=1; }
rm "$home/.local/share/GorvGorv/history.sqlite"
expect 0 1 0 --version
[ "$(cat "$out")" = "gorvgorv $version" ] || { echo "FAIL: --version says $(cat "$out")"; fail=1; }
expect 2 0 1 --bogus
expect 2 0 1 --version extra
expect 2 0 1 -style
expect 2 0 1 -platform offscreen extra
expect 1 0 1
grep -q 'ディスプレイがありません' "$err" || { echo "FAIL: no display: $(cat "$err")"; fail=1; }
# A display that is named but cannot be opened.
dead=":$((900 + RANDOM % 90))"
for environment in "DISPLAY=$dead" "QT_QPA_PLATFORM=xcb" \
    "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=gorv-no-such-socket"; do
    read -r -a environment <<<"$environment"
    expect 1 0 1
    grep -q 'ディスプレイを開けません' "$err" || { echo "FAIL: ${environment[*]}: $(cat "$err")"; fail=1; }
done
environment=()
# Qt's own options start the game (ended here by the timeout) without a word.
run -platform offscreen -style Fusion -session gorv-test-session &
pid=$!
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
exit $fail
