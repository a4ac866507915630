#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; every argument goes on to the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$BUILD_DIR" --target orvik_game -- --quiet | { grep -v "^ninja: no work to do\.$" || true; }
exec "$BUILD_DIR/app/orvik_game" --content "$PWD/content" "$@"
