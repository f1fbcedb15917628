#!/usr/bin/env bash
# Builds the web page with Debian's emscripten in a build tree of its own, taking the art
# pack from the native build it belongs to.
#
#   build_page.sh SOURCE_DIR PAGE_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail
source=$1 build=$2 native=$3
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
if [ ! -f "$toolchain" ] || ! command -v emcc >/dev/null; then
  echo "emscripten is missing: scripts/install-deps installs it" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs
cmake -S "$source" -B "$build" --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DWEDDING_TESTS=OFF -DWEDDING_BENCH=OFF -DWEDDING_HOST_BUILD="$native" >/dev/null
cmake --build "$build" -j"$(nproc)"
