// Smaller files for the page, each only where it looks and sounds the same: a picture
// becomes a palette PNG (pngquant) or, when it has no transparency, a JPEG (cjpeg),
// whichever is smaller and within the picture tolerance; a sound is encoded again at a
// lower bit rate (lame) when it stays within the sound tolerance. The tolerances are
// measured here, on the decoded pictures and sounds, and the page's test measures the
// packed page with the same functions.
'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const util = require('util');

const run = util.promisify(childProcess.execFile);
const kBig = {maxBuffer: 256 << 20, encoding: 'buffer'};

// A picture may move each premultiplied channel by this much on average, and only this
// share of its pixels may move any channel by more than kFarStep.
const kPictureTolerance = {meanStep: 1.5, farStep: 24, farShare: 0.005};
// A sound keeps its length within 60 ms (the encoder's padding) and its loudness within 1 dB.
const kSoundTolerance = {seconds: 0.06, decibels: 1.0};
const kSoundBitRate = 48;   // kbit/s, mono: the voices, effects and music of a phone game
const kJpegQuality = 90;
// Bumped when a recipe changes, so that the cache makes everything again.
const kRecipe = 'pngquant-q80-100-s3/cjpeg-q90/lame-48k-1';

// Reads a PAM (P7) or PPM (P6) picture into {width, height, rgba}.
function readNetpbm(bytes) {
  const magic = bytes.toString('latin1', 0, 2);
  let width, height, depth, at;
  if (magic === 'P7') {
    const end = bytes.indexOf('ENDHDR\n');
    const header = bytes.toString('latin1', 0, end);
    const field = (name) => Number(new RegExp(`^${name} ([0-9]+)$`, 'm').exec(header)[1]);
    [width, height, depth, at] = [field('WIDTH'), field('HEIGHT'), field('DEPTH'), end + 7];
  } else if (magic === 'P6') {
    const found = /^P6\s+([0-9]+)\s+([0-9]+)\s+255\s/.exec(bytes.toString('latin1', 0, 64));
    [width, height, depth, at] = [Number(found[1]), Number(found[2]), 3, found[0].length];
  } else {
    throw new Error('not a netpbm picture');
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let c = 0; c < 3; ++c) rgba[i * 4 + c] = bytes[at + i * depth + Math.min(c, depth - 1)];
    rgba[i * 4 + 3] = depth === 4 || depth === 2 ? bytes[at + i * depth + depth - 1] : 255;
  }
  return {width, height, rgba};
}

// Decodes a PNG or JPEG file (by its signature) with Debian's tools.
async function decodePicture(file) {
  const head = Buffer.alloc(2);
  const fd = fs.openSync(file, 'r');
  fs.readSync(fd, head, 0, 2, 0);
  fs.closeSync(fd);
  const jpeg = head[0] === 0xff && head[1] === 0xd8;
  const {stdout} = jpeg ? await run('djpeg', ['-pnm', file], kBig) : await run('pngtopam', ['-alphapam', file], kBig);
  return readNetpbm(stdout);
}

// How far two pictures of one size lie apart, compared premultiplied (the colour under a
// transparent pixel does not show).
function pictureDistance(a, b) {
  if (a.width !== b.width || a.height !== b.height) return {meanStep: Infinity, farShare: 1};
  let sum = 0, far = 0;
  const pixels = a.width * a.height;
  for (let i = 0; i < pixels; ++i) {
    const alphaA = a.rgba[i * 4 + 3], alphaB = b.rgba[i * 4 + 3];
    let worst = Math.abs(alphaA - alphaB);
    sum += worst;
    for (let c = 0; c < 3; ++c) {
      const step = Math.abs(a.rgba[i * 4 + c] * alphaA - b.rgba[i * 4 + c] * alphaB) / 255;
      sum += step;
      worst = Math.max(worst, step);
    }
    if (worst > kPictureTolerance.farStep) ++far;
  }
  return {meanStep: sum / (pixels * 4), farShare: far / pixels};
}

const withinPictureTolerance = (d) => d.meanStep <= kPictureTolerance.meanStep && d.farShare <= kPictureTolerance.farShare;

