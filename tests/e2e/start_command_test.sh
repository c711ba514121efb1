#!/usr/bin/env bash
# The README's start command on fresh copies of the tree, as a newcomer runs it
# after cloning: it builds the game and runs it (`--version` makes the run end
# at once, so the check needs no display); a build folder made by another
# generator is configured afresh; a step that fails ends the command with its
# status, before any old program runs. Two copies at two places build packages
# of the same bytes.
set -u
source_dir="$1"
version="$2"
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../private_home.sh"
gorv_private_home "$work"
fail() { echo "FAIL: $*"; tail -n 20 "$1/stdout" "$1/stderr" 2>/dev/null; exit 1; }

# A clone, with the files as they stand in the working tree (a clone of HEAD
# alone would miss what is not committed yet).
copy_tree() { # folder
    git clone -q --no-checkout "$source_dir" "$1" || return 1
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        tar -c --null -T - --ignore-failed-read -f - 2>/dev/null) | tar -x -C "$1" -f -
}
start() { # tree: runs its start command with --version; sets $status and $out
    "$1/scripts/start" --version >"$1/stdout" 2>"$1/stderr"
    status=$?
    out=$(tail -n 1 "$1/stdout") # after the build's own lines
}

a="$work/a" b="$work/second-copy"
# Both copies at once: the tree may change while the first builds.
copy_tree "$a" || fail "copying the tree"
copy_tree "$b" || fail "copying the tree"
# Checked out at another time, as a clone is.
find "$b" -path "$b/.git" -prune -o -type f -exec touch -d "2001-02-03 04:05:06" {} +
# A build folder left by another generator.
cmake -S "$a" -B "$a/build" -G "Unix Makefiles" -DBUILD_TESTING=OFF -DGORV_BENCHMARKS=OFF >/dev/null 2>&1 ||
    fail "configuring with Unix Makefiles"
start "$a"
[ $status -eq 0 ] && [ "$out" = "gorvgorv $version" ] ||
    fail "$a" "./scripts/start --version over a Makefiles build/ -> status $status, stdout: $out"
grep -q "configuring it afresh" "$a/stdout" || fail "$a" "the stale build/ was not said"
echo "./scripts/start --version: $out"

# A configure that fails: the old program must not run.
cp "$a/CMakeLists.txt" "$a/CMakeLists.txt.good"
echo 'message(FATAL_ERROR "broken on purpose")' >>"$a/CMakeLists.txt"
start "$a"
[ $status -ne 0 ] || fail "$a" "a failed configure ended the start command with status 0"
grep -q "gorvgorv $version" "$a/stdout" && fail "$a" "a failed configure ran the old program"
mv "$a/CMakeLists.txt.good" "$a/CMakeLists.txt"
echo "a failed configure: status $status, nothing run"

# Reproducible: two copies, two places, one package.
start "$b"
[ $status -eq 0 ] && [ "$out" = "gorvgorv $version" ] || fail "$b" "./scripts/start --version -> status $status"
start "$a" # builds a's again, from its restored configuration
[ $status -eq 0 ] || fail "$a" "./scripts/start --version after the repair -> status $status"
# A start command with nothing changed configures, and builds nothing.
start "$a"
[ $status -eq 0 ] || fail "$a" "a second ./scripts/start --version -> status $status"
grep -q "Linking\|Building" "$a/stdout" && fail "$a" "a start command with nothing changed built again"
# The README's package command, right after its start command (which builds
# the game alone).
for tree in "$a" "$b"; do
    (cd "$tree/build" &&
        DEBFULLNAME="GorvGorv package test" DEBEMAIL="package-test@gorvgorv.test" cpack -G DEB >cpack.log 2>&1) ||
        fail "$tree" "cpack -G DEB in $tree: $(tail -n 5 "$tree/build/cpack.log")"
done
deb="gorvgorv_${version}_$(dpkg --print-architecture).deb"
if ! cmp "$a/build/$deb" "$b/build/$deb"; then
    mkdir "$work/x" "$work/y"
    dpkg-deb -x "$a/build/$deb" "$work/x" && dpkg-deb -x "$b/build/$deb" "$work/y"
    diff -r "$work/x" "$work/y"
    fail "two copies of one tree give packages that differ"
fi
echo "two copies at two places: the same package"

# A tree copied with its build folder: configured afresh at its new place.
c="$work/copied with its build"
cp -a "$b" "$c" || fail "copying $b"
start "$c"
[ $status -eq 0 ] && [ "$out" = "gorvgorv $version" ] ||
    fail "$c" "./scripts/start --version in a tree copied with its build/ -> status $status"
grep -q "configuring it afresh here" "$c/stdout" || fail "$c" "the copied build/ was not said"
echo "a tree copied with its build/: configured afresh"
