# Shared build helpers.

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
endfunction()

# torva_tests(LIBS ...): one QtTest executable per test_*.cpp in the calling folder.
function(torva_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" prefix ${rel})
    set(exe ${prefix}_${name})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE Qt6::Test torva_test_support ${ARG_LIBS})
    target_compile_options(${exe} PRIVATE -Wall -Wextra)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;${ARG_ENV}"
      TIMEOUT 300)
  endforeach()
endfunction()
