#!/usr/bin/env bash
# The calculator for 64-bit Windows, built here and tested under Wine: the dependencies from
# Debian's sources (cached outside the clone), the cross-build, every test of the runtime, the
# statistics, the graph and the windows run by ctest under Wine, the installer and the archive
# built and checked, then the installed program driven end to end under Wine on Xvfb.
#   scripts/test-windows.sh            (RSQ_WINDOWS_SCREENSHOTS=docs saves the pictures there)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rsq_install_packages "${RSQ_WINDOWS_PACKAGES[@]}"
cd "$RSQ_ROOT"
build=build/windows
jobs="$(nproc)"

step() {
  echo "== $* ($(date -u +%T))"
}
wineprefix="$RSQ_ROOT/$build/wineprefix"
trap 'WINEPREFIX="$wineprefix" wineserver --kill 2>/dev/null || true
      echo "== the Windows steps took $SECONDS s"' EXIT

step "The Windows dependencies"
# Their work folder is shared by every clone on the machine: one build of it at a time.
prefix=$(rsq_with_lock "${RSQ_CACHE_DIR:-$HOME/.cache/r-square-calculator}/windows-deps.lock" \
  bash scripts/windows-deps.sh | tail -1)
echo "$prefix"

step "Cross-build for Windows"
rsq_build "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$RSQ_ROOT/cmake/toolchains/x86_64-w64-mingw32.cmake" \
  -DRSQ_WINDOWS_DEPS="$prefix" -DRSQ_BUILD_BENCH=OFF

step "Test under Wine"
# One Wine server for the whole run: a server ending after its idle time drops a test that
# connects at that moment ("recvmsg: Connection reset by peer"). Its services start before the
# tests, so that none holds a test's output open.
export WINEPREFIX="$wineprefix"
RSQ_WINDOWS_DEPS="$prefix" sh cmake/toolchains/wine-run.sh cmd.exe /c "exit 0"
wineserver --wait
wineserver --persistent
RSQ_WINDOWS_DEPS="$prefix" sh cmake/toolchains/wine-run.sh cmd.exe /c "exit 0" >/dev/null 2>&1
ctest --no-tests=error --test-dir "$build" --output-on-failure -j "$jobs"
unset WINEPREFIX

step "The installer and the archive"
cmake --build "$build" -j "$jobs" --target windows-installer windows-zip
python3 tests/package/check_windows_package.py "$build"

step "The installed program end to end under Wine"
screenshots=()
if [ -n "${RSQ_WINDOWS_SCREENSHOTS:-}" ]; then screenshots=(--screenshots "$RSQ_WINDOWS_SCREENSHOTS"); fi
python3 tests/desktop/windows_e2e_check.py "${screenshots[@]}" "$build/R-square-calculator-$(cat "$build/version.txt")-setup.exe"
