# Start-up to the first shown frame, and peak memory: each shipped program against a window of
# plain toolkit widgets built from its own layout table, and against an empty window of its size.
# `bench_startup` starts all three as whole processes with the first-frame probe loaded.
add_library(firstFrameProbe MODULE startup/FirstFrameProbe.cpp)
target_link_libraries(firstFrameProbe PRIVATE Qt6::Core)
target_include_directories(firstFrameProbe PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

add_executable(firstFrame_bare startup/bareWindow.cpp)
target_link_libraries(firstFrame_bare PRIVATE Qt6::Widgets)
add_executable(firstFrame_empty startup/emptyWindow.cpp)
target_link_libraries(firstFrame_empty PRIVATE Qt6::Widgets)

add_executable(bench_startup startup/startupBench.cpp)
target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
target_include_directories(bench_startup PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(bench_startup PRIVATE
  FIRST_FRAME_PROBE="$<TARGET_FILE:firstFrameProbe>"
  BASELINE_DIR="$<TARGET_FILE_DIR:firstFrame_bare>"
  PROGRAM_DIR="${CMAKE_BINARY_DIR}"
  LAYOUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/layouts")
add_dependencies(bench_startup firstFrameProbe firstFrame_bare firstFrame_empty)

# Runs dumpLayouts_<program> at build time into layouts/<program>/, stamped into layoutStamps.
macro(dump_layouts program)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layouts/${program}.stamp)
  add_custom_command(OUTPUT ${stamp}
                     # A settings folder of its own, as each program the benchmark starts has:
                     # the developer's drive map does not change what the bare window shows.
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/layouts/settings
                     COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/layouts/settings
                             $<TARGET_FILE:dumpLayouts_${program}> ${CMAKE_CURRENT_BINARY_DIR}/layouts/${program}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS dumpLayouts_${program}
                     COMMENT "Layout tables of ${program} for the start-up benchmark")
  list(APPEND layoutStamps ${stamp})
endmacro()

# The layout tables of every deliverable's forms, as the bare window reads them: one dumper a
# deliverable (their plain functions may share names), over the form list that tests/ makes from
# the deliverable's CMake call (its library of that list); the start-up form is the one that call
# names.
set(layoutStamps "")
set(startupPrograms "")
foreach(deliverable IN LISTS FORMS_ALL_DELIVERABLES)
  get_property(startUp GLOBAL PROPERTY FORMS_START_UP_${deliverable})
  if(NOT startUp OR NOT TARGET ${deliverable})
    continue()
  endif()
  list(APPEND startupPrograms "${deliverable}:${startUp}")
  get_target_property(resources ${deliverable}_forms FORMS_RESOURCES)
  if(NOT resources)
    set(resources "")
  endif()
  add_executable(dumpLayouts_${deliverable} startup/dumpLayouts.cpp ${resources})
  target_link_libraries(dumpLayouts_${deliverable} PRIVATE ${deliverable}_everyForm)
  dump_layouts(${deliverable})
endforeach()
# The control library's host, started with --register: its form with the first control it places,
# from the host's and the control's own tables.
if(TARGET flipHost)
  add_executable(dumpLayouts_flipHost startup/dumpLayouts.cpp startup/hostForm.cpp)
  target_link_libraries(dumpLayouts_flipHost PRIVATE everyForm flipHost_forms FlipPicture_forms)
  dump_layouts(flipHost)
  target_compile_definitions(bench_startup PRIVATE HOST_PROGRAM="$<TARGET_FILE:flipHost>")
  add_dependencies(bench_startup flipHost)
endif()
add_custom_target(startupLayouts ALL DEPENDS ${layoutStamps})
add_dependencies(bench_startup startupLayouts)
list(JOIN startupPrograms "," startupPrograms)
target_compile_definitions(bench_startup PRIVATE STARTUP_PROGRAMS="${startupPrograms}")

# A form that asks something as it loads ends its dumper with what it asked, so that the build
# stops with a message instead of waiting on a box no one sees: the income query with drive E
# mapped to an empty folder, where its sample is not found.
if(FORMS_TESTS AND TARGET dumpLayouts_prjPayQuery)
  set(askedDir "${CMAKE_CURRENT_BINARY_DIR}/dumpLayoutsAsked")
  file(MAKE_DIRECTORY "${askedDir}/config/coursework" "${askedDir}/empty")
  file(WRITE "${askedDir}/config/coursework/forms.conf" "[drives]\nE=${askedDir}/empty\n")
  add_test(NAME startup.layoutDumperEndsWhenAFormAsks
           COMMAND ${CMAKE_COMMAND} -E env "XDG_CONFIG_HOME=${askedDir}/config" QT_QPA_PLATFORM=offscreen
                   $<TARGET_FILE:dumpLayouts_prjPayQuery> "${askedDir}/layouts")
  set_tests_properties(startup.layoutDumperEndsWhenAFormAsks PROPERTIES
                       PASS_REGULAR_EXPRESSION "a form asked, as it loaded: .*职工信息.mdb" TIMEOUT 60)
endif()
