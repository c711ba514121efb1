# Sourced by the test scripts: HOME and every XDG folder inside the given
# folder, so that no program under test reads or writes the user's own files.
# The display numbers the harness picks itself come from GORV_TEST_DISPLAYS
# (first-last), so that two suites on one machine never meet.
gorv_private_home() { # folder
    export HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config" XDG_DATA_HOME="$1/home/.local/share" \
        XDG_CACHE_HOME="$1/home/.cache" XDG_RUNTIME_DIR="$1/run"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# A display number in the range that no X server holds now.
gorv_free_display() {
    local range=${GORV_TEST_DISPLAYS:-900-989} first last n
    first=${range%-*} last=${range#*-}
    for _ in $(seq 50); do
        n=$((first + RANDOM % (last - first + 1)))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return 0; }
    done
    return 1
}

# The CPUs this shell may run on, one a line (taskset's list, its ranges opened).
gorv_usable_cpus() {
    taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' |
        awk -F- '{ if (NF == 2) for (i = $1; i <= $2; ++i) print i; else print $1 }'
}
