#!/usr/bin/env bash
# Runs a test command (ctest) with HOME and the XDG folders pointing at an empty
# canary folder and a mark in the environment of everything it starts. Every
# test must keep to folders of its own and end what it starts: the run fails
# when the canary holds a file afterwards, or a marked process is still alive.
set -u
[ $# -ge 1 ] || { echo "usage: $0 COMMAND..." >&2; exit 2; }
canary=$(mktemp -d "${TMPDIR:-/tmp}/gorv-canary.XXXXXX")
trap 'rm -rf "$canary"' EXIT
mark="gorv-test-run-$$-$RANDOM$RANDOM"
folders="home config data cache run"
for f in $folders; do mkdir -m 700 "$canary/$f"; done

env GORV_TEST_RUN="$mark" HOME="$canary/home" XDG_CONFIG_HOME="$canary/config" \
    XDG_DATA_HOME="$canary/data" XDG_CACHE_HOME="$canary/cache" XDG_RUNTIME_DIR="$canary/run" \
    "$@"
status=$?

# The processes whose environment carries the mark; given a moment to end,
# since a test may have sent its signal without waiting.
marked() {
    grep -l -s -z -x "GORV_TEST_RUN=$mark" /proc/[0-9]*/environ 2>/dev/null |
        sed 's|/proc/\([0-9]*\)/environ|\1|'
}
left=""
for _ in $(seq 50); do
    left=$(marked)
    [ -z "$left" ] && break
    sleep 0.1
done
if [ -n "$left" ]; then
    echo "FAIL: processes left running by the tests:"
    for pid in $left; do echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"; done
    kill $left 2>/dev/null
    status=1
fi
strays=$(cd "$canary" && find . -mindepth 1 -not \( -type d -regex "\./\($(echo $folders | sed 's/ /\\|/g')\)" \) | sort)
if [ -n "$strays" ]; then
    echo "FAIL: files written outside the tests' own folders (HOME and XDG folders of the run):"
    head -n 20 <<<"$strays" | sed 's/^/  /'
    [ "$(wc -l <<<"$strays")" -gt 20 ] && echo "  ... $(wc -l <<<"$strays") in all"
    status=1
fi
exit $status
