# Start-up to the first shown frame, and peak memory: each shipped program against a window of
# plain toolkit widgets built from its own layout table, and against an empty window of its size.
# `bench_startup` starts all three as whole processes with the first-frame probe loaded.
add_library(firstFrameProbe MODULE startup/FirstFrameProbe.cpp)
target_link_libraries(firstFrameProbe PRIVATE Qt6::Core)

add_executable(firstFrame_bare startup/bareWindow.cpp)
target_link_libraries(firstFrame_bare PRIVATE Qt6::Widgets)
add_executable(firstFrame_empty startup/emptyWindow.cpp)
target_link_libraries(firstFrame_empty PRIVATE Qt6::Widgets)

add_executable(bench_startup startup/startupBench.cpp)
target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
target_compile_definitions(bench_startup PRIVATE
  FIRST_FRAME_PROBE="$<TARGET_FILE:firstFrameProbe>"
  BASELINE_DIR="$<TARGET_FILE_DIR:firstFrame_bare>"
  PROGRAM_DIR="${CMAKE_BINARY_DIR}"
  LAYOUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/layouts")
add_dependencies(bench_startup firstFrameProbe firstFrame_bare firstFrame_empty)
