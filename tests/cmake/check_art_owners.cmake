# cmake -DSOURCE=<source folder> -DWORK=<scratch folder> -P check_art_owners.cmake
# Configures the fixture project once per case: one owner per path configures; a path
# claimed twice stops the configure with a message that names both owners.
set(project ${SOURCE}/tests/cmake/fixtures/art_owners)
function(configure case out_rc out_log)
  file(REMOVE_RECURSE ${WORK}/${case})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${project} -B ${WORK}/${case} -G Ninja
            -DTORVA_SOURCE_DIR=${SOURCE} -DCASE=${case}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_log} "${out}${err}" PARENT_SCOPE)
endfunction()

configure(distinct rc log)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "one owner per path should configure:\n${log}")
endif()

foreach(case twice packaged)
  if(case STREQUAL "twice")
    set(expected "assets/shared.png is written by both gen_a and gen_b")
  else()
    set(expected "assets/shared.png is written by both gen_a and holder \\(packaged_data\\)")
  endif()
  configure(${case} rc log)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${case}: a path with two owners configured")
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${log}")
  if(NOT flat MATCHES "${expected}")
    message(FATAL_ERROR "${case}: the configure failed without naming both owners:\n${log}")
  endif()
endforeach()
message(STATUS "art owners: one owner configures, two owners stop the configure")
