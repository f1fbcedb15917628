// Lays out the web page: the compiled game, the page's scripts and the art pack in
// packages, every file named after a hash of its content so that a browser may keep it
// for good, beside the page itself, its service worker and its web app manifest (those
// three keep their names and are revalidated). Each contact sheet of the art pack is one
// package of squeezed files (squeeze.cjs); web/content.tsv groups them (what comes before
// the first frame, what each level needs). Files that gzip well get a .gz twin for the
// server. Whatever else lies in the page folder is removed: it holds only the page.
//
//   node web/pack.cjs --manifest tools/art/manifest.tsv --assets build/assets
//        --content web/content.tsv --game DIR --sources web --out PAGE --cache DIR
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {squeeze} = require('./squeeze.cjs');

const kAssetsFolder = '/assets';
const kIcons = [{file: 'MS_play-button.png', size: '200x200'}, {file: 'home.png', size: '96x96'}];

function options() {
  const argv = process.argv.slice(2), found = {};
  for (let i = 0; i + 1 < argv.length; i += 2) found[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const name of ['manifest', 'assets', 'content', 'game', 'sources', 'out', 'cache']) {
    if (!found[name]) throw new Error(`--${name} is needed`);
  }
  return found;
}

const hashOf = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const hashedName = (name, bytes) => {
  const extension = path.extname(name);
  return `${path.basename(name, extension)}.${hashOf(bytes).slice(0, 16)}${extension}`;
};

// Each file of the assets folder with the manifest sheet whose row names it ("rest" when
// no row does, so that nothing the pack holds is left out).
function sheetsOf(manifestFile, files) {
  const rows = [];
  let sheet = 'rest';
  for (const line of fs.readFileSync(manifestFile, 'utf8').split('\n')) {
    const start = /^## sheet (\S+)/.exec(line);
    if (start) { sheet = start[1]; continue; }
    if (!line.trim() || line.startsWith('#') || line.startsWith('pattern\t')) continue;
    const name = line.split('\t')[0];
    const pattern = name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/%d/g, '[0-9]+');
    rows.push({sheet, pattern: new RegExp(`^${pattern}$`)});
  }
  const bySheet = new Map();
  for (const file of files) {
    const row = rows.find((r) => r.pattern.test(file));
    const name = row ? row.sheet : 'rest';
    if (!bySheet.has(name)) bySheet.set(name, []);
    bySheet.get(name).push(file);
  }
  return bySheet;
}

function readGroups(contentFile) {
  const groups = [];
  for (const line of fs.readFileSync(contentFile, 'utf8').split('\n')) {
    if (!line.trim() || line.startsWith('#')) continue;
    const [name, picture, sheets] = line.split('\t');
    groups.push({name, picture: picture === '-' ? null : picture, sheets: sheets.trim().split(/\s+/)});
  }
  if (!groups.length || groups[0].name !== 'core') throw new Error('web/content.tsv must start with the core group');
  return groups;
}

// Runs `work` over `items`, a few at a time.
async function eachLimited(items, limit, work) {
  let next = 0;
  const lanes = Array.from({length: Math.min(limit, items.length)}, async () => {
    while (next < items.length) {
      const i = next++;
      await work(items[i], i);
    }
  });
  await Promise.all(lanes);
}

