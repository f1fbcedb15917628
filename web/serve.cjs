// Serves the built page folder over HTTP for a browser: on 127.0.0.1 unless --lan is given
// (then on every address of this machine, so that a phone on the same network can open
// it). Only regular files inside the folder are served, read-only, after symbolic links
// are resolved; names starting with a dot are not served. A file whose name carries a
// hash of its content (name.0123456789abcdef.ext) is sent as immutable for a year; the
// others (the page, its service worker, its manifest) are revalidated on every visit.
// A file with a gzip twin beside it (FILE.gz) is sent compressed to a browser that takes it.
//
//   node web/serve.cjs FOLDER [--port N] [--lan]
// Prints "serving http://HOST:PORT/" once it listens; --port 0 takes a free port. A file
// that cannot be sent gets 403 or 404 and one line on stderr; the server goes on.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const stream = require('stream');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};
const kHashedName = /\.[0-9a-f]{16}\.[a-z0-9]+$/;
const kImmutable = 'public, max-age=31536000, immutable';
// What the page needs: its own scripts, the game's WebAssembly, pictures from its files
// (blob: for the loading picture), nothing from elsewhere, no frames around it.
const kContentSecurityPolicy = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data: blob:", "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'",
  "object-src 'none'", "base-uri 'none'", "form-action 'none'", "frame-ancestors 'none'",
].join('; ');

function parse(argv) {
  const options = {root: null, port: 8080, lan: false};
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--lan') options.lan = true;
    else if (argv[i] === '--port' && /^[0-9]+$/.test(argv[i + 1] || '')) options.port = Number(argv[++i]);
    else if (!options.root && !argv[i].startsWith('--')) options.root = path.resolve(argv[i]);
    else throw new Error('unexpected argument ' + JSON.stringify(argv[i]));
  }
  if (!options.root) throw new Error('name the page folder');
  return options;
}

// The file a request names, or null when it names nothing inside the folder (before
// symbolic links: send() checks where they lead).
function fileFor(root, url) {
  let name;
  try { name = decodeURIComponent(new URL(url, 'http://page/').pathname); } catch (e) { return null; }
  if (name.includes('\0')) return null;
  if (name.endsWith('/')) name += 'index.html';
  if (name.split('/').some((part) => part.startsWith('.'))) return null;
  const file = path.resolve(root, '.' + name);
  return file.startsWith(root + path.sep) ? file : null;
}

// A request's path for a log line: printable, and cut.
function shown(url) {
  const text = String(url).replace(/[^\x20-\x7e]/g, (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));
  return text.length > 80 ? text.slice(0, 80) + '…' : text;
}

function refuse(response, status) {
  response.writeHead(status, {'Content-Type': 'text/plain', 'X-Content-Type-Options': 'nosniff'})
      .end(status === 403 ? 'forbidden\n' : 'not found\n');
}

// Opens the file (without following a last symbolic link or waiting on a pipe) and takes
// its size from the open descriptor, so a file replaced meanwhile is never sent half.
async function openFile(file) {
  const flags = fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW | fs.constants.O_NONBLOCK;
  const handle = await fs.promises.open(file, flags);
  const info = await handle.stat().catch(async (error) => { await handle.close(); throw error; });
  if (!info.isFile()) {
    await handle.close();
    throw Object.assign(new Error('not a regular file'), {code: 'ENOTFILE'});
  }
  return {handle, info};
}

function serve(options) {
  const realRoot = fs.realpathSync(options.root);
  const log = options.log || ((line) => console.error(line));

  // Symbolic links resolved: the file only when it stays inside the folder.
  async function confined(file) {
    const real = await fs.promises.realpath(file);
    if (!real.startsWith(realRoot + path.sep)) throw Object.assign(new Error('outside'), {code: 'EOUTSIDE'});
    return real;
  }

  // The file itself, or its gzip twin for a browser that takes gzip.
  async function openBest(real, gzip) {
    if (gzip) {
      try { return {...await openFile(real + '.gz'), compressed: true}; } catch (e) { /* none: the file itself */ }
    }
    return {...await openFile(real), compressed: false};
  }

  async function send(request, response, file) {
    let real, opened;
    try {
      real = await confined(file);
      opened = await openBest(real, /\bgzip\b/.test(request.headers['accept-encoding'] || ''));
    } catch (error) {
      if (error.code !== 'ENOENT') log(`serve: ${request.method} ${shown(request.url)}: ${error.code || error.message}`);
      refuse(response, ['EACCES', 'EPERM', 'EOUTSIDE'].includes(error.code) ? 403 : 404);
      return;
    }
    const {handle, info, compressed} = opened;
    const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${compressed ? '-gz' : ''}"`;
    const headers = {
      'Content-Type': kTypes[path.extname(real)] || 'application/octet-stream',
      'Cache-Control': kHashedName.test(real) ? kImmutable : 'no-cache',
      'ETag': tag,
      'Vary': 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
      'Content-Security-Policy': kContentSecurityPolicy,
    };
    if (compressed) headers['Content-Encoding'] = 'gzip';
    if (request.headers['if-none-match'] === tag || request.method === 'HEAD' || info.size === 0) {
      await handle.close();
      const status = request.headers['if-none-match'] === tag ? 304 : 200;
      if (status === 200) headers['Content-Length'] = info.size;
      response.writeHead(status, headers).end();
      return;
    }
    headers['Content-Length'] = info.size;
    response.writeHead(200, headers);
    // A read that fails half-way (a disk error) cuts the answer short: the browser sees a
    // truncated file rather than a whole one.
    stream.pipeline(handle.createReadStream({start: 0, end: info.size - 1}), response, (error) => {
      if (error && error.code !== 'ERR_STREAM_PREMATURE_CLOSE') {
        log(`serve: ${request.method} ${shown(request.url)}: ${error.code || error.message}`);
      }
    });
  }

  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    const file = fileFor(options.root, request.url);
    if (!file) refuse(response, 404);
    else send(request, response, file).catch((error) => {
      log(`serve: ${request.method} ${shown(request.url)}: ${error.code || error.message}`);
      response.destroy();
    });
  });
  server.on('clientError', (error, socket) => { socket.destroy(); });
  const host = options.lan ? '0.0.0.0' : '127.0.0.1';
  server.listen(options.port, host, () => {
    const port = server.address().port;
    console.log(`serving http://127.0.0.1:${port}/`);
    if (options.lan) {
      for (const addresses of Object.values(os.networkInterfaces())) {
        for (const a of addresses || []) {
          if (a.family === 'IPv4' && !a.internal) console.log(`on the network: http://${a.address}:${port}/`);
        }
      }
    }
  });
  return server;
}

if (require.main === module) {
  try {
    serve(parse(process.argv.slice(2)));
  } catch (error) {
    console.error('serve: ' + error.message);
    console.error('usage: node web/serve.cjs FOLDER [--port N] [--lan]');
    process.exit(2);
  }
}

module.exports = {serve, fileFor};
