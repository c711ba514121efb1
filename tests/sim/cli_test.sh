#!/usr/bin/env bash
# gorvsim's command line: bad arguments give one line on stderr, status 2, and no output.
set -u
sim="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0

bad() {
    local out="$dir/out" err="$dir/err" status
    "$sim" "$@" >"$out" 2>"$err"
    status=$?
    if [ "$status" -ne 2 ] || [ -s "$out" ] || [ "$(wc -l <"$err")" -ne 1 ]; then
        echo "FAIL: gorvsim $* -> status $status, stdout $(wc -c <"$out") bytes, stderr:"
        cat "$err"
        fail=1
    fi
}

bad --bogus
bad --games 0
bad --games -5
bad --games 12x
bad --games
bad --level medium
bad --lines 6
bad --lines 0
bad --seed abc
bad --player smart
bad --trace
bad --games 10 --trace "$dir/no/such/folder/t.jsonl"
bad --trace "$dir/t.jsonl" --lines 9
bad --store "$dir/no/such/folder/x.ini"
bad --store
bad --store "$dir/x.ini" --games 0
[ -e "$dir/x.ini" ] && { echo "FAIL: a store was written for bad arguments"; fail=1; }
[ -e "$dir/t.jsonl" ] && { echo "FAIL: a trace was written for bad arguments"; fail=1; }

# The same seed gives the same output, but for the timing line.
a=$("$sim" --games 200 --seed 9 --level all --lines all | head -n 16)
b=$("$sim" --games 200 --seed 9 --level all --lines all | head -n 16)
[ "$a" = "$b" ] || { echo "FAIL: the same seed gave different tables"; fail=1; }
[ "$(printf '%s\n' "$a" | wc -l)" -eq 16 ] || { echo "FAIL: expected a header and 15 rows"; fail=1; }

# The simulator must not load the GUI libraries.
if ldd "$sim" | grep -E 'libQt6(Gui|Widgets)'; then
    echo "FAIL: gorvsim links Qt Gui or Widgets"
    fail=1
fi
exit $fail
