# Sourced by the start and test scripts: installs the Debian packages the build
# and the tests need when any is missing.
# What building and playing need: the compiler, Qt (with its Wayland platform,
# so a Wayland session runs natively, and its charts), SQLite for the history,
# Qt's translations and its tools to build the game's own, and the IPA fonts.
GORV_BUILD_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-wayland qt6-translations-l10n \
qt6-tools-dev qt6-l10n-tools \
libsqlite3-dev qt6-charts-dev \
fonts-ipafont-gothic fonts-ipafont-mincho"
# What the tests add: GoogleTest, a display of their own under a real window
# manager, X tools to drive and measure it, weston for a Wayland session,
# valgrind for the start-up's instruction count, and the validators of the install.
GORV_TEST_PACKAGES="libgtest-dev xvfb openbox x11-apps x11-utils xdotool imagemagick \
desktop-file-utils appstream util-linux file bc dpkg-dev lintian clang-format \
at-spi2-core python3-pyatspi dbus-x11 weston valgrind"
GORV_PACKAGES="$GORV_BUILD_PACKAGES"

gorv_missing_packages() {
    local missing="" p
    for p in $GORV_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $p"
    done
    echo "$missing"
}

gorv_install_packages() {
    local missing
    missing=$(gorv_missing_packages)
    [ -z "$missing" ] && return 0
    echo "Installing Debian packages:$missing"
    local run=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            run="sudo"
        else
            echo "error: these Debian packages are missing and neither root nor sudo is available:" >&2
            echo "      $missing" >&2
            return 1
        fi
    fi
    if ! { $run env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
           $run env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing; }; then
        echo "error: could not install these Debian packages:$missing" >&2
        echo "       install them by hand (apt-get install$missing) and run again" >&2
        return 1
    fi
}

# Configures build/ by the preset (or another given). A build folder made by
# another generator cannot be reused: it is configured afresh, in place.
gorv_configure() {
    local preset=${1:-default} dir=build cache generator made
    [ "$preset" = default ] || dir="build-$preset"
    cache="$dir/CMakeCache.txt"
    if [ -f "$cache" ]; then
        generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
        if [ "$generator" != Ninja ]; then
            echo "$dir/ was made by the generator '$generator': configuring it afresh for Ninja"
            cmake --preset "$preset" --fresh
            return
        fi
        # A tree copied or moved with its build folder: the cache names the old place.
        made=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
        if [ "$made" != "$(cd "$dir" && pwd)" ] && [ "$made" != "$(cd "$dir" && pwd -P)" ]; then
            echo "$dir/ was made at '$made': configuring it afresh here"
            cmake --preset "$preset" --fresh
            return
        fi
    fi
    cmake --preset "$preset"
}
