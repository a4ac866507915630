#!/usr/bin/env bash
# The game's command line driven from outside: a bot ride recorded, replayed to the end, refused when
# its build differs or the file is cut short, and options that can't go together refused.
# Usage: PlayCommandLineTest.sh ORVIK_GAME CONTENT_DIR
set -uo pipefail
game="$1"
content="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
# expect CODE TEXT -- ARGS...: the run exits with CODE and its output holds TEXT.
expect() {
  local code="$1" text="$2"
  shift 3
  local out rc
  out="$("$game" --content "$content" --data-dir "$work/data" "$@" 2>&1)"
  rc=$?
  if [ "$rc" != "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAILED: orvik_game $* exited $rc (expected $code) and printed:"
    tail -5 <<<"$out"
    echo "  (expected a line with: $text)"
    failures=$((failures + 1))
  fi
}
expect 0 "Bot ride 1: level 2 (" -- --headless --bot correct --level 2 --record "$work/ride.jsonl"
expect 0 "Replay finished: the ride matched the recording in every frame" -- --headless --replay "$work/ride.jsonl"
sed '1s/"build":"[^"]*"/"build":"0.0.1"/' "$work/ride.jsonl" > "$work/old.jsonl"
expect 1 "can't be played: the replay was recorded by build 0.0.1" -- --headless --replay "$work/old.jsonl"
head -n 20 "$work/ride.jsonl" > "$work/cut.jsonl"
expect 1 "is damaged: line 20: the file ends after 19 of" -- --headless --replay "$work/cut.jsonl"
expect 2 "--replay and --bot both drive the game" -- --headless --bot --replay "$work/ride.jsonl"
[ "$failures" = 0 ] && echo "every command line case passed"
exit "$failures"
