#!/usr/bin/env bash
# Counts the instructions of one headless start of the main scene (spawn to exit after the first frame)
# under callgrind. Wall times on a shared machine drift with the host; this count is the same on every
# run of the same build and content, so two builds can be told apart where their start times can't.
#
#   tools/start_instructions.sh [BUILD_DIR] [TOP]
#
# BUILD_DIR defaults to build; TOP (default 15) is how many functions to list by their own instructions.
# The start counted is a second start (the store exists), as a player's usually is.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
top="${2:-15}"
[[ "$build" = /* ]] || build="$root/$build"
game="$build/app/orvik_headless"

if ! command -v valgrind >/dev/null; then
  echo "valgrind is not installed (Debian's package valgrind)" >&2
  exit 1
fi
if [ ! -x "$game" ]; then
  echo "no $game: build it first (cmake --build $build --target orvik_headless)" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/orvik-start-count-XXXXXX")"
trap 'rm -rf "$work"' EXIT
run=("$game" --headless --frames 1 --content "$root/content" --data-dir "$work/data")

# The first start makes the store; the second is the one counted.
if ! "${run[@]}" >"$work/first.log" 2>&1; then
  echo "the headless start failed:" >&2
  tail -5 "$work/first.log" >&2
  exit 1
fi
echo "counting one headless start under callgrind (a few seconds)" >&2
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "${run[@]}" >"$work/run.log" 2>"$work/valgrind.log" || {
  echo "the counted start failed:" >&2
  tail -5 "$work/valgrind.log" >&2
  exit 1
}
total=$(callgrind_annotate "$work/callgrind.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
echo "instructions: $total"
echo "functions by their own instructions:"
callgrind_annotate "$work/callgrind.out" 2>/dev/null | awk '/file:function/ {on = 1; getline; next} on && NF' | head -n "$top" |
  sed -E 's/ \[[^]]*\]$//' | cut -c1-160
