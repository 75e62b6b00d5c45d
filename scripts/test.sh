#!/usr/bin/env bash
# Builds everything (plug-in, tests, benchmarks) and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs="${JOBS:-$(nproc)}"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure
