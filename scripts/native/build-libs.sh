#!/usr/bin/env bash
# Builds static archives of the libraries Debian ships only as shared ones (Bullet, fmt) from their
# Debian source packages, with Debian's own compiler flags (-O2, single precision), and tinygltf from
# Debian's header, into a cache folder outside the checkout that later builds reuse. The native build
# links them when they are there (so that the headless executable can be linked statically: no loader,
# no relocations, only the code it calls) and Debian's shared libraries otherwise.
# Usage: scripts/native/build-libs.sh CACHE_DIR
set -euo pipefail
CACHE="$1"
PREFIX="$CACHE/prefix"
JOBS="${JOBS:-$(nproc)}"
LOG="$CACHE/build.log"
mkdir -p "$PREFIX/lib" "$PREFIX/include"
: > "$LOG"
# quiet COMMAND...: runs a build step with its output kept in the log, shown when it fails.
quiet() { "$@" >>"$LOG" 2>&1 || { cat "$LOG" >&2; echo "native libraries: failed: $*" >&2; exit 1; }; }

built() { [ -f "$PREFIX/.built-$1" ]; }
stamp() { touch "$PREFIX/.built-$1"; }
if built bullet-v1 && built fmt-v1 && built tinygltf-v1; then exit 0; fi

# shellcheck source=../debian-source.sh
source "$(dirname "$0")/../debian-source.sh"
debian_source_init "$CACHE"
# Sections per function and per object, so an executable linked with --gc-sections keeps only what it
# calls; RelWithDebInfo without the debug information is Debian's -O2 -DNDEBUG.
FLAGS=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
       "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections" -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX")

if ! built bullet-v1; then
  dir=$(debian_source_fetch bullet "bullet3-*")
  echo "native libraries: building Bullet (static, about a minute)"
  quiet cmake -S "$dir" -B "$dir/build-native" "${FLAGS[@]}" -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF
  quiet cmake --build "$dir/build-native" -j"$JOBS" -- BulletDynamics BulletCollision LinearMath
  for lib in BulletDynamics BulletCollision LinearMath; do cp "$dir/build-native/src/$lib/lib$lib.a" "$PREFIX/lib/"; done
  stamp bullet-v1
fi

if ! built fmt-v1; then
  dir=$(debian_source_fetch fmtlib "fmtlib-*")
  echo "native libraries: building fmt (static)"
  quiet cmake -S "$dir" -B "$dir/build-native" "${FLAGS[@]}" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=OFF
  quiet cmake --build "$dir/build-native" -j"$JOBS" --target fmt
  cp "$dir/build-native/libfmt.a" "$PREFIX/lib/"
  stamp fmt-v1
fi

if ! built tinygltf-v1; then
  # Debian ships the header and a shared build of it; the same header compiled here (its images
  # through Debian's static stb).
  echo "native libraries: building tinygltf (static)"
  mkdir -p "$CACHE/src/tinygltf"
  printf '#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n' > "$CACHE/src/tinygltf/tinygltf.cpp"
  quiet c++ -O2 -DNDEBUG -ffunction-sections -fdata-sections -std=c++17 -I/usr/include/stb \
    -c "$CACHE/src/tinygltf/tinygltf.cpp" -o "$CACHE/src/tinygltf/tinygltf.o"
  rm -f "$PREFIX/lib/libtinygltf.a"
  ar rcs "$PREFIX/lib/libtinygltf.a" "$CACHE/src/tinygltf/tinygltf.o"
  stamp tinygltf-v1
fi
echo "native libraries: ready in $PREFIX"
