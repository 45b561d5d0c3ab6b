# Shared by scripts/test.sh and scripts/run.sh: installs the Debian packages the project needs
# when any is missing, so both commands work on a fresh Debian 12 machine and are quick after.

RSQ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

RSQ_PACKAGES=(
  cmake ninja-build g++ pkg-config git clang-format flake8
  qt6-base-dev libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  fonts-liberation2
  xvfb xauth xdotool x11-utils imagemagick
  at-spi2-core python3-pyatspi dbus
  libsm-dev strace desktop-file-utils
  qt6-wayland weston
  locales
  libmpfr-dev
  g++-aarch64-linux-gnu qemu-user
  qt6-base-dev:arm64 libgtest-dev:arm64 libmpfr-dev:arm64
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
    if [[ " ${missing[*]}" == *":arm64"* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
      "${sudo[@]}" dpkg --add-architecture arm64
    fi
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
