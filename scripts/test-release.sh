#!/usr/bin/env bash
# The release build with its tests (on X11's offscreen platform, then natively on Wayland under a
# headless Weston) and the Debian package made from it, checked without installing it. A step of
# scripts/test.sh, and what runs in the Debian 13 system (scripts/test-debian13.sh).
#   scripts/test-release.sh BUILD_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$RSQ_ROOT"
build="$1"
jobs="$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
part() {
  echo "== $1 (at $SECONDS s)"
}

part "Build and test"
rsq_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRSQ_BUILD_TESTS=ON -DRSQ_BUILD_BENCH=ON
ctest --no-tests=error --test-dir "$build" --output-on-failure -j "$jobs" -LE wayland

part "The window and lifecycle tests again, natively on Wayland (headless Weston)"
# Side by side: on Qt 6.4 both spend most of their time waiting out frames
# (src/app/frame_race.h).
ctest --no-tests=error --test-dir "$build" --output-on-failure -j "$jobs" -L wayland

part "The Debian package from the release build, checked without installing it"
cmake --build "$build" --target package
PYTHONPATH="$RSQ_ROOT/tests/desktop" /usr/bin/python3 "$RSQ_ROOT/tests/package/check_package.py" \
  "$build"
