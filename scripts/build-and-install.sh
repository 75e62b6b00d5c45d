#!/usr/bin/env bash
# Builds the VST3 (installed into ~/.vst3) and the standalone app.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs="${JOBS:-$(nproc)}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLARO_BUILD_TESTS=OFF -DQUILLARO_BUILD_BENCH=OFF -DQUILLARO_COPY_PLUGIN=ON
cmake --build build/release -j "$jobs" --target Quillaro_VST3 Quillaro_Standalone

echo
echo "VST3 installed:  ~/.vst3/ORVANE Quillaro.vst3"
echo "Standalone app:  build/release/Quillaro_artefacts/Release/Standalone/ORVANE Quillaro"
