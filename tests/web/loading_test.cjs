// The page as a phone and a tablet on a slow network fetch it, in Debian's headless chromium:
// a 390x844 phone at 3x and a 768x1024 tablet at 2x, with touch, at 9 Mbit/s with an 85 ms
// round trip and the CPU 4x slower (chromium's own emulation over CDP). It checks the bytes
// and the time before the first frame on both; on the phone, a level started before its
// files are in (the loading picture, then the level), a second visit's bytes (counted by
// the server), offline play after the first visit; and bad input: a package missing, cut
// short or damaged in the cache, a download that fails offline and its retry (a damaged
// cache on a tablet), stored settings holding a NUL or over the size limit, a cancelled
// touch. Screenshots go to --out.
//
//   node loading_test.cjs --page PAGE_DIR --chromium CHROMIUM --out DIR
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {serve} = require('../../web/serve.cjs');
const {options, until, launchChromium, run} = require('./harness.cjs');
const {screenBox, designToCss} = require('./frame_check.cjs');

const kPhone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true, isMobile: true};
const kTablet = {viewport: {width: 768, height: 1024}, deviceScaleFactor: 2, hasTouch: true, isMobile: true};
const kSlowNetwork = {offline: false, latency: 85, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8};
const kSlowerCpu = 4;
const kFirstFrameBytes = 2.5e6;
const kFirstFrameMs = 3000;
const kSecondVisitBytes = 0.5e6;
const kPatience = 60000;
// The game's places in its design space (768 x 1024, origin at the bottom left).
const kPlay = {x: 352.8, y: 330};
const kCard = {x: 384, y: 512};
const kNextCard = {x: 711, y: 512};

// The first frame on the canvas, whichever way the page draws it.
function watchFirstFrame() {
  const mark = () => { if (window.firstFrameAt === undefined) window.firstFrameAt = performance.now(); };
  const wrap = (prototype, name) => {
    if (!prototype || !prototype[name]) return;
    const original = prototype[name];
    prototype[name] = function (...args) { mark(); return original.apply(this, args); };
  };
  wrap(window.CanvasRenderingContext2D && CanvasRenderingContext2D.prototype, 'putImageData');
  for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (gl) for (const name of ['drawArrays', 'drawElements']) wrap(gl.prototype, name);
  }
}

// A page that keeps its console and trace; `fail` collects uncaught errors and console errors.
async function openPage(context, url, out, prepare = async () => {}) {
  const page = await context.newPage();
  await prepare(page);
  const lines = [], failures = [];
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') failures.push(message.text());
  });
  page.on('pageerror', (error) => failures.push(String(error)));
  const scenes = () => lines.filter((l) => / scene /.test(l) && l.startsWith('trace ')).map((l) => l.split(' ')[3]);
  const saw = (scene) => scenes().includes(scene);
  await page.goto(url);
  return {page, lines, failures, scenes, saw, out};
}

// A touch at a place of the game's screen, wherever the page frames it.
async function tap(view, place) {
  const point = designToCss(await screenBox(view.page), place);
  await view.page.touchscreen.tap(point.x, point.y);
}

// Taps until the scene changes (a tap before the buttons listen does nothing).
async function tapInto(view, point, scene) {
  const end = Date.now() + kPatience;
  while (!view.saw(scene)) {
    assert(Date.now() < end, scene + ' never came');
    await tap(view, point);
    await until(scene, () => view.saw(scene), 1500).catch(() => {});
  }
}

async function toLevelScreen(view) {
  await until('the main screen', () => view.saw('MainScreen'));
  await view.page.waitForTimeout(2500);
  await tapInto(view, kPlay, 'LevelScreen');
  await view.page.waitForTimeout(2200);
}

// Turns the level screen's pages until it shows level `number` (each turn plays its sound).
async function showLevel(view, number) {
  const turns = () => view.lines.filter((l) => / sfx nextbutton\.mp3 /.test(l)).length;
  const start = turns();
  const end = Date.now() + kPatience;
  while (turns() - start < number - 1) {
    assert(Date.now() < end, 'the level screen did not turn');
    const before = turns();
    await tap(view, kNextCard);
    await until('the page turned', () => turns() > before, 700).catch(() => {});
  }
  await view.page.waitForTimeout(1200);
}

