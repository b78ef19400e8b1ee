#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built Debian package without building anything: its name and dependencies, that its
# file list holds every path below, that each desktop entry's icon and each AppStream launchable
# is in it, and that its man pages, AppStream metadata and desktop entries pass their validators
# (man --warnings, appstreamcli validate and validate-tree --no-net --strict, desktop-file-validate)
# with nothing to report.
#   bash scripts/check_package.sh DIR/loopsmith-transfold_VERSION_ARCH.deb
set -euo pipefail
if [[ $# -ne 1 || ! -f "$1" ]]; then
  echo "usage: bash scripts/check_package.sh PACKAGE.deb" >&2
  exit 2
fi
deb=$1

# Every path the package must hold, relative to the root it installs into.
expected=(
  usr/bin/loopsmith
  usr/libexec/loopsmith/loopsmith-window
  usr/bin/transfold
  usr/bin/bmp2png
  usr/share/loopsmith/lsmhelp.htm
  usr/share/transfold/transfoldHelp.htm
  usr/share/applications/loopsmith.desktop
  usr/share/applications/transfold.desktop
  usr/share/icons/hicolor/scalable/apps/loopsmith.svg
  usr/share/icons/hicolor/48x48/apps/loopsmith.png
  usr/share/icons/hicolor/128x128/apps/loopsmith.png
  usr/share/icons/hicolor/scalable/apps/transfold.svg
  usr/share/icons/hicolor/48x48/apps/transfold.png
  usr/share/icons/hicolor/128x128/apps/transfold.png
  usr/share/man/man1/loopsmith.1.gz
  usr/share/man/man1/transfold.1.gz
  usr/share/man/man1/bmp2png.1.gz
  usr/share/metainfo/io.github.loopsmith_transfold.loopsmith.metainfo.xml
  usr/share/metainfo/io.github.loopsmith_transfold.transfold.metainfo.xml
  usr/share/doc/loopsmith-transfold/copyright
)
# The programs among them, which must be executable.
programs=(usr/bin/loopsmith usr/libexec/loopsmith/loopsmith-window usr/bin/transfold usr/bin/bmp2png)
# Packages that Depends must name: from the binaries' libraries, and those no linker sees.
depends=(libqt6widgets6 libqt6gui6 libqt6core6 fonts-ipafont-gothic fonts-dejavu-core fonts-dejavu-extra)

failures=0
fail() {
  echo "check_package: $*" >&2
  failures=$((failures + 1))
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')

name=$(dpkg-deb -f "$deb" Package)
[[ "$name" == loopsmith-transfold ]] || fail "the package is named '$name', not loopsmith-transfold"
depends_field=$(dpkg-deb -f "$deb" Depends)
for package in "${depends[@]}"; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends_field" || fail "Depends does not name $package: $depends_field"
done

for path in "${expected[@]}"; do
  grep -Fxq "$path" <<<"$listing" || fail "the package does not hold $path"
done
for path in "${programs[@]}"; do
  [[ -x "$root/$path" ]] || fail "$path is not executable"
done

# Each desktop entry's Icon= is an icon the package installs; each launchable is a desktop entry.
for entry in "$root"/usr/share/applications/*.desktop; do
  icon=$(sed -n 's/^Icon=//p' "$entry")
  compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.*" >/dev/null ||
    fail "$(basename "$entry") names the icon '$icon', which the package does not hold"
done
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  [[ -n "$launchable" && -f "$root/usr/share/applications/$launchable" ]] ||
    fail "$(basename "$metainfo") launches '$launchable', which the package does not hold"
done

# The validators: each must succeed and print no warning.
# Each page in a UTF-8 locale and in the C locale, whose terminal device knows only ASCII.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  for locale in C.UTF-8 C; do
    report=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
      fail "man failed on $(basename "$page") in the $locale locale"
    [[ -z "$report" ]] || fail "man --warnings on $(basename "$page") in the $locale locale:"$'\n'"$report"
  done
done
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net --strict "$metainfo" >/dev/null 2>&1 || {
    appstreamcli validate --no-net --strict "$metainfo" >&2 || true
    fail "appstreamcli rejects $(basename "$metainfo")"
  }
done
# The installed tree as a whole: metainfo files with the desktop entries and icons they name.
appstreamcli validate-tree --no-net --strict "$root" >/dev/null 2>&1 || {
  appstreamcli validate-tree --no-net --strict "$root" >&2 || true
  fail "appstreamcli rejects the installed tree"
}
for entry in "$root"/usr/share/applications/*.desktop; do
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $(basename "$entry")"
  [[ -z "$report" ]] || fail "desktop-file-validate on $(basename "$entry"):"$'\n'"$report"
done

if [[ $failures -ne 0 ]]; then
  echo "check_package: $failures problem(s) in $deb" >&2
  exit 1
fi
echo "check_package: $deb holds all ${#expected[@]} paths and passes the validators"
