#!/usr/bin/env bash
# gorvsim's command line: bad arguments give one line on stderr, status 2, and no output.
set -u
sim="$1"
version="${2:-}"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0

# A usage error is status 2; a file that cannot be opened or written, status 1;
# either is one line that says why, and nothing run.
bad() { refused 2 "$@"; }
unusable() { refused 1 "$@"; }
refused() {
    local want=$1 out="$dir/out" err="$dir/err" status
    shift
    "$sim" "$@" >"$out" 2>"$err"
    status=$?
    if [ "$status" -ne "$want" ] || [ -s "$out" ] || [ "$(wc -l <"$err")" -ne 1 ]; then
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
unusable --games 10 --trace "$dir/no/such/folder/t.jsonl"
bad --trace "$dir/t.jsonl" --lines 9
# Said in gorvsim's own words, not Qt's; one game and one thread in the singular.
bad --games
grep -qx "gorvsim: --games needs a value (gorvsim --help lists the options)" "$dir/err" ||
    { echo "FAIL: a missing value: $(cat "$dir/err")"; fail=1; }
bad --json=yes
grep -qx "gorvsim: --json takes no value (gorvsim --help lists the options)" "$dir/err" ||
    { echo "FAIL: a value not wanted: $(cat "$dir/err")"; fail=1; }
"$sim" --games 1 --level easy --lines 1 --jobs 1 >/dev/null 2>"$dir/err"
grep -q '^1 game in .* on 1 thread$' "$dir/err" || { echo "FAIL: one game, one thread: $(cat "$dir/err")"; fail=1; }
unusable --store "$dir/no/such/folder/x.ini"
grep -q "does not exist" "$dir/err" || { echo "FAIL: a missing folder is not said: $(cat "$dir/err")"; fail=1; }
bad --store
bad --store "$dir/x.ini" --games 0
# Only a regular file (or a new one) is a store; the same file cannot be both.
mkfifo "$dir/fifo"
ln -s /dev/null "$dir/null-link"
unusable --games 5 --store /dev/null
unusable --games 5 --store "$dir/null-link"
unusable --games 5 --store "$dir/fifo"
unusable --games 5 --store "$dir"
[ -c /dev/null ] && [ -p "$dir/fifo" ] && [ -L "$dir/null-link" ] ||
    { echo "FAIL: a --store that is no regular file was touched"; fail=1; }
bad --games 5 --trace "$dir/x.ini" --store "$dir/x.ini"
bad --games 5 --trace "$dir/t.jsonl" --store "$dir/./t.jsonl"
# The same file under a second name, and a store that is where the results go.
"$sim" --games 1 --level easy --lines 1 --store "$dir/linked.ini" >/dev/null 2>&1
ln "$dir/linked.ini" "$dir/linked.jsonl"
cp "$dir/linked.ini" "$dir/linked.before"
bad --games 5 --trace "$dir/linked.jsonl" --store "$dir/linked.ini"
cmp -s "$dir/linked.ini" "$dir/linked.before" || { echo "FAIL: a store hard-linked to the trace was touched"; fail=1; }
"$sim" --games 5 --store /dev/stdout >"$dir/results.txt" 2>"$dir/err"
[ $? -eq 2 ] && [ ! -s "$dir/results.txt" ] ||
    { echo "FAIL: --store /dev/stdout >file: $(cat "$dir/err")"; fail=1; }
# The same for a user who cannot write /dev (run as root, the test asks nobody).
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$sim" --games 5 --store /dev/stdout \
        >"$dir/results.txt" 2>"$dir/err"
    [ $? -eq 2 ] && [ ! -s "$dir/results.txt" ] ||
        { echo "FAIL: --store /dev/stdout >file, as a user: $(cat "$dir/err")"; fail=1; }
fi
# A trace that cannot take its first line: nothing run, nothing stored.
[ -w /dev/full ] && unusable --games 5 --trace /dev/full --store "$dir/x.ini"
if [ -w /dev/full ]; then
    "$sim" --games 5 --trace - --store "$dir/x.ini" >/dev/full 2>"$dir/err"
    status=$?
    [ $status -eq 1 ] && [ "$(wc -l <"$dir/err")" -eq 1 ] ||
        { echo "FAIL: --trace - >/dev/full -> status $status: $(cat "$dir/err")"; fail=1; }
fi
[ -e "$dir/x.ini" ] && { echo "FAIL: a store was written for bad arguments"; fail=1; }
[ -e "$dir/t.jsonl" ] && { echo "FAIL: a trace was written for bad arguments"; fail=1; }

# The same seed gives byte-identical stdout (table, JSON, trace) for any --jobs;
# the timing goes to stderr.
for form in "" --json; do
    "$sim" --games 300 --seed 9 --jobs 1 $form --trace "$dir/t1" >"$dir/a" 2>"$dir/ta"
    for jobs in 2 3 5; do
        "$sim" --games 300 --seed 9 --jobs $jobs $form --trace "$dir/tn" >"$dir/b" 2>/dev/null
        cmp -s "$dir/a" "$dir/b" || { echo "FAIL: --jobs $jobs $form changed the results"; fail=1; }
        cmp -s "$dir/t1" "$dir/tn" || { echo "FAIL: --jobs $jobs $form changed the trace"; fail=1; }
    done
    grep -q 'games per second\|gamesPerSecond' "$dir/a" && { echo "FAIL: timing on stdout"; fail=1; }
    grep -q 'games per second\|gamesPerSecond' "$dir/ta" || { echo "FAIL: no timing on stderr"; fail=1; }
done
"$sim" --games 300 --seed 9 >"$dir/a" 2>/dev/null
[ "$(grep -cE '^(easy|normal|hard) ' "$dir/a")" -eq 15 ] || { echo "FAIL: expected 15 rows"; fail=1; }

# --trace - puts the trace on stdout and the results on stderr.
"$sim" --games 20 --seed 9 --trace - >"$dir/a" 2>"$dir/b"
cmp -s "$dir/a" <("$sim" --games 20 --seed 9 --trace "$dir/tf" >/dev/null 2>&1; cat "$dir/tf") ||
    { echo "FAIL: --trace - differs from a trace file"; fail=1; }
grep -q '^hard ' "$dir/b" || { echo "FAIL: with --trace - the results are not on stderr"; fail=1; }

# The GNU forms: --option=value, -h, and -- to end the options; a usage error
# points at --help and says the limit it met.
"$sim" --games=7 --level=easy --lines 1 --seed=5 -- >"$dir/a" 2>/dev/null &&
    grep -qE '^easy +1 +7 ' "$dir/a" || { echo "FAIL: --games=7 --level=easy --"; cat "$dir/a"; fail=1; }
"$sim" -h >"$dir/a" 2>&1 && grep -q -- '--games' "$dir/a" || { echo "FAIL: -h"; fail=1; }
bad --games 5 -- extra
bad --games=
for args in "'' --bogus" --- "--games 5 --- -x" "--store '' -x"; do
    eval "bad $args"
done
for args in --bogus "--games 66666666667" "--jobs 1025"; do
    "$sim" $args >/dev/null 2>"$dir/err"
    grep -q -- '--help' "$dir/err" || { echo "FAIL: $args gives no hint of --help: $(cat "$dir/err")"; fail=1; }
done
"$sim" --games 66666666667 2>&1 | grep -q 66666666666 || { echo "FAIL: --games's limit for 15 rows not said"; fail=1; }
"$sim" --games 66666666666 --level hard --lines 1 --help >/dev/null 2>&1 || { echo "FAIL: a whole --games refused"; fail=1; }
# Never more threads than games.
"$sim" --jobs 1024 --games 1 --seed 1 2>&1 >/dev/null | grep -q ' on 15 threads' ||
    { echo "FAIL: --jobs 1024 --games 1 started more threads than games"; fail=1; }
# A clock-seeded run's trace names the seed its results print.
"$sim" --games 2 --level easy --lines 1 --trace "$dir/seeded" >"$dir/a" 2>/dev/null
seed=$(grep -oE '\(seed [0-9]+\)' "$dir/a" | tr -dc 0-9)
head -n 1 "$dir/seeded" | grep -q "\"seed\":$seed," || { echo "FAIL: the run line $(head -n 1 "$dir/seeded"), the results' seed $seed"; fail=1; }

# Output that cannot be written: "write error", status 1; a closed pipe is silent.
if [ -w /dev/full ]; then
    for args in "--games 3" --help --version; do
        "$sim" $args >/dev/full 2>"$dir/err"
        status=$?
        [ $status -eq 1 ] && grep -q 'write error' "$dir/err" ||
            { echo "FAIL: gorvsim $args >/dev/full: status $status: $(cat "$dir/err")"; fail=1; }
    done
fi
"$sim" --games 3000 --seed 1 2>"$dir/err" | head -n 1 >/dev/null
grep -v 'games per second' "$dir/err" | grep -q . && { echo "FAIL: a closed pipe: $(cat "$dir/err")"; fail=1; }

# --help and --version answer on stdout, status 0.
"$sim" --help >"$dir/a" 2>&1 || { echo "FAIL: --help status"; fail=1; }
grep -q -- '--jobs N .*1 to 1024' "$dir/a" || { echo "FAIL: --help does not give --jobs's range"; fail=1; }
for option in --games --level --lines --seed --player --jobs --json --trace --store --version; do
    grep -q -- "$option" "$dir/a" || { echo "FAIL: --help does not name $option"; fail=1; }
done
grep -q 'per row' "$dir/a" || { echo "FAIL: --help does not say --games counts per row"; fail=1; }
[ "$("$sim" --version)" = "gorvsim $version" ] || { echo "FAIL: --version"; fail=1; }

# Ctrl-C, SIGTERM and SIGHUP (the terminal closed) end the run after the game
# in hand: a summary that says so, a whole trace, the store holding every game
# played, status 130, 143 or 129.
for sig in INT TERM HUP; do
    rm -f "$dir/s.ini"
    "$sim" --games 100000000 --seed 2 --trace "$dir/ti" --store "$dir/s.ini" >"$dir/a" 2>"$dir/b" &
    pid=$!
    sleep 1.5
    kill -s $sig $pid
    wait $pid
    status=$?
    want=$(case $sig in INT) echo 130 ;; TERM) echo 143 ;; HUP) echo 129 ;; esac)
    played=$(grep -oE '^games [0-9]+' "$dir/a" | cut -d' ' -f2)
    stored=$(grep -oE '^[1-3][1-5](Win|Lose|Draw)=[0-9]+' "$dir/s.ini" | cut -d= -f2 | paste -sd+ | bc)
    verdicts=$(grep -c '"event":"verdict"' "$dir/ti")
    if [ "$status" -ne "$want" ] || ! grep -q '^interrupted after' "$dir/a" ||
        [ "$(tail -c 1 "$dir/ti" | od -An -c | tr -d ' ')" != '\n' ] ||
        [ "${played:-0}" -lt 1 ] || [ "$stored" != "$played" ] || [ "$verdicts" != "$played" ]; then
        echo "FAIL: SIG$sig: status $status, games $played, stored $stored, traced $verdicts"
        cat "$dir/a" "$dir/b"
        fail=1
    fi
