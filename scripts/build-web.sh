#!/usr/bin/env bash
# Builds the browser build into build-web/site: index.html, game.js, game.wasm and game.data (the
# content, preloaded by the page). Installs Emscripten and Chromium when missing, and builds the C
# libraries the game links (SDL2, SDL2_mixer, Bullet, SQLite, PCRE2, stb) once into a cache folder
# outside the checkout ($ORVIK_WEB_CACHE, default ~/.cache/orvik-web) that later builds reuse.
# Usage: scripts/build-web.sh [extra CMake arguments, e.g. -DDEV_MARKETING=ON]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --web
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # the JavaScript optimiser looks for acorn there
CACHE="${ORVIK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvik-web}"
BUILD_DIR="${WEB_BUILD_DIR:-build-web}"
bash scripts/web/build-libs.sh "$CACHE"
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ $# -gt 0 ]; then
  echo "web build: configuring $BUILD_DIR"
  mkdir -p "$BUILD_DIR"
  emcmake cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVIK_WEB_PREFIX="$CACHE/prefix" "$@" \
    >"$BUILD_DIR/configure.log" 2>&1 || { cat "$BUILD_DIR/configure.log" >&2; exit 1; }
fi
echo "web build: compiling (the first build takes a few minutes)"
cmake --build "$BUILD_DIR" --target orvik_game -- --quiet | { grep -v "^ninja: no work to do\.$" || true; }
SITE="$BUILD_DIR/site"
mkdir -p "$SITE"
cp web/index.html "$BUILD_DIR/app/game.js" "$BUILD_DIR/app/game.wasm" "$BUILD_DIR/app/game.data" "$SITE/"
wasm=$(stat -c %s "$SITE/game.wasm")
packed=$(gzip -9 -c "$SITE/game.wasm" | wc -c)
echo "web build: ready in $SITE (game.wasm $((wasm / 1024)) KiB, $((packed / 1024)) KiB compressed)"
