#!/usr/bin/env bash
# Prints, measured side by side in one run under Xvfb: the time from start to
# the main window shown and the peak memory of gorvgorv, each against an empty
# Qt Widgets window; the instructions from exec to the window shown and idle
# (callgrind: a count the machine's load does not move), against the same; and
# the CPU time gorvgorv uses during one computer call.
# Usage: bench/ui_bench.sh [build folder] [runs]
set -u
build="${1:-build}"
runs="${2:-10}"
game="$build/src/ui/gorvgorv"
empty="$build/bench/empty_window_bench"
for f in "$game" "$empty"; do [ -x "$f" ] || { echo "missing $f (build first)"; exit 1; }; done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; [ -n "${GORV_BENCH_LOG:-}" ] && cat "$work/log"; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
until xdotool getmouselocation >/dev/null 2>&1; do sleep 0.05; done # the server takes clients
source "$(dirname "$0")/../tests/private_home.sh"
gorv_private_home "$work"

# One start: milliseconds until its window is mapped, and its peak memory in KiB.
start_once() { # program title-regex
    local t0 t1 pid id
    t0=$(date +%s%N)
    "$1" >>"$work/log" 2>&1 &
    pid=$!
    until id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
        kill -0 $pid 2>/dev/null || { echo "$1 ended before its window showed" >&2; return 1; }
    done
    t1=$(date +%s%N)
    sleep 0.5
    hwm=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
    echo "$(( (t1 - t0) / 1000000 )) $hwm"
    kill $pid; wait $pid 2>/dev/null
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >"$work/game" ; : >"$work/empty"
for _ in $(seq "$runs"); do # interleaved, so both see the same machine
    start_once "$empty" '^empty window$' >>"$work/empty"
    start_once "$game" '^GORV' >>"$work/game"
    rm -rf "$XDG_CONFIG_HOME"
done
gt=$(cut -d' ' -f1 "$work/game" | median); gm=$(cut -d' ' -f2 "$work/game" | median)
et=$(cut -d' ' -f1 "$work/empty" | median); em=$(cut -d' ' -f2 "$work/empty" | median)
printf 'start to window shown (median of %d): gorvgorv %d ms, empty window %d ms, ratio %.2f\n' \
    "$runs" "$gt" "$et" "$(echo "$gt / $et" | bc -l)"
printf 'peak memory (median):                gorvgorv %d KiB, empty window %d KiB, ratio %.2f\n' \
    "$gm" "$em" "$(echo "$gm / $em" | bc -l)"

# Instructions from exec until the window is shown and idle, counted by callgrind.
instructions() { # program title-regex
    local pid id
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.%p" "$1" >>"$work/log" 2>&1 &
    pid=$!
    until id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
        kill -0 $pid 2>/dev/null || { echo "$1 ended under callgrind" >&2; return 1; }
        sleep 0.1
    done
    sleep 2 # idle
    callgrind_control -d $pid >/dev/null 2>&1
    sleep 0.5
    kill $pid; wait $pid 2>/dev/null
    sed -n 's/^summary: //p' "$work/callgrind.$pid.1"
}
if command -v valgrind >/dev/null && command -v callgrind_control >/dev/null; then
    gi=$(instructions "$game" '^GORV')
    ei=$(instructions "$empty" '^empty window$')
    rm -rf "$XDG_CONFIG_HOME"
    printf 'instructions to window shown, idle:  gorvgorv %.1f M, empty window %.1f M, ratio %.2f\n' \
        "$(echo "$gi / 1000000" | bc -l)" "$(echo "$ei / 1000000" | bc -l)" "$(echo "$gi / $ei" | bc -l)"
else
    echo "instructions: valgrind is not installed"
fi

# CPU during one computer call: from the player's double click to its end (2 s of waiting).
"$game" >/dev/null 2>&1 &
pid=$!
until id=$(xdotool search --onlyvisible --name '^GORV' 2>/dev/null | head -n 1) && [ -n "$id" ]; do :; done
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
menu=$((HEIGHT - 246))
xdotool mousemove 108 $((menu + 224)) click 1
sleep 0.5
# Nanoseconds on the CPU, all threads, from the scheduler's own accounting.
cpu() { cat /proc/$pid/task/*/schedstat | awk '{s += $1} END {printf "%d", s}'; }
before=$(cpu)
xdotool mousemove 44 $((menu + 66)) click --repeat 2 --delay 60 1
sleep 2.5
after=$(cpu)
kill $pid; wait $pid 2>/dev/null
printf 'CPU during one computer call (2 s):   %.1f ms\n' "$(echo "($after - $before) / 1000000" | bc -l)"