const everythingIn = (view) => until('every file', () => view.lines.includes('[page] every file is in'));
const missingLines = (view) => view.lines.filter((l) => /missing picture|cannot load|cannot decode/.test(l));

// Bytes the browser took from the network until `until` (CDP's clock), whole or in part.
function countBytes(cdp) {
  const requests = new Map();
  let clockOffset = 0;
  cdp.on('Network.requestWillBeSent', (e) => { clockOffset = e.wallTime - e.timestamp; });
  cdp.on('Network.dataReceived', (e) => {
    const r = requests.get(e.requestId) || {chunks: [], finished: null};
    r.chunks.push([e.timestamp, e.encodedDataLength]);
    requests.set(e.requestId, r);
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId) || {chunks: [], finished: null};
    r.finished = [e.timestamp, e.encodedDataLength];
    requests.set(e.requestId, r);
  });
  return (wallMs) => {
    const until = wallMs / 1000 - clockOffset;
    let bytes = 0;
    for (const r of requests.values()) {
      if (r.finished && r.finished[0] <= until) bytes += r.finished[1];
      else bytes += r.chunks.filter(([t]) => t <= until).reduce((sum, [, b]) => sum + b, 0);
    }
    return bytes;
  };
}

// Opens the page on the slow network and CPU and checks the bytes and the time before its
// first frame; the CPU is given back its speed after.
async function throttledFirstFrame(context, base, out, device) {
  let cdp, bytesUntil;
  const view = await openPage(context, base + '?trace=1', out, async (page) => {
    cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', kSlowNetwork);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: kSlowerCpu});
    bytesUntil = countBytes(cdp);
  });
  await until('the first frame', () => view.page.evaluate(() => window.firstFrameAt !== undefined));
  const [firstFrameMs, origin] = await view.page.evaluate(() => [window.firstFrameAt, performance.timeOrigin]);
  const bytes = bytesUntil(origin + firstFrameMs);
  console.log(`first frame on the ${device}: ${firstFrameMs.toFixed(0)} ms, ${(bytes / 1e6).toFixed(2)} MB ` +
              `(9 Mbit/s, 85 ms, CPU ${kSlowerCpu}x slower)`);
  assert(bytes <= kFirstFrameBytes, `${bytes} bytes before the ${device}'s first frame`);
  assert(firstFrameMs <= kFirstFrameMs, `the ${device}'s first frame after ${firstFrameMs} ms`);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  return {view, cdp};
}

async function firstVisitAsATablet(browser, base, out) {
  const context = await browser.newContext(kTablet);
  await context.addInitScript(watchFirstFrame);
  const {view} = await throttledFirstFrame(context, base, out, 'tablet');
  await until('the main screen', () => view.saw('MainScreen'));
  await view.page.screenshot({path: path.join(out, 'first_frame_tablet.png')});
  assert.deepStrictEqual(view.failures, []);
  await context.close();
}

async function firstVisitAsAPhone(browser, base, out, served) {
  const context = await browser.newContext(kPhone);
  await context.addInitScript(watchFirstFrame);
  // The last level's package is held back until the loading picture has been seen.
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const stage = JSON.parse(/self\.weddingContent = (.*);\n$/.exec(served.content)[1]).packages.stage.url;
  await context.route('**/' + stage, async (route) => { await held; await route.continue(); });
  const {view, cdp} = await throttledFirstFrame(context, base, out, 'phone');

  // Level 11 before its files are in: the loading picture, then the level once they come.
  await toLevelScreen(view);
  await showLevel(view, 11);
  await tap(view, kCard);
  await until('the loading picture', () => view.page.evaluate(() => document.getElementById('loading').classList.contains('shown')));
  await view.page.waitForTimeout(600);
  await view.page.screenshot({path: path.join(out, 'loading_phone.png')});
  assert(!view.saw('StageProgram'), 'the level waits for its files');
  const bar = await view.page.evaluate(() => document.querySelector('#loading .fill').style.width);
  assert.match(bar, /^[0-9.]+%$/, 'a progress bar');
  assert(!(await view.page.evaluate(() => document.body.innerText)).match(/[0-9]{4,}/), 'no raw byte counts');
  release();
  await until('the level', () => view.saw('StageProgram'));
  await until('the loading picture gone', () => view.page.evaluate(() => !document.getElementById('loading').classList.contains('shown')));
  await view.page.waitForTimeout(1500);
  await view.page.screenshot({path: path.join(out, 'stage_phone.png')});

  // A touch the browser cancels (a system gesture) is handed over without console errors.
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: 200, y: 400}]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
  await everythingIn(view);
  assert.deepStrictEqual(missingLines(view), []);
  assert.deepStrictEqual(view.failures, []);
  return {context, view};
}

