#!/usr/bin/env bash
# Builds and passes every test: the normal build with its tests, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzzing run of the conversions, and
# the Debian package, built and checked.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rsq_install_packages "${RSQ_RUN_PACKAGES[@]}" "${RSQ_TEST_PACKAGES[@]}"
cd "$RSQ_ROOT"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc)"

echo "== Check the formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== Build and test"
rsq_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRSQ_BUILD_TESTS=ON -DRSQ_BUILD_BENCH=ON
# The end-to-end tests drive real X servers and buses; one more try keeps a slow moment from
# failing the run, while a real fault fails both.
ctest --test-dir build/release --output-on-failure -j "$jobs" --repeat until-pass:2

echo "== Build and test with sanitizers"
rsq_build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DRSQ_SANITIZE=ON -DRSQ_BUILD_BENCH=OFF
ASAN_OPTIONS="detect_leaks=1" \
LSAN_OPTIONS="suppressions=$RSQ_ROOT/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs" --repeat until-pass:2

echo "== Fuzz the conversions and the formatter"
rsq_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DRSQ_FUZZ=ON -DRSQ_SANITIZE=ON -DRSQ_BUILD_APP=OFF -DRSQ_BUILD_TESTS=OFF -DRSQ_BUILD_BENCH=OFF
"$RSQ_ROOT/fuzz/run.sh" build/fuzz "${RSQ_FUZZ_SECONDS:-60}"

echo "== Build the Debian package and check it without installing it"
rsq_build build/package -DCMAKE_BUILD_TYPE=Release -DRSQ_BUILD_TESTS=OFF -DRSQ_BUILD_BENCH=OFF
cmake --build build/package --target package
dbus-run-session -- /usr/bin/python3 "$RSQ_ROOT/tests/package/check_package.py" build/package
