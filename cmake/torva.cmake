# Shared build helpers.

include(${CMAKE_CURRENT_LIST_DIR}/torva_art.cmake)

# Linking: lld links the test executables in a fraction of the time and memory of GNU ld.
# Debug info stays in .dwo files beside the objects (-gsplit-dwarf) instead of being copied
# into every executable that links them; GCC adds name tables for it, which lld turns
# into gdb's index (rather than copying them whole into each executable).
option(TORVA_LLD "Link with lld (Debian package lld)" ON)
add_compile_options($<$<CONFIG:Debug>:-gsplit-dwarf>)
if(TORVA_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TORVA_HAS_LLD)
  if(NOT TORVA_HAS_LLD)
    message(FATAL_ERROR "lld is missing: install the Debian package lld (tools/debian-packages.txt), "
                        "or configure with -DTORVA_LLD=OFF for the default linker")
  endif()
  add_link_options(-fuse-ld=lld $<$<CONFIG:Debug>:-Wl,--gdb-index>)
endif()

set(TORVA_FLAVOUR "local" CACHE STRING "Build flavour feature tag: local, dev or prod")
set_property(CACHE TORVA_FLAVOUR PROPERTY STRINGS local dev prod)
set(TORVA_PROD_API_HOST "api.torva.example" CACHE STRING "Production backend host")
set(TORVA_DEV_API_HOST "api-dev.torva.example" CACHE STRING "Development backend host")
set(TORVA_PROD_FALLBACK_HOST "edge.torva.example" CACHE STRING "Production fallback server host")
set(TORVA_DEV_FALLBACK_HOST "edge-dev.torva.example" CACHE STRING "Development fallback server host")
set(TORVA_PROD_PORTAL_HOST "portal.torva.example" CACHE STRING "Production report portal host")
set(TORVA_DEV_PORTAL_HOST "portal-dev.torva.example" CACHE STRING "Development report portal host")
# The error-report collector's DSN built into the client; TORVA_SENTRY_DSN overrides it at run time.
set(TORVA_SENTRY_DSN_DEFAULT "https://5f2c8a1e9b7d4036a1c2e8f40b9d6a73@${TORVA_PROD_API_HOST}/ingest/errors/1"
    CACHE STRING "Built-in DSN of the error-report collector")

# Precompiled headers (cmake/torva_pch.h): the larger libraries and test executables
# precompile their own (GCC takes a precompiled header only where every -D of the command
# line is the same, so targets cannot share one). Each costs about two compiles and
# 150-250 MB of disk, so smaller targets go without: a library of fewer than 10 compiled
# files (C++ and QML), a test executable of fewer than 7 test files.
option(TORVA_PCH "Precompile the common Qt headers" ON)
set(TORVA_PCH_MIN_FILES 10)
set(TORVA_PCH_MIN_TESTS 7)
function(torva_precompile target)
  if(TORVA_PCH)
    target_precompile_headers(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/torva_pch.h>)
  endif()
endfunction()

# torva_qml_dependencies(<out-var> <libs...>): the QML modules a module stands on, so the
# tooling (qmllint, the type registrar) resolves the types its C++ and QML build on:
# QtQuick always, plus the module of every project library it links.
function(torva_qml_dependencies out)
  set(deps QtQuick)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      get_target_property(uri ${lib} QT_QML_MODULE_URI)
      if(uri)
        list(APPEND deps ${uri})
      endif()
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# torva_library(<target> [QML_URI <uri>] [QML_FILES ...] [LIBS ...] [SOURCES ...] [EXCLUDE ...])
# A static library made of every .cpp/.h in the calling folder (not below it), or of the
# files SOURCES names (paths below the calling folder); EXCLUDE leaves named files of the
# folder to another target. A QML module's dependencies follow from LIBS (see
# torva_qml_dependencies).
function(torva_library target)
  cmake_parse_arguments(ARG "" "QML_URI" "QML_FILES;RESOURCES;LIBS;SOURCES;EXCLUDE" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(ARG_QML_URI)
    torva_qml_dependencies(qml_deps ${ARG_LIBS})
    qt_add_library(${target} STATIC)
    qt_add_qml_module(${target}
      URI ${ARG_QML_URI}
      VERSION 1.0
      RESOURCE_PREFIX /qt/qml
      DEPENDENCIES ${qml_deps}
      QML_FILES ${ARG_QML_FILES}
      RESOURCES ${ARG_RESOURCES}
      SOURCES ${sources}
      NO_PLUGIN_OPTIONAL)
  else()
    add_library(${target} STATIC ${sources})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # Every C++ file and every compiled QML file takes the header.
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources n_cpp)
  list(LENGTH ARG_QML_FILES n_qml)
  math(EXPR n "${n_cpp} + ${n_qml}")
  if(n GREATER_EQUAL TORVA_PCH_MIN_FILES)
    torva_precompile(${target})
  endif()
