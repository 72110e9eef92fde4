# Packaged resources and the build-time generators that draw, synthesise or record them.
#
# Every resource path has one owner. Each call below claims the paths it packages, and a
# configure that sees one path claimed twice stops, naming both owners: which of two
# pictures under one name the app shows must never depend on link order.

# torva_claim_resources(<owner> <resource path>...): records <owner> as the one source of
# each path (as the app opens it, without the leading "/"); a path already claimed by
# another owner is a configure error naming both.
function(torva_claim_resources owner)
  foreach(path IN LISTS ARGN)
    get_property(previous GLOBAL PROPERTY "TORVA_RESOURCE_OWNER:${path}")
    if(previous AND NOT previous STREQUAL owner)
      message(FATAL_ERROR "The resource path ${path} is written by both ${previous} and ${owner}: "
                          "give it one owner (drop it from one of them).")
    endif()
    set_property(GLOBAL PROPERTY "TORVA_RESOURCE_OWNER:${path}" "${owner}")
  endforeach()
endfunction()

# torva_resources(<target> <name> BASE <folder> FILES <file>... [PREFIX <prefix>]
#                 [OWNER <owner>] [OPTIONS <rcc option>...])
# qt_add_resources with the claim: each file is packaged at <prefix>/<its path below BASE>.
# The owner defaults to "<target> (<name>)".
function(torva_resources target name)
  cmake_parse_arguments(ARG "" "BASE;PREFIX;OWNER" "FILES;OPTIONS" ${ARGN})
  if(NOT ARG_PREFIX)
    set(ARG_PREFIX /)
  endif()
  if(NOT ARG_OWNER)
    set(ARG_OWNER "${target} (${name})")
  endif()
  string(REGEX REPLACE "^/+|/+$" "" prefix "${ARG_PREFIX}")
  set(paths)
  foreach(file IN LISTS ARG_FILES)
    file(RELATIVE_PATH rel "${ARG_BASE}" "${file}")
    if(prefix)
      list(APPEND paths "${prefix}/${rel}")
    else()
      list(APPEND paths "${rel}")
    endif()
  endforeach()
  torva_claim_resources("${ARG_OWNER}" ${paths})
  set(options)
  if(ARG_OPTIONS)
    set(options OPTIONS ${ARG_OPTIONS})
  endif()
  qt_add_resources(${target} ${name} PREFIX "${ARG_PREFIX}" BASE "${ARG_BASE}" FILES ${ARG_FILES} ${options})
endfunction()

# torva_generated_art(<target> <generator>
#     [SOURCES <file>...]      the generator's own sources; it is built as the executable
#                              <generator> (leave them out when <generator> is a target made
#                              elsewhere, by a CMakeLists.txt of its own under tools/)
#     OUTPUTS <path>...        every file it writes, as the resource path the app opens
#                              (assets/ui/b/icons/icon_cup.png); each is packaged into <target>
#     [ARGS <arg>...]          its command line; @OUT@ stands for its output folder, which
#                              is the whole command line when ARGS is not given
#     [VERIFY <arg>...]        a second run of the generator after the first, that checks
#                              what it wrote (same placeholder)
#     [DEPENDS <file>...]      further inputs it reads (a font, a recipe file)
#     [LIBS <lib>...]          what it links (default Qt6::Gui); tools/ and src/ are on its
#                              include path (tools/art/png_art.h, a table it shares with src/)
#     [RCC_OPTIONS <opt>...]   for rcc (-no-compress for sounds)
#     [OPTIMIZED]              built with -O2 in every build type (slow generators)
#     [AUTOMOC])               for sources that need moc
#
# The generator writes each output at <output folder>/<resource path> and runs offscreen,
# from the build folder; a failed run (non-zero exit) fails the build. Its output folder is
# left in <generator>_DIR for the caller (a test that reads a generated file).
#
# A new generator in three steps: its main.cpp under tools/<name>/ taking the output
# folder as its first argument; one call here from the CMakeLists.txt of the library
# whose scenes load its files; its outputs listed (a foreach builds long lists). Example:
#
#   torva_generated_art(torva_match torva_power_icons
#     SOURCES ${CMAKE_SOURCE_DIR}/tools/power_icons/power_icons.cpp
#     OUTPUTS assets/ui/b/icons/icon_power_tornado.png assets/ui/b/icons/icon_power_swap.png)
#
# A path another generator or packaged file already owns stops the configure.
function(torva_generated_art target generator)
  cmake_parse_arguments(ARG "OPTIMIZED;AUTOMOC" ""
    "SOURCES;OUTPUTS;ARGS;VERIFY;DEPENDS;LIBS;RCC_OPTIONS" ${ARGN})
  if(NOT ARG_OUTPUTS OR (NOT ARG_SOURCES AND NOT TARGET ${generator}))
    message(FATAL_ERROR "torva_generated_art(${generator}): OUTPUTS, and SOURCES or a target of that name, are required")
  endif()
  if(NOT ARG_LIBS)
    set(ARG_LIBS Qt6::Gui)
  endif()
  if(NOT ARG_ARGS)
    set(ARG_ARGS @OUT@)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/generated/${generator})

  if(ARG_SOURCES)
    add_executable(${generator} ${ARG_SOURCES})
    target_include_directories(${generator} PRIVATE ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${generator} PRIVATE ${ARG_LIBS})
    target_compile_options(${generator} PRIVATE -Wall -Wextra)
    if(ARG_OPTIMIZED)
      target_compile_options(${generator} PRIVATE -O2)
    endif()
    set_target_properties(${generator} PROPERTIES AUTORCC OFF AUTOUIC OFF)
    if(NOT ARG_AUTOMOC)
      set_target_properties(${generator} PROPERTIES AUTOMOC OFF)
    endif()
  endif()

  set(files)
  set(dirs)
  foreach(path IN LISTS ARG_OUTPUTS)
    list(APPEND files ${out}/${path})
    get_filename_component(dir ${out}/${path} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  list(TRANSFORM ARG_ARGS REPLACE "@OUT@" "${out}")
  set(verify)
  if(ARG_VERIFY)
    list(TRANSFORM ARG_VERIFY REPLACE "@OUT@" "${out}")
    set(verify COMMAND $<TARGET_FILE:${generator}> ${ARG_VERIFY})
  endif()
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dirs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:${generator}> ${ARG_ARGS}
    ${verify}
    DEPENDS ${generator} ${ARG_DEPENDS}
    COMMENT "Generating the files of ${generator}"
    VERBATIM)
  torva_resources(${target} ${generator} OWNER ${generator} BASE ${out} FILES ${files} OPTIONS ${ARG_RCC_OPTIONS})
  set(${generator}_DIR ${out} PARENT_SCOPE)
endfunction()
