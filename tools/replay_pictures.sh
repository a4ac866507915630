#!/usr/bin/env bash
# Renders a replay offscreen into numbered PNGs and, when ffmpeg is installed, into an MP4 and a GIF.
# The replay decides the screen size and every frame, so the pictures come out the same on every run.
#
# Usage: tools/replay_pictures.sh REPLAY OUT_DIR [EVERY]
#   REPLAY   a replay file (orvik_game --record FILE, or F5 in the window)
#   OUT_DIR  gets frame-NNNNN.png (every EVERY-th frame, default 2), ride.mp4 and ride.gif
# GAME=path/to/orvik_game and CONTENT=path/to/content may be set (the defaults are this tree's build);
# NO_VIDEO=1 keeps to the PNGs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
replay="${1:?usage: tools/replay_pictures.sh REPLAY OUT_DIR [EVERY]}"
out="${2:?usage: tools/replay_pictures.sh REPLAY OUT_DIR [EVERY]}"
every="${3:-2}"
game="${GAME:-$root/build/app/orvik_game}"
content="${CONTENT:-$root/content}"
mkdir -p "$out"
rm -f "$out"/frame-*.png
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$game" --offscreen --replay "$replay" --content "$content" --data-dir "$data" \
  --screenshot-every "$every" --screenshot-dir "$out" | grep -v "^Screenshot written to " || true
count=$(find "$out" -name 'frame-*.png' | wc -l)
[ "$count" -gt 0 ] || { echo "no pictures were written" >&2; exit 1; }
echo "$count pictures in $out"
if [ -z "${NO_VIDEO:-}" ] && command -v ffmpeg >/dev/null; then
  rate=$((60 / every)); [ "$rate" -ge 1 ] || rate=1
  ffmpeg -loglevel error -y -framerate "$rate" -pattern_type glob -i "$out/frame-*.png" \
    -vf "scale=540:-2" -c:v libx264 -pix_fmt yuv420p "$out/ride.mp4"
  ffmpeg -loglevel error -y -framerate "$rate" -pattern_type glob -i "$out/frame-*.png" \
    -vf "fps=15,scale=270:-1:flags=lanczos,split[a][b];[a]palettegen=max_colors=64[p];[b][p]paletteuse" "$out/ride.gif"
  echo "wrote $out/ride.mp4 and $out/ride.gif"
fi
