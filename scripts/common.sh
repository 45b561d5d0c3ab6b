# Shared by scripts/test.sh and scripts/run.sh: installs the Debian packages the project needs
# when any is missing, so both commands work on a fresh Debian 12 machine and are quick after.

RSQ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

RSQ_PACKAGES=(
  cmake ninja-build g++ pkg-config git clang-format
  qt6-base-dev libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  fonts-liberation2
  xvfb xauth xdotool x11-utils imagemagick
  at-spi2-core python3-pyatspi dbus
  libsm-dev strace desktop-file-utils
  qt6-wayland weston
  locales
)

rsq_install_packages() {
  local missing=()
  local package
  for package in "${RSQ_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# rsq_build DIR [cmake options...]: configures (once) and builds.
rsq_build() {
  local dir="$1"
  shift
  cmake -S "$RSQ_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$(nproc)"
}
