#!/usr/bin/env bash
# The release build, its tests and its Debian package on Debian 13 as on the machine's Debian 12:
# a clean Debian 13 system, made with mmdebstrap from the machine's own Debian archive
# (scripts/debian_archive.py) with the packages scripts/common.sh names for that release, cached
# outside the clone and keyed by that list, so only the first run makes it. In it, in a mount
# namespace of its own, scripts/test-release.sh runs on this clone, then the package made there is
# installed and purged.
#   scripts/test-debian13.sh          (RSQ_CACHE_DIR moves the cache from ~/.cache)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rsq_install_packages mmdebstrap
cd "$RSQ_ROOT"

suite=trixie
packages=$(RSQ_DEBIAN_RELEASE=13 bash -c 'source scripts/common.sh
  echo "${RSQ_RUN_PACKAGES[*]} ${RSQ_PACKAGE_PACKAGES[*]} ${RSQ_TEST_PACKAGES[*]}"')
key=$(printf '%s %s\n' "$suite" "$packages" | sha256sum | cut -c1-16)
cache="${RSQ_CACHE_DIR:-$HOME/.cache/r-square-calculator}/debian13"
system="$cache/$suite-$key"

if [ ! -f "$system/.complete" ]; then
  echo "Making the Debian 13 system: $packages"
  # One system a machine: an older list's goes.
  rm -rf "$cache"
  mkdir -p "$cache"
  mmdebstrap --variant=apt --mode=root --include="${packages// /,}" "$suite" "$system.new" \
    "$(python3 scripts/debian_archive.py deb "$suite")"
  mkdir -p "$system.new/src" "$system.new/root/.cache/ccache"
  touch "$system.new/.complete"
  mv "$system.new" "$system"
fi
echo "The Debian 13 system: $system"

# The mounts live only in this namespace and go with it, whatever way the run ends.
unshare --mount --propagation private -- bash -euo pipefail -s "$system" "$RSQ_ROOT" <<'INSIDE'
system="$1" clone="$2"
mount --rbind /dev "$system/dev"
mount -t proc proc "$system/proc"
mount -t sysfs sysfs "$system/sys"
mount -t tmpfs tmpfs "$system/tmp"
mount --bind "$clone" "$system/src"
chroot "$system" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  RSQ_WERROR=ON RSQ_ALL_TESTS=ON /bin/bash -euo pipefail -c '
    cd /src
    . /etc/os-release
    echo "== $PRETTY_NAME: the release build, its tests and its package"
    bash scripts/test-release.sh build/debian13
    deb=$(ls build/debian13/*.deb)
    echo "== $PRETTY_NAME: $deb installed and purged"
    dpkg-deb -f "$deb" Package Version Depends Recommends
    apt-get install -y --no-install-recommends "./$deb" >/dev/null
    test -x /usr/bin/R-square
    apt-get purge -y r-square-calculator >/dev/null
    if dpkg -s r-square-calculator >/dev/null 2>&1 || [ -e /usr/bin/R-square ]; then
      echo "the purged package left its files or its record" >&2
      exit 1
    fi
    echo "installed, then purged: nothing left"'
INSIDE
