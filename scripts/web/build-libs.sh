#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, Bullet, SQLite, PCRE2) from Debian's source
# packages with Emscripten, into a cache folder outside the checkout that later builds reuse.
# Usage: scripts/web/build-libs.sh CACHE_DIR
set -euo pipefail
CACHE="$1"
PREFIX="$CACHE/prefix"
SRC="$CACHE/src"
mkdir -p "$SRC" "$PREFIX/lib/pkgconfig" "$PREFIX/include"
JOBS="${JOBS:-$(nproc)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# shellcheck source=../debian-source.sh
source "$(dirname "$0")/../debian-source.sh"
debian_source_init "$CACHE"
fetch() { debian_source_fetch "$@"; }  # fetch PACKAGE DIR_GLOB

# Each library is built once per version of its recipe: a stamp in the prefix says which is there.
# write_pc NAME DESCRIPTION VERSION CFLAGS LIBS [REQUIRES]: a pkg-config file for a library built here
# (CFLAGS and LIBS may use ${prefix}).
write_pc() {
  {
    echo "prefix=$PREFIX"
    echo "Name: $1"
    echo "Description: $2"
    echo "Version: $3"
    [ -n "${6:-}" ] && echo "Requires: $6"
    echo "Cflags: $4"
    echo "Libs: $5"
  } > "$PREFIX/lib/pkgconfig/$1.pc"
}

built() { [ -f "$PREFIX/.built-$1" ]; }
stamp() { touch "$PREFIX/.built-$1"; }
if built sdl2-v1 && built sdl2-mixer-v1 && built stb-v1 && built imgui-v1 && built tinygltf-v1 && built bullet-v1 && built sqlite3-v2 && built pcre2-v1; then exit 0; fi

if ! built sdl2-v1; then
dir=$(fetch libsdl2 "SDL2-*")
echo "web libraries: building SDL2"
emcmake cmake -S "$dir" -B "$dir/build-em" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
cmake --build "$dir/build-em" -j"$JOBS" >/dev/null
cmake --install "$dir/build-em" >/dev/null
stamp sdl2-v1
fi

if ! built sdl2-mixer-v1; then
dir=$(fetch libsdl2-mixer "SDL2_mixer-*")
echo "web libraries: building SDL2_mixer (WAV and Ogg Vorbis, with its own decoders)"
# Emscripten's toolchain re-roots package searches into its own sysroot, whose SDL2 is the
# downloadable port: point the search at the SDL2 built above.
emcmake cmake -S "$dir" -B "$dir/build-em" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF >/dev/null
cmake --build "$dir/build-em" -j"$JOBS" >/dev/null
cmake --install "$dir/build-em" >/dev/null
write_pc SDL2_mixer "SDL2_mixer for the browser build" 2.6.2 "-I\${prefix}/include/SDL2" "-L\${prefix}/lib -lSDL2_mixer" sdl2
stamp sdl2-mixer-v1
fi

