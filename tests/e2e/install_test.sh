#!/usr/bin/env bash
# cmake --install puts every file in its standard place, and the desktop and
# AppStream files pass their validators.
set -u
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/gorvgorv share/gorvgorv/gorvgorv-help.html share/applications/gorvgorv.desktop \
         share/metainfo/io.github.gorvgorv.GorvGorv.metainfo.xml \
         share/icons/hicolor/scalable/apps/gorvgorv.svg share/icons/hicolor/48x48/apps/gorvgorv.png; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$prefix/share/applications/gorvgorv.desktop" || fail "desktop-file-validate"
grep -q '^Categories=Game;BoardGame;$' "$prefix/share/applications/gorvgorv.desktop" || fail "categories"
grep -q '^Name\[ja\]=' "$prefix/share/applications/gorvgorv.desktop" || fail "no Japanese name"
grep -q '^Comment\[ja\]=' "$prefix/share/applications/gorvgorv.desktop" || fail "no Japanese comment"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.gorvgorv.GorvGorv.metainfo.xml" ||
    fail "appstreamcli validate"
file "$prefix/share/icons/hicolor/48x48/apps/gorvgorv.png" 2>/dev/null | grep -q '48 x 48' ||
    fail "the PNG icon is not 48x48"
echo "install: passed"
