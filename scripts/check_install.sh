#!/usr/bin/env bash
# Installs a built package into a fresh minimal Debian root and uses it there as a user would.
# The install must succeed with the package's own dependencies alone (no recommended package);
# then a user other than root runs each program's --help, joins two GIF files with loopsmith
# make, renders a transition with transfold render and converts its frames with bmp2png, opens
# both windows headless (each must still run when stopped after 5 seconds), and nothing may be
# written under /usr. Last, man-db is added and each man page must be found by its name.
# Needs root (debootstrap, mount, chroot) and the network. ROOT must not exist: the root is made
# there and left in place afterwards, with nothing mounted in it.
#   sudo bash scripts/check_install.sh PACKAGE.deb ROOT [MIRROR]
# SUITE (default bookworm) names the Debian release; MIRROR defaults to deb.debian.org.
set -euo pipefail
if [[ $# -lt 2 || $# -gt 3 || ! -f "$1" || -z "$2" ]]; then
  echo "usage: sudo bash scripts/check_install.sh PACKAGE.deb ROOT [MIRROR]" >&2
  exit 2
fi
deb=$(realpath "$1")
root=$2
mirror=${3:-http://deb.debian.org/debian}
suite=${SUITE:-bookworm}
if [[ -e "$root" ]]; then
  echo "check_install: $root exists; give a path where a fresh root can be made" >&2
  exit 2
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "check_install: needs root for debootstrap, mount and chroot" >&2
  exit 2
fi
command -v debootstrap >/dev/null || {
  echo "check_install: debootstrap is not installed (apt-get install debootstrap)" >&2
  exit 2
}

failures=0
fail() {
  echo "check_install: $*" >&2
  failures=$((failures + 1))
}

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" || echo "check_install: could not unmount ${mounted[i]}" >&2
  done
  mounted=()
}
trap unmount_all EXIT

echo "check_install: making a $suite root in $root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  echo "check_install: debootstrap failed; see $root.debootstrap.log" >&2
  exit 1
}
rm -f "$root.debootstrap.log"
mount -t proc proc "$root/proc"
mounted+=("$root/proc")
mount --bind /dev "$root/dev"
mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts"
mounted+=("$root/dev/pts")

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
# A login-like environment for the user tester, in its home folder.
as_user() {
  chroot --userspec=tester:tester "$root" env -i HOME=/home/tester USER=tester PATH=/usr/bin:/bin \
    LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime-tester sh -c "cd /home/tester && $1"
}

package_file=$(basename "$deb")
cp "$deb" "$root/root/$package_file"
in_root apt-get update -qq
if ! in_root sh -c "cd /root && apt-get install -y -q --no-install-recommends ./$package_file" \
  >"$root/root/install.log" 2>&1; then
  cat "$root/root/install.log" >&2
  echo "check_install: apt-get install failed on $package_file" >&2
  exit 1
fi
rm -f "$root/root/$package_file"

in_root useradd -m tester
in_root install -d -m 700 -o tester -g tester /tmp/runtime-tester
# Two 1 x 1 single-image GIF files: a transparent white dot and a red one.
as_user "printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\377\377!\371\004\001\000\000\000\000,\000\000\000\000\001\000\001\000\000\002\002D\001\000;' >x.gif"
as_user "printf 'GIF89a\001\000\001\000\200\000\000\377\000\000\000\000\377!\371\004\000\000\000\000\000,\000\000\000\000\001\000\001\000\000\002\002D\001\000;' >y.gif"
touch "$root/tmp/before-programs"
sleep 1

for program in loopsmith transfold bmp2png; do
  as_user "$program --help" >/dev/null || fail "$program --help failed"
done
as_user 'loopsmith make -o /tmp/joined.gif x.gif -d 20 y.gif' >/dev/null || fail "loopsmith make failed"
[[ $(head -c 6 "$root/tmp/joined.gif" 2>/dev/null) == GIF89a ]] || fail "loopsmith make wrote no GIF file"
as_user 'transfold render -o /tmp/frames --text1 Hi --text2 There' >/dev/null || fail "transfold render failed"
compgen -G "$root/tmp/frames/fade01.bmp" >/dev/null || fail "transfold render wrote no frames"
as_user "bmp2png -e '/tmp/frames/fade*.bmp'" >/dev/null || fail "bmp2png failed on the rendered frames"
compgen -G "$root/tmp/frames/fade01.png" >/dev/null || fail "bmp2png wrote no PNG file"
for program in loopsmith transfold; do
  status=0
  as_user "QT_QPA_PLATFORM=offscreen timeout 5 $program" >/dev/null 2>"$root/tmp/$program.stderr" || status=$?
  # timeout's 124: the window was still open when it was stopped.
  [[ $status -eq 124 ]] || fail "the $program window ended with status $status:"$'\n'"$(cat "$root/tmp/$program.stderr")"
done

written=$(find "$root/usr" -newer "$root/tmp/before-programs" -printf '/usr/%P\n')
[[ -z "$written" ]] || fail "the programs wrote under /usr:"$'\n'"$written"

in_root apt-get install -y -qq --no-install-recommends man-db >/dev/null 2>&1 || fail "man-db could not be installed"
for page in loopsmith transfold bmp2png; do
  shown=$(as_user "man $page" 2>/dev/null) || true
  grep -q "^NAME" <<<"$shown" || fail "man $page shows no page"
done

unmount_all
if mount | grep -F " $(realpath "$root")/" >/dev/null; then
  fail "something is still mounted under $root"
fi
if [[ $failures -ne 0 ]]; then
  echo "check_install: $failures problem(s) with $package_file in $root" >&2
  exit 1
fi
echo "check_install: $package_file installs on a fresh $suite root and its programs run there as a user"
