#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for FUZZ_SECONDS (default 15) on its
# seed corpus (the shipped content and fuzz/corpus/, where inputs that once found a fault stay as seeds).
# Findings are written into build-fuzz/findings/.
# Usage: fuzz/run.sh [target ...]     (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz/run.sh: clang++ is not installed; the fuzz targets are skipped"
  exit 0
fi
bash scripts/install-deps.sh
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-15}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DORVIK_FUZZ=ON -DORVIK_BUILD_TESTS=OFF -DORVIK_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD_DIR" --target fuzz_all -- -j"${FUZZ_JOBS:-4}" --quiet

seeds() {
  case "$1" in
    fuzz_scene_loader) echo content/scenes $(find content/prefabs -type d) fuzz/corpus/json ;;
    fuzz_settings_asset) echo content/resources fuzz/corpus/json ;;
    fuzz_storage) echo fuzz/corpus/storage ;;
    fuzz_remote_config) echo fuzz/corpus/remote_config ;;
    fuzz_replay) echo fuzz/corpus/replay ;;
    fuzz_json_reader) echo content/scenes content/models fuzz/corpus/json ;;
  esac
}

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_scene_loader fuzz_settings_asset fuzz_storage fuzz_remote_config fuzz_replay)
mkdir -p "$BUILD_DIR/findings"
for target in "${targets[@]}"; do
  work="$BUILD_DIR/corpus/$target"
  mkdir -p "$work"
  echo "fuzzing $target for ${SECONDS_EACH}s"
  # shellcheck disable=SC2046
  "$BUILD_DIR/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$BUILD_DIR/findings/$target-" -print_final_stats=1 "$work" $(seeds "$target") 2>"$BUILD_DIR/$target.log" ||
    { tail -50 "$BUILD_DIR/$target.log"; echo "$target found a fault; the input is in $BUILD_DIR/findings/"; exit 1; }
  grep -E "^stat::number_of_executed_units" "$BUILD_DIR/$target.log" || true
done
