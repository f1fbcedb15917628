// The WebGL renderer's frames against the software renderer's over every built level's
// road, in Debian's headless chromium (WebGL through its built-in software GL): the roads'
// draw lists are recorded natively (road_draws), then played in the page through both
// renderers (webgl_frames/), and every frame must be within the tolerances of the desktop
// GPU test: a mean difference under 0.5 per channel and under 0.2 % of the pixels off by
// more than 64 in a channel.
//
//   node webgl_frames_test.cjs --frames FRAMES_DIR --road-draws ROAD_DRAWS --chromium CHROMIUM --out DIR
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const {serve} = require('../../web/serve.cjs');
const {options, launchChromium, run} = require('./harness.cjs');

const kMeanTolerance = 0.5;
const kFarShareTolerance = 0.002;

async function main() {
  const args = options(['frames', 'road-draws', 'chromium', 'out']);
  fs.rmSync(args.out, {recursive: true, force: true});
  fs.mkdirSync(args.out, {recursive: true});
  childProcess.execFileSync(args['road-draws'], [args.out], {stdio: 'inherit'});
  const lists = fs.readdirSync(args.out).filter((f) => f.endsWith('.draws')).sort();
  assert(lists.length > 0, 'no road was recorded');

  const server = serve({root: path.resolve(args.frames), port: 0, lan: false});
  await new Promise((resolve) => server.once('listening', resolve));
  const browser = await launchChromium(args.chromium);
  const lines = [];
  try {
    const page = await browser.newPage();
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => lines.push('error: ' + error));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.Module && Module.calledRun, null, {timeout: 60000});
    assert(lines.some((l) => /^renderer: webgl[12]$/.test(l)), 'the page has WebGL');
    let worstMean = 0, worstFar = 0, frames = 0;
    for (const list of lists) {
      const from = lines.length;
      const text = fs.readFileSync(path.join(args.out, list), 'latin1');
      const compared = await page.evaluate((body) => {
        Module.FS.writeFile('/road.draws', body);
        return Module.ccall('compareDrawList', 'number', ['string'], ['/road.draws']);
      }, text);
      assert(compared > 0, `${list}: ${lines.slice(from).join('; ')}`);
      for (const line of lines.slice(from)) {
        const found = /^frame (\d+): mean ([0-9.]+), far ([0-9.]+)$/.exec(line);
        if (!found) continue;
        const mean = Number(found[2]), far = Number(found[3]);
        worstMean = Math.max(worstMean, mean);
        worstFar = Math.max(worstFar, far);
        frames += 1;
        assert(mean < kMeanTolerance, `${list} frame ${found[1]}: mean difference ${mean}`);
        assert(far < kFarShareTolerance, `${list} frame ${found[1]}: ${(far * 100).toFixed(3)} % of the pixels far off`);
      }
    }
    console.log(`${frames} frames of ${lists.length} roads: WebGL against software at most ${worstMean.toFixed(4)} ` +
                `mean difference, ${(worstFar * 100).toFixed(4)} % of the pixels far off`);
    assert(!lines.some((l) => l.startsWith('error: ')), lines.join('\n'));
  } finally {
    fs.writeFileSync(path.join(args.out, 'page.log'), lines.join('\n') + '\n');
    await browser.close();
    server.close();
  }
}

run(main);
