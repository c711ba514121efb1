#!/usr/bin/env bash
# The window's answer while the coach weighs a game on two CPUs: the game
# started under taskset on two of the CPUs it may use, a five-line game in its
# history, then _NET_WM_PING round trips (bench/event_loop_ping) for a few
# seconds with the window idle, for as long as F6's analysis runs and for two
# seconds after it, when the window keeps and shows its figures. Bare
# Xvfb: a window manager would take the answers for itself.
# Usage: bench/coach_ping.sh [build folder] [seconds idle]
set -u
build="${1:-build}"
idle="${2:-3}"
game_program="$build/src/ui/gorvgorv" sim="$build/src/sim/gorvsim" ping="$build/bench/event_loop_ping"
for f in "$game_program" "$sim" "$ping"; do [ -x "$f" ] || { echo "missing $f (build first)"; exit 1; }; done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $game $xvfb 2>/dev/null; rm -rf "$work"' EXIT
game=""
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
until xdotool getmouselocation >/dev/null 2>&1; do sleep 0.05; done
source "$(dirname "$0")/../tests/private_home.sh"
gorv_private_home "$work"
"$sim" --games 1 --level normal --lines 5 --seed 4 --player greedy --trace "$work/game.jsonl" >/dev/null 2>&1
env -u DISPLAY "$game_program" --import-history "$work/game.jsonl" >/dev/null
mapfile -t cpus < <(gorv_usable_cpus)
[ "${#cpus[@]}" -ge 2 ] || { echo "needs two CPUs"; exit 1; }
taskset -c "${cpus[0]},${cpus[1]}" "$game_program" >"$work/log" 2>&1 &
game=$!
until id=$(xdotool search --onlyvisible --name '^GORV' 2>/dev/null | head -n 1) && [ -n "$id" ]; do sleep 0.05; done
sleep 0.5
printf 'idle, %s s:                 ' "$idle"
"$ping" "$id" "$idle" || exit 1
xdotool windowfocus --sync "$id" key F6
until review=$(xdotool search --onlyvisible --name '^振り返り$' 2>/dev/null | head -n 1) && [ -n "$review" ]; do sleep 0.05; done
coaching() { grep -qx gorvgorv-coach /proc/$game/task/*/comm 2>/dev/null; }
for _ in $(seq 200); do coaching && break; sleep 0.01; done
start=$(date +%s%N)
# In slices, until the coach is done.
while coaching; do
    "$ping" "$review" 1 >>"$work/slices" || break
done
took=$(( ($(date +%s%N) - start) / 1000000 ))
# And as it ends: the figures kept in the history and shown.
"$ping" "$review" 2 >>"$work/slices"
echo "while the coach ran ($took ms), per second, then the 2 s after:"
sed 's/^/  /' "$work/slices"
awk '{for (i = 1; i <= NF; ++i) if ($i == "largest") m = ($(i + 1) > m ? $(i + 1) : m)} END {printf "largest of all: %.2f ms\n", m}' "$work/slices"
