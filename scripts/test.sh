#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then in the release build; then builds the fuzz targets with clang.
# Every build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORMS_SANITIZE=ON -DFORMS_TESTS=ON -DFORMS_WERROR=ON
cmake --build build-sanitize -j "$jobs"
(
  cd build-sanitize
  # The leak checker of this compiler's runtime can crash walking a thread's dynamic TLS blocks
  # (a tracer fault at a small address, "LeakSanitizer has encountered a fatal error"); it then
  # tracks none. Leaks in the heap are found as before.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
  LSAN_OPTIONS="suppressions=$PWD/../scripts/lsan-toolkit.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$jobs"
)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DFORMS_TESTS=ON -DFORMS_BENCH=ON -DFORMS_WERROR=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# The fuzz targets, with the other compiler: they build warning-free too (tools/dev/fuzz.sh runs them).
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DFORMS_FUZZ=ON \
      -DFORMS_TESTS=OFF -DFORMS_WERROR=ON
cmake --build build-fuzz -j "$jobs" --target fuzzers
