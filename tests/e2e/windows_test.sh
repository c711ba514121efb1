#!/usr/bin/env bash
# The windows under a real window manager: fixed sizes, the version dialog on
# its owner, the records window's close button, a main window destroyed from outside.
set -u
program="$1"
. "$(dirname "$0")/wm.sh"

start() {
    "$program" >>"$work/game.log" 2>&1 &
    game=$!
    wait_window '^GORV × GORV' 15 || fail "no main window"
    main=$id
    sleep 0.3
}
end_with_f12() {
    activate "$main"
    xdotool key F12
    for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "F12 did not end the program"
    game=""
}

mkdir -p "$(dirname "$store")"
printf '[WinPos]\nLeft=1500\nTop=1500\n\n[WinOpt]\nList=True\n' >"$store"
start

# The window belongs to its desktop entry: its X11 class is the entry's
# StartupWMClass (under Wayland the entry's id is the app_id).
entry="$(dirname "$0")/../../resources/io.github.gorvgorv.GorvGorv.desktop"
wm_class=$(xprop -id "$main" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"/\1/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] && [ "$wm_class" = "$entry_class" ] ||
    fail "WM_CLASS class '$wm_class', the entry's StartupWMClass '$entry_class'"

# Fixed size: the hints say so, and the window manager's resize changes nothing.
hints=$(xprop -id "$main" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: //p' <<<"$hints")
max=$(sed -n 's/.*maximum size: //p' <<<"$hints")
[ -n "$min" ] && [ "$min" = "$max" ] || fail "main window size hints: minimum '$min', maximum '$max'"
xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the window manager offers to maximise"
frame_of "$main"
before="${FW}x$FH"
xdotool windowsize "$main" 900 700
sleep 0.5
frame_of "$main"
[ "${FW}x$FH" = "$before" ] || fail "main window resized from $before to ${FW}x$FH"

# The version dialog stands centred on the main window's frame.
frame_of "$main"
mx=$((FX + FW / 2)) my=$((FY + FH / 2))
activate "$main"
xdotool key F9
wait_window '^バージョン情報' 5 || fail "F9 showed no version dialog"
dialog=$id
sleep 0.3
frame_of "$dialog"
dx=$((FX + FW / 2 - mx)) dy=$((FY + FH / 2 - my))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "version dialog off its owner's centre by $dx,$dy"
# A modal dialog minimised from the window manager comes back at once: its
# owner would stay blocked with nothing on the screen to unblock it.
xdotool windowminimize "$dialog"
sleep 0.8
wait_window '^バージョン情報' 2 || fail "the minimised version dialog stayed away"
dialog=$id
xwininfo -id "$dialog" | grep -q 'IsViewable' || fail "the version dialog is not viewable after a minimise"
activate "$dialog"
xdotool key Return
sleep 0.3

# The records window's close button (here openbox's Alt+F4) does what 閉じる does.
wait_window '^勝敗表$' 5 || fail "the records window is not shown"
activate "$id"
xdotool key alt+F4
sleep 0.5
xdotool search --onlyvisible --name '^勝敗表$' >/dev/null && fail "the records window is still shown"
kill -0 "$game" 2>/dev/null || fail "closing the records window ended the program"
end_with_f12
[ "$(stored List)" = "False" ] || fail "List is $(stored List) after closing the records window"

# A main window destroyed from outside ends the program, and the next start goes ahead.
start
xdotool windowclose "$main" 2>/dev/null
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the program runs on without its main window"
game=""
start
end_with_f12
echo "windows: passed"
