#!/usr/bin/env bash
# The review's library holds its own copy of everything of ours it runs: it
# needs no symbol of ours from outside, the program shows none, and the
# library shows only its entry points and the review window's interface (the
# one the tests call). A miss would only show when F6 loads it.
set -u
program="$1"
module="$2"
fail() { echo "FAIL: $*"; exit 1; }
ours() { awk '{print $NF}' | c++filt | grep -E '^(gorv::|gorv_|typeinfo( name)? for gorv::|vtable for gorv::)'; }
needed=$(nm -D --undefined-only "$module" | ours)
[ -z "$needed" ] || fail "the library takes these from outside:
$needed"
shown=$(nm -D --defined-only "$program" | ours)
[ -z "$shown" ] || fail "the program shows its own symbols:
$(echo "$shown" | head)"
exported=$(nm -D --defined-only "$module" | ours | sort -u)
for entry in gorv_make_review gorv_review_version; do
    grep -qx "$entry" <<<"$exported" || fail "the library lacks its entry point $entry"
done
others=$(grep -vE '^(gorv_make_review|gorv_review_version)$|gorv::ui::(frmReview\b|RollingFigures::|scoreShade|stepText|stepListText|coachLine|summaryText|luckMark|reasonText)' <<<"$exported")
[ -z "$others" ] || fail "the library shows more than the review's interface:
$(echo "$others" | head)"
echo "module: passed"
