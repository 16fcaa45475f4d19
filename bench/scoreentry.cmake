# Adding many entries on the score entry form and saving them, against one fwrite of the same bytes.
add_executable(bench_scoreentry scoreentry/ScoreEntryBench.cpp)
target_include_directories(bench_scoreentry PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(bench_scoreentry PRIVATE prjScoreEntry_forms benchmark::benchmark)
