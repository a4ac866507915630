# Native release builds (ORVIK_RELEASE_LINK) link static archives of the libraries Debian ships only as
# shared ones: Bullet and fmt built from their Debian source packages with Debian's flags, tinygltf from
# Debian's header (scripts/native/build-libs.sh, run by scripts/install-deps.sh), stb, sqlite and PCRE2
# from Debian's own archives. The headers are Debian's, of the same versions. With every archive there,
# orvik_headless is linked fully static (orvik_static_executable). Without them (the script could not
# reach the source packages) the build takes Debian's shared libraries, as debug and sanitizer builds do.
# The targets made here carry the names the packages' own files give, so the folders link them as
# usual.
# The script's cache folder: $ORVIK_NATIVE_CACHE, else $XDG_CACHE_HOME/orvik-native or ~/.cache/orvik-native.
if(DEFINED ENV{ORVIK_NATIVE_CACHE})
  set(prefix "$ENV{ORVIK_NATIVE_CACHE}/prefix")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(prefix "$ENV{XDG_CACHE_HOME}/orvik-native/prefix")
else()
  set(prefix "$ENV{HOME}/.cache/orvik-native/prefix")
endif()
set(ORVIK_NATIVE_PREFIX "${prefix}" CACHE PATH "Prefix of the static native libraries (scripts/native/build-libs.sh)")

set(ORVIK_STATIC_LIBRARIES OFF)
if(ORVIK_RELEASE_LINK)
  set(archives BulletDynamics BulletCollision LinearMath fmt tinygltf)
  set(ORVIK_STATIC_LIBRARIES ON)
  foreach(archive IN LISTS archives)
    if(NOT EXISTS "${ORVIK_NATIVE_PREFIX}/lib/lib${archive}.a")
      set(ORVIK_STATIC_LIBRARIES OFF)
    endif()
  endforeach()
  find_library(ORVIK_STB_ARCHIVE NAMES libstb.a)
  find_library(ORVIK_PCRE2_ARCHIVE NAMES libpcre2-8.a)
  find_library(ORVIK_SQLITE3_ARCHIVE NAMES libsqlite3.a)
  if(NOT ORVIK_STB_ARCHIVE OR NOT ORVIK_PCRE2_ARCHIVE OR NOT ORVIK_SQLITE3_ARCHIVE)
    set(ORVIK_STATIC_LIBRARIES OFF)
  endif()
  if(ORVIK_STATIC_LIBRARIES)
    message(STATUS "Static Bullet, fmt and tinygltf from ${ORVIK_NATIVE_PREFIX}")
  else()
    message(STATUS "No static Bullet, fmt or tinygltf in ${ORVIK_NATIVE_PREFIX} (scripts/native/build-libs.sh makes "
      "them): linking Debian's shared libraries")
  endif()
endif()

if(ORVIK_STATIC_LIBRARIES)
  set(lib "${ORVIK_NATIVE_PREFIX}/lib")
  add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
  target_include_directories(PkgConfig::BULLET INTERFACE /usr/include/bullet)
  target_link_libraries(PkgConfig::BULLET INTERFACE "${lib}/libBulletDynamics.a" "${lib}/libBulletCollision.a" "${lib}/libLinearMath.a")
  add_library(fmt::fmt STATIC IMPORTED GLOBAL)
  set_target_properties(fmt::fmt PROPERTIES IMPORTED_LOCATION "${lib}/libfmt.a")
  add_library(PkgConfig::STB STATIC IMPORTED GLOBAL)
  set_target_properties(PkgConfig::STB PROPERTIES IMPORTED_LOCATION "${ORVIK_STB_ARCHIVE}" INTERFACE_INCLUDE_DIRECTORIES /usr/include/stb
    INTERFACE_LINK_LIBRARIES m)
  add_library(TinyGLTF::TinyGLTF STATIC IMPORTED GLOBAL)
  set_target_properties(TinyGLTF::TinyGLTF PROPERTIES IMPORTED_LOCATION "${lib}/libtinygltf.a" INTERFACE_LINK_LIBRARIES PkgConfig::STB)
  add_library(PkgConfig::PCRE2 STATIC IMPORTED GLOBAL)
  set_target_properties(PkgConfig::PCRE2 PROPERTIES IMPORTED_LOCATION "${ORVIK_PCRE2_ARCHIVE}")
  add_library(PkgConfig::SQLITE3 STATIC IMPORTED GLOBAL)
  set_target_properties(PkgConfig::SQLITE3 PROPERTIES IMPORTED_LOCATION "${ORVIK_SQLITE3_ARCHIVE}" INTERFACE_LINK_LIBRARIES "m;${CMAKE_DL_LIBS}")
endif()

# A static program relocates itself with its own C library's code, which reads packed relative
# relocations from glibc 2.36 on.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <features.h>
#if !__GLIBC_PREREQ(2, 36)
#error the C library reads no packed relocations
#endif
int main() { return 0; }" ORVIK_LIBC_READS_PACKED_RELOCATIONS)

# orvik_static_executable(TARGET): with the static libraries, TARGET (a program that needs no shared
# library: no window, GL or sound device) is linked without the dynamic loader: at its start nothing to
# map, relocate or bind but its own relative relocations. Not in builds with the tester panel, whose
# drawing links the window module and GL into every game executable.
#
# ORDER (optional) names the program's start order (tools/start_instructions.sh --order writes it):
# linked with lld, the functions a start runs lie together in that order, so the start maps fewer
# pages of code.
function(orvik_static_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ORDER" "")
  if(ORVIK_STATIC_LIBRARIES AND NOT DEV_MARKETING)
    # Position-independent (it relocates itself, in about 0.05 ms): a plain -static program registers
    # its unwind tables at start, and its first exception then sorts every frame description of the
    # program (3 ms here); this one finds handlers through the table a loader would have used.
    target_link_options(${target} PRIVATE -static-pie)
    if(arg_ORDER)
      find_program(ORVIK_LLD NAMES ld.lld)
      if(ORVIK_LLD)
        target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${arg_ORDER}"
                            "LINKER:--no-warn-symbol-ordering")
        # The relative relocations packed (a bitmap of the words to relocate: 2 KB where the table took
        # 267 KB): a start reads fewer pages and its peak is 0.3 MB lower.
        if(ORVIK_LIBC_READS_PACKED_RELOCATIONS)
          target_link_options(${target} PRIVATE "LINKER:--pack-dyn-relocs=relr")
        endif()
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${arg_ORDER}")
      else()
        message(STATUS "ld.lld not found (Debian's package lld): ${target} is linked without its start order")
      endif()
    endif()
  endif()
endfunction()
