#!/usr/bin/env bash
# Remakes the docs' gallery (docs/gallery/ and docs/gallery.md) from replays: the bot rides every level
# of the game scene headless with --record, then each replay is rendered offscreen
# (tools/replay_pictures.sh) and three of its pictures are kept, shrunk, per level, plus a GIF of the
# last level's ride. Run after any change that shows: tools/make_gallery.sh (needs ffmpeg to shrink).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${GAME:-$root/build/app/orvik_game}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
levels=$(python3 - "$root/content/scenes/Main.json" <<'PY'
import json, sys
def find(j):
    if isinstance(j, dict):
        if j.get("type") == "GameManager": return j.get("m_levels", [])
        j = list(j.values())
    if isinstance(j, list):
        for c in j:
            r = find(c)
            if r is not None: return r
    return None
print(len(find(json.load(open(sys.argv[1]))) or []))
PY
)
out="$root/docs/gallery"
rm -rf "$out"
mkdir -p "$out"
page="$root/docs/gallery.md"
{
  echo "# Gallery"
  echo
  echo "Every picture here is a frame of a bot ride's replay rendered offscreen, made by \`tools/make_gallery.sh\`"
  echo "(see [replays.md](replays.md)); remake them after any change that shows."
  echo
} > "$page"
# Two short runs leave the saved data of a player past the first-run tutorial; --level copies it.
for run in 1 2; do "$game" --headless --frames 1 --data-dir "$work/data" > /dev/null; done
for level in $(seq 1 "$levels"); do
  replay="$work/level-$level.jsonl"
  # A ride that doesn't complete still shows how far it got; its line says so.
  "$game" --headless --bot correct --level "$level" --record "$replay" --data-dir "$work/data" | grep "^Bot ride" || true
  NO_VIDEO=1 "$root/tools/replay_pictures.sh" "$replay" "$work/frames-$level" 5 > /dev/null
  mapfile -t frames < <(find "$work/frames-$level" -name 'frame-*.png' | sort)
  n=${#frames[@]}
  name=$(head -1 "$replay" | python3 -c 'import json,sys; print(json.load(sys.stdin)["level_template"].split("/")[-1])')
  echo "## Level $level ($name)" >> "$page"
  echo >> "$page"
  for part in 25 55 80; do
    pick="${frames[$((n * part / 100))]}"
    ffmpeg -loglevel error -y -i "$pick" -vf "scale=270:-1" "$out/level-$level-$part.png"
    echo "<img src=\"gallery/level-$level-$part.png\" width=\"180\" alt=\"Level $level, $part% into the ride\">" >> "$page"
  done
  echo >> "$page"
  if [ "$level" = "$levels" ]; then
    # The stunt and the landing: from a third of the ride to its end, small enough to keep in the tree.
    ffmpeg -loglevel error -y -framerate 12 -pattern_type glob -i "$work/frames-$level/frame-*.png" \
      -vf "select='gte(n\,$((n / 3)))',setpts=N/12/TB,fps=4,scale=160:-1:flags=lanczos,split[a][b];[a]palettegen=max_colors=24[p];[b][p]paletteuse" \
      "$out/level-$level.gif"
    echo "<img src=\"gallery/level-$level.gif\" width=\"180\" alt=\"Level $level ridden by the bot\">" >> "$page"
    echo >> "$page"
  fi
done
echo "Gallery written to $page"
