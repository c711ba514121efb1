# `cpack -G DEB` in the build folder: gorvgorv_<version>_<arch>.deb, with its
# dependencies found from the binaries (dpkg-shlibdeps, libsqlite3 among them)
# plus what the game reads at run time: the IPA fonts, which decide whether the
# texts fit. Qt's translations only change the buttons' words: recommended.
set(CPACK_PACKAGE_NAME gorvgorv)
set(CPACK_PACKAGE_VENDOR "The GorvGorv developers")
set(GORV_PACKAGE_MAINTAINER "" CACHE STRING
    "The package's maintainer, \"Name <address>\" (default: DEBFULLNAME and DEBEMAIL when cpack runs)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Between staging and packing: the changelog signed by the maintainer, the
# folders' modes the package's, not the packager's umask.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStaging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageWrap.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/gorvgorv/gorvgorv")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number bingo against the computer on 5x5 cards")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "You and the computer each own a 5x5 card of the numbers 1 to 25. You take
turns calling numbers; completed lines earn stars, and the first to the
chosen number of lines wins. The computer plays at three levels, and your
results are kept with your winning and losing streaks, and every game is
kept in a history you can look back at step by step, with a coach that
weighs each of your calls. The game speaks Japanese, and English once it is
chosen in its options.

The package also holds gorvsim, which plays the computer against a
simulated player without a display.")
# What the package holds is built first: after the start command, which builds
# the game alone, cpack still finds everything it installs.
set(CPACK_INSTALL_COMMANDS
    "${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target gorvgorv gorv_review gorvsim gorv_docs")
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackOptions.cmake.in
               ${CMAKE_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
include(CPack)
