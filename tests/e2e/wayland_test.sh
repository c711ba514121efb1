#!/usr/bin/env bash
# Under Wayland (weston nested in Xvfb): a client is never told where its
# windows stand, so End leaves the stored places as they were.
set -u
program="$1"
export GORV_WM=none
. "$(dirname "$0")/wm.sh"
command -v weston >/dev/null || fail "weston is missing"
weston --backend=x11-backend.so --socket=gorv-wayland --width=1024 --height=768 --idle-time=0 \
    >"$work/weston.log" 2>&1 &
wm=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/gorv-wayland" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/gorv-wayland" ] || fail "weston did not start: $(tail -n 3 "$work/weston.log")"

mkdir -p "$(dirname "$store")"
printf '[WinPos]\nLeft=3000\nTop=3000\nListLeft=4500\nListTop=7320\n\n[WinOpt]\nList=True\n' >"$store"
# Under the leak checker: a graphics driver that Qt's Wayland platform loads
# and unloads leaves blocks that no stack can name (not ours; see lsan.supp).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
env -u DISPLAY WAYLAND_DISPLAY=gorv-wayland QT_QPA_PLATFORM=wayland "$program" >"$work/game.log" 2>&1 &
game=$!
sleep 2
# weston gives the keyboard to the window it maps last; the keys reach it
# through weston's own X window.
xdotool mousemove 5 5
for _ in $(seq 15); do
    kill -0 "$game" 2>/dev/null || break
    xdotool key F12
    sleep 1
done
kill -0 "$game" 2>/dev/null && fail "F12 did not end the program under Wayland"
wait "$game" || fail "the program ended with status $?: $(cat "$work/game.log")"
game=""
for key in Left=3000 Top=3000 ListLeft=4500 ListTop=7320; do
    [ "$(stored "${key%%=*}")" = "${key#*=}" ] || fail "End under Wayland stored ${key%%=*}=$(stored "${key%%=*}"), not ${key#*=}"
done
[ "$(stored List)" = True ] || fail "List=$(stored List)"
echo "places kept under Wayland"
