#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; every argument goes on to the game.
# With a display ($DISPLAY or $WAYLAND_DISPLAY) the game opens its window; without one it renders
# offscreen and writes screenshots (into $BUILD_DIR/screenshots unless --screenshot-dir says otherwise).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-} >/dev/null
fi
has() { local flag="$1"; shift; for a in "$@"; do [ "$a" = "$flag" ] || [ "${a%%=*}" = "$flag" ] && return 0; done; return 1; }
# Headless runs use the executable without the window module: it loads no SDL, GL or audio library.
TARGET=orvik_game
has --headless "$@" && TARGET=orvik_headless
cmake --build "$BUILD_DIR" --target "$TARGET" -- --quiet | { grep -v "^ninja: no work to do\.$" || true; }
GAME=("$BUILD_DIR/app/$TARGET" --content "$PWD/content")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "${GAME[@]}" "$@"
fi
if has --headless "$@" || has --offscreen "$@"; then
  exec "${GAME[@]}" "$@"
fi
EXTRA=(--offscreen)
has --frames "$@" || EXTRA+=(--frames 300)
SHOTS="$(cd "$BUILD_DIR" && pwd)/screenshots"
if has --screenshot-dir "$@"; then SHOTS="the --screenshot-dir folder"; else EXTRA+=(--screenshot-dir "$SHOTS"); fi
if has --screenshot "$@" && ! has --screenshot-every "$@"; then
  echo "No display found: rendering offscreen; the last frame goes to the --screenshot path"
else
  has --screenshot-every "$@" || EXTRA+=(--screenshot-every 60)
  echo "No display found: rendering offscreen; screenshots go to $SHOTS"
fi
exec "${GAME[@]}" "${EXTRA[@]}" "$@"