if ! built bullet-v1; then
dir=$(fetch bullet "bullet3-*")
echo "web libraries: building Bullet"
emcmake cmake -S "$dir" -B "$dir/build-em" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
cmake --build "$dir/build-em" -j"$JOBS" -- BulletDynamics BulletCollision LinearMath >/dev/null
for lib in BulletDynamics BulletCollision LinearMath; do cp "$dir/build-em/src/$lib/lib$lib.a" "$PREFIX/lib/"; done
mkdir -p "$PREFIX/include/bullet"
(cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
write_pc bullet "Bullet physics for the browser build" 3.24 "-I\${prefix}/include/bullet" \
  "-L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath"
stamp bullet-v1
fi

if ! built sqlite3-v2; then
dir=$(fetch sqlite3 "sqlite3-*")
echo "web libraries: building SQLite"
mkdir -p "$dir/bld"
(cd "$dir/bld" && [ -f Makefile ] || ../configure --disable-tcl >/dev/null)
make -C "$dir/bld" -j"$JOBS" sqlite3.c sqlite3.h >/dev/null
# One thread and no extensions; the store holds its file exclusively, so its write-ahead log needs no
# shared memory and works on the browser's file system.
emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$dir/bld/sqlite3.c" -o "$dir/bld/sqlite3.o"
rm -f "$PREFIX/lib/libsqlite3.a"
emar rcs "$PREFIX/lib/libsqlite3.a" "$dir/bld/sqlite3.o"
cp "$dir/bld/sqlite3.h" "$PREFIX/include/"
write_pc sqlite3 "SQLite for the browser build" 3.40.1 "-I\${prefix}/include" "-L\${prefix}/lib -lsqlite3"
stamp sqlite3-v2
fi

if ! built pcre2-v1; then
dir=$(fetch pcre2 "pcre2-*")
echo "web libraries: building PCRE2"
emcmake cmake -S "$dir" -B "$dir/build-em" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=OFF -DPCRE2_SUPPORT_JIT=OFF >/dev/null
cmake --build "$dir/build-em" -j"$JOBS" >/dev/null
cmake --install "$dir/build-em" >/dev/null
stamp pcre2-v1
fi

# Header-only libraries come from the machine's own Debian packages.
for h in nlohmann glm fmt CLI stb tiny_gltf.h; do
  [ -e "/usr/include/$h" ] && ln -sfn "/usr/include/$h" "$PREFIX/include/$h"
done
if ! built stb-v1; then
# Debian ships stb as headers plus a compiled library; the browser build compiles the same headers.
echo "web libraries: building stb"
mkdir -p "$SRC/stb"
cat > "$SRC/stb/stb.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
C
emcc -O2 -I"$PREFIX/include" -c "$SRC/stb/stb.c" -o "$SRC/stb/stb.o"
rm -f "$PREFIX/lib/libstb.a"
emar rcs "$PREFIX/lib/libstb.a" "$SRC/stb/stb.o"
write_pc stb "stb image, image writer, rectangle packer and font rasteriser" 1 "-I\${prefix}/include/stb" "-L\${prefix}/lib -lstb"
stamp stb-v1
fi
if ! built tinygltf-v1; then
# tinygltf from Debian's header (its images through the stb built above), with the CMake package the
# engine looks for.
echo "web libraries: building tinygltf"
mkdir -p "$SRC/tinygltf" "$PREFIX/lib/cmake/TinyGLTF"
printf '#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n' > "$SRC/tinygltf/tinygltf.cpp"
em++ -O2 -std=c++17 -I"$PREFIX/include" -I"$PREFIX/include/stb" -c "$SRC/tinygltf/tinygltf.cpp" -o "$SRC/tinygltf/tinygltf.o"
rm -f "$PREFIX/lib/libtinygltf.a"
emar rcs "$PREFIX/lib/libtinygltf.a" "$SRC/tinygltf/tinygltf.o"
cat > "$PREFIX/lib/cmake/TinyGLTF/TinyGLTFConfig.cmake" <<CM
add_library(TinyGLTF::TinyGLTF STATIC IMPORTED)
set_target_properties(TinyGLTF::TinyGLTF PROPERTIES IMPORTED_LOCATION "$PREFIX/lib/libtinygltf.a"
  INTERFACE_INCLUDE_DIRECTORIES "$PREFIX/include;$PREFIX/include/stb" INTERFACE_LINK_LIBRARIES "$PREFIX/lib/libstb.a")
set(TinyGLTF_FOUND TRUE)
CM
stamp tinygltf-v1
fi

if ! built imgui-v1; then
# Dear ImGui for the tester panel of DEV_MARKETING builds; its OpenGL 3 backend is compiled by the
# game's build (for OpenGL ES 3 / WebGL 2), so its source goes into the prefix beside the headers.
dir=$(fetch imgui "imgui-*")
echo "web libraries: building Dear ImGui"
mkdir -p "$dir/build-em" "$PREFIX/include/imgui/backends" "$PREFIX/share/imgui/backends"
for f in imgui imgui_draw imgui_tables imgui_widgets; do
  em++ -O2 -I"$dir" -c "$dir/$f.cpp" -o "$dir/build-em/$f.o"
done
em++ -O2 -I"$dir" -c "$dir/misc/cpp/imgui_stdlib.cpp" -o "$dir/build-em/imgui_stdlib.o"
rm -f "$PREFIX/lib/libimgui.a"
emar rcs "$PREFIX/lib/libimgui.a" "$dir"/build-em/*.o
cp "$dir"/*.h "$dir/misc/cpp/imgui_stdlib.h" "$PREFIX/include/imgui/"
cp "$dir/backends/imgui_impl_opengl3.h" "$dir/backends/imgui_impl_opengl3_loader.h" "$PREFIX/include/imgui/backends/" 2>/dev/null \
  || cp "$dir/backends/imgui_impl_opengl3.h" "$PREFIX/include/imgui/backends/"
cp "$dir/backends/imgui_impl_opengl3.cpp" "$PREFIX/share/imgui/backends/"
write_pc imgui "Dear ImGui for the browser build" 1.89 "-I\${prefix}/include/imgui" "-L\${prefix}/lib -limgui"
stamp imgui-v1
fi

cat > "$PREFIX/lib/pkgconfig/glesv2.pc" <<PC
Name: glesv2
Description: WebGL 2 through Emscripten's OpenGL ES 3.0
Version: 3.0
Cflags:
Libs:
PC
echo "web libraries: ready in $PREFIX"
