#!/usr/bin/env bash
# cpack -G DEB makes a package with every file in its place, that lintian passes
# and whose unpacked programs run.
set -u
build="$1"
version="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Who makes the package maintains it; without a name cpack says so and stops.
unset DEBFULLNAME DEBEMAIL
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/nameless" >"$work/cpack.log" 2>&1 &&
    fail "a package without a maintainer's name was made"
grep -q DEBEMAIL "$work/cpack.log" || { cat "$work/cpack.log"; fail "cpack does not say how to name the maintainer"; }
export DEBFULLNAME="GorvGorv package test" DEBEMAIL="package-test@gorvgorv.test"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb="$work/gorvgorv_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort >"$work/files"
# A help page for each language that has one (the translations are in the program).
help_pages=$(cd "$(dirname "$0")/../../resources" && ls gorvgorv-help*.html | sed 's|^|/usr/share/gorvgorv/|')
[ "$(echo "$help_pages" | wc -l)" -ge 2 ] || fail "no help pages found beside the sources"
for f in /usr/games/gorvgorv /usr/games/gorvsim /usr/lib/games/gorvgorv/gorvgorv-review.so $help_pages \
         /usr/share/applications/io.github.gorvgorv.GorvGorv.desktop \
         /usr/share/metainfo/io.github.gorvgorv.GorvGorv.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/gorvgorv.svg \
         /usr/share/icons/hicolor/16x16/apps/gorvgorv.png /usr/share/icons/hicolor/32x32/apps/gorvgorv.png \
         /usr/share/icons/hicolor/48x48/apps/gorvgorv.png /usr/share/icons/hicolor/64x64/apps/gorvgorv.png \
         /usr/share/icons/hicolor/128x128/apps/gorvgorv.png /usr/share/icons/hicolor/256x256/apps/gorvgorv.png \
         /usr/share/man/man6/gorvgorv.6.gz /usr/share/man/man6/gorvsim.6.gz \
         /usr/share/doc/gorvgorv/copyright /usr/share/doc/gorvgorv/changelog.gz \
         /usr/share/lintian/overrides/gorvgorv; do
    grep -qx "$f" "$work/files" || fail "not in the package: $f"
done
[ "$(wc -l <"$work/files")" -eq $((17 + $(echo "$help_pages" | wc -l))) ] ||
    { cat "$work/files"; fail "unexpected files in the package"; }

[ "$(dpkg-deb -f "$deb" Maintainer)" = "$DEBFULLNAME <$DEBEMAIL>" ] ||
    fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
# The package's changelog is signed by its maintainer; the build tree's, which
# cmake --install installs, is left as it was.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/gorvgorv/changelog.gz | zcat |
    grep -q "^ -- $DEBFULLNAME <$DEBEMAIL>  " || fail "the package's changelog is not signed by its maintainer"
zcat "$build/resources/doc/changelog.gz" | grep -q "$DEBEMAIL" &&
    fail "packaging signed the build tree's changelog"
depends=$(dpkg-deb -f "$deb" Depends)
# The review's module brings in the charts.
for d in fonts-ipafont-gothic fonts-ipafont-mincho libqt6widgets6 libqt6charts6; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
grep -q qt6-translations-l10n <<<"$depends" && fail "Qt's translations are in Depends: $depends"
grep -q qt6-translations-l10n <<<"$(dpkg-deb -f "$deb" Recommends)" ||
    fail "Recommends lacks qt6-translations-l10n: $(dpkg-deb -f "$deb" Recommends)"

# Reproducible: a second package of the same build, a second later, is the same bytes.
sleep 1
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/again" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "the second cpack -G DEB failed"; }
cmp "$deb" "$work/again/$(basename "$deb")" || fail "two packages of one build differ"
# The packager's umask is not the package's: made under 077, the same bytes.
(umask 077 && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/private" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack -G DEB under umask 077 failed"; }
cmp "$deb" "$work/private/$(basename "$deb")" ||
    { dpkg-deb -c "$work/private/$(basename "$deb")" | head -n 3; fail "a package made under umask 077 differs"; }

# Every tag lintian has, the pedantic and informational ones too, is one the
# package overrides with its reason. A debug build (the sanitizers') is no
# build to ship: its missing fortify functions are let pass there.
if grep -q '^CMAKE_BUILD_TYPE:STRING=Debug$' "$build/CMakeCache.txt"; then
    lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || { cat "$work/lintian"; fail "lintian"; }
else
    lintian --pedantic -I --fail-on error,warning,info,pedantic "$deb" >"$work/lintian" 2>&1 ||
        { cat "$work/lintian"; fail "lintian"; }
    grep -v "running with root privileges" "$work/lintian" | grep -q . &&
        { cat "$work/lintian"; fail "lintian: $(head -n 1 "$work/lintian")"; }
fi

dpkg-deb -x "$deb" "$work/root"
[ "$("$work/root/usr/games/gorvgorv" --version)" = "gorvgorv $version" ] || fail "the unpacked gorvgorv --version"
[ "$("$work/root/usr/games/gorvsim" --version)" = "gorvsim $version" ] || fail "the unpacked gorvsim --version"
echo "package: passed"
