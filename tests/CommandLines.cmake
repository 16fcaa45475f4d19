# cmake -DPROGRAMS=<file;file...> -DVERSION=<x.y.z> -DSCRATCH=<folder> -P CommandLines.cmake
# Every program and tool answers --help (usage on standard output, exit 0) and --version (its name
# and the suite's version, exit 0) without a display, refuses an unknown option with one line on
# standard error and exit 2, and takes none of them for a file name (nothing is written where it
# runs).
set(failures "")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name "${program}" NAME)
  foreach(option --help --version)
    execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program}" ${option}
                    WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
      string(APPEND failures "${name} ${option}: exit ${status}, standard error \"${err}\"\n")
    elseif(option STREQUAL "--help" AND NOT out MATCHES "^用法：")
      string(APPEND failures "${name} --help: no usage on standard output\n")
    elseif(option STREQUAL "--version" AND NOT out MATCHES " ${VERSION}\n$")
      string(APPEND failures "${name} --version: \"${out}\"\n")
    endif()
  endforeach()
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${program}" --no-such-option
                  WORKING_DIRECTORY "${SCRATCH}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  if(NOT status EQUAL 2 OR NOT count EQUAL 1 OR NOT out STREQUAL "")
    string(APPEND failures "${name} --no-such-option: exit ${status}, standard error \"${err}\"\n")
  endif()
endforeach()
file(GLOB left "${SCRATCH}/*")
if(left)
  string(APPEND failures "written where they ran: ${left}\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
