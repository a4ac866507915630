#!/usr/bin/env bash
# Counts the instructions of one headless start of the main scene (spawn to exit after the first frame)
# under callgrind. Wall times on a shared machine drift with the host; this count is the same on every
# run of the same build and content, so two builds can be told apart where their start times can't.
#
#   tools/start_instructions.sh [--order FILE] [BUILD_DIR] [TOP]
#
# BUILD_DIR defaults to build; TOP (default 15) is how many functions to list by their own instructions.
# The start counted is a second start (the store exists), as a player's usually is.
#
# With --order, FILE gets the start's order: every function of the program that the start ran, by
# its symbol, in the order they first ran. Linking with it (app/orvik_headless.order, which lld takes
# as its symbol ordering) puts the start's code together, so a start maps fewer pages of code. Run it
# again when the start's path changes much; a stale order only orders less.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
order=""
if [ "${1:-}" = "--order" ]; then
  order="${2:?--order needs a file}"
  shift 2
fi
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
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/callgrind.out" "${run[@]}" >"$work/run.log" 2>"$work/valgrind.log" || {
  echo "the counted start failed:" >&2
  tail -5 "$work/valgrind.log" >&2
  exit 1
}
total=$(callgrind_annotate "$work/callgrind.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
echo "instructions: $total"
echo "functions by their own instructions:"
callgrind_annotate "$work/callgrind.out" 2>/dev/null | awk '/file:function/ {on = 1; getline; next} on && NF' | awk -v n="$top" 'NR <= n' |
  sed -E 's/ \[[^]]*\]$//' | c++filt | cut -c1-160
if [ -n "$order" ]; then
  # Callgrind names a function in full once, where it first mentions it as a caller ("fn=(id) name")
  # or a callee ("cfn=(id) name"), and by its id after that; a function runs from where it first
  # appears as a caller. Recursion levels ("name'2") are the same function. Only the program's own
  # text symbols are kept.
  nm --defined-only "$game" | awk '$2 ~ /^[TtWw]$/ {print $3}' | sort -u >"$work/defined"
  awk '
    match($0, /^c?fn=\([0-9]+\)/) {
      id = substr($0, index($0, "(") + 1, index($0, ")") - index($0, "(") - 1)
      rest = substr($0, RLENGTH + 2)
      if (rest != "") { sub(/\047[0-9]+$/, "", rest); name[id] = rest }
      if ($0 ~ /^fn=/ && !(id in seen)) { seen[id] = 1; order[++n] = id }
    }
    END { for (i = 1; i <= n; ++i) print name[order[i]] }' "$work/callgrind.out" | awk '!seen[$0]++' |
    awk 'NR == FNR {defined[$0] = 1; next} $0 in defined' "$work/defined" - >"$order"
  echo "order: $(wc -l <"$order") functions in $order"
fi
