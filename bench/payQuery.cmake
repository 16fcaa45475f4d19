# The income query: refreshing a band query on a 100,000-row Jet table against the same rows in a
# native SQLite file queried directly.
find_package(SQLite3 REQUIRED)
add_executable(bench_payQuery payQuery/PayQueryBench.cpp)
target_link_libraries(bench_payQuery PRIVATE formsData staffTable SQLite::SQLite3 benchmark::benchmark)
target_include_directories(bench_payQuery PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

# The income query at scale as whole processes: the form's first frame over a million rows, and the
# query tool's peak memory over a million rows, each with the probes that read a process's own peak.
add_library(peakMemoryProbe MODULE payQuery/PeakMemoryProbe.cpp)
target_include_directories(peakMemoryProbe PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_executable(bench_payQueryProcesses payQuery/ProcessesBench.cpp)
target_link_libraries(bench_payQueryProcesses PRIVATE staffTable Qt6::Core benchmark::benchmark)
target_include_directories(bench_payQueryProcesses PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(bench_payQueryProcesses PRIVATE
  PAY_QUERY_PROGRAM="$<TARGET_FILE:prjPayQuery>" QUERY_DATABASE="$<TARGET_FILE:queryDatabase>"
  FIRST_FRAME_PROBE="$<TARGET_FILE:firstFrameProbe>" PEAK_MEMORY_PROBE="$<TARGET_FILE:peakMemoryProbe>")
add_dependencies(bench_payQueryProcesses prjPayQuery queryDatabase firstFrameProbe peakMemoryProbe)
