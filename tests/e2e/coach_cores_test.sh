#!/usr/bin/env bash
# The coach keeps to the CPUs the game may run on: started under taskset on
# two, F6's analysis runs on one thread (the other is the window's), every one
# of them below the game's priority. Then on three, where the machine has
# them: two. Each count is the most seen in the analysis's first seconds.
set -u
program="$1"
sim="$2"
here="$(dirname "$0")"
. "$here/wm.sh"
command -v taskset >/dev/null || fail "taskset is missing"
mapfile -t cpus < <(gorv_usable_cpus)
[ "${#cpus[@]}" -ge 2 ] || fail "this machine lets the test use ${#cpus[@]} CPU"
# A long game to weigh: five lines at NORMAL.
"$sim" --games 1 --level normal --lines 5 --seed 4 --player greedy --trace "$work/game.jsonl" >/dev/null ||
    fail "gorvsim made no game"
env -u DISPLAY "$program" --import-history "$work/game.jsonl" >/dev/null || fail "the game was not imported"

coach_threads() { # pid: the tids of the coach's threads now
    local t
    for t in /proc/"$1"/task/*; do
        [ "$(cat "$t/comm" 2>/dev/null)" = gorvgorv-coach ] && echo "${t##*/}"
    done
}
nice_of() { # pid tid: the thread's nice value (field 19 of its stat)
    sed 's/.*) //' "/proc/$1/task/$2/stat" 2>/dev/null | awk '{print $17}'
}

weigh_on() { # n: the game on the first n CPUs it may use; sets $most
    local mask
    mask=$(IFS=,; echo "${cpus[*]:0:$1}")
    taskset -c "$mask" "$program" >>"$work/game.log" 2>&1 &
    game=$!
    wait_window '^GORV' 15 || fail "no main window on $1 CPUs"
    activate "$id"
    xdotool key F6
    wait_window '^振り返り$' 10 || fail "F6 opened no review on $1 CPUs"
    most=0
    local seen=0 after=0 now tid
    # Until the analysis has begun (60 s at most), then for 2 s more: its
    # threads all start at once, at its beginning.
    for _ in $(seq 3000); do
        mapfile -t now < <(coach_threads "$game")
        if [ "$seen" = 1 ] && [ $((after += 1)) -gt 100 ]; then
            break
        elif [ "${#now[@]}" -gt 0 ]; then
            seen=1
            [ "${#now[@]}" -gt "$most" ] && most=${#now[@]}
            for tid in "${now[@]}"; do
                n=$(nice_of "$game" "$tid")
                [ -z "$n" ] || [ "$n" -eq 10 ] || fail "a coach's thread runs at nice $n, not 10"
            done
        elif [ "$seen" = 1 ]; then
            break
        fi
        sleep 0.02
    done
    [ "$seen" = 1 ] || fail "no coach's thread was seen on $1 CPUs"
    kill "$game"
    wait "$game" 2>/dev/null
    game=""
    # The next start weighs the game afresh.
    python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("DELETE FROM analyses"); c.commit()' \
        "$XDG_DATA_HOME/GorvGorv/history.sqlite" || fail "the kept analysis could not be removed"
}

weigh_on 2
[ "$most" -eq 1 ] || fail "on 2 CPUs the coach ran $most threads, not 1"
if [ "${#cpus[@]}" -ge 3 ]; then
    weigh_on 3
    [ "$most" -ge 1 ] && [ "$most" -le 2 ] || fail "on 3 CPUs the coach ran $most threads, not at most 2"
fi
echo "coach cores: passed"
