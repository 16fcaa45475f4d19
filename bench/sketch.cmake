# Freehand drawing on the drawing pad: one mouse move with the pen down, its segment and its repaint.
add_executable(bench_sketch sketch/SketchBench.cpp)
target_link_libraries(bench_sketch PRIVATE prjSketch_forms Qt6::Test benchmark::benchmark)
