#!/usr/bin/env bash
# Configures the tree for Ninja in a build folder of its own and has Ninja read the whole
# build, without building it (-n).
#
#   ninja_test.sh SOURCE_DIR BUILD_DIR NINJA
set -euo pipefail
source=$1 build=$2 ninja=$3
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja" >"$build.log" 2>&1 || {
  tail -20 "$build.log"; exit 1; }
"$ninja" -C "$build" -n >/dev/null
