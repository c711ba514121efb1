#!/usr/bin/env bash
# cmake --install puts every file in its standard place, and the desktop and
# AppStream files pass their validators.
set -u
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in games/gorvgorv games/gorvsim share/gorvgorv/gorvgorv-help.html share/gorvgorv/gorvgorv-help-en.html \
         share/applications/io.github.gorvgorv.GorvGorv.desktop \
         share/metainfo/io.github.gorvgorv.GorvGorv.metainfo.xml \
         share/icons/hicolor/scalable/apps/gorvgorv.svg share/icons/hicolor/48x48/apps/gorvgorv.png; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
entry="$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop"
# One window: said by the key GNOME reads on Debian 12, whose validator (0.26)
# calls the newer format's SingleMainWindow an error.
report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ] ||
    { echo "$report"; fail "desktop-file-validate"; }
grep -q '^X-GNOME-SingleWindow=true$' "$entry" || fail "no X-GNOME-SingleWindow"
grep -q '^Keywords\[ja\]=' "$entry" || fail "no Japanese keywords"
grep -q '^Categories=Game;BoardGame;$' "$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop" || fail "categories"
grep -q '^Name\[ja\]=' "$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop" || fail "no Japanese name"
grep -q '^Comment\[ja\]=' "$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop" || fail "no Japanese comment"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.gorvgorv.GorvGorv.metainfo.xml" ||
    fail "appstreamcli validate"
# The metainfo names its developer and shows a screenshot that the repository holds.
metainfo="$prefix/share/metainfo/io.github.gorvgorv.GorvGorv.metainfo.xml"
grep -q '<developer_name>' "$metainfo" || fail "the metainfo names no developer"
# Its release is dated as the changelog is.
dated=$(sed -n 's/.*<release version="[^"]*" date="\([0-9-]*\)".*/\1/p' "$metainfo")
logged=$(sed -n 's/^ -- .*  \(.*\)$/\1/p' "$(dirname "$0")/../../resources/changelog.in")
[ "$dated" = "$(date -u -d "$logged" +%F)" ] || fail "the metainfo's release ($dated) is not the changelog's ($logged)"
grep -q '<url type="bugtracker">' "$metainfo" || fail "the metainfo names no bug tracker"
grep -q '<control>keyboard</control>' "$metainfo" && grep -q '<control>pointing</control>' "$metainfo" ||
    fail "the metainfo does not say the game is played by keyboard and pointer"
shot=$(sed -n 's|.*<image[^>]*>https://[^<]*/main/\([^<]*\)</image>.*|\1|p' "$metainfo")
[ -n "$shot" ] && file "$(dirname "$0")/../../$shot" | grep -q 'PNG image' ||
    fail "the metainfo's screenshot '$shot' is not a PNG in the repository"
# The manual page's NAME line is what apropos reads: plain text, no escape
# other than \-; its KEYS name the keys of keyboard play.
man="$build/resources/man/gorvgorv.6"
sed -n '/^\.SH NAME/{n;p;}' "$man" | sed 's/\\-//' | grep -q '\\' && fail "an escape in the NAME line of gorvgorv(6)"
for key in 'arrow keys' Space Enter digits; do
    sed -n '/^\.SH KEYS/,/^\.SH OPTIONS/p' "$man" | grep -q "$key" || fail "gorvgorv(6) KEYS lacks $key"
done
grep -q '^StartupWMClass=GorvGorv$' "$prefix/share/applications/io.github.gorvgorv.GorvGorv.desktop" ||
    fail "the desktop entry's StartupWMClass is not GorvGorv"
for size in 16 32 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x$size/apps/gorvgorv.png" 2>/dev/null | grep -q "$size x $size" ||
        fail "the ${size}px icon is not ${size}x$size"
done
# The installed program finds its help page from /games, through ../share.
[ -f "$prefix/games/../share/gorvgorv/gorvgorv-help.html" ] || fail "help page not beside ../share"
# And its review module, through ../lib/games.
[ -f "$prefix/games/../lib/games/gorvgorv/gorvgorv-review.so" ] || fail "the review module not in ../lib/games/gorvgorv"
echo "install: passed"
