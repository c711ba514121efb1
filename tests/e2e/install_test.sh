#!/usr/bin/env bash
# cmake --install puts every file in its standard place, and the desktop and
# AppStream files pass their validators.
set -u
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in games/gorvgorv games/gorvsim share/gorvgorv/gorvgorv-help.html \
         share/applications/io.github.gorvgorv.GorvGorv.desktop \
         share/metainfo/io.github.gorvgorv.GorvGorv.metainfo.xml \
         share/icons/hicolor/scalable/apps/gorvgorv.svg share/icons/hicolor/48x48/apps/gorvgorv.png; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
desktop-file-validate "$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop" || fail "desktop-file-validate"
grep -q '^Categories=Game;BoardGame;$' "$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop" || fail "categories"
grep -q '^Name\[ja\]=' "$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop" || fail "no Japanese name"
grep -q '^Comment\[ja\]=' "$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop" || fail "no Japanese comment"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.gorvgorv.GorvGorv.metainfo.xml" ||
    fail "appstreamcli validate"
for size in 16 32 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x$size/apps/gorvgorv.png" 2>/dev/null | grep -q "$size x $size" ||
        fail "the ${size}px icon is not ${size}x$size"
done
# The installed program finds its help page from /games, through ../share.
[ -f "$prefix/games/../share/gorvgorv/gorvgorv-help.html" ] || fail "help page not beside ../share"
echo "install: passed"