endfunction()

# The tests of one folder (one call of torva_tests() or torva_gpu_tests()) build into one
# executable, <folder>_tests or <folder>_gpu_tests, that holds each test_*.cpp as a case
# (tests/support/test_case.h turns QTEST_MAIN into a registration); ctest runs each case
# in a process of its own under the name it had as an executable: the folder below tests/
# and the file's name, joined by "_" (tests/match/powers/test_power_slot.cpp is
# match_powers_test_power_slot; by hand: match_powers_tests test_power_slot [options]).
function(torva_test_prefix out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix ${rel})
  set(${out} ${prefix} PARENT_SCOPE)
endfunction()

# torva_test_cases(<glob> <suffix> LIBS ... [SOURCES ...] [DEFINITIONS ...] [RUNNER ...]
#                  [ENV ...] [LOCK <resource>]): the executable <folder><suffix> of the
# calling folder's files matching <glob>, and one ctest per file, run as
# [RUNNER...] <exe> <case> in the environment ENV.
function(torva_test_cases glob suffix)
  cmake_parse_arguments(ARG "" "LOCK" "LIBS;SOURCES;DEFINITIONS;RUNNER;ENV" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${glob})
  if(NOT files)
    return()
  endif()
  torva_test_prefix(prefix)
  set(exe ${prefix}${suffix})
  add_executable(${exe} ${files} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE Qt6::Test torva_test_main torva_test_support ${ARG_LIBS})
  target_compile_options(${exe} PRIVATE -Wall -Wextra)
  target_compile_definitions(${exe} PRIVATE ${ARG_DEFINITIONS})
  # test_case.h must come before each file's own includes: in the precompiled header when
  # there is one, else forced into each test file.
  set(case_header ${CMAKE_SOURCE_DIR}/tests/support/test_case.h)
  list(LENGTH files n)
  if(TORVA_PCH AND n GREATER_EQUAL TORVA_PCH_MIN_TESTS)
    target_precompile_headers(${exe} PRIVATE
      $<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/torva_pch.h>
      $<$<COMPILE_LANGUAGE:CXX>:${case_header}>)
  else()
    set_source_files_properties(${files} PROPERTIES COMPILE_OPTIONS "-include;${case_header}")
  endif()
  foreach(src IN LISTS files)
    get_filename_component(name ${src} NAME_WE)
    add_test(NAME ${prefix}_${name} COMMAND ${ARG_RUNNER} $<TARGET_FILE:${exe}> ${name})
    set_tests_properties(${prefix}_${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${ARG_ENV}")
    if(ARG_LOCK)
      set_tests_properties(${prefix}_${name} PROPERTIES RESOURCE_LOCK ${ARG_LOCK})
    endif()
  endforeach()
endfunction()

# torva_tests(LIBS ... [ENV ...] [SOURCES ...] [DEFINITIONS ...]): the test_*.cpp of the
# calling folder, run offscreen on the software renderer. SOURCES and DEFINITIONS are
# the executable's.
function(torva_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV;SOURCES;DEFINITIONS" ${ARGN})
  torva_test_cases(test_*.cpp _tests LIBS ${ARG_LIBS} SOURCES ${ARG_SOURCES} DEFINITIONS ${ARG_DEFINITIONS}
    ENV QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ${ARG_ENV})
endfunction()

# torva_gpu_tests(LIBS ... [SCREEN <WxHxD>] [SOURCES ...]): the gpu_test_*.cpp of the
# calling folder, for what needs the GPU pipeline (shaders, particles, custom geometry,
# grabbing the window). Each runs on an Xvfb of its own that tools/with_xvfb.sh starts and
# ends, with Mesa's OpenGL, one at a time (resource lock "xvfb"). SCREEN is the Xvfb
# screen (default 1280x1024x24).
function(torva_gpu_tests)
  cmake_parse_arguments(ARG "" "SCREEN" "LIBS;SOURCES" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1280x1024x24)
  endif()
  find_program(TORVA_XVFB Xvfb REQUIRED)
  torva_test_cases(gpu_test_*.cpp _gpu_tests LIBS ${ARG_LIBS} SOURCES ${ARG_SOURCES}
    RUNNER bash ${CMAKE_SOURCE_DIR}/tools/with_xvfb.sh
    LOCK xvfb
    ENV QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND= QSG_RHI_BACKEND=opengl TORVA_XVFB_SCREEN=${ARG_SCREEN})
endfunction()
