// The web page in Debian's headless chromium, as a phone opens it: the page is served on
// 127.0.0.1, the main screen comes up, play is tapped with a touch event, and the level
// screen must follow, both in the trace the page writes to the console and on the screen,
// which must look like the runner's shot of the same road. Then the page's other roads into
// the game: the settings in the browser's storage, the page hidden and shown (background
// and foreground), the mouse as a finger, the browser's back as the back key, Escape ending
// the game, and a page whose host reports a banner. The server gives nothing outside the
// page's folder.
//
//   node browser_test.cjs --page PAGE_DIR --wedding NATIVE_WEDDING --chromium CHROMIUM --out DIR
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const {serve} = require('../../web/serve.cjs');
const {options, until, launchChromium, run} = require('./harness.cjs');
const {readPng, meanDifference, crop} = require('./png.cjs');
const {screenBox, designToCss} = require('./frame_check.cjs');

const kViewport = {width: 384, height: 512};   // CSS pixels; twice that in device pixels
// In the game's design space (768 x 1024, origin at the bottom left): the play button's
// centre (250 in its layer, squeezed by 0.8 about the middle row) and the level screen's
// next arrow, (711, 512) in its layer.
const kPlay = {x: 441, y: 512 + (250 - 512) * 0.8};
const kNextArrow = {x: 711, y: 512};
const kPatience = 60000;

// The runner's shots of the main screen and of the level screen, at the size of the game's
// screen on the page.
function runnerShots(wedding, out, size) {
  const shots = {main: path.join(out, 'runner_main.png'), level: path.join(out, 'runner_level.png')};
  const script = path.join(out, 'road.script');
  fs.writeFileSync(script, `wait 3.5\nshot ${shots.main}\ntap 441 250\nwait 3\nshot ${shots.level}\n`);
  childProcess.execFileSync(wedding, ['--headless', '--script', script, '--window', `${size.width}x${size.height}`,
                                      '--trace', path.join(out, 'runner.trace')], {stdio: 'inherit'});
  return {main: readPng(fs.readFileSync(shots.main)), level: readPng(fs.readFileSync(shots.level))};
}

