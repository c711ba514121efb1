#!/usr/bin/env bash
# Window places under a real window manager: a stored place is where the outer
# frame (title bar included) appears, from the first moment it shows, and End
# stores the same place again, run after run.
set -u
program="$1"
. "$(dirname "$0")/wm.sh"

twips() { echo $(($1 / 15)); }

# Starts the program, watches the main window from its first appearance and
# checks that it appears at (x, y) px and never moves; then the records window.
run_once() { # label x y [list_x list_y]
    local label="$1" ex="$2" ey="$3" places="" i
    "$program" >>"$work/game.log" 2>&1 &
    game=$!
    wait_window '^GORV × GORV' 15 || fail "$label: no main window"
    local main=$id
    for i in $(seq 60); do # about a second, every few ms
        frame_of "$main"
        case " $places " in *" $FX,$FY "*) ;; *) places="$places $FX,$FY" ;; esac
        sleep 0.005
    done
    places=${places# }
    [ "$places" = "$ex,$ey" ] || fail "$label: main window frame at $places, not $ex,$ey"
    if [ $# -ge 5 ]; then
        wait_window '^勝敗表$' 5 || fail "$label: the records window is not shown"
        frame_of "$id"
        [ "$FX,$FY" = "$4,$5" ] || fail "$label: records window frame at $FX,$FY, not $4,$5"
    fi
    end_with_f12 "$label"
}

# Starts the program (VAR=value settings first) and waits for both windows: sets main and list.
start_both() { # label [VAR=value ...]
    local label="$1"
    shift
    env "$@" "$program" >>"$work/game.log" 2>&1 &
    game=$!
    wait_window '^GORV × GORV' 15 || fail "$label: no main window"
    main=$id
    wait_window '^勝敗表$' 5 || fail "$label: the records window is not shown"
    list=$id
}

end_with_f12() { # label
    activate "$main"
    xdotool key F12
    for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "$1: F12 did not end the program"
    game=""
}

check_stored() { # label Left Top ListLeft ListTop
    local got
    got="$(stored Left) $(stored Top) $(stored ListLeft) $(stored ListTop)"
    [ "$got" = "$2 $3 $4 $5" ] || fail "$1: stored Left Top ListLeft ListTop are $got, not $2 $3 $4 $5"
}

seed_store() { # Left Top List ListLeft ListTop
    mkdir -p "$(dirname "$store")"
    printf '[WinPos]\nLeft=%s\nTop=%s\nListLeft=%s\nListTop=%s\n\n[WinOpt]\nList=%s\n' \
        "$1" "$2" "$4" "$5" "$3" >"$store"
}

# No store: the frame at (0, 0), title bar on screen; the hidden records window's
# place is its load step's, under the main window's place before it moved.
rm -f "$store"
for run in 1 2 3; do
    run_once "empty store, run $run" 0 0
    check_stored "empty store, run $run" 0 0 0 4320
done

# A stored place for both windows.
seed_store 1500 1500 True 1500 6000
for run in 1 2 3; do
    run_once "(1500, 1500), run $run" "$(twips 1500)" "$(twips 1500)" "$(twips 1500)" "$(twips 6000)"
    check_stored "(1500, 1500), run $run" 1500 1500 1500 6000
done

# The records window without a place of its own: 4320 twips under the main
# window's frame top, from where the main window really stands.
seed_store 3000 3000 True 0 0
for run in 1 2 3; do
    run_once "(3000, 3000), run $run" "$(twips 3000)" "$(twips 3000)" "$(twips 3000)" "$(twips 7320)"
    check_stored "(3000, 3000), run $run" 3000 3000 3000 7320
done
# A desktop font that makes the menu bar taller (as qt6ct's can) makes the main
# window's frame taller than the 4320 twips the records window stands below its
# top: without a place of its own, it stands under the real frame's bottom.
seed_store 1500 1500 True 0 0
start_both "tall menu bar" QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=150
sleep 1
frame_of "$main"
bottom=$((FY + FH)) left=$FX
[ "$FH" -gt $((4320 / 15)) ] || fail "tall menu bar: the main frame is only $FH px tall"
frame_of "$list"
[ "$FY" -ge "$bottom" ] && [ "$FX" -eq "$left" ] ||
    fail "tall menu bar: records frame at $FX,$FY, main frame's bottom at $bottom (left $left)"
end_with_f12 "tall menu bar"

# Places partly or far off the screen: the whole frame, title bar included, on it.
screen_w=1024 screen_h=768
on_screen() { # label id
    frame_of "$2"
    [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $((FX + FW)) -le $screen_w ] && [ $((FY + FH)) -le $screen_h ] ||
        fail "$1: frame ${FW}x$FH at $FX,$FY is not wholly on the ${screen_w}x$screen_h screen"
}
for place in "0 -4500" "-7500 1500" "30000 30000"; do
    read -r left top <<<"$place"
    seed_store "$left" "$top" True "$left" "$top"
    start_both "($left, $top)"
    sleep 0.8
    wait_window '^GORV × GORV' 2 && main=$id # looked up again: Qt may have made a new one
    wait_window '^勝敗表$' 2 && list=$id
    on_screen "main window at ($left, $top)" "$main"
    on_screen "records window at ($left, $top)" "$list"
    # Brought back, neither stands over the other.
    frame_of "$main"
    mx=$FX my=$FY mw=$FW mh=$FH
    frame_of "$list"
    if [ "$FX" -lt $((mx + mw)) ] && [ $((FX + FW)) -gt "$mx" ] && [ "$FY" -lt $((my + mh)) ] &&
        [ $((FY + FH)) -gt "$my" ]; then
        fail "($left, $top): the records window at $FX,$FY overlaps the main window at $mx,$my"
    fi
    end_with_f12 "($left, $top)"
done

# The records window moved, then hidden by the window manager's close: End
# stores where it was, and shown again from the menu it comes back there, even
# where the player left it partly off the screen.
for target in "300 500" "950 600"; do
    read -r tx ty <<<"$target"
    seed_store 1500 1500 True 1500 6000
    start_both moved
    sleep 0.5
    xdotool windowmove "$list" "$tx" "$ty"
    sleep 0.5
    frame_of "$list"
    moved="$FX,$FY"
    activate "$list"
    xdotool key alt+F4
    sleep 0.5
    xdotool search --onlyvisible --name '^勝敗表$' >/dev/null && fail "moved: the records window is still shown"
    # ｵﾌﾟｼｮﾝ, then its first item 勝敗表表示.
    eval "$(xwininfo -id "$main" | awk '/Absolute upper-left X/{print "cx="$4} /Absolute upper-left Y/{print "cy="$4}')"
    xdotool mousemove $((cx + 100)) $((cy + 10)) click 1
    sleep 0.4
    xdotool mousemove $((cx + 110)) $((cy + 32)) click 1
    wait_window '^勝敗表$' 5 || fail "moved: the menu did not show the records window again"
    sleep 0.5
    frame_of "$id"
    [ "$FX,$FY" = "$moved" ] || fail "moved to $target: shown again at $FX,$FY, not where it was moved to, $moved"
    activate "$id"
    xdotool key alt+F4
    sleep 0.3
    end_with_f12 moved
    want="$(( ${moved%,*} * 15 )) $(( ${moved#*,} * 15 ))"
    [ "$(stored ListLeft) $(stored ListTop)" = "$want" ] ||
        fail "moved: stored ListLeft ListTop $(stored ListLeft) $(stored ListTop), not where it was, $want"
done
echo "places: passed"
