#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite through ctest.
# Usage: ./test.sh [ctest arguments...]      BUILD_DIR and CMAKE_ARGS may be set in the environment.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
WERROR=OFF; [ -n "${CI:-}" ] && WERROR=ON
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  echo "Configuring the build in $BUILD_DIR ..."
  cmake -S . -B "$BUILD_DIR" -G Ninja -DORVIK_WERROR=$WERROR ${CMAKE_ARGS:-} >/dev/null
fi
if [ -n "$(ninja -C "$BUILD_DIR" -n 2>/dev/null | grep -v '^ninja: ' || true)" ]; then
  echo "Building the game and the test suites in $BUILD_DIR (the first build takes several minutes) ..."
  NINJA_STATUS="[building %f of %t] " cmake --build "$BUILD_DIR"
fi
echo "Running the test suites ..."
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300 "$@"