// Length in seconds and RMS level in dB of an MP3 file, decoded by lame and measured by sox.
async function measureSound(file) {
  const {stdout: wave} = await run('lame', ['--quiet', '--decode', file, '-'], kBig);
  const {stderr} = await new Promise((resolve, reject) => {
    const child = childProcess.execFile('sox', ['-t', 'wav', '-', '-n', 'stat'], {encoding: 'utf8'},
                                        (error, stdout, stderr) => (error ? reject(error) : resolve({stdout, stderr})));
    child.stdin.end(wave);
  });
  const value = (name) => Number(new RegExp(`^${name}:\\s+(\\S+)`, 'm').exec(stderr)[1]);
  return {seconds: value('Length \\(seconds\\)'), decibels: 20 * Math.log10(Math.max(value('RMS +amplitude'), 1e-9))};
}

function soundDistance(a, b) {
  return {seconds: Math.abs(a.seconds - b.seconds), decibels: Math.abs(a.decibels - b.decibels)};
}

const withinSoundTolerance = (d) => d.seconds <= kSoundTolerance.seconds && d.decibels <= kSoundTolerance.decibels;

async function squeezePicture(source, work) {
  const original = await decodePicture(source);
  const candidates = [];
  const quantized = path.join(work, 'palette.png');
  // pngquant exits 99 when it cannot keep the quality asked for: the picture stays as it is.
  await run('pngquant', ['--quality=80-100', '--speed', '3', '--strip', '--force', '--output', quantized, source])
      .then(() => candidates.push(quantized), () => {});
  if (original.rgba.every((v, i) => i % 4 !== 3 || v === 255)) {
    const jpeg = path.join(work, 'picture.jpg');
    const {stdout} = await run('pngtopam', [source], kBig);
    const child = childProcess.spawnSync('cjpeg', ['-quality', String(kJpegQuality), '-optimize'], {input: stdout, maxBuffer: 256 << 20});
    if (child.status === 0) { fs.writeFileSync(jpeg, child.stdout); candidates.push(jpeg); }
  }
  let best = source;
  for (const candidate of candidates) {
    if (fs.statSync(candidate).size >= fs.statSync(best).size) continue;
    if (withinPictureTolerance(pictureDistance(original, await decodePicture(candidate)))) best = candidate;
  }
  return best;
}

async function squeezeSound(source, work) {
  const wave = path.join(work, 'sound.wav'), encoded = path.join(work, 'sound.mp3');
  await run('lame', ['--quiet', '--decode', source, wave]);
  await run('lame', ['--quiet', '-m', 'm', '-b', String(kSoundBitRate), wave, encoded]);
  if (fs.statSync(encoded).size >= fs.statSync(source).size) return source;
  const [before, after] = await Promise.all([measureSound(source), measureSound(encoded)]);
  return withinSoundTolerance(soundDistance(before, after)) ? encoded : source;
}

// The squeezed bytes of `source`, made once per content and recipe and kept in `cacheDir`.
async function squeeze(source, cacheDir) {
  const bytes = fs.readFileSync(source);
  const key = crypto.createHash('sha256').update(kRecipe).update(bytes).digest('hex').slice(0, 32);
  const cached = path.join(cacheDir, key);
  if (fs.existsSync(cached)) return fs.readFileSync(cached);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'squeeze-'));
  try {
    const extension = path.extname(source).toLowerCase();
    const isPicture = bytes.length > 8 && (bytes.readUInt32BE(0) === 0x89504e47 || (bytes[0] === 0xff && bytes[1] === 0xd8));
    const best = isPicture && extension !== '.jpg' ? await squeezePicture(source, work)
               : extension === '.mp3' ? await squeezeSound(source, work) : source;
    const result = fs.readFileSync(best);
    fs.mkdirSync(cacheDir, {recursive: true});
    fs.writeFileSync(cached + '.new', result);
    fs.renameSync(cached + '.new', cached);
    return result;
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

module.exports = {
  squeeze, decodePicture, pictureDistance, withinPictureTolerance, measureSound, soundDistance,
  withinSoundTolerance, kPictureTolerance, kSoundTolerance,
};
