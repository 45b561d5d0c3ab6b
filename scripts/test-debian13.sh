#!/usr/bin/env bash
# The release build, its tests and its Debian package on Debian 13 as on the machine's Debian 12:
# a clean Debian 13 system, made with mmdebstrap from the machine's own Debian archive
# (scripts/debian_archive.py) with the packages scripts/common.sh names for that release, cached
# outside the clone and keyed by that list, so only the first run makes it. In it
# the test command's release checks run on this clone (scripts/test.sh release-in-debian13), then
# the package made there is installed and purged.
# Making the system, its mounts and the chroot need root: as a user, this step asks sudo for them,
# and gives what it made in the clone back to the user.
#   scripts/test-debian13.sh          (RSQ_CACHE_DIR moves the cache from ~/.cache)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rsq_install_packages mmdebstrap
cd "$RSQ_ROOT"

suite=trixie
packages=$(RSQ_DEBIAN_RELEASE=13 bash -c 'source scripts/common.sh
  echo "${RSQ_RUN_PACKAGES[*]} ${RSQ_PACKAGE_PACKAGES[*]} ${RSQ_TEST_PACKAGES[*]}"')
key=$(printf '%s %s\n' "$suite" "$packages" | sha256sum | cut -c1-16)
cache_root="${RSQ_CACHE_DIR:-$HOME/.cache/r-square-calculator}"
cache="$cache_root/debian13"
system="$cache/$suite-$key"
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi

# One run at a time makes or uses the system (a second test command waits here): making it
# replaces the cache, and a run installs and purges the package in it. Everything runs in a mount
# namespace of its own, mmdebstrap's mounts included: they go with it, whatever way the run ends.
rsq_with_lock "$cache_root/debian13.lock" "${as_root[@]}" \
  unshare --mount --propagation private -- bash -euo pipefail -s \
  "$cache" "$system" "$suite" "$packages" "$RSQ_ROOT" "$(id -u):$(id -g)" \
  "${RSQ_STEP_TIMES:+/src${RSQ_STEP_TIMES#"$RSQ_ROOT"}}" "$RSQ_STEP_DEPTH" <<'INSIDE'
cache="$1" system="$2" suite="$3" packages="$4" clone="$5" owner="$6" step_times="$7"
step_depth="$8"

# remove_unmounted DIR: rm -r, once sure that nothing is mounted in DIR (a bound /dev would go
# with it); a mount left by an older run stops the step instead.
remove_unmounted() {
  local dir mounted
  dir=$(realpath -m "$1")
  mounted=$(findmnt --list --noheadings --output TARGET |
    awk -v dir="$dir" '$0 == dir || index($0, dir "/") == 1')
  if [ -n "$mounted" ]; then
    printf 'Not removing %s: mounted in it (unmount first):\n%s\n' "$dir" "$mounted" >&2
    exit 1
  fi
  rm -rf --one-file-system "$dir"
}

if [ ! -f "$system/.complete" ]; then
  archive=$(python3 "$clone/scripts/debian_archive.py" deb "$suite")
  echo "Making the Debian 13 system: $packages"
  # One system a machine: an older list's goes, and what a stopped run left.
  remove_unmounted "$cache"
  mkdir -p "$cache"
  mmdebstrap --variant=apt --mode=root --include="${packages// /,}" "$suite" "$system.new" \
    "$archive"
  mkdir -p "$system.new/src" "$system.new/root/.cache/ccache"
  touch "$system.new/.complete"
  mv "$system.new" "$system"
fi
echo "The Debian 13 system: $system"

# What root made in the clone goes back to the user who ran the step, whatever way it ends.
if [ "$owner" != 0:0 ]; then
  trap 'chown -R --from=0:0 "$owner" "$clone"' EXIT
fi
mount --rbind /dev "$system/dev"
mount -t proc proc "$system/proc"
mount -t sysfs sysfs "$system/sys"
mount -t tmpfs tmpfs "$system/tmp"
mount --bind "$clone" "$system/src"
# The steps it runs go into the test command's table (RSQ_STEP_TIMES in the clone).
chroot "$system" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  RSQ_STEP_TIMES="$step_times" RSQ_STEP_DEPTH="$step_depth" \
  RSQ_BUILD_NICENESS="${RSQ_BUILD_NICENESS:-0}" \
  /bin/bash -euo pipefail -c '
    cd /src
    . /etc/os-release
    echo "== $PRETTY_NAME"
    bash scripts/test.sh release-in-debian13'
INSIDE
