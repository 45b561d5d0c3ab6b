#!/bin/sh
# Runs a command in a mount namespace of its own with a tmpfs of 64 KiB (RSQ_FULL_DISK) and a
# read-only one (RSQ_READ_ONLY_FOLDER); an unprivileged user gets one through a user namespace.
#   on_small_disks.sh COMMAND...
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/full" "$work/read-only"
RSQ_FULL_DISK="$work/full" RSQ_READ_ONLY_FOLDER="$work/read-only" unshare --map-root-user --mount sh -c '
  mount -t tmpfs -o size=64k tmpfs "$RSQ_FULL_DISK"
  mount -t tmpfs -o ro tmpfs "$RSQ_READ_ONLY_FOLDER"
  exec "$@"' sh "$@"
