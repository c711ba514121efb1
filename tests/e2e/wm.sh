# Sourced by the end-to-end tests: a display of our own under a real window
# manager (openbox; GORV_WM=none for a bare server), a temporary HOME, and
# helpers to find and measure windows.
work=$(mktemp -d)
fail() {
    echo "FAIL: $*"
    [ -n "${shot:-}" ] && echo "(screen: $shot)"
    [ -s "$work/game.log" ] && { echo "game's output:"; tail -n 20 "$work/game.log"; }
    exit 1
}
wm_cleanup() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap wm_cleanup EXIT

wm_tools="Xvfb xdotool xwininfo xprop"
[ "${GORV_WM:-openbox}" = openbox ] && wm_tools="$wm_tools openbox"
for tool in $wm_tools; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done

Xvfb -displayfd 3 -screen 0 "${GORV_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
source "$(dirname "${BASH_SOURCE[0]}")/../private_home.sh"
gorv_private_home "$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if [ "${GORV_WM:-openbox}" = openbox ]; then
    openbox >"$work/wm.log" 2>&1 &
    wm=$!
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    sleep 0.5 # openbox announces itself before it takes over window mapping
fi
store="$XDG_CONFIG_HOME/GorvGorv/GorvGorv.ini"

# Sets $id to the visible window whose title matches the pattern.
wait_window() { # pattern [seconds]
    local i
    for i in $(seq $((${2:-10} * 50))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && return 0
        sleep 0.02
    done
    return 1
}

# Gives the window the keyboard: asked again until the X server's input focus
# is on it, since the window manager may take a while to hand it over.
activate() { # id
    local i
    for i in $(seq 50); do
        xdotool windowactivate --sync "$1" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# The window's outer frame, title bar included, as the X server has it now:
# sets FX FY (top-left corner) and FW FH.
frame_of() { # id
    local x y w h ext l r t b
    eval "$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /  Width:/{print "w="$2} /  Height:/{print "h="$2}')"
    ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${ext:-0,0,0,0}"
    FX=$((x - l)) FY=$((y - t)) FW=$((w + l + r)) FH=$((h + t + b))
}

# The value of a key in the store file.
stored() { # key
    grep -m1 "^$1=" "$store" 2>/dev/null | cut -d= -f2-
}

# A session bus with the accessibility bus on it, for reading the windows as a
# screen reader does (atspi_read.py); ended with the display.
start_atspi() {
    local tool
    for tool in dbus-launch /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || fail "$tool is missing"
    done
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing"
    eval "$(dbus-launch --sh-syntax)"
    bus=$DBUS_SESSION_BUS_PID
    trap 'kill $bus 2>/dev/null; wm_cleanup' EXIT
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    sleep 1
}

# The whole accessible tree of the game into a file, one node a line (atspi_read.py).
read_tree() { # file
    timeout 60 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_read.py" >"$1" 2>"$work/err" ||
        { cat "$work/err"; fail "reading the tree"; }
}

# One game played by keys from its start (F1) to its verdict, each key sent
# once the window shows it can take it (atspi_play.py; start_atspi first, the
# game run with the accessibility bridge on). Sets $word to Win, Lose or Draw.
play_by_keys() { # [card-name open-word]: the player's cells as the tree names them
    word=$(timeout 300 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi_play.py" \
        "${1:-あなたのカード}" "${2:-空き}" "$store" 2>"$work/play.err") ||
        { cat "$work/play.err"; fail "no verdict was recorded after a game by keys"; }
}
