# Start-up to the first shown frame, and peak memory: each program against a bare Qt window with
# the same controls, built the same way. `bench_startup` starts both as whole processes.
add_library(firstFrameProbe STATIC startup/FirstFrameProbe.cpp startup/FirstFrameProbe.h)
target_link_libraries(firstFrameProbe PUBLIC Qt6::Widgets)

add_executable(firstFrame_bare startup/firstFrameBare.cpp)
target_link_libraries(firstFrame_bare PRIVATE firstFrameProbe)
target_compile_definitions(firstFrame_bare PRIVATE FIRST_FRAME_ICON="${CMAKE_SOURCE_DIR}/prjStaffTransfer/res/arrow.ico")

get_target_property(STAFF_RESOURCES prjStaffTransfer_forms FORMS_RESOURCES)
add_executable(firstFrame_prjStaffTransfer startup/firstFrameStaffTransfer.cpp ${STAFF_RESOURCES})
target_link_libraries(firstFrame_prjStaffTransfer PRIVATE prjStaffTransfer_forms firstFrameProbe)

add_executable(bench_startup startup/startupBench.cpp)
target_link_libraries(bench_startup PRIVATE benchmark::benchmark)
target_compile_definitions(bench_startup PRIVATE
  FIRST_FRAME_DIR="$<TARGET_FILE_DIR:firstFrame_bare>")
add_dependencies(bench_startup firstFrame_bare firstFrame_prjStaffTransfer)
