#!/usr/bin/env bash
# Runs the README's two commands as a new user would: in a minimal Debian 12 system made with
# debootstrap (none of the build's packages installed), from a fresh clone of this repository's
# current commit. Slow (it installs every package and builds twice), so it is run by hand before a
# release, not by CI. Needs root; the root folder is kept between runs and reused as a base.
#   tools/fresh-machine-check.sh [ROOT]      default ROOT: /var/tmp/bubbles-fresh
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root (it makes a chroot)" >&2; exit 2; }
base=${1:-/var/tmp/bubbles-fresh}
if [ ! -x "$base/base/bin/bash" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
  debootstrap --variant=minbase --include=git,ca-certificates,sudo bookworm "$base/base" http://deb.debian.org/debian
fi
# Every run starts from a copy of the untouched base, so earlier installs cannot hide a missing one.
root="$base/run"
rm -rf "$root"
cp -a "$base/base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --no-hardlinks "$PWD" "$root/home/bubbles"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
cleanup() { umount -l "$root/dev" 2>/dev/null || true; umount "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  bash -c 'cd /home/bubbles && tools/run-game.sh && tools/run-tests.sh'
echo "both commands passed on a fresh Debian system"