async function main() {
  const args = options();
  const written = new Map();   // name in the page folder -> bytes
  const put = (name, bytes) => { written.set(name, Buffer.from(bytes)); return name; };
  const putHashed = (name, bytes) => put(hashedName(name, bytes), bytes);

  // The art pack, squeezed, one package a sheet.
  const assets = fs.readdirSync(args.assets).filter((f) => fs.statSync(path.join(args.assets, f)).isFile()).sort();
  const bySheet = sheetsOf(args.manifest, assets);
  const squeezed = new Map();
  await eachLimited(assets, Math.max(1, Math.min(6, os.cpus().length)), async (file) => {
    squeezed.set(file, await squeeze(path.join(args.assets, file), args.cache));
  });
  const packages = {};
  for (const [sheet, files] of bySheet) {
    let offset = 0;
    const entries = files.map((file) => {
      const bytes = squeezed.get(file);
      const entry = {path: `${kAssetsFolder}/${file}`, offset, size: bytes.length, sha256: hashOf(bytes)};
      offset += bytes.length;
      return entry;
    });
    const bytes = Buffer.concat(files.map((f) => squeezed.get(f)));
    packages[sheet] = {url: putHashed(`${sheet}.data`, bytes), size: bytes.length, files: entries};
  }

  // Groups: each names its packages; packages no group names are fetched last.
  const groups = readGroups(args.content);
  const named = new Set(groups.flatMap((g) => g.sheets));
  for (const sheet of named) if (!packages[sheet]) throw new Error(`web/content.tsv names the sheet ${sheet}, which holds no file`);
  const rest = Object.keys(packages).filter((p) => !named.has(p));
  if (rest.length) groups.push({name: 'rest', picture: null, sheets: rest});

  const game = (name) => fs.readFileSync(path.join(args.game, name));
  const source = (name) => fs.readFileSync(path.join(args.sources, name));
  const wasm = putHashed('wedding.wasm', game('wedding.wasm'));
  const icons = kIcons.map((icon) => ({src: putHashed(icon.file, fs.readFileSync(path.join(args.assets, icon.file))),
                                       sizes: icon.size, type: 'image/png'}));
  const content = {
    wasm, assetsFolder: kAssetsFolder,
    loadingPicture: groups[0].picture && `${kAssetsFolder}/${groups[0].picture}`,
    groups: groups.map((g) => ({name: g.name, picture: g.picture && `${kAssetsFolder}/${g.picture}`, packages: g.sheets})),
    packages,
  };
  const scripts = {
    'host.js': putHashed('host.js', source('host.js')),
    'loader.js': putHashed('loader.js', source('loader.js')),
  };
  content.game = putHashed('wedding.js', game('wedding.js'));
  scripts['content.js'] = putHashed('content.js', `self.weddingContent = ${JSON.stringify(content)};\n`);
  put('manifest.webmanifest', JSON.stringify({
    name: 'Wedding', short_name: 'Wedding', start_url: './', scope: './', display: 'standalone',
    orientation: 'portrait', background_color: '#000000', theme_color: '#000000', icons,
  }, null, 2) + '\n');

  let page = source('index.html').toString('utf8');
  const references = {...scripts, [kIcons[0].file]: icons[0].src};
  for (const [plain, hashed] of Object.entries(references)) page = page.split(`"${plain}"`).join(`"${hashed}"`);
  put('index.html', page);

  // The service worker keeps what comes before the first frame when it installs; its name
  // stays, its content (and so the browser's update of it) changes with the build.
  const hashed = [...written.keys()].filter((n) => n !== 'index.html' && n !== 'manifest.webmanifest');
  const coreUrls = new Set(groups[0].sheets.map((p) => packages[p].url));
  const first = hashed.filter((n) => !n.endsWith('.data') || coreUrls.has(n));
  const build = hashOf(Buffer.from(hashed.join('\n'))).slice(0, 16);
  put('sw.js', `self.weddingBuild = ${JSON.stringify({name: build, first})};\n` + source('sw.js'));

  // Written, with gzip twins where they pay; the rest of the folder goes.
  fs.mkdirSync(args.out, {recursive: true});
  const keep = new Set();
  for (const [name, bytes] of written) {
    const file = path.join(args.out, name);
    if (!fs.existsSync(file) || !fs.readFileSync(file).equals(bytes)) fs.writeFileSync(file, bytes);
    keep.add(name);
    if (!/\.(js|wasm|html|webmanifest)$/.test(name)) continue;
    const packed = zlib.gzipSync(bytes, {level: 9});
    if (packed.length < bytes.length * 0.9) {
      fs.writeFileSync(file + '.gz', packed);
      keep.add(name + '.gz');
    }
  }
  for (const name of fs.readdirSync(args.out)) {
    if (!keep.has(name)) fs.rmSync(path.join(args.out, name), {recursive: true, force: true});
  }
  const core = groups[0].sheets.reduce((sum, p) => sum + packages[p].size, 0);
  const all = Object.values(packages).reduce((sum, p) => sum + p.size, 0);
  console.log(`page: ${written.size} files; art pack ${(all / 1e6).toFixed(2)} MB in ${Object.keys(packages).length} ` +
              `packages, ${(core / 1e6).toFixed(2)} MB before the first frame`);
}

module.exports = {sheetsOf, readGroups};

if (require.main === module) {
  main().catch((error) => {
    console.error('pack: ' + (error && error.stack ? error.stack : error));
    process.exit(1);
  });
}
