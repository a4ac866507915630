# The browser build (Emscripten): libraries come from the cache prefix that scripts/web/build-libs.sh
# fills from Debian's source packages; header-only libraries are linked there from the machine's own.
set(ORVIK_WEB_PREFIX "$ENV{HOME}/.cache/orvik-web/prefix" CACHE PATH "Prefix of the web libraries")
if(NOT EXISTS "${ORVIK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${ORVIK_WEB_PREFIX}: run scripts/build-web.sh, which builds them first")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${ORVIK_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${ORVIK_WEB_PREFIX}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${ORVIK_WEB_PREFIX}/include")
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE "${ORVIK_WEB_PREFIX}/include")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

# Native WebAssembly exceptions: content errors are exceptions; the browser unwinds them itself.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# orvik_web_executable(TARGET): the game as game.js + game.wasm + game.data for our own page (web/).
# The content folder is small, so it is packed whole and preloaded before main() starts; the player's
# data lives in an IndexedDB-backed folder that the page mounts (see web/index.html).
function(orvik_web_executable target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME game SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0 -sMODULARIZE=0 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','callMain','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_OrvikWebSynced']" -sINVOKE_RUN=0
    # SDL's Web Audio code calls library helpers (the resume on the first click or touch is one); their
    # names start with "$", which the build files can't carry, so they come from a file.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-funcs.json"
    "--preload-file=${PROJECT_SOURCE_DIR}/content@/content")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/content")
endfunction()

# Clang's notes on the project's code that GCC (the native compiler) doesn't give; the experimental
# coroutine header of Emscripten's standard library warns on every use.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-overloaded-virtual)
