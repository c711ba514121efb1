#!/bin/sh
# Instructions per whole simulated game on one core, counted by callgrind as
# the difference of two runs (so start-up counts for nothing), beside the
# plain bit-mask program of the same rules. Needs valgrind.
# Usage: bench/instructions.sh BUILD_DIR
set -eu
sim="${1:-build}/src/sim/gorvsim"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() { # level lines games
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$sim" --games "$3" \
        --level "$1" --lines "$2" --jobs 1 --seed 1 >/dev/null 2>"$out/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/log"
}
for row in "hard 5 28245" "easy 1 21460"; do
    set -- $row
    a=$(count "$1" "$2" 2000)
    b=$(count "$1" "$2" 4000)
    echo "$1 $2 lines: $(( (b - a) / 2000 )) instructions per game (the bit-mask program: $3)"
done
