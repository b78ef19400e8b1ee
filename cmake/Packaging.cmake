# SPDX-License-Identifier: GPL-3.0-or-later
# One Debian package, loopsmith-transfold, holding both programs and the converter with their
# desktop entries, icons, help pages, man pages and AppStream metadata. Built by CPack's DEB
# generator: scripts/package.sh configures for /usr, builds the programs and runs cpack.
set(PACKAGE_MAINTAINER "Loopsmith and Transfold maintainers <maintainers@users.noreply.c-seed-df78579f.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loopsmith-transfold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "Loopsmith and Transfold developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "looping GIF maker and transition frame maker")
# CPack writes the summary as the control file's first Description line and indents this text
# below it.
set(CPACK_PACKAGE_DESCRIPTION "Two small desktop tools for making looping web animations.
Loopsmith joins an ordered list of single-image GIF files, byte for byte and
without decoding them, into one looping animated GIF with a delay per frame.
Transfold builds a short transition between two captions or pictures through
ten mask effects and saves its frames as numbered BMP files. Its converter
bmp2png turns them into PNG or GIF files ready for Loopsmith.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the libraries the binaries link (libqt6widgets6, libgif7, ...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no linker sees: the Japanese labels' IPA Gothic faces, and DejaVu Sans Condensed and
# DejaVu Sans, the installed stand-ins for the captions' Impact. The X11 platform plugin the
# windows open on comes with libqt6gui6; qt6-wayland adds the native Wayland one (without it a
# Wayland desktop shows the windows through XWayland), and xdg-utils opens the help and preview
# pages in the user's browser. Liberation Sans Narrow, where installed, is the closer stand-in for
# Impact, and the faces users most often pick for captions come with fonts-liberation;
# qt6-translations-l10n puts Qt's own dialogs and stock buttons into Japanese under a Japanese locale.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, xdg-utils, qt6-wayland, qt6-translations-l10n")

include(CPack)