done

# A trace write blocked on a reader that stopped reading still ends on SIGTERM.
mkfifo "$dir/stalled"
sleep 30 <"$dir/stalled" &
reader=$!
"$sim" --games 1000000 --seed 4 --trace "$dir/stalled" >"$dir/a" 2>"$dir/b" &
pid=$!
sleep 1
kill -TERM $pid
for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
    echo "FAIL: SIGTERM did not end a run whose trace write is blocked"
    kill -KILL $pid
    fail=1
fi
wait $pid
status=$?
[ "$status" -eq 143 ] && grep -q '^interrupted after' "$dir/a" ||
    { echo "FAIL: a blocked trace and SIGTERM: status $status"; cat "$dir/a" "$dir/b"; fail=1; }
kill $reader 2>/dev/null; wait $reader 2>/dev/null

# A trace that fills up mid-run: the run stops at once, status 1, one line; the trace
# ends on a whole line and the store holds the games played.
# The file-size limit's signal is not ignored here: the program ignores it itself.
(
    ulimit -f 64 # kB: the trace of some hundred games
    "$sim" --games 100000 --seed 3 --trace "$dir/full.jsonl" --store "$dir/full.ini" >"$dir/out" 2>"$dir/err"
    echo $? >"$dir/status"
)
status=$(cat "$dir/status")
played=$(grep -oE '^1[1-5](Win|Lose|Draw)=[0-9]+' "$dir/full.ini" | cut -d= -f2 | paste -sd+ | bc)
if [ "$status" -ne 1 ] || [ "$(grep -c '^gorvsim:' "$dir/err")" -ne 1 ] || [ "$(tail -c 1 "$dir/full.jsonl" | od -An -c | tr -d ' ')" != '\n' ] ||
    grep -qvE '^\{.*\}$' "$dir/full.jsonl" || [ "${played:-0}" -lt 1 ] || [ "$played" -ge 1500000 ]; then
    echo "FAIL: a full trace: status $status, games stored ${played:-0}, stderr:"
    cat "$dir/err"
    fail=1
