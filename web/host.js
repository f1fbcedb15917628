// The page's side of the game: it sizes the canvas, turns the page's touches, mouse, keys,
// history and visibility into the game's events, plays the sound through Web Audio and
// answers the host calls an Android activity would. wedding.js (the compiled game) reaches
// it as Module.kite.
//
// Page options, in the address's query: trace=1 writes the engine trace to the console,
// seed=N fixes the random numbers, banner=1 shows a stand-in banner and reports it,
// renderer=webgl|webgl1|software asks for a renderer (WebGL where there is one otherwise).
'use strict';

(function () {
  const query = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('game');
  let context = null;                // the software frame's 2D context, made when first needed
  const status = document.getElementById('status');
  const banner = document.getElementById('banner');
  const kBackKey = 6;
  const kMouseFinger = 0;           // touches are numbered from 1
  // The canvas's backing store is its size in device pixels, its longer side at most this
  // (WebGL); a frame drawn in software is kept smaller, to be drawn within a display frame.
  const kLongestSide = {webgl: 2560, software: 1024};
  let longestSide = kLongestSide.webgl;
  const kSettingsKey = 'wedding/settings';
  let running = false;
  let bannerShare = 0;              // the part of the height the banner takes

  // ---- canvas --------------------------------------------------------------------------
  function layout() {
    const width = window.innerWidth, height = Math.round(window.innerHeight * (1 - bannerShare));
    canvas.style.height = height + 'px';
    banner.style.height = (window.innerHeight - height) + 'px';
    const scale = Math.min(window.devicePixelRatio || 1, longestSide / Math.max(width, height));
    return [Math.max(1, Math.round(width * scale)), Math.max(1, Math.round(height * scale))];
  }

  function resize() {
    const [width, height] = layout();
    if (width === canvas.width && height === canvas.height) return;
    canvas.width = width;
    canvas.height = height;
    if (running) Module._kite_page_resize(width, height);
  }

  function canvasPoint(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return [(clientX - box.left) * canvas.width / box.width, (clientY - box.top) * canvas.height / box.height];
  }

  // ---- the frame: the game's screen on the canvas, bands around it ---------------------
  // [x0, y0, x1, y1] in canvas pixels, as the game placed it. A phone held sideways shows,
  // in the band beside the frame, the art pack's picture asking to turn it upright.
  let screen = null;
  const turn = document.getElementById('turn');
  const kTurnPicture = '/assets/turn_phone.png';

  function packPicture(file) {
    try {
      return URL.createObjectURL(new Blob([Module.FS.readFile(file)], {type: 'image/png'}));
    } catch (e) {
      console.warn('[page] cannot show ' + file);
      return '';
    }
  }

  function placeTurnPicture() {
    const sideways = window.innerWidth > window.innerHeight && window.matchMedia('(pointer: coarse)').matches;
    const box = canvas.getBoundingClientRect(), perPixel = box.width / canvas.width;
    const band = screen ? (canvas.width - screen[2]) * perPixel : 0;   // the right-hand one, CSS pixels
    const side = Math.min(band * 0.7, box.height * 0.45);
    turn.hidden = !sideways || side < 24;
    if (turn.hidden) return;
    if (!turn.src) turn.src = packPicture(kTurnPicture);
    turn.style.width = turn.style.height = side + 'px';
    turn.style.left = (box.left + screen[2] * perPixel + (band - side) / 2) + 'px';
    turn.style.top = (box.top + (box.height - side) / 2) + 'px';
  }

  // ---- touches, mouse, keys, history, visibility ----------------------------------------
  function touches(phase) {
    return (event) => {
      // touchcancel cannot be cancelled: asking only fills the console with complaints.
      if (event.cancelable) event.preventDefault();
      unlockAudio();
      if (!running) return;
      for (const touch of event.changedTouches) {
        const [x, y] = canvasPoint(touch.clientX, touch.clientY);
        Module._kite_page_touch(phase, touch.identifier + 1, x, y);
      }
    };
  }
  for (const [name, phase] of [['touchstart', 0], ['touchmove', 1], ['touchend', 2], ['touchcancel', 3]]) {
    canvas.addEventListener(name, touches(phase), {passive: false});
  }

  let mouseDown = false;
  function mouse(phase) {
    return (event) => {
      if (event.button !== 0 && phase !== 1) return;
      if (phase === 0) { mouseDown = true; unlockAudio(); }
      else if (!mouseDown) return;
      else if (phase === 2) mouseDown = false;
      if (!running) return;
      const [x, y] = canvasPoint(event.clientX, event.clientY);
      Module._kite_page_touch(phase, kMouseFinger, x, y);
    };
  }
  canvas.addEventListener('mousedown', mouse(0));
  window.addEventListener('mousemove', mouse(1));
  window.addEventListener('mouseup', mouse(2));
  window.addEventListener('blur', () => {
    if (mouseDown && running) Module._kite_page_touch(3, kMouseFinger, 0, 0);
    mouseDown = false;
  });

  window.addEventListener('keydown', (event) => {
    if (event.key === 'Backspace') event.preventDefault();
    unlockAudio();
  });
  window.addEventListener('keyup', (event) => {
    if ((event.key === 'Escape' || event.key === 'Backspace') && running) Module._kite_page_key(kBackKey);
  });

  // The browser's back is the back key: one history entry of our own is kept in front, and
  // each back that takes it away is handed to the game, then put back.
  let leavingByBack = false;
  window.history.pushState({wedding: true}, '');
  window.addEventListener('popstate', () => {
    if (!running) return;
    leavingByBack = true;
    Module._kite_page_key(kBackKey);
    setTimeout(() => {
      leavingByBack = false;
      if (running) window.history.pushState({wedding: true}, '');
    }, 250);
  });

  // Hidden, the page makes no sound at all: the context is suspended (the game also mutes
  // itself), and resumed when the page is shown again once the player has touched it.
  document.addEventListener('visibilitychange', () => {
    if (audio && document.hidden) audio.suspend();
    else if (audio && touched) audio.resume();
    if (running) Module._kite_page_visible(document.hidden ? 0 : 1);
  });

  window.addEventListener('resize', resize);

  // ---- Web Audio -------------------------------------------------------------------------
  let audio = null, musicGain = null, effectsGain = null;
  const decoded = new Map();     // path -> Promise of an AudioBuffer
  const effects = new Map();     // id -> {source, stopped}
  let music = null;
  let musicVolume = 1, effectsVolume = 1;

  function audioContext() {
    if (audio) return audio;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    audio = new Context();
    musicGain = audio.createGain();
    effectsGain = audio.createGain();
    musicGain.gain.value = musicVolume;
    effectsGain.gain.value = effectsVolume;
    musicGain.connect(audio.destination);
    effectsGain.connect(audio.destination);
    return audio;
  }

  // Browsers start sound only after the player has touched the page (phones start the
  // context suspended, and may interrupt it later): every touch resumes it.
  let touched = false;
  function unlockAudio() {
    touched = true;
    const context = audioContext();
    if (context && context.state !== 'running' && !document.hidden) context.resume();
  }

  function start(path, loop, rate, into) {
    const context = audioContext();
    const buffer = decoded.get(path);
    if (!context || !buffer) return null;
    const source = context.createBufferSource();
    source.loop = loop;
    source.playbackRate.value = rate;
    buffer.then((data) => { source.buffer = data; if (!source.cancelled) { source.connect(into); source.start(); } },
                () => {});
    return source;
  }

  function stop(source) {
    if (!source) return;
    source.cancelled = true;
    try { source.stop(); } catch (e) { /* not started yet */ }
  }

  const audioApi = {
    load(path, bytes) {
      const context = audioContext();
      if (!context) return;
      decoded.set(path, context.decodeAudioData(bytes.buffer).catch((error) => {
        console.warn('[audio] cannot decode ' + path + ': ' + error);
        throw error;
      }));
    },
    playMusic(path, loop) {
      stop(music);
      music = start(path, loop, 1, musicGain);
    },
    setMusicVolume(volume) {
      musicVolume = volume;
      if (musicGain) musicGain.gain.value = volume;
    },
    playEffect(id, path, loop, pitch, pan, gain) {
      const context = audioContext();
      if (!context) return;
      let into = effectsGain;
      if (gain !== 1) { const g = context.createGain(); g.gain.value = gain; g.connect(into); into = g; }
      if (pan !== 0 && context.createStereoPanner) {
        const p = context.createStereoPanner(); p.pan.value = pan; p.connect(into); into = p;
      }
      const source = start(path, loop, pitch > 0 ? pitch : 1, into);
      if (!source) return;
      effects.set(id, source);
      source.onended = () => effects.delete(id);
    },
    stopEffect(id) { stop(effects.get(id)); effects.delete(id); },
    stopAllEffects() { for (const source of effects.values()) stop(source); effects.clear(); },
    setEffectsVolume(volume) {
      effectsVolume = volume;
      if (effectsGain) effectsGain.gain.value = volume;
    },
  };

  // ---- the host: what the Android activity does for the game -----------------------------
  function toast(text) {
    const box = document.getElementById('toast');
    box.textContent = text;
    box.style.display = 'block';
    clearTimeout(toast.timer);
    toast.timer = setTimeout(() => { box.style.display = 'none'; }, 1800);
  }

  function openPage(address, what) {
    if (address) window.open(address, '_blank', 'noopener');
    else toast(what + ' would open here');
  }

  const hostMethods = {
    openURL() { openPage(document.body.dataset.moreAppsPage, 'More apps'); },
    openRateUs() { openPage(document.body.dataset.rateUsPage, 'Rating the game'); },
    ShowFullScreenAd() { /* no advertisements on the web page */ },
  };

  // The settings text the game keeps: one "key value" a line.
  function storedSetting(key) {
    let text = null;
    try { text = window.localStorage.getItem(kSettingsKey); } catch (e) { return null; }
    for (const line of (text || '').split('\n')) {
      const space = line.indexOf(' ');
      if (space > 0 && line.slice(0, space) === key) return line.slice(space + 1);
    }
    return null;
  }

  // banner=1: a stand-in banner is "loaded" a moment after the game starts; the game then
  // stores the share of the height left to it, and the page gives the banner the rest, as
  // the Android host does with "AdScaleRatio".
  function showBanner() {
    Module._callScaleMyView(1);
    setTimeout(() => {
      const ratio = parseFloat(storedSetting('AdScaleRatio'));
      if (!(ratio > 0 && ratio <= 1)) return;
      bannerShare = 1 - ratio;
      banner.style.display = 'flex';
      resize();
    }, 500);
  }

  // ---- the module wedding.js fills in ----------------------------------------------------
  const args = [];
  if (query.get('trace') === '1') args.push('--trace');
  if (/^[0-9]+$/.test(query.get('seed') || '')) args.push('--seed', query.get('seed'));
  if (['webgl', 'webgl1', 'software'].includes(query.get('renderer'))) args.push('--renderer', query.get('renderer'));

  window.Module = {
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text) (status.querySelector(".what") || status).textContent = text.replace(/\.\.\./, "…"); },
    preRun: [() => { resize(); }],
    postRun: [() => {
      running = true;
      status.hidden = true;
      if (document.hidden) Module._kite_page_visible(0);
      if (query.get('banner') === '1') setTimeout(showBanner, 1000);
    }],
    kite: {
      canvasSize: () => [canvas.width, canvas.height],
      framed(rect) {
        screen = rect;
        placeTurnPicture();
      },
      screen: () => screen,
      // The game says what draws before it asks the canvas's size.
      rendererChosen(name) {
        longestSide = name === 'software' ? kLongestSide.software : kLongestSide.webgl;
        resize();
      },
      // A software frame: the rectangles [x0, y0, x1, y1, ...] that changed, or all of it.
      present(pixels, width, height, rects) {
        if (canvas.width !== width || canvas.height !== height) return;   // a resize is on its way
        context = context || canvas.getContext('2d', {alpha: false});
        const image = new ImageData(pixels, width, height);
        if (rects.length === 0) context.putImageData(image, 0, 0);
        for (let i = 0; i + 3 < rects.length; i += 4) {
          context.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2] - rects[i], rects[i + 3] - rects[i + 1]);
        }
      },
      ended(code) {
        running = false;
        console.log('[page] the game ended with status ' + code);
        document.getElementById('ended').hidden = false;
        // Ended by the browser's back: go on back, as the app would close (a page opened
        // first in its tab has nowhere to go back to and keeps the note).
        if (leavingByBack) window.history.back();
      },
      audio: audioApi,
      host: {
        has: (name) => Object.prototype.hasOwnProperty.call(hostMethods, name),
        call: (name) => { console.log('[host] ' + name); hostMethods[name](); },
      },
    },
  };
  document.getElementById('again').addEventListener('click', () => window.location.reload());
})();
