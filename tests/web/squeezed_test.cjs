// The page's art pack against the native one: every file of the pack is in exactly one
// package, and every file the page squeezed stays within the tolerance its kind states
// (pictures: the premultiplied channels' mean step and the share of pixels far off;
// sounds: length and loudness), measured on the decoded files.
//
//   node squeezed_test.cjs --page PAGE_DIR --assets ASSETS_DIR
'use strict';

const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const squeeze = require('../../web/squeeze.cjs');
const {options, run} = require('./harness.cjs');

async function main() {
  const args = options(['page', 'assets']);
  const contentFile = fs.readdirSync(args.page).find((f) => /^content\.[0-9a-f]{16}\.js$/.test(f));
  const content = JSON.parse(/self\.weddingContent = (.*);\n$/.exec(fs.readFileSync(path.join(args.page, contentFile), 'utf8'))[1]);
  const packed = new Map();
  for (const pack of Object.values(content.packages)) {
    const bytes = fs.readFileSync(path.join(args.page, pack.url));
    assert.strictEqual(bytes.length, pack.size, pack.url);
    for (const file of pack.files) {
      const name = path.basename(file.path);
      assert(!packed.has(name), name + ' is in two packages');
      packed.set(name, bytes.subarray(file.offset, file.offset + file.size));
    }
  }
  const native = fs.readdirSync(args.assets).filter((f) => fs.statSync(path.join(args.assets, f)).isFile());
  assert.deepStrictEqual([...packed.keys()].sort(), native.sort(), 'the page holds the whole pack');

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'squeezed-test-'));
  const worst = {picture: {meanStep: 0, farShare: 0}, sound: {seconds: 0, decibels: 0}};
  let pictures = 0, sounds = 0, before = 0, after = 0;
  try {
    const changed = native.filter((name) => !packed.get(name).equals(fs.readFileSync(path.join(args.assets, name))));
    let next = 0;
    await Promise.all(Array.from({length: Math.min(4, os.cpus().length)}, async (unused, lane) => {
      while (next < changed.length) {
        const name = changed[next++];
        const original = path.join(args.assets, name);
        const copy = path.join(work, `${lane}-${name}`);
        fs.writeFileSync(copy, packed.get(name));
        before += fs.statSync(original).size;
        after += packed.get(name).length;
        if (name.endsWith('.mp3')) {
          const d = squeeze.soundDistance(await squeeze.measureSound(original), await squeeze.measureSound(copy));
          assert(squeeze.withinSoundTolerance(d), `${name}: ${JSON.stringify(d)}`);
          for (const k of Object.keys(worst.sound)) worst.sound[k] = Math.max(worst.sound[k], d[k]);
          ++sounds;
        } else {
          const d = squeeze.pictureDistance(await squeeze.decodePicture(original), await squeeze.decodePicture(copy));
          assert(squeeze.withinPictureTolerance(d), `${name}: ${JSON.stringify(d)}`);
          for (const k of Object.keys(worst.picture)) worst.picture[k] = Math.max(worst.picture[k], d[k]);
          ++pictures;
        }
        fs.rmSync(copy);
      }
    }));
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
  console.log(`squeezed ${pictures} pictures and ${sounds} sounds, ${(before / 1e6).toFixed(2)} MB to ` +
              `${(after / 1e6).toFixed(2)} MB; worst picture: mean step ${worst.picture.meanStep.toFixed(2)}, ` +
              `${(100 * worst.picture.farShare).toFixed(3)} % far off; worst sound: ` +
              `${(1000 * worst.sound.seconds).toFixed(0)} ms, ${worst.sound.decibels.toFixed(2)} dB`);
}

run(main);
