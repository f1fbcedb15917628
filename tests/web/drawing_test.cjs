// How the page draws, in Debian's headless chromium (WebGL through its built-in software
// GL): on each device shape below the canvas's backing store holds the device's pixels (its
// longer side capped), the renderer is the one expected (WebGL 2, WebGL 1 when asked for,
// software when asked for or when the browser refuses WebGL), and the game's screen is a
// frame of true aspect: the round play button measures round, the bands around the frame
// show the scene carried on (not black), a tap there hits nothing, and a phone held
// sideways shows the picture asking to turn it. On the phone the game is played into a
// level, where at rest the page must touch neither the GL context nor the canvas and keep
// its main thread nearly idle; there too the sound starts on the first touch and is
// suspended while the page is hidden.
//
//   node drawing_test.cjs --page PAGE_DIR --chromium CHROMIUM --out DIR
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {serve} = require('../../web/serve.cjs');
const {options, until, launchChromium, run} = require('./harness.cjs');
const {readPng} = require('./png.cjs');
const {screenBox, designToCss, faceSize, darkBandShare} = require('./frame_check.cjs');

const kPatience = 60000;
const kLongestBacking = 2560;      // the canvas's longer side with WebGL
const kLongestSoftware = 1024;     // and with the software renderer
const kIdleBusyShare = 0.03;       // of the main thread, at rest in a level
const kRoundness = 0.07;           // a round picture's width against its height
const kDarkBands = 0.01;           // the share of band pixels that may be near black
// The centres of the play button and of the level screen's picture in the game's design
// space (768 x 1024, origin at the bottom left): their places in the scene's layer, which
// the tall-screen profile squeezes by 0.8 about the middle row.
const kPlay = {x: 441, y: 512 + (250 - 512) * 0.8};
const kFirstLevel = {x: 393, y: 512 + (485 - 512) * 0.8};

const kDevices = [
  {name: 'phone', viewport: {width: 390, height: 844}, scale: 3, mobile: true, renderer: 'webgl2', playsALevel: true},
  {name: 'tablet', viewport: {width: 1024, height: 1366}, scale: 2, mobile: true, renderer: 'webgl2'},
  {name: 'phone-sideways', viewport: {width: 844, height: 390}, scale: 3, mobile: true, renderer: 'webgl2',
   sideways: true},
  {name: 'phone-webgl1', viewport: {width: 390, height: 844}, scale: 3, mobile: true, query: 'renderer=webgl1',
   renderer: 'webgl1'},
  {name: 'phone-software', viewport: {width: 390, height: 844}, scale: 3, mobile: true, query: 'renderer=software',
   renderer: 'software'},
  {name: 'phone-refusing-webgl', viewport: {width: 390, height: 844}, scale: 3, mobile: true, refuseWebGl: true,
   renderer: 'software', playsALevel: true},
];

// Probes put in the page before its own script: the tasks that call on any WebGL context
// are counted, and those of them that draw (clear or draw triangles), and so are the 2D
// context's putImageData calls; the audio context is kept where the test sees it; and
// (when asked) the browser refuses WebGL as one with WebGL switched off does.
function probes(refuseWebGl) {
  window.drawProbe = {glTasks: 0, drawingTasks: 0, puts: 0, audio: null};
  let inTask = false, drewInTask = false;
  for (const Context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!Context) continue;
    for (const name of Object.getOwnPropertyNames(Context.prototype)) {
      const descriptor = Object.getOwnPropertyDescriptor(Context.prototype, name);
      if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
      const call = descriptor.value;
      const draws = name === 'clear' || name === 'drawElements';
      Context.prototype[name] = function (...args) {
        if (!inTask) {
          inTask = true;
          drewInTask = false;
          window.drawProbe.glTasks += 1;
          queueMicrotask(() => { inTask = false; });
        }
        if (draws && !drewInTask) {
          drewInTask = true;
          window.drawProbe.drawingTasks += 1;
        }
        return call.apply(this, args);
      };
    }
  }
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.drawProbe.puts += 1;
    return put.apply(this, args);
  };
  const Audio = window.AudioContext;
  window.AudioContext = class extends Audio {
    constructor(...args) {
      super(...args);
      window.drawProbe.audio = this;
    }
  };
  if (refuseWebGl) {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
    };
  }
}

