#!/usr/bin/env bash
# Installs the Debian packages this project builds against. Idempotent: does nothing when every
# package is present, runs apt-get update only when something is missing, uses sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libpcre2-dev libglm-dev libfmt-dev libspdlog-dev libcli11-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libstb-dev libimgui-dev
  fonts-dejavu-core
)
# The browser build: Emscripten, the tools that build its libraries from Debian's source packages, and
# Chromium for its test.
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten nodejs chromium dpkg-dev xz-utils python3)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
