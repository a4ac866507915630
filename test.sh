#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite through ctest.
# Usage: ./test.sh [ctest arguments...]      BUILD_DIR and CMAKE_ARGS may be set in the environment.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
WERROR=OFF; [ -n "${CI:-}" ] && WERROR=ON
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DORVIK_WERROR=$WERROR ${CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$BUILD_DIR" -- --quiet | { grep -v "^ninja: no work to do\.$" || true; }
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 300 "$@"
