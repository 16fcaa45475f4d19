# Counting a long text by class on the text statistics form after an edit, after a new text and
# unchanged, against one plain pass over it.
add_executable(bench_textcount textcount/TextCountBench.cpp)
target_include_directories(bench_textcount PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(bench_textcount PRIVATE prjTextCount_forms Qt6::Test benchmark::benchmark)
