#!/usr/bin/env bash
# Builds and passes every test, each configuration built once:
#   bash scripts/test.sh              every step
#   bash scripts/test.sh STEP...      the steps named, e.g. `bash scripts/test.sh sanitize`
#   bash scripts/test.sh --list       the steps
# The configurations and which tests each runs are the presets in CMakePresets.json; a step
# configures, builds and tests one of them and checks what it makes. The Windows step runs beside
# the others (its log is printed when it ends): its tests under Wine mostly wait. At the end a
# table gives each step's wall-clock and CPU time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$RSQ_ROOT"

# name|title: the steps in the order they run.
steps=(
  "format|the sources' formatting (clang-format)"
  "lint|the Python drivers (flake8)"
  "release|release build: tests, Wayland tests, Debian package"
  "debian13|the release checks in a Debian 13 system"
  "sanitize|tests under ASan and UBSan"
  "fuzz|fuzzing: conversions, formatter, x87 twin"
  "arm64|ARM64 cross-build: tests under qemu, package"
  "windows|Windows: build, Wine tests, installer, end to end"
  "web|the page: WebAssembly module under node, Chromium, Firefox and WebKit"
)

step_format() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

step_lint() {
  git ls-files -z '*.py' | xargs -0 flake8
}

# The release build's checks, on this machine (preset release) or in the Debian 13 system
# (preset debian13, scripts/test-debian13.sh).
release_checks() {
  local preset="$1"
  rsq_step "Build ($preset)" rsq_preset_build "$preset"
  rsq_step "Test ($preset)" rsq_ctest "$preset"
  # Side by side: on Qt 6.4 both spend most of their time waiting out frames
  # (src/app/frame_race.h).
  rsq_step "Wayland tests ($preset-wayland)" rsq_ctest "$preset-wayland"
  rsq_step "Debian package ($preset)" package_checks "build/$preset"
}

package_checks() {
  local build="$1"
  shift
  cmake --build "$build" --target package
  PYTHONPATH="$RSQ_ROOT/tests/desktop" /usr/bin/python3 "$RSQ_ROOT/tests/package/check_package.py" \
    "$build" "$@"
}

step_release() {
  release_checks release
}

step_debian13() {
  bash scripts/test-debian13.sh
}

step_sanitize() {
  rsq_step "Build (sanitize)" rsq_preset_build sanitize
  rsq_step "Test (sanitize)" rsq_ctest sanitize
}

step_fuzz() {
  rsq_step "Build (fuzz)" rsq_preset_build fuzz
  rsq_step "Fuzz conversions and formatter (fuzz)" \
    fuzz/run.sh build/fuzz "${RSQ_FUZZ_SECONDS:-60}"
  rsq_step "Fuzz arithmetic against the x87 unit (fuzz)" \
    fuzz/run.sh build/fuzz "${RSQ_BACKENDS_FUZZ_SECONDS:-30}" backends_fuzzer
}

step_arm64() {
  rsq_step "Build (arm64)" rsq_preset_build arm64
  rsq_step "Test under qemu-aarch64 (arm64)" rsq_ctest arm64
  rsq_step "Debian package (arm64)" \
    package_checks build/arm64 qemu-aarch64
}

step_windows() {
  mkdir -p build
  # The dependencies' work folder is shared by every clone on the machine: one build at a time.
  rsq_step "Dependencies (windows, cached outside the clone)" \
    rsq_with_lock "${RSQ_CACHE_DIR:-$HOME/.cache/r-square-calculator}/windows-deps.lock" \
    bash -c 'bash scripts/windows-deps.sh >build/windows-deps.txt'
  RSQ_WINDOWS_DEPS=$(tail -1 build/windows-deps.txt)
  export RSQ_WINDOWS_DEPS
  echo "$RSQ_WINDOWS_DEPS"
  trap 'for wine_prefix in build/windows/wineprefix*/; do
          WINEPREFIX="$RSQ_ROOT/$wine_prefix" wineserver --kill 2>/dev/null || true
        done' EXIT
  rsq_step "Cross-build (windows)" rsq_preset_build windows
  rsq_step "Test under Wine (windows)" rsq_ctest windows
  rsq_step "Installer and archive (windows)" windows_package_checks
  rsq_step "Installed program end to end (windows)" windows_end_to_end
}

step_web() {
  mkdir -p build
  rsq_step "Dependencies (web, cached outside the clone)" \
    rsq_with_lock "${RSQ_CACHE_DIR:-$HOME/.cache/r-square-calculator}/web-deps.lock" \
    bash -c 'bash scripts/web-deps.sh >build/web-deps.txt'
  RSQ_WEB_DEPS=$(tail -1 build/web-deps.txt)
  export RSQ_WEB_DEPS
  rsq_step "Build (web)" bash scripts/web.sh
  rsq_step "Module under node (web)" node --test tests/web/module.test.mjs
  rsq_step "Page in the browsers (web)" bash tests/web/run.sh
}

windows_package_checks() {
  cmake --build build/windows --target windows-installer windows-zip
  python3 tests/package/check_windows_package.py build/windows
}

