#!/usr/bin/env bash
# Builds and passes every test, each configuration built once:
#  1. clang-format and flake8 over the sources;
#  2. the release build with its tests (on X11 offscreen, then natively on Wayland), its
#     benchmarks, and the Debian package made from it, checked without installing it
#     (scripts/test-release.sh); the same in a Debian 13 system, its package installed and purged
#     there (scripts/test-debian13.sh);
#  3. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#  4. the clang fuzzing build: the conversions and the formatter, then the program's extended
#     arithmetic against the x87 unit's;
#  5. the cross-build for 64-bit ARM: its tests under qemu-aarch64 and its package;
#  6. the Windows build (scripts/test-windows.sh): its dependencies from a cache outside the
#     clone, its tests under Wine, the installer and the archive, the installed program end to end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# One round of installing on a fresh machine, the Windows step's packages included.
rsq_install_packages "${RSQ_RUN_PACKAGES[@]}" "${RSQ_PACKAGE_PACKAGES[@]}" "${RSQ_TEST_PACKAGES[@]}" \
  "${RSQ_MORE_TEST_PACKAGES[@]}" "${RSQ_WINDOWS_PACKAGES[@]}"
cd "$RSQ_ROOT"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Warnings are errors in every build of the project's own code here (scripts/test-windows.sh too),
# and no test is left out for a missing tool.
export RSQ_WERROR=ON RSQ_ALL_TESTS=ON
jobs="$(nproc)"
started=$SECONDS
step() {
  echo "== $1 (at $((SECONDS - started)) s)"
}

step "Check the formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

step "Lint the Python drivers"
git ls-files -z '*.py' | xargs -0 flake8

step "The release build, its tests (X11 offscreen, then Wayland) and its Debian package"
bash "$RSQ_ROOT/scripts/test-release.sh" build/release

step "The same on Debian 13, in a system of its own; its package installed and purged there"
bash "$RSQ_ROOT/scripts/test-debian13.sh"

step "Build and test with sanitizers"
rsq_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DRSQ_SANITIZE=ON -DRSQ_BUILD_BENCH=OFF
# Half the random session's events: the sanitizers slow it down about twice.
RSQ_MONKEY_EVENTS=5000 ASAN_OPTIONS="detect_leaks=1" \
LSAN_OPTIONS="suppressions=$RSQ_ROOT/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --no-tests=error --test-dir build/sanitize --output-on-failure -j "$jobs" -LE wayland

step "Fuzz the conversions and the formatter, then the arithmetic against the x87 unit's"
rsq_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DRSQ_FUZZ=ON -DRSQ_SANITIZE=ON -DRSQ_BUILD_APP=OFF -DRSQ_BUILD_TESTS=OFF -DRSQ_BUILD_BENCH=OFF
"$RSQ_ROOT/fuzz/run.sh" build/fuzz "${RSQ_FUZZ_SECONDS:-60}"
"$RSQ_ROOT/fuzz/run.sh" build/fuzz "${RSQ_BACKENDS_FUZZ_SECONDS:-30}" backends_fuzzer

step "Cross-build for 64-bit ARM: its tests under qemu-aarch64 and its package"
# The GoogleTest cases only (suite.test after the prefix): the end-to-end checks drive the
# program on the machine's own desktop, which the x86-64 build covers, so their tools (libSM for
# arm64) need not be there.
rsq_build build/arm64 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRSQ_BUILD_BENCH=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$RSQ_ROOT/cmake/toolchains/aarch64-linux-gnu.cmake" -DRSQ_ALL_TESTS=OFF
cmake --build build/arm64 --target package
# A fifth of the random session's events: under emulation its 10,000 took 2.4 minutes, and what
# the session checks beyond the arithmetic is the same on every processor.
RSQ_MONKEY_EVENTS=2000 ctest --no-tests=error --test-dir build/arm64 --output-on-failure -j "$jobs" -R '^(runtime|stats|graph|app)\.[^.]+\.'
PYTHONPATH="$RSQ_ROOT/tests/desktop" /usr/bin/python3 "$RSQ_ROOT/tests/package/check_package.py" \
  build/arm64 qemu-aarch64

step "The Windows build, its tests under Wine, its installer"
bash "$RSQ_ROOT/scripts/test-windows.sh"

step "Done"
