// What the page's node tests share: their --name VALUE arguments, waiting for a condition,
// Debian's chromium launched headless (without its sandbox only as root), and a main that
// ends the process with 1 and the error's stack when it fails.
'use strict';

const assert = require('assert');

function options(names) {
  const argv = process.argv.slice(2), found = {};
  for (let i = 0; i + 1 < argv.length; i += 2) found[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const name of names) assert(found[name], `--${name} is needed`);
  return found;
}

// Polls `test` (which may be async) every 50 ms until it holds, or throws after `timeout` ms.
async function until(what, test, timeout = 60000) {
  const end = Date.now() + timeout;
  while (!(await test())) {
    if (Date.now() > end) throw new Error('gave up waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function launchChromium(executablePath) {
  const {chromium} = require('playwright-core');   // only the browser tests have it on their path
  const asRoot = process.getuid && process.getuid() === 0;
  return chromium.launch({executablePath, headless: true, args: asRoot ? ['--no-sandbox'] : []});
}

function run(main) {
  main().catch((error) => {
    console.error(error && error.stack ? error.stack : String(error));
    process.exit(1);
  });
}

module.exports = {options, until, launchChromium, run};
