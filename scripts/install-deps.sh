#!/usr/bin/env bash
# Installs the Debian packages this project builds against, then builds the static archives the native
# build prefers (scripts/native/build-libs.sh) once into a cache folder outside the checkout
# ($ORVIK_NATIVE_CACHE, default ~/.cache/orvik-native). Idempotent: does nothing when every package is
# present and the archives are built, runs apt-get update only when something is missing, uses sudo when
# not root (and, without root or a usable sudo, names what is missing and the command to install it,
# then fails).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libpcre2-dev libglm-dev libfmt-dev libspdlog-dev libcli11-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libstb-dev libimgui-dev
  libtinygltf-dev
  fonts-dejavu-core
  libsdl2-mixer-dev
  xz-utils
  lld
)
# The browser build: Emscripten, the tools that build its libraries from Debian's source packages, and
# Chromium for its test.
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten nodejs chromium dpkg-dev xz-utils python3)
fi
# The fuzz targets (fuzz/run.sh) link libFuzzer's runtime, which Debian ships apart from clang.
if command -v clang-14 >/dev/null 2>&1; then PACKAGES+=(libclang-rt-14-dev); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The static archives: without them (no source package reachable) the build links Debian's shared
# libraries instead, and says so when it configures.
native_libraries() {
  [ "${1:-}" = "--web" ] && return 0
  local cache="${ORVIK_NATIVE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvik-native}"
  bash "$(dirname "$0")/native/build-libs.sh" "$cache" ||
    echo "The static libraries could not be built; the build uses Debian's shared ones." >&2
}
if [ ${#missing[@]} -eq 0 ]; then
  native_libraries "$@"
  exit 0
fi

# Installing needs root: as root directly, otherwise through sudo when it can ask for (or needs no)
# password. Anything else gets the list of what is missing and the one command to run, and a failure.
explain_and_fail() {
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Installing them needs root ($1). As root, run:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  echo "or, as a user allowed to use sudo, run this script again from a terminal." >&2
  exit 1
}
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || explain_and_fail "you are not root and sudo is not installed"
  if ! sudo -n true 2>/dev/null; then
    [ -t 0 ] || explain_and_fail "sudo wants a password and there is no terminal to ask for it"
    echo "Installing needs root: sudo asks for your password."
    sudo -v || explain_and_fail "sudo refused"
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
echo "Updating the package lists ..."
$SUDO apt-get update -qq
# What apt will unpack, dependencies included, so that progress can say "n of m".
total=$($SUDO apt-get install -s --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ' || true)
echo "Downloading and installing ${total} packages (a few minutes on a fresh machine) ..."
n=0
set +e
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" 2>&1 | while IFS= read -r line; do
  case "$line" in
    "Unpacking "*) n=$((n + 1)); echo "  [$n of $total] unpacking ${line#Unpacking }" ;;
    "Setting up "*) echo "  configuring ${line#Setting up }" ;;
    E:*|"dpkg: error"*) echo "$line" >&2 ;;
  esac
done
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "Installing the packages failed (apt-get exit status $status)" >&2
  exit "$status"
fi
echo "Packages installed."
native_libraries "$@"