fi
[ -e "$dir/full.ini.lock" ] && { echo "FAIL: a full trace left the store's lock behind"; fail=1; }
verdicts=$(grep -c '"event":"verdict"' "$dir/full.jsonl")
[ "$verdicts" -le "$played" ] || { echo "FAIL: the trace has $verdicts verdicts, the store $played games"; fail=1; }

# Eight runs at once on one store lose no game, and a run after them adds its own.
counted() { grep -oE '^[1-3][1-5](Win|Lose|Draw)=[0-9]+' "$1" | cut -d= -f2 | paste -sd+ | bc; }
pids=()
for i in $(seq 8); do
    "$sim" --games 400 --level easy --lines 1 --jobs 1 --seed "$i" --store "$dir/shared.ini" >/dev/null 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || { echo "FAIL: a run on the shared store ended with $?"; fail=1; }; done
[ "$(counted "$dir/shared.ini")" = 3200 ] || { echo "FAIL: eight runs of 400 stored $(counted "$dir/shared.ini") games"; fail=1; }
"$sim" --games 7 --seed 1 --store "$dir/shared.ini" >/dev/null 2>&1
[ "$(counted "$dir/shared.ini")" = 3305 ] || { echo "FAIL: a run of 105 games after them: $(counted "$dir/shared.ini") stored"; fail=1; }

