// Compares the shots two builds took on the same roads: byte for byte, except where a shot's
// road showed a JPEG picture. JPEG files are decoded by libjpeg-turbo natively and by
// stb_image in the cross builds, whose roundings differ by up to 3 levels.
//
//   node compare_shots.cjs REFERENCE_DIR OTHER_DIR TRACE_DIR
// Prints one line per shot that differs; exits 1 when any differs beyond what is allowed.
'use strict';

const fs = require('fs');
const path = require('path');
const {readPng} = require('../web/png.cjs');

const kJpegRounding = 3;

function largestDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let largest = 0;
  for (let i = 0; i < a.rgba.length; ++i) largest = Math.max(largest, Math.abs(a.rgba[i] - b.rgba[i]));
  return largest;
}

const [reference, other, traces] = process.argv.slice(2);
let failed = false;
const shots = fs.readdirSync(reference).filter((name) => name.endsWith('.png'));
for (const name of shots) {
  const mine = path.join(reference, name), theirs = path.join(other, name);
  if (!fs.existsSync(theirs)) {
    console.log(`${name}: missing from the other build`);
    failed = true;
    continue;
  }
  const a = fs.readFileSync(mine), b = fs.readFileSync(theirs);
  if (a.equals(b)) continue;
  // The road's trace (its dumps name every picture shown) tells whether a JPEG was on screen.
  const road = name.split(/[-.]/)[0];   // a shot's name starts with its road's
  const trace = path.join(traces, `${road}.reference.trace`);
  const showedJpeg = fs.existsSync(trace) && /pic=\S+\.jpe?g\b/i.test(fs.readFileSync(trace, 'latin1'));
  const largest = largestDifference(readPng(a), readPng(b));
  const allowed = showedJpeg ? kJpegRounding : 0;
  console.log(`${name}: differs by up to ${largest}${showedJpeg ? ' (a JPEG picture was shown)' : ''}`);
  if (largest > allowed) failed = true;
}
console.log(`${shots.length} shots compared`);
process.exit(failed ? 1 : 0);