async function main() {
  const args = options(['page', 'wedding', 'chromium', 'out']);
  assert(fs.existsSync(args.chromium), 'chromium is missing: scripts/install-deps installs it');
  fs.rmSync(args.out, {recursive: true, force: true});
  fs.mkdirSync(args.out, {recursive: true});

  const server = serve({root: path.resolve(args.page), port: 0, lan: false});
  await new Promise((resolve) => server.once('listening', resolve));
  const address = server.address();
  assert.strictEqual(address.address, '127.0.0.1');

  const answer = (name) => new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port: address.port, path: name}, (response) => {
      response.resume();
      resolve(response.statusCode);
    }).on('error', reject);
  });
  assert.strictEqual(await answer('/'), 200);
  for (const outside of ['/../../etc/passwd', '/..%2F..%2Fetc%2Fpasswd', '/%00index.html']) {
    assert.strictEqual(await answer(outside), 404, outside);
  }

  const lines = [], failures = [];   // the page's console, its uncaught errors
  const browser = await launchChromium(args.chromium);
  try {
    const context = await browser.newContext({viewport: kViewport, deviceScaleFactor: 2,
                                              hasTouch: true, isMobile: true});
    // A probe in the page records what reaches Web Audio: sources started (their length
    // and looping) and the context resumed.
    await context.addInitScript(() => {
      window.audioProbe = {starts: [], resumes: 0};
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...args) {
        window.audioProbe.starts.push({seconds: this.buffer ? this.buffer.duration : 0, loop: this.loop});
        return start.apply(this, args);
      };
      const resume = AudioContext.prototype.resume;
      AudioContext.prototype.resume = function () {
        window.audioProbe.resumes += 1;
        return resume.apply(this);
      };
    });
    const page = await context.newPage();
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => failures.push(String(error)));
    const trace = () => lines.filter((l) => l.startsWith('trace ')).map((l) => l.slice(6));
    const sawScene = (name) => trace().some((l) => l.split(' ')[1] === 'scene' && l.split(' ')[2] === name);

    await page.goto(`http://127.0.0.1:${address.port}/?trace=1`);
    await until('the main screen', () => sawScene('MainScreen') || failures.length);
    assert.deepStrictEqual(failures, []);
    // The title's buttons have come in and take touches a moment after the scene starts
    // (a second more than they need, for a machine busy with other work).
    await page.waitForTimeout(3500);
    const mainShot = path.join(args.out, 'page_main.png');
    await page.screenshot({path: mainShot});

    // A tap that comes before the buttons listen does nothing: tap until the scene changes.
    const end = Date.now() + kPatience;
    while (!sawScene('LevelScreen')) {
      assert(Date.now() < end, 'the level screen never came');
      const play = designToCss(await screenBox(page), kPlay);
      await page.touchscreen.tap(play.x, play.y);
      await until('the level screen', () => sawScene('LevelScreen'), 1500).catch(() => {});
    }
    await page.waitForTimeout(3000);   // the fade and the pictures coming in
    const levelShot = path.join(args.out, 'page_level.png');
    await page.screenshot({path: levelShot});
    assert.deepStrictEqual(failures, []);

    const scenes = () => trace().filter((l) => l.split(' ')[1] === 'scene').map((l) => l.split(' ')[2]);
    assert.deepStrictEqual(scenes(), ['MainScreen', 'LevelScreen'], 'scenes in the trace');
    assert(trace().some((l) => / music indian\.mp3 loop$/.test(l)), 'the music started');
    // Web Audio: the music loops, the play button's effects played, and the first touch
    // resumed the context (browsers hold sound until then).
    const probe = await page.evaluate(() => window.audioProbe);
    assert(probe.starts.some((s) => s.loop && s.seconds > 10), 'the music loop started');
    assert(probe.starts.filter((s) => !s.loop && s.seconds > 0).length >= 2, 'the effects played');
    assert(probe.resumes >= 1, 'the first touch resumed the sound');

    // The game's screen on the page (the canvas holds the device's pixels, as the shots do)
    // against the runner's shots at its size.
    const [x0, y0, x1, y1] = await page.evaluate(() => Module.kite.screen());
    const reference = runnerShots(args.wedding, args.out, {width: x1 - x0, height: y1 - y0});
    const frame = {x0, y0, x1, y1};
    const onMain = crop(readPng(fs.readFileSync(mainShot)), frame);
    const onLevel = crop(readPng(fs.readFileSync(levelShot)), frame);
    const sameMain = meanDifference(onMain, reference.main);
    const sameLevel = meanDifference(onLevel, reference.level);
    const levelVsMain = meanDifference(onLevel, reference.main);
    console.log(`mean differences: main ${sameMain.toFixed(2)}, level ${sameLevel.toFixed(2)}, ` +
                `level against the main screen ${levelVsMain.toFixed(2)}`);
    assert(sameMain < 8, 'the page shows the main screen as the runner draws it');
    assert(sameLevel < 8, 'the page shows the level screen as the runner draws it');
    assert(levelVsMain > 3 * sameLevel, 'the level screen is not the main screen');

    // Start-up's setting is in the browser's storage, as settings text.
    const stored = await page.evaluate(() => window.localStorage.getItem('wedding/settings'));
    assert.match(stored || '', /^AdScaleRatio 1$/m);

    // Hidden: the game goes to the background and mutes; shown: it comes back with sound.
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', {value, configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const count = (kind, text) => trace().filter((l) => l.endsWith(` ${kind} ${text}`)).length;
    await setHidden(true);
    await until('the muting', () => count('music-volume', '0') === 1 && count('sfx-volume', '0') === 1, 5000);
    await setHidden(false);
    await until('the sound back', () => count('music-volume', '1') === 1 && count('sfx-volume', '1') === 1, 5000);

    // The mouse is a finger: the scene's touch-end line names the click's place in its
    // layer (the mouse lands on whole CSS pixels, a unit or two from the arrow's centre).
    const touchEnds = () => trace().filter((l) => {
      const at = / log pos\[[0-9]+\]=Vec2\(([0-9.]+),([0-9.]+)\);$/.exec(l);
      return at && Math.abs(at[1] - kNextArrow.x) < 2 && Math.abs(at[2] - kNextArrow.y) < 2;
    }).length;
    const arrow = designToCss(await screenBox(page), kNextArrow);
    await page.mouse.click(Math.round(arrow.x), Math.round(arrow.y));
    await until('the click', () => touchEnds() === 1, 5000);

    // The browser's back is the game's back key: the level screen leads to the main screen.
    await page.evaluate(() => window.history.back());
    await until('the main screen again', () => scenes().length === 3);
    assert.deepStrictEqual(scenes(), ['MainScreen', 'LevelScreen', 'MainScreen']);

    // Escape is the back key too: on the main screen it ends the game with status 0.
    await page.waitForTimeout(2500);
    await page.keyboard.press('Escape');
    await until('the end', () => lines.includes('[page] the game ended with status 0'));
    assert(trace().some((l) => / exit 0$/.test(l)), 'the trace ends with the status');
    assert(await page.isVisible('#ended'), 'the page says the game has ended');
    assert.deepStrictEqual(lines.filter((l) => l.startsWith('[audio]')), [], 'every sound decoded');

    // banner=1: the page's host reports its banner; the game stores the share of the height
    // left to it, and the page gives the banner the rest.
    const bannerPage = await context.newPage();
    const bannerLines = [];
    bannerPage.on('console', (message) => bannerLines.push(message.text()));
    bannerPage.on('pageerror', (error) => failures.push(String(error)));
    await bannerPage.goto(`http://127.0.0.1:${address.port}/?trace=1&banner=1`);
    await until('the banner', () => bannerLines.some((l) => / log Ratio : 0\.926758$/.test(l)));
    assert(bannerLines.some((l) => / log RESULT == 1$/.test(l)));
    await until('the banner shown', () => false, 1500).catch(() => {});
    const heights = await bannerPage.evaluate(() => [document.getElementById('game').getBoundingClientRect().height,
                                                     document.getElementById('banner').getBoundingClientRect().height]);
    assert.deepStrictEqual(heights, [475, 37], 'the game above, the banner below');
    await bannerPage.screenshot({path: path.join(args.out, 'page_banner.png')});
    assert.deepStrictEqual(failures, []);
  } finally {
    fs.writeFileSync(path.join(args.out, 'page.log'), lines.join('\n') + '\n');
    await browser.close();
    server.close();
  }
}

run(main);
