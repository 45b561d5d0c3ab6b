# Shared by scripts/run.sh, scripts/package.sh and scripts/test.sh: installs the Debian packages
# each needs when any is missing, so they work on a fresh Debian 12 machine and are quick after.
# The start command needs only the first list, the package the first two, the tests all three.

RSQ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The few packages whose names differ between Debian 12 and 13: Liberation 2, the windows' face,
# is fonts-liberation2 on 12 and fonts-liberation from 13 on (a release without a number is newer).
RSQ_DEBIAN_RELEASE="${RSQ_DEBIAN_RELEASE:-$(. /etc/os-release && echo "${VERSION_ID%%.*}")}"
if [ "${RSQ_DEBIAN_RELEASE:-99}" -ge 13 ]; then
  RSQ_LIBERATION=fonts-liberation
else
  RSQ_LIBERATION=fonts-liberation2
fi

# What building and running the calculator need (scripts/run.sh): the compiler and build tools,
# Qt with its Wayland platform, GNU MPFR (exp and ln correctly rounded on every processor),
# fontconfig for the graph's glyphs, and the font the windows are laid out for.
RSQ_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev qt6-wayland libfontconfig-dev libmpfr-dev
  "$RSQ_LIBERATION"
)

# What making the Debian package needs on top (scripts/package.sh): dpkg-shlibdeps, and file,
# with which CPack finds the executables to give to dpkg-shlibdeps.
RSQ_PACKAGE_PACKAGES=(
  dpkg-dev file
)

# What the release build's tests and the package check need on top of both (scripts/test.sh, and
# in the Debian 13 system, scripts/test-debian13.sh). One group a line.
RSQ_TEST_PACKAGES=(
  git clang-format flake8 ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool xclip x11-utils imagemagick librsvg2-bin poppler-utils
  at-spi2-core python3-pyatspi dbus
  libsm-dev strace
  locales
  lintian desktop-file-utils appstream-util
  weston wayland-utils
)

# What the other steps of scripts/test.sh need: Qt's GTK platform theme, with which the graph's
# save check drives GTK's own dialog on the machine's release (not in the Debian 13 system, whose
# cached system is keyed by the lists above: the check says it is skipped there), clang for the
# fuzzers, the ARM cross-build and qemu, and mmdebstrap for the Debian 13 system.
RSQ_MORE_TEST_PACKAGES=(
  qt6-gtk-platformtheme
  clang libclang-rt-dev
  g++-aarch64-linux-gnu qemu-user
  qt6-base-dev:arm64 libgtest-dev:arm64 libmpfr-dev:arm64 libfontconfig-dev:arm64
  mmdebstrap
)

# What the Windows build needs (scripts/windows-deps.sh, the Windows step of scripts/test.sh): the MinGW-w64
# compilers with posix threads, the tools GMP's and MPFR's build systems are regenerated with, the
# amd64 Qt's host tools, Wine's tablet header for Qt's windows platform, Wine itself (the `wine`
# command), NSIS and zip for the installer and the archive, GNU time for the build's timings; and
# for driving the installed program on a virtual X display, the same tools as the Linux tests.
RSQ_WINDOWS_PACKAGES=(
  cmake ninja-build dpkg-dev file
  g++-mingw-w64-x86-64-posix m4 autoconf automake libtool
  qt6-base-dev-tools libgmp10 libmpfr6 libgtest-dev libwine-dev
  wine wine64 fonts-wine nsis zip xclip time
  xvfb xauth xdotool x11-utils imagemagick dbus python3 locales "$RSQ_LIBERATION"
)

# What the page needs (scripts/web.sh, scripts/web-deps.sh, the web step of scripts/test.sh):
# emscripten and the tools GMP's, MPFR's and FreeType's builds need, the font cutter for the
# graph's face, and the browsers the page is tested in (WebKitGTK through its WebDriver, on a
# virtual X display).
RSQ_WEB_PACKAGES=(
  cmake ninja-build emscripten dpkg-dev m4 fonttools "$RSQ_LIBERATION"
  chromium firefox-esr webkit2gtk-driver xvfb xauth locales
)

