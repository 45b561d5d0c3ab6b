#!/usr/bin/env bash
# Installs what building the Debian package needs when anything is missing and makes it:
# build/package/r-square-calculator_<version>_<architecture>.deb, a stripped Release build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rsq_install_packages "${RSQ_RUN_PACKAGES[@]}" "${RSQ_PACKAGE_PACKAGES[@]}"
cd "$RSQ_ROOT"

rsq_build build/package -DCMAKE_BUILD_TYPE=Release -DRSQ_BUILD_TESTS=OFF -DRSQ_BUILD_BENCH=OFF
cmake --build build/package --target package