// Taps `place` until the trace names `scene` (a tap before the buttons listen does nothing).
async function tapInto(page, place, scene, sawScene) {
  const end = Date.now() + kPatience;
  const at = designToCss(await screenBox(page), place);
  while (!sawScene(scene)) {
    assert(Date.now() < end, scene + ' never came');
    await page.touchscreen.tap(at.x, at.y);
    await until(scene, () => sawScene(scene), 1500).catch(() => {});
  }
}

// The main thread's busy share over `ms` of wall time, from chromium's own task metrics.
async function busyShare(page, ms) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const taskSeconds = async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const before = await taskSeconds(), start = Date.now();
  await page.waitForTimeout(ms);
  const busy = (await taskSeconds()) - before, seconds = (Date.now() - start) / 1000;
  await session.detach();
  return busy / seconds;
}

async function checkDevice(browser, address, device, out) {
  const context = await browser.newContext({viewport: device.viewport, deviceScaleFactor: device.scale,
                                            hasTouch: true, isMobile: device.mobile});
  await context.addInitScript(probes, Boolean(device.refuseWebGl));
  const page = await context.newPage();
  const lines = [], failures = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => failures.push(String(error)));
  const sawScene = (name) => lines.some((l) => l.startsWith('trace ') && l.split(' ')[2] === 'scene' &&
                                               l.split(' ')[3] === name);
  try {
    await page.goto(`http://127.0.0.1:${address.port}/?trace=1${device.query ? '&' + device.query : ''}`);
    await until('the main screen', () => sawScene('MainScreen') || failures.length);
    assert.deepStrictEqual(failures, []);
    assert(lines.includes('renderer: ' + device.renderer), `${device.name}: renderer ${device.renderer}`);

    // The backing store: the canvas's CSS size times the device's pixel ratio, capped.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('game'), r = c.getBoundingClientRect();
      return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height};
    });
    const cap = device.renderer === 'software' ? kLongestSoftware : kLongestBacking;
    const scale = Math.min(device.scale, cap / Math.max(canvas.cssWidth, canvas.cssHeight));
    console.log(`${device.name}: canvas ${canvas.width}x${canvas.height} backing for ` +
                `${canvas.cssWidth}x${canvas.cssHeight} CSS pixels at ${device.scale}x, ${device.renderer}`);
    assert(Math.abs(canvas.width - canvas.cssWidth * scale) <= 1 && Math.abs(canvas.height - canvas.cssHeight * scale) <= 1,
           `${device.name}: the backing store is the device's pixels`);

    await page.waitForTimeout(2500);   // the title's buttons come in
    const shot = path.join(out, `${device.name}_main.png`);
    await page.screenshot({path: shot});
    const image = readPng(fs.readFileSync(shot));
    let lit = 0;
    for (let i = 0; i < image.rgba.length; i += 4) if (image.rgba[i] + image.rgba[i + 1] > 60) lit += 1;
    assert(lit > image.rgba.length / 4 / 2, `${device.name}: the frame shows the title`);

    // The frame: the play button round, the bands the scene's, the turn picture sideways.
    const box = await screenBox(page);
    const centre = designToCss(box, kPlay);
    const face = faceSize(image, {x: centre.x * device.scale, y: centre.y * device.scale});
    const frame = {x0: Math.round(box.left * device.scale), y0: Math.round(box.top * device.scale),
                   x1: Math.round((box.left + box.width) * device.scale), y1: Math.round((box.top + box.height) * device.scale)};
    const dark = darkBandShare(image, frame);
    console.log(`${device.name}: frame ${frame.x1 - frame.x0}x${frame.y1 - frame.y0} at ${frame.x0},${frame.y0}; ` +
                `the play button's face ${face.across.toFixed(1)} across, ${face.down.toFixed(1)} down; ` +
                `bands ${dark === null ? 'none' : (dark * 100).toFixed(2) + ' % near black'}`);
    assert(Math.abs(face.ratio - 1) <= kRoundness, `${device.name}: the play button measures round`);
    assert(dark === null || dark <= kDarkBands, `${device.name}: the bands are not black`);
    assert.strictEqual(await page.isVisible('#turn'), Boolean(device.sideways), `${device.name}: the turn picture`);
    if (device.sideways) {
      // A tap in the band beside the play button is off the game's screen: nothing happens.
      await page.touchscreen.tap(box.left + box.width + 20, centre.y);
      await page.waitForTimeout(1500);
      assert(!sawScene('LevelScreen'), `${device.name}: a tap in a band hits nothing`);
      await tapInto(page, kPlay, 'LevelScreen', sawScene);
    }

    if (!device.playsALevel) return;
    await tapInto(page, kPlay, 'LevelScreen', sawScene);
    await page.waitForTimeout(1500);
    await tapInto(page, kFirstLevel, 'MenHaldi', sawScene);
    await page.waitForTimeout(3000);   // the fade, the scene's entrance, its listeners

    // At rest (a touch in a band, on nothing, keeps the hint hand away for 4 s) the
    // characters only blink now and then: the GL context is touched only to draw a frame
    // that changed, and seldom; the main thread stays nearly idle. A loaded machine only
    // adds to the busy share, so the quietest of three rests is the page's own.
    const kRestSeconds = 3;
    const band = await screenBox(page);
    const rest = async () => {
      await page.touchscreen.tap(band.left + band.width / 2, band.top / 2);
      await page.waitForTimeout(300);
      const before = await page.evaluate(() => ({...window.drawProbe, audio: null}));
      const share = await busyShare(page, kRestSeconds * 1000);
      const after = await page.evaluate(() => ({...window.drawProbe, audio: null}));
      return {share, glTasks: after.glTasks - before.glTasks, drawn: after.drawingTasks - before.drawingTasks,
              puts: after.puts - before.puts};
    };
    let quietest = await rest();
    for (let tries = 1; tries < 3 && quietest.share > kIdleBusyShare; ++tries) {
      const again = await rest();
      if (again.share < quietest.share) quietest = again;
    }
    const {share, glTasks, drawn, puts} = quietest;
    console.log(`${device.name}: at rest in a level the main thread is busy ${(share * 100).toFixed(2)} % of the ` +
                `time; over ${kRestSeconds} s ${glTasks} tasks touched the GL context, ${drawn} of them drawing, ` +
                `${puts} canvas copies`);
    assert.strictEqual(glTasks, drawn, `${device.name}: the GL context touched only to draw`);
    // Each blink closes and opens eyes: a few frames a second at most, of the 60 shown.
    assert(drawn + puts <= 3 * kRestSeconds, `${device.name}: a still scene is not drawn again`);
    assert(share <= kIdleBusyShare, `${device.name}: the main thread idle at rest`);
    await page.screenshot({path: path.join(out, `${device.name}_level.png`)});
    // Then the hint hand comes and taps: a figure to read, a scene that moves.
    await page.waitForTimeout(1500);
    const withHint = await busyShare(page, kRestSeconds * 1000);
    console.log(`${device.name}: with the hint hand moving the main thread is busy ${(withHint * 100).toFixed(2)} %`);
    await page.screenshot({path: path.join(out, `${device.name}_hint.png`)});

    // The sound: running since the first touch, suspended while hidden, back when shown.
    const audioState = () => page.evaluate(() => window.drawProbe.audio && window.drawProbe.audio.state);
    await until('the sound running', async () => (await audioState()) === 'running', 5000);
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', {value, configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await until('the sound suspended', async () => (await audioState()) === 'suspended', 5000);
    await setHidden(false);
    await until('the sound back', async () => (await audioState()) === 'running', 5000);
    assert.deepStrictEqual(failures, []);
  } finally {
    fs.writeFileSync(path.join(out, `${device.name}.log`), lines.join('\n') + '\n');
    await context.close();
  }
}

async function main() {
  const args = options(['page', 'chromium', 'out']);
  fs.rmSync(args.out, {recursive: true, force: true});
  fs.mkdirSync(args.out, {recursive: true});
  const server = serve({root: path.resolve(args.page), port: 0, lan: false});
  await new Promise((resolve) => server.once('listening', resolve));
  const browser = await launchChromium(args.chromium);
  try {
    for (const device of kDevices) await checkDevice(browser, server.address(), device, args.out);
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