# RSQ_WINDOWS_SCREENSHOTS=docs saves the pictures there.
windows_end_to_end() {
  local screenshots=() installer
  if [ -n "${RSQ_WINDOWS_SCREENSHOTS:-}" ]; then
    screenshots=(--screenshots "$RSQ_WINDOWS_SCREENSHOTS")
  fi
  installer="build/windows/R-square-calculator-$(cat build/windows/version.txt)-setup.exe"
  python3 tests/desktop/windows_e2e_check.py "${screenshots[@]}" "$installer"
}

# In the Debian 13 system (scripts/test-debian13.sh): the release checks on this clone, then the
# package made there installed and purged.
step_release-in-debian13() {
  release_checks debian13
  rsq_step "Package installed and purged (debian13)" install_and_purge build/debian13
}

install_and_purge() {
  local deb
  deb=$(ls "$1"/*.deb)
  dpkg-deb -f "$deb" Package Version Depends Recommends
  apt-get install -y --no-install-recommends "./$deb" >/dev/null
  test -x /usr/bin/R-square
  apt-get purge -y r-square-calculator >/dev/null
  if dpkg -s r-square-calculator >/dev/null 2>&1 || [ -e /usr/bin/R-square ]; then
    echo "the purged package left its files or its record" >&2
    return 1
  fi
  echo "installed, then purged: nothing left"
}

title_of() {
  local entry
  for entry in "${steps[@]}"; do
    if [ "${entry%%|*}" = "$1" ]; then
      echo "${entry#*|}"
      return
    fi
  done
  [ "$1" = release-in-debian13 ] && echo "(inside the Debian 13 system)" && return
  echo "No step $1; the steps: $(list_steps)" >&2
  return 1
}

list_steps() {
  local entry
  for entry in "${steps[@]}"; do printf '%s ' "${entry%%|*}"; done
  echo
}

if [ "${1:-}" = --list ]; then
  for entry in "${steps[@]}"; do printf '%-10s %s\n' "${entry%%|*}" "${entry#*|}"; done
  exit 0
fi
chosen=("$@")
if [ ${#chosen[@]} -eq 0 ]; then
  read -r -a chosen <<<"$(list_steps)"
fi
for name in "${chosen[@]}"; do title_of "$name" >/dev/null; done

# One round of installing on a fresh machine, for every step chosen.
packages=()
for name in "${chosen[@]}"; do
  case "$name" in
    windows) packages+=("${RSQ_WINDOWS_PACKAGES[@]}") ;;
    web) packages+=("${RSQ_WEB_PACKAGES[@]}") ;;
    debian13) packages+=(mmdebstrap) ;;
    release-in-debian13) packages+=("${RSQ_RUN_PACKAGES[@]}" "${RSQ_PACKAGE_PACKAGES[@]}" "${RSQ_TEST_PACKAGES[@]}") ;;
    *) packages+=("${RSQ_RUN_PACKAGES[@]}" "${RSQ_PACKAGE_PACKAGES[@]}" "${RSQ_TEST_PACKAGES[@]}"
      "${RSQ_MORE_TEST_PACKAGES[@]}") ;;
  esac
done
rsq_install_packages "${packages[@]}"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The table of steps: this command's own, or the one of the command that started this one (the
# Debian 13 step's inside its system), which prints it.
top_level=no
if [ -z "${RSQ_STEP_TIMES:-}" ]; then
  top_level=yes
  mkdir -p build
  export RSQ_STEP_TIMES="$RSQ_ROOT/build/step-times.txt"
  : >"$RSQ_STEP_TIMES"
fi
started=$SECONDS
windows_log=""
windows_lane=""
finish() {
  local status=$?
  if [ -n "$windows_lane" ] && kill -0 "$windows_lane" 2>/dev/null; then
    kill -- "-$windows_lane" 2>/dev/null || true
  fi
  if [ "$top_level" = yes ]; then
    echo
    rsq_step_table
    echo "== The whole command: $((SECONDS - started)) s, $([ "$status" -eq 0 ] && echo passed || echo FAILED)"
  fi
  exit "$status"
}
trap finish EXIT

# The Windows step beside the others when they run too, in a process group of its own.
if [ ${#chosen[@]} -gt 1 ] && [[ " ${chosen[*]} " == *" windows "* ]]; then
  mkdir -p build
  windows_log=build/windows-step.log
  echo "== The Windows step runs beside the others; its log: $windows_log, printed when it ends"
  set -m
  rsq_step "windows: $(title_of windows)" step_windows >"$windows_log" 2>&1 &
  windows_lane=$!
  set +m
  # From empty caches the Windows step is the longest path: Qt's build, then tests that mostly
  # wait. The other steps' builds give way to it; their tests do not, so none of them starves.
  export RSQ_BUILD_NICENESS=10
fi

for name in "${chosen[@]}"; do
  [ -n "$windows_lane" ] && [ "$name" = windows ] && continue
  rsq_step "$name: $(title_of "$name")" "step_$name"
done

if [ -n "$windows_lane" ]; then
  echo "== Waiting for the Windows step ($(date -u +%T))"
  set +e
  wait "$windows_lane"
  windows_status=$?
  set -e
  windows_lane=""
  echo "== The Windows step's log"
  cat "$windows_log"
  exit "$windows_status"
fi
