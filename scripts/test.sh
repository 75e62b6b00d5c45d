#!/usr/bin/env bash
# Builds everything (plug-in, tests, benchmarks) and runs the tests, then runs them again in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, then runs the tests that start
# threads of their own in a ThreadSanitizer build. The tests run on a virtual X display: the
# window tests put components into real windows (tests/support/WindowHarness.h).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs="${JOBS:-$(nproc)}"
# -noreset: with many short test processes the server would otherwise reset whenever the last
# one disconnects, refusing the processes that connect meanwhile.
display=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/test -j "$jobs"
"${display[@]}" ctest --test-dir build/test -j "$jobs" --output-on-failure

# The sanitizer builds use clang, which builds them in less than half the time gcc takes; -O1
# without debug info keeps the instrumented framework affordable on 2 cores.
sanitizer_build=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLARO_BUILD_BENCH=OFF
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG")

cmake -S . -B build/sanitize "${sanitizer_build[@]}" -DQUILLARO_SANITIZE=ON
cmake --build build/sanitize -j "$jobs" --target quillaro_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "${display[@]}" ctest --test-dir build/sanitize -j "$jobs" --output-on-failure

# ThreadSanitizer, with its static runtime: only the test files that start threads
# (tests/CMakeLists.txt picks them), the host-state stress test among them.
cmake -S . -B build/tsan "${sanitizer_build[@]}" -DQUILLARO_SANITIZE_THREAD=ON
cmake --build build/tsan -j "$jobs" --target quillaro_thread_tests
"${display[@]}" ctest --test-dir build/tsan -j "$jobs" --output-on-failure