# rsq_install_packages PACKAGE...: installs those of them that are missing.
rsq_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    if [[ " ${missing[*]}" == *":arm64"* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
      "${sudo[@]}" dpkg --add-architecture arm64
    fi
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# rsq_with_lock LOCK_FILE COMMAND...: runs the command holding LOCK_FILE (flock), once a run that
# holds it now has ended: two test commands on one machine share the caches outside the clone. The
# command does not inherit the lock, so a server it leaves running does not keep it.
rsq_with_lock() {
  local lock="$1"
  shift
  mkdir -p "$(dirname "$lock")"
  (
    exec 9>>"$lock"
    if ! flock --nonblock 9; then
      echo "Waiting for $lock: another run on this machine holds it" >&2
      flock 9
    fi
    "$@" 9>&-
  )
}

# rsq_use_compiler_cache: a first configure after this compiles through ccache where it is
# installed. Asked at build time, not when this file is sourced: the test command installs ccache
# first, and a fresh machine's first run should already fill the cache. Paths are hashed relative
# to the checkout, so another clone of the project shares it.
rsq_use_compiler_cache() {
  if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$RSQ_ROOT" CCACHE_NOHASHDIR=1
  fi
}

# rsq_build DIR [CMAKE_OPTION...]: configures (once) and builds everything (scripts/package.sh).
# The test command's builds are the presets in CMakePresets.json (rsq_preset_build).
rsq_build() {
  local dir="$1"
  shift
  rsq_use_compiler_cache
  cmake -S "$RSQ_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$(nproc)"
}

# rsq_preset_build PRESET [CMAKE_OPTION...]: configures and builds build/PRESET as the preset says,
# its compilers at the niceness RSQ_BUILD_NICENESS gives (0 unless set).
rsq_preset_build() {
  local preset="$1"
  shift
  rsq_use_compiler_cache
  (cd "$RSQ_ROOT" && cmake --preset "$preset" "$@" &&
    nice -n "${RSQ_BUILD_NICENESS:-0}" cmake --build --preset "$preset")
}

# rsq_ctest PRESET [CTEST_OPTION...]: the preset's tests, as many at a time as there are cores
# unless the preset says otherwise.
rsq_ctest() {
  (cd "$RSQ_ROOT" && CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}" ctest --preset "$@")
}

# rsq_step TITLE COMMAND...: runs the command as a step of the test command: a line when it
# starts, and its wall-clock and CPU time (its processes' user and system time) into the file
# RSQ_STEP_TIMES, which rsq_step_table prints, nested steps indented under theirs. The command
# runs in a subshell with errexit on: a failing line inside it fails the step.
export RSQ_STEP_DEPTH="${RSQ_STEP_DEPTH:-0}"
rsq_step() {
  local title="$1" status indent started cpu
  shift
  printf -v indent '%*s' $((RSQ_STEP_DEPTH * 2)) ''
  echo "== ${indent}${title} ($(date -u +%T))"
  started=$(date +%s.%N)
  cpu=$(mktemp)
  set +e
  (
    (
      set -e
      RSQ_STEP_DEPTH=$((RSQ_STEP_DEPTH + 1))
      "$@"
    )
    status=$?
    # `times` in the step's own shell: its children's time is the command's alone. Taken in the
    # calling shell it would also count a step that ran beside this one and ended meanwhile.
    times >"$cpu"
    exit "$status"
  )
  status=$?
  set -e
  awk -v title="$indent$title" -v wall="$(awk "BEGIN { print $(date +%s.%N) - $started }")" \
    -v result="$([ "$status" -eq 0 ] && echo passed || echo "FAILED ($status)")" '
    function seconds(text, parts) { split(text, parts, /[ms]/); return parts[1] * 60 + parts[2] }
    { cpu += seconds($1) + seconds($2) }
    END { printf "%-64s %8.1f %8.1f  %s\n", title, wall, cpu, result }' "$cpu" \
    >>"$RSQ_STEP_TIMES"
  rm -f "$cpu"
  return "$status"
}

# rsq_step_table: the steps run so far, in the order they ended.
rsq_step_table() {
  printf '%-64s %8s %8s  %s\n' "Step" "Wall s" "CPU s" "Result"
  cat "$RSQ_STEP_TIMES"
}
