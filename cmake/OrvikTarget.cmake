# Common compile settings for every target of the project.
function(orvik_settings target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(ORVIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12's flow-based warnings misfire on standard-library code once sanitizers and optimisation
    # rewrite it; they stay warnings there instead of failing the build.
    target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized -Wno-error=stringop-overflow
      -Wno-error=array-bounds -Wno-error=restrict -Wno-error=null-dereference -Wno-error=free-nonheap-object)
  endif()
  if(ORVIK_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(DEV_MARKETING)
    target_compile_definitions(${target} PUBLIC DEV_MARKETING)
  endif()
  # A section per function and per object lets the release executables drop what they never call
  # (orvik_release_link).
  if(ORVIK_RELEASE_LINK)
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  endif()
endfunction()

# Native builds without sanitizers or fuzzing link their game executables for a quick start.
if(NOT ORVIK_SANITIZE AND NOT ORVIK_FUZZ AND NOT EMSCRIPTEN AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ORVIK_RELEASE_LINK ON)
else()
  set(ORVIK_RELEASE_LINK OFF)
endif()

# orvik_release_link(TARGET): for a game executable, unused sections left out (--gc-sections): fewer
# code pages touched at start.
function(orvik_release_link target)
  if(ORVIK_RELEASE_LINK)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
  endif()
endfunction()

# orvik_library(NAME SOURCES ... DEPS ...): a static library of one layer folder, aliased Orvik::NAME.
function(orvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(Orvik::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  orvik_settings(${name})
endfunction()

# orvik_test(NAME [GL] SOURCES ... DEPS ...): one GoogleTest executable registered with ctest; GL marks a
# suite that opens a GL context without linking the window module itself.
function(orvik_test name)
  cmake_parse_arguments(ARG "GL" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ORVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  orvik_settings(${name})
  # Suites that open a GL context (or start the game, which does) run without the leak checker in the
  # sanitizer build: Mesa's software driver unloads itself at exit with allocations it never freed, and
  # its rasteriser threads crash the checker's tracer. Address and undefined-behaviour checks stay on,
  # and every headless suite keeps the leak checker.
  if(ORVIK_SANITIZE AND (ARG_GL OR "Orvik::engine_window" IN_LIST ARG_DEPS))
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/NoLeakCheck.cpp)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ORVIK_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
endfunction()

# orvik_bench(NAME SOURCES ... DEPS ...): one Google Benchmark executable.
function(orvik_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ORVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  orvik_settings(${name})
endfunction()
