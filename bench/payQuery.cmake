# The income query: refreshing a band query on a 100,000-row Jet table against the same rows in a
# native SQLite file queried directly.
find_package(SQLite3 REQUIRED)
add_executable(bench_payQuery payQuery/PayQueryBench.cpp)
target_link_libraries(bench_payQuery PRIVATE prjPayQuery_forms staffTable SQLite::SQLite3 benchmark::benchmark)
