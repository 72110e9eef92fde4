# Shared build helpers.

include(${CMAKE_CURRENT_LIST_DIR}/torva_art.cmake)

# Linking: lld links the test executables in a fraction of the time and memory of GNU ld.
# Debug info stays in .dwo files beside the objects (-gsplit-dwarf) instead of being copied
# into every executable that links them; gdb finds it there.
option(TORVA_LLD "Link with lld (Debian package lld)" ON)
if(TORVA_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld TORVA_HAS_LLD)
  if(NOT TORVA_HAS_LLD)
    message(FATAL_ERROR "lld is missing: install the Debian package lld (tools/debian-packages.txt), "
                        "or configure with -DTORVA_LLD=OFF for the default linker")
  endif()
  add_link_options(-fuse-ld=lld)
endif()
add_compile_options($<$<CONFIG:Debug>:-gsplit-dwarf>)
if(TORVA_LLD)
  # GCC writes name tables for split debug info; lld turns them into gdb's index (and does
  # not copy them whole into each executable).
  add_link_options($<$<CONFIG:Debug>:-Wl,--gdb-index>)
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

# torva_library(<target> [QML_URI <uri>] [QML_FILES ...] [LIBS ...])
# A static library made of every .cpp/.h in the calling folder (not below it). A QML
# module's dependencies follow from LIBS (see torva_qml_dependencies).
function(torva_library target)
  cmake_parse_arguments(ARG "" "QML_URI" "QML_FILES;RESOURCES;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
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
endfunction()

# torva_test_executable(<exe> <source> LIBS <libs...> [SOURCES <extra sources...>]): one
# QtTest executable on the test support.
function(torva_test_executable exe src)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${exe} ${src} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE Qt6::Test torva_test_support ${ARG_LIBS})
  target_compile_options(${exe} PRIVATE -Wall -Wextra)
endfunction()

# The ctest name of a test source: its folder below tests/ and its name, joined by "_"
# (tests/match/powers/test_power_slot.cpp is match_powers_test_power_slot).
function(torva_test_name out src)
  get_filename_component(name ${src} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix ${rel})
  set(${out} ${prefix}_${name} PARENT_SCOPE)
endfunction()

# torva_tests(LIBS ... [ENV ...] [SOURCES ...]): one QtTest executable per test_*.cpp in the
# calling folder, run offscreen on the software renderer. SOURCES are added to each.
function(torva_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV;SOURCES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS tests)
    torva_test_name(exe ${src})
    torva_test_executable(${exe} ${src} LIBS ${ARG_LIBS} SOURCES ${ARG_SOURCES})
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;${ARG_ENV}"
      TIMEOUT 300)
  endforeach()
endfunction()

# torva_gpu_tests(LIBS ... [SCREEN <WxHxD>] [SOURCES ...]): one QtTest executable per
# gpu_test_*.cpp in the calling folder, for what needs the GPU pipeline (shaders,
# particles, custom geometry, grabbing the window). Each runs on an Xvfb of its own that
# tools/with_xvfb.sh starts and ends, with Mesa's OpenGL, one at a time (resource lock
# "xvfb"). SCREEN is the Xvfb screen (default 1280x1024x24).
function(torva_gpu_tests)
  cmake_parse_arguments(ARG "" "SCREEN" "LIBS;SOURCES" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1280x1024x24)
  endif()
  find_program(TORVA_XVFB Xvfb REQUIRED)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gpu_test_*.cpp)
  foreach(src IN LISTS tests)
    torva_test_name(exe ${src})
    torva_test_executable(${exe} ${src} LIBS ${ARG_LIBS} SOURCES ${ARG_SOURCES})
    add_test(NAME ${exe} COMMAND bash ${CMAKE_SOURCE_DIR}/tools/with_xvfb.sh $<TARGET_FILE:${exe}>)
    set_tests_properties(${exe} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_QUICK_BACKEND=;QSG_RHI_BACKEND=opengl;TORVA_XVFB_SCREEN=${ARG_SCREEN}"
      RESOURCE_LOCK xvfb
      TIMEOUT 300)
  endforeach()
endfunction()
