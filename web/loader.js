// Brings the game's files into the page: the core packages (the title, the level screen,
// the sounds) before the game starts, then each level's packages in the background, the
// levels near the one the level screen shows first. A level started before its files are
// in waits behind a loading picture with a progress bar; a download that fails says so,
// with a button to try again. Each file is checked against the hash the build gave it: a
// truncated or corrupted one is left out with one console line (the game shows the
// placeholder or stays silent) and dropped from the browser's caches, so the next visit
// fetches it again. The service worker (sw.js) keeps everything for offline play.
//
// The game reaches it as Module.kite.content (engine/web/page_content.cpp).
'use strict';

(function () {
  const content = self.weddingContent;
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');
  const kRetryLabel = 'Try again';
  const kBackgroundDelay = 300;   // ms after the first frames

  // name -> {bytes received, promise while fetching, state: 'waiting' | 'fetching' | 'in' |
  // 'failed' (the network: worth another try) | 'broken' (the server's answer: settled)}
  const packages = new Map(Object.keys(content.packages).map((name) => [name, {received: 0, state: 'waiting'}]));
  const groups = new Map(content.groups.map((g) => [g.name, g]));
  let order = content.groups.slice(1).map((g) => g.name);   // the background's next groups
  let fileSystem = null;                                    // the game's, once it runs
  const arrived = [];                                       // packages waiting for it
  let waitingFor = null;                                    // the group a level waits for

  function line(text) { console.warn('[page] ' + text); }

  // ---- fetching and checking -------------------------------------------------------------
  async function readWithProgress(response, entry) {
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      entry.received += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(chunks.reduce((sum, c) => sum + c.length, 0));
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    return bytes;
  }

  async function sha256(bytes) {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // The package's files that arrived whole and unchanged; one line for each other one.
  async function goodFiles(name, bytes) {
    const good = [];
    const checkable = self.crypto && crypto.subtle;   // not on a plain-http address but this machine's
    for (const file of content.packages[name].files) {
      const data = bytes.subarray(file.offset, file.offset + file.size);
      if (data.length !== file.size) line(`cannot load ${file.path}: the download was cut short`);
      else if (checkable && (await sha256(data)) !== file.sha256) line(`cannot load ${file.path}: it arrived damaged`);
      else good.push({path: file.path, data});
    }
    return good;
  }

  // Drops a package from every cache of the page, so that the next visit fetches it again.
  async function forget(url) {
    if (!self.caches) return;
    for (const name of await caches.keys()) await (await caches.open(name)).delete(url);
  }

  async function fetchPackage(name, again) {
    const entry = packages.get(name), url = content.packages[name].url;
    entry.state = 'fetching';
    entry.received = 0;
    showProgress();
    let bytes;
    try {
      const response = await fetch(url, again ? {cache: 'reload'} : {});
      if (!response.ok) {
        line(`cannot load ${url}: the server answered ${response.status}`);
        entry.state = 'broken';
        return;
      }
      bytes = await readWithProgress(response, entry);
    } catch (error) {
      line(`cannot load ${url}: ${error.message || error}`);
      entry.state = 'failed';
      return;
    }
    const good = await goodFiles(name, bytes);
    if (good.length < content.packages[name].files.length) {
      await forget(url);
      // Damaged where it was kept (a cache): once more from the server.
      if (!again && bytes.length === content.packages[name].size) { await fetchPackage(name, true); return; }
    }
    arrived.push(good);
    writeArrived();
    entry.state = good.length ? 'in' : 'broken';
    keepInWorker([url]);
  }

  function writeArrived() {
    if (!fileSystem) return;
    for (const files of arrived.splice(0)) {
      for (const file of files) {
        const folder = file.path.slice(0, file.path.lastIndexOf('/'));
        if (folder) fileSystem.mkdirTree(folder);
        fileSystem.writeFile(file.path, file.data);
      }
    }
  }

  // Starts what a group still lacks (and what failed, when `retry`); resolves when settled.
  function fetchGroup(name, retry) {
    const group = groups.get(name);
    return Promise.all(group.packages.map((p) => {
      const entry = packages.get(p);
      if (entry.state === 'waiting' || (retry && entry.state === 'failed')) entry.promise = fetchPackage(p, false);
      return entry.promise;
    }));
  }

  const settled = (name) => groups.get(name).packages.every((p) => ['in', 'broken'].includes(packages.get(p).state));
  const failed = (name) => groups.get(name).packages.some((p) => packages.get(p).state === 'failed');

  // ---- the background: one group at a time, the preferred first --------------------------
  let backgroundRunning = false;
  async function background() {
    if (backgroundRunning) return;
    backgroundRunning = true;
    for (;;) {
      const next = order.find((g) => groups.get(g).packages.some((p) => packages.get(p).state === 'waiting'));
      if (!next) break;
      await fetchGroup(next, false);
    }
    backgroundRunning = false;
    if (content.groups.every((g) => settled(g.name))) console.log('[page] every file is in');
  }

  // The groups nearest `name` in the table's order first: the level shown, then the ones
  // beside it, outwards.
  function prefer(name) {
    const levels = content.groups.slice(1).map((g) => g.name);
    const at = levels.indexOf(name);
    if (at < 0) return;
    order = levels.slice().sort((a, b) => Math.abs(levels.indexOf(a) - at) - Math.abs(levels.indexOf(b) - at) ||
                                          levels.indexOf(b) - levels.indexOf(a));
  }

  // ---- what the player sees ---------------------------------------------------------------
  function pictureUrl(file) {
    if (!fileSystem || !file) return '';
    try { return URL.createObjectURL(new Blob([fileSystem.readFile(file)], {type: 'image/png'})); } catch (e) { return ''; }
  }

  function groupShare(name) {
    const group = groups.get(name);
    const total = group.packages.reduce((sum, p) => sum + content.packages[p].size, 0);
    const got = group.packages.reduce((sum, p) => {
      const entry = packages.get(p);
      return sum + (['in', 'broken'].includes(entry.state) ? content.packages[p].size : Math.min(entry.received, content.packages[p].size));
    }, 0);
    return total ? got / total : 1;
  }

  function showProgress() {
    if (waitingFor) loading.querySelector('.fill').style.width = (100 * groupShare(waitingFor)).toFixed(1) + '%';
    else if (!fileSystem) status.querySelector('.fill').style.width = (100 * groupShare('core')).toFixed(1) + '%';
  }

  // The loading picture over the level screen while the level's files come in.
  function waiting(name, on) {
    if (!groups.has(name)) return;
    if (!on) {
      if (waitingFor === name) { waitingFor = null; loading.classList.remove('shown'); }
      return;
    }
    waitingFor = name;
    const card = loading.querySelector('.card');
    if (card.dataset.group !== name) {
      card.dataset.group = name;
      card.src = pictureUrl(groups.get(name).picture);
      loading.querySelector('.back').src ||= pictureUrl(content.loadingPicture);
    }
    loading.classList.add('shown');
    loading.querySelector('.failed').hidden = true;
    showProgress();
    fetchGroup(name, true).then(() => {
      if (waitingFor === name && failed(name)) loading.querySelector('.failed').hidden = false;
    });
  }

  loading.querySelector('.failed button').addEventListener('click', () => { if (waitingFor) waiting(waitingFor, true); });

  // ---- the game's start ------------------------------------------------------------------
  function startGame() {
    const script = document.createElement('script');
    script.src = content.game;
    script.async = true;
    script.onerror = () => coreFailed();
    document.body.appendChild(script);
  }

  function coreFailed() {
    status.querySelector('.what').textContent = 'The download failed.';
    status.querySelector('button').hidden = false;
  }
  status.querySelector('button').textContent = kRetryLabel;
  status.querySelector('button').addEventListener('click', () => window.location.reload());

  // A service worker keeps what was fetched before it looked after the page.
  function keepInWorker(urls) {
    if (navigator.serviceWorker && navigator.serviceWorker.controller) navigator.serviceWorker.controller.postMessage({keep: urls});
  }
  if (navigator.serviceWorker && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((error) => line('no offline play: ' + error.message));
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      keepInWorker([...packages].filter(([, e]) => e.state === 'in').map(([p]) => content.packages[p].url));
    });
  }

  const core = fetchGroup('core', false);
  Module.locateFile = (file) => (file === 'wedding.wasm' ? content.wasm : file);
  Module.preRun = (Module.preRun || []).concat(() => {
    Module.addRunDependency('core files');
    core.then(() => {
      if (failed('core')) { coreFailed(); return; }
      fileSystem = Module.FS;
      writeArrived();
      Module.removeRunDependency('core files');
    });
  });
  // The levels' files once the first frames are out, so that they do not slow them.
  Module.postRun = (Module.postRun || []).concat(() => {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(background, kBackgroundDelay)));
  });
  Module.kite.content = {
    ready: (name) => !groups.has(name) || settled(name),
    prefer: (name) => { prefer(name); background(); },
    waiting,
  };
  startGame();
})();
