#!/bin/sh
# Runs a command in a mount namespace of its own with a tmpfs of 64 KiB (RSQ_FULL_DISK) and a
# read-only one (RSQ_READ_ONLY_FOLDER). An unprivileged user gets one through a user namespace;
# root does without, as a chroot (the Debian 13 step) allows no user namespace. In a chroot the
# root is no mount point whose propagation unshare could make private; the Debian 13 step's own
# namespace is private already.
#   on_small_disks.sh COMMAND...
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/full" "$work/read-only"
as_root=--map-root-user
if [ "$(id -u)" -eq 0 ]; then as_root=; fi
propagation=private
# shellcheck disable=SC2086
if ! unshare $as_root --mount true 2>/dev/null; then propagation=unchanged; fi
# shellcheck disable=SC2086
RSQ_FULL_DISK="$work/full" RSQ_READ_ONLY_FOLDER="$work/read-only" \
  unshare $as_root --mount --propagation $propagation sh -ec '
  mount -t tmpfs -o size=64k tmpfs "$RSQ_FULL_DISK"
  mount -t tmpfs -o ro tmpfs "$RSQ_READ_ONLY_FOLDER"
  exec "$@"' sh "$@"
