#!/usr/bin/env bash
# gorvgorv's command line, without any display: --help and --version answer on
# stdout with status 0; anything else is one line on stderr, status 2; no
# display at all is one line, status 1 (not Qt's abort).
set -u
program="$1"
version="$2"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail=0
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out" 2>"$err"; }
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
expect 0 4 0 --help
grep -q -- '--version' "$out" || { echo "FAIL: --help does not name --version"; fail=1; }
expect 0 1 0 --version
[ "$(cat "$out")" = "gorvgorv $version" ] || { echo "FAIL: --version says $(cat "$out")"; fail=1; }
expect 2 0 1 --bogus
expect 2 0 1 --version extra
expect 1 0 1
grep -q 'no display' "$err" || { echo "FAIL: no display: $(cat "$err")"; fail=1; }
exit $fail