async function secondVisitAndOffline(context, base, sent, out) {
  // The worker has taken over: a second visit fetches only the page, revalidated.
  const before = sent.bytes;
  const again = await openPage(context, base + '?trace=1', out);
  await toLevelScreen(again);
  const secondVisit = sent.bytes - before;
  console.log(`second visit: ${secondVisit} bytes from the server, headers included`);
  assert(secondVisit <= kSecondVisitBytes, `${secondVisit} bytes on the second visit`);
  await again.page.close();

  // Offline: the game starts and plays into a level with every picture.
  await context.setOffline(true);
  const offline = await openPage(context, base + '?trace=1', out);
  await toLevelScreen(offline);
  await tapInto(offline, kCard, 'MenHaldi');
  await offline.page.waitForTimeout(2000);
  await offline.page.screenshot({path: path.join(out, 'offline_level.png')});
  assert.deepStrictEqual(missingLines(offline), [], 'offline, every file came from the cache');
  assert.deepStrictEqual(offline.failures, []);
  await context.setOffline(false);
}

async function badInput(browser, base, served, out) {
  const content = JSON.parse(/self\.weddingContent = (.*);\n$/.exec(served.content)[1]);
  const url = (sheet) => content.packages[sheet].url;
  const bytesOf = (sheet) => fs.readFileSync(path.join(served.root, url(sheet)));

  // A package missing, one cut short: the files it lacks are left out with a line each, the
  // game goes on into the level (placeholders), and the page says no more.
  {
    const context = await browser.newContext({...kPhone, serviceWorkers: 'block'});
    await context.route('**/' + url('haldi'), (route) => route.fulfill({status: 404, body: 'not found'}));
    const cut = bytesOf('groom-dressup');
    await context.route('**/' + url('groom-dressup'), (route) => route.fulfill({body: cut.subarray(0, cut.length >> 1)}));
    const view = await openPage(context, base + '?trace=1', out);
    await everythingIn(view);
    const cutLines = view.lines.filter((l) => /^\[page\] cannot load \/assets\/.*: the download was cut short$/.test(l));
    const inCut = content.packages['groom-dressup'].files;
    assert.strictEqual(cutLines.length, inCut.filter((f) => f.offset + f.size > cut.length >> 1).length);
    assert.strictEqual(view.lines.filter((l) => l.includes(`cannot load ${url('haldi')}: the server answered 404`)).length, 1);
    await toLevelScreen(view);
    await tapInto(view, kCard, 'MenHaldi');
    await until('the placeholders', () => view.lines.some((l) => /missing picture "MH_BG\.png"/.test(l)));
    // The browser's own line for the 404 is all it says beside the page's.
    assert.deepStrictEqual(view.failures.filter((l) => !/^Failed to load resource: .* 404/.test(l)), []);
    await context.close();
  }

  // A damaged cache entry, on a tablet: left out, dropped, fetched again whole.
  {
    const context = await browser.newContext(kTablet);
    const view = await openPage(context, base + '?trace=1', out);
    await everythingIn(view);
    await view.page.evaluate(() => navigator.serviceWorker.ready);
    const damaged = url('main');
    await view.page.evaluate(async (name) => {
      for (const key of await caches.keys()) {
        const cache = await caches.open(key);
        const kept = await cache.match(name);
        if (!kept) continue;
        const bytes = new Uint8Array(await kept.arrayBuffer());
        for (let i = 0; i < bytes.length; i += 4096) bytes[i] ^= 0x5a;
        await cache.put(name, new Response(bytes));
      }
    }, damaged);
    const again = await openPage(context, base + '?trace=1', out);
    await until('the main screen', () => again.saw('MainScreen'));
    assert(again.lines.some((l) => /^\[page\] cannot load \/assets\/.*: it arrived damaged$/.test(l)), 'damage seen');
    await again.page.waitForTimeout(1500);
    const third = await openPage(context, base + '?trace=1', out);
    await until('the main screen', () => third.saw('MainScreen'));
    await third.page.waitForTimeout(1500);
    assert.deepStrictEqual(missingLines(third), [], 'the damaged package was fetched again');
    await third.page.screenshot({path: path.join(out, 'main_tablet.png')});
    await context.close();
  }

  // The first files failing: the page says so, with a button to try again, instead of
  // loading for ever.
  {
    const context = await browser.newContext({...kPhone, serviceWorkers: 'block'});
    await context.route('**/' + url('main'), (route) => route.abort('internetdisconnected'));
    const view = await openPage(context, base, out);
    await until('the failure', () => view.page.isVisible('#status button'));
    assert.strictEqual(await view.page.textContent('#status .what'), 'The download failed.');
    await context.close();
  }

  // Offline before a level was fetched: the loading picture says so, and the retry works.
  // Settings stored with a NUL in them, or over the size limit, are kept as they are.
  {
    const context = await browser.newContext({...kPhone, serviceWorkers: 'block'});
    const stored = {nul: 'AdScaleRatio 1\nisAdLoaded \u0000true\nkept 1\n', large: 'a b\n'.repeat((1 << 18) + 1)};
    await context.addInitScript((text) => {
      if (!localStorage.getItem('seeded')) { localStorage.setItem('wedding/settings', text); localStorage.setItem('seeded', '1'); }
    }, stored.nul);
    let offline = true;
    await context.route('**/' + url('ghodi'), (route) => (offline ? route.abort('internetdisconnected') : route.continue()));
    const view = await openPage(context, base + '?trace=1', out);
    await toLevelScreen(view);
    await showLevel(view, 9);
    await tap(view, kCard);
    await until('the failure', () => view.page.isVisible('#loading .failed'));
    await view.page.screenshot({path: path.join(out, 'download_failed_phone.png')});
    offline = false;
    await view.page.click('#loading .failed button');
    await until('the level', () => view.saw('GhodiView'));
    assert.strictEqual(await view.page.evaluate(() => localStorage.getItem('wedding/settings')), stored.nul,
                       'settings with a NUL are kept whole');
    await view.page.evaluate((text) => localStorage.setItem('wedding/settings', text), stored.large);
    const large = await openPage(context, base + '?trace=1', out);
    await until('the main screen', () => large.saw('MainScreen'));
    await large.page.waitForTimeout(500);
    assert.strictEqual(await large.page.evaluate(() => localStorage.getItem('wedding/settings')), stored.large,
                       'settings over the limit are kept as they are');
    assert.deepStrictEqual([...view.failures, ...large.failures].filter((l) => !/^Failed to load resource: net::ERR_INTERNET_DISCONNECTED$/.test(l)), []);
    await context.close();
  }
}

async function main() {
  const args = options(['page', 'chromium', 'out']);
  fs.rmSync(args.out, {recursive: true, force: true});
  fs.mkdirSync(args.out, {recursive: true});
  const root = path.resolve(args.page);
  const contentFile = fs.readdirSync(root).find((f) => /^content\.[0-9a-f]{16}\.js$/.test(f));
  const served = {root, content: fs.readFileSync(path.join(root, contentFile), 'utf8')};

  const server = serve({root, port: 0, lan: false, log: () => {}});
  // What the server wrote to the network, headers included, over every connection so far.
  const sockets = new Set();
  let closedBytes = 0;
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => { closedBytes += socket.bytesWritten; sockets.delete(socket); });
  });
  const sent = {get bytes() { return closedBytes + [...sockets].reduce((sum, s) => sum + s.bytesWritten, 0); }};
  await new Promise((resolve) => server.once('listening', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(args.chromium);
  try {
    await firstVisitAsATablet(browser, base, args.out);
    const {context} = await firstVisitAsAPhone(browser, base, args.out, served);
    await secondVisitAndOffline(context, base, sent, args.out);
    await context.close();
    await badInput(browser, base, served, args.out);
  } finally {
    await browser.close();
    server.close();
  }
}

run(main);
