#!/usr/bin/env bash
# Builds and passes every test: the normal build with its tests, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzzing run of the conversions, and
# the portable extended precision on x86-64 and on 64-bit ARM under emulation, and the Debian
# package, built and checked.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rsq_install_packages "${RSQ_RUN_PACKAGES[@]}" "${RSQ_PACKAGE_PACKAGES[@]}" "${RSQ_TEST_PACKAGES[@]}"
cd "$RSQ_ROOT"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc)"

echo "== Check the formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== Lint the Python drivers"
git ls-files -z '*.py' | xargs -0 flake8

echo "== Build and test"
rsq_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRSQ_BUILD_TESTS=ON -DRSQ_BUILD_BENCH=ON
ctest --test-dir build/release --output-on-failure -j "$jobs" -LE wayland

echo "== The window and lifecycle tests again, natively on Wayland (headless Weston)"
ctest --test-dir build/release --output-on-failure -L wayland

echo "== Build and test with sanitizers"
rsq_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DRSQ_SANITIZE=ON -DRSQ_BUILD_BENCH=OFF
ASAN_OPTIONS="detect_leaks=1" \
LSAN_OPTIONS="suppressions=$RSQ_ROOT/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -LE wayland

echo "== Fuzz the conversions and the formatter"
rsq_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DRSQ_FUZZ=ON -DRSQ_SANITIZE=ON -DRSQ_BUILD_APP=OFF -DRSQ_BUILD_TESTS=OFF -DRSQ_BUILD_BENCH=OFF
"$RSQ_ROOT/fuzz/run.sh" build/fuzz "${RSQ_FUZZ_SECONDS:-60}"

# ---- The portable extended precision (MPFR) and 64-bit ARM --------------------------------------
# The release build above already ran the differential test of both backends
# (differential.backends); here the backends fuzzer, then the core, graph and offscreen window
# tests built on MPFR, on x86-64 and cross-built for 64-bit ARM (run under qemu-aarch64). Only
# what those tests need is built; the end-to-end desktop tests stay x86-only.
echo "== Fuzz the x87 backend against the MPFR backend"
"$RSQ_ROOT/fuzz/run.sh" build/fuzz "${RSQ_BACKENDS_FUZZ_SECONDS:-30}" backends_fuzzer

portable_targets=(runtime_tests stats_tests graph_tests app_tests)
# The GoogleTest cases (suite.test after the prefix); the end-to-end checks run the program.
portable_tests='^(runtime|stats|graph|app)\.[^.]+\.'

echo "== Build and test with the MPFR backend"
cmake -S "$RSQ_ROOT" -B build/mpfr -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRSQ_EXTENDED_BACKEND=mpfr -DRSQ_BUILD_BENCH=OFF
cmake --build build/mpfr -j "$jobs" --target "${portable_targets[@]}"
ctest --test-dir build/mpfr --output-on-failure -j "$jobs" -R "$portable_tests"

echo "== Cross-build for 64-bit ARM and test under qemu-aarch64"
cmake -S "$RSQ_ROOT" -B build/arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$RSQ_ROOT/cmake/toolchains/aarch64-linux-gnu.cmake" -DRSQ_BUILD_BENCH=OFF
cmake --build build/arm64 -j "$jobs" --target "${portable_targets[@]}" R-square
# qemu-user accepts the request to map a picture's pages at once and ignores it, so what that
# request saves is tested natively only.
ctest --test-dir build/arm64 --output-on-failure -j "$jobs" -R "$portable_tests" -E '\.PrefaultPixels\.'

echo "== Build the Debian package and check it without installing it"
rsq_build build/package -DCMAKE_BUILD_TYPE=Release -DRSQ_BUILD_TESTS=OFF -DRSQ_BUILD_BENCH=OFF
cmake --build build/package --target package
/usr/bin/python3 "$RSQ_ROOT/tests/package/check_package.py" build/package

echo "== The same package for 64-bit ARM, cross-built, checked and run under qemu-aarch64"
cmake -S "$RSQ_ROOT" -B build/package-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$RSQ_ROOT/cmake/toolchains/aarch64-linux-gnu.cmake" \
  -DRSQ_BUILD_TESTS=OFF -DRSQ_BUILD_BENCH=OFF
cmake --build build/package-arm64 -j "$jobs" --target package
/usr/bin/python3 "$RSQ_ROOT/tests/package/check_package.py" build/package-arm64 qemu-aarch64
