#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; every argument goes on to the game, and
# relative paths in them mean the folder you run this from.
# ./run.sh --web builds the browser build instead and serves it on 127.0.0.1:8080.
# With a display ($DISPLAY or $WAYLAND_DISPLAY) the game opens its window; without one it renders
# offscreen and writes every 60th frame into $BUILD_DIR/screenshots unless told otherwise.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = "--web" ]; then
  # The browser build, served on this machine only unless WEB_ADDRESS names another address on purpose
  # (WEB_ADDRESS=0.0.0.0 lets a phone on the same network open it).
  bash "$ROOT/scripts/build-web.sh"
  ADDRESS="${WEB_ADDRESS:-127.0.0.1}"; PORT="${WEB_PORT:-8080}"
  echo "Serving the browser build at http://$ADDRESS:$PORT/ (Ctrl+C stops)"
  exec python3 -m http.server "$PORT" --bind "$ADDRESS" --directory "$ROOT/build-web/site"
fi
has() { local flag="$1"; shift; for a in "$@"; do [ "$a" = "$flag" ] || [ "${a%%=*}" = "$flag" ] && return 0; done; return 1; }

bash "$ROOT/scripts/install-deps.sh"
BUILD_DIR="${BUILD_DIR:-build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  echo "Configuring the build in $BUILD_DIR ..."
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-} >/dev/null
fi
# Headless runs use the executable without the window module: it loads no SDL, GL or audio library.
TARGET=orvik_game
if has --headless "$@" && ! has --help "$@" && ! has -h "$@"; then TARGET=orvik_headless; fi
if [ -n "$(ninja -C "$BUILD_DIR" -n "$TARGET" 2>/dev/null | grep -v '^ninja: ' || true)" ]; then
  echo "Building the game in $BUILD_DIR (the first build takes several minutes) ..."
  NINJA_STATUS="[building %f of %t] " cmake --build "$BUILD_DIR" --target "$TARGET"
fi

export ORVIK_COMMAND_NAME="./run.sh" ORVIK_SCREENSHOT_DIR="${ORVIK_SCREENSHOT_DIR:-$BUILD_DIR/screenshots}"
GAME=("$BUILD_DIR/app/$TARGET" --content "$ROOT/content")
if has --help "$@" || has -h "$@"; then
  "${GAME[@]}" --help
  echo
  echo "Without a display ./run.sh renders offscreen: 600 frames, every 60th written into $ORVIK_SCREENSHOT_DIR"
  echo "(unless --frames, --screenshot or --screenshot-every say otherwise)."
  exit 0
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || has --headless "$@" || has --offscreen "$@"; then
  exec "${GAME[@]}" "$@"
fi
EXTRA=(--offscreen)
if ! has --screenshot "$@" && ! has --screenshot-every "$@"; then EXTRA+=(--screenshot-every 60); fi
echo "No display found: rendering offscreen (no window)"
exec "${GAME[@]}" "${EXTRA[@]}" "$@"
