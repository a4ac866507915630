#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; every argument goes on to the game.
# ./run.sh --web builds the browser build instead and serves it on 127.0.0.1:8080.
# With a display ($DISPLAY or $WAYLAND_DISPLAY) the game opens its window; without one it renders
# offscreen and writes screenshots (into $BUILD_DIR/screenshots unless --screenshot-dir says otherwise).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  # The browser build, served on this machine only unless WEB_ADDRESS names another address on purpose
  # (WEB_ADDRESS=0.0.0.0 lets a phone on the same network open it).
  bash scripts/build-web.sh
  ADDRESS="${WEB_ADDRESS:-127.0.0.1}"; PORT="${WEB_PORT:-8080}"
  echo "Serving the browser build at http://$ADDRESS:$PORT/ (Ctrl+C stops)"
  exec python3 -m http.server "$PORT" --bind "$ADDRESS" --directory build-web/site
fi
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$BUILD_DIR" --target orvik_game -- --quiet | { grep -v "^ninja: no work to do\.$" || true; }
GAME=("$BUILD_DIR/app/orvik_game" --content "$PWD/content")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "${GAME[@]}" "$@"
fi
has() { local flag="$1"; shift; for a in "$@"; do [ "$a" = "$flag" ] || [ "${a%%=*}" = "$flag" ] && return 0; done; return 1; }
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
