#!/usr/bin/env bash
# The review's module takes the program's own code from the program: every
# symbol of ours it needs, the program exports (a miss would only show when
# F6 loads it).
set -u
program="$1"
module="$2"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nm -D --undefined-only "$module" | awk '{print $2}' | c++filt | grep '^gorv::' | sort -u >"$work/needed"
nm -D --defined-only "$program" | awk '{print $3}' | c++filt | sort -u >"$work/exported"
[ -s "$work/needed" ] || fail "the module needs nothing of the program: $module"
missing=$(comm -23 "$work/needed" "$work/exported")
[ -z "$missing" ] || fail "the program does not export what the module needs:
$missing"
# Nor does it carry a second copy of the program's core.
nm -D --defined-only "$module" | awk '{print $3}' | c++filt | grep -q '^gorv::GorvGame::' &&
    fail "the module holds its own copy of the game"
echo "module: passed"
