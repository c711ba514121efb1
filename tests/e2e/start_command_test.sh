#!/usr/bin/env bash
# The README's start command on a fresh copy of the tree, as a newcomer runs it
# after cloning: it must build the game and run it. `--version` makes the run
# end at once, so the check needs no display.
set -u
source_dir="$1"
version="$2"
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The files a clone would hold, as they stand in the working tree (a clone of
# HEAD would miss what is not committed yet).
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    tar -c --null -T - --ignore-failed-read -f - 2>/dev/null) | tar -x -C "$work" -f - || exit 1
"$work/scripts/start" --version >"$work/stdout" 2>"$work/stderr"
status=$?
out=$(tail -n 1 "$work/stdout") # after the build's own lines
if [ $status -ne 0 ] || [ "$out" != "gorvgorv $version" ]; then
    echo "FAIL: ./scripts/start --version -> status $status, stdout: $out"
    tail -n 20 "$work/stdout" "$work/stderr"
    exit 1
fi
echo "./scripts/start --version: $out"
