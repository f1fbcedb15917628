#!/usr/bin/env bash
# Builds the web page with Debian's emscripten in a build tree of its own, taking the art
# pack from the native build it belongs to.
#
#   build_page.sh SOURCE_DIR PAGE_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail
source=$1 build=$2 native=$3
cmake -S "$source" -B "$build" --toolchain "$source/cmake/emscripten.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DWEDDING_TESTS=OFF -DWEDDING_BENCH=OFF -DWEDDING_HOST_BUILD="$native" >/dev/null
cmake --build "$build" -j"$(nproc)"