# A store whose lock a live process of this host holds: one bounded wait, then
# the run stops with one line and status 1; the games recorded before stay.
"$sim" --games 10 --level easy --lines 1 --seed 1 --store "$dir/held.ini" >/dev/null 2>&1
sleep 60 &
holder=$!
printf '%s\nsleep\n%s\n' "$holder" "$(hostname)" >"$dir/held.ini.lock"
SECONDS=0
"$sim" --games 200000 --jobs 2 --seed 1 --store "$dir/held.ini" >/dev/null 2>"$dir/err"
status=$?
took=$SECONDS
if [ "$status" -ne 1 ] || [ "$(grep -c '^gorvsim:' "$dir/err")" -ne 1 ] || [ "$took" -gt 10 ] ||
    [ "$(counted "$dir/held.ini")" != 10 ]; then
    echo "FAIL: a held store lock: status $status after $took s, $(counted "$dir/held.ini") games stored:"
    cat "$dir/err"
    fail=1
fi
kill $holder

# A store that cannot be written is said, status 1, after the results.
ln -s "$dir/no/such/place.ini" "$dir/dangling.ini"
"$sim" --games 5 --level easy --lines 1 --seed 1 --store "$dir/dangling.ini" >"$dir/out" 2>"$dir/err"
status=$?
if [ "$status" -ne 1 ] || [ "$(grep -c '^gorvsim:' "$dir/err")" -ne 1 ] || ! grep -q '^easy ' "$dir/out"; then
    echo "FAIL: an unwritable store: status $status, stderr:"
    cat "$dir/err"
    fail=1
