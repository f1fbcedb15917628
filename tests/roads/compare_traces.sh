#!/usr/bin/env bash
# Plays the same roads on two builds of `wedding` and fails unless their traces are equal
# line for line and their shots byte for byte (compare_shots.cjs says where JPEG pictures
# allow a little): the haldi road, and a visit of each level of the reference's level table
# (`wedding --levels`) from launch.
#
#   compare_traces.sh REFERENCE_WEDDING OTHER_WEDDING WORK_DIR
#
# Each program is run as `PROGRAM --headless --script FILE --trace FILE`; OTHER_WEDDING may
# be a script that starts the other build under an emulator.
set -euo pipefail
reference=$1 other=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

cp "$here/haldi_road.script" "$work/haldi_road.script"
levels=$("$reference" --levels | cut -d' ' -f1)
[ -n "$levels" ] || { echo "$reference --levels listed no level"; exit 1; }
for n in $levels; do
  road="$work/level$(printf %02d "$n").script"
  { printf 'wait 2.1\ntap 441 250\nwait 3.6\n'
    for _ in $(seq 2 "$n"); do printf 'tap 711 512\nwait 1.1\n'; done
    sed "s/@level@/level$(printf %02d "$n")/" "$here/level_visit.script"; } > "$road"
done

failed=0
for road in "$work"/*.script; do
  name=$(basename "$road" .script)
  for side in reference other; do
    program=$reference
    [ "$side" = other ] && program=$other
    mkdir -p "$work/$side"
    sed "s|@shots@|$work/$side|g" "$road" > "$work/$name.$side.script"
    if ! "$program" --headless --script "$work/$name.$side.script" --trace "$work/$name.$side.trace" \
         2>"$work/$name.$side.log"; then
      echo "$name: the $side build failed (see $work/$name.$side.log)"
      failed=1
    fi
  done
  if ! cmp -s "$work/$name.reference.trace" "$work/$name.other.trace"; then
    echo "$name: the traces differ"
    diff "$work/$name.reference.trace" "$work/$name.other.trace" | head -20 || true
    failed=1
  else
    echo "$name: $(wc -l < "$work/$name.reference.trace") trace lines equal"
  fi
done
node "$here/compare_shots.cjs" "$work/reference" "$work/other" "$work" || failed=1
exit "$failed"
