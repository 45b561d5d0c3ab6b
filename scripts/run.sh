#!/usr/bin/env bash
# Installs what the calculator needs when anything is missing, builds it and starts it on the
# user's display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run this from a desktop session (DISPLAY or WAYLAND_DISPLAY unset)." >&2
  exit 1
fi

rsq_install_packages "${RSQ_RUN_PACKAGES[@]}"
rsq_use_compiler_cache
cd "$RSQ_ROOT"

# By default the same build as the tests', so a build made by either serves both. A first
# configure here leaves out the tests and benchmarks, whose packages only the test command
# installs; the test command turns them on again.
build="${RSQ_BUILD_DIR:-build/release}"
options=()
if [ ! -f "$build/CMakeCache.txt" ]; then
  options=(-DRSQ_BUILD_TESTS=OFF -DRSQ_BUILD_BENCH=OFF)
fi
cmake -S "$RSQ_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" \
  >/dev/null
cmake --build "$build" --target R-square -j "$(nproc)"

# A platform forced for headless tests must not follow the program onto the desktop.
if [ "${QT_QPA_PLATFORM:-}" = offscreen ] || [ "${QT_QPA_PLATFORM:-}" = minimal ]; then
  unset QT_QPA_PLATFORM
fi
exec "$build/src/app/R-square"