fi

# --analyse: every player's call of a trace weighed, the same for any --jobs;
# a game that is not one is named by its line and skipped, the rest go on.
"$sim" --games 2 --level hard --lines 2 --seed 3 --trace "$dir/two.jsonl" >/dev/null 2>&1
"$sim" --analyse "$dir/two.jsonl" --playouts 30 --seed 9 --jobs 1 >"$dir/a1" 2>"$dir/err"
status=$?
"$sim" --analyse - --playouts 30 --seed 9 --jobs 3 <"$dir/two.jsonl" >"$dir/a3" 2>>"$dir/err"
if [ "$status" -ne 0 ] || ! cmp -s "$dir/a1" "$dir/a3" || [ "$(grep -c '"event":"summary"' "$dir/a1")" -ne 2 ] ||
    [ "$(grep -c '"event":"analysis"' "$dir/a1")" -ne "$(grep -c '"by":"player"' "$dir/two.jsonl")" ]; then
    echo "FAIL: --analyse of two games (status $status):"
    head -c 400 "$dir/a1"; cat "$dir/err"
    fail=1
fi
start2=$(grep -n '"game":2,"event":"start"' "$dir/two.jsonl" | cut -d: -f1)
for bad in 'not json' 'sed -E "s/\"by\":\"player\"/\"by\":\"nobody\"/"' \
           'sed -E "0,/\"number\":[0-9]+/s//\"number\":99/"'; do
    case "$bad" in
    'not json') { head -n 1 "$dir/two.jsonl"; echo 'not json'; tail -n +2 "$dir/two.jsonl"; } >"$dir/bad.jsonl" ;;
    # The first game spoilt, the second left whole.
    *) { head -n $((start2 - 1)) "$dir/two.jsonl" | eval "$bad"; tail -n +"$start2" "$dir/two.jsonl"; } >"$dir/bad.jsonl" ;;
    esac
    "$sim" --analyse "$dir/bad.jsonl" --playouts 10 --seed 9 >"$dir/out" 2>"$dir/err"
    status=$?
    if [ "$status" -ne 1 ] || [ "$(grep -c '^gorvsim: --analyse: line [0-9]*: ' "$dir/err")" -ne 1 ] ||
        ! grep -q '"event":"summary","game":2' "$dir/out"; then
        echo "FAIL: --analyse of a bad game ($bad): status $status"
        cat "$dir/err"
        fail=1
    fi
done
"$sim" --analyse "$dir/no-such.jsonl" >/dev/null 2>"$dir/err"
[ $? -eq 1 ] && grep -q "cannot read" "$dir/err" || { echo "FAIL: --analyse of a missing file"; fail=1; }
"$sim" --analyse "$dir/two.jsonl" --trace "$dir/t" >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: --analyse with --trace is not a usage error"; fail=1; }
"$sim" --analyse "$dir/two.jsonl" --playouts 0 >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: --playouts 0 is not a usage error"; fail=1; }

# The simulator must not load the GUI libraries.
if ldd "$sim" | grep -E 'libQt6(Gui|Widgets)'; then
    echo "FAIL: gorvsim links Qt Gui or Widgets"
    fail=1
fi
exit $fail
