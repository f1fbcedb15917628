// Serves the built page folder over HTTP for a browser: on 127.0.0.1 unless --lan is given
// (then on every address of this machine, so that a phone on the same network can open
// it). Only files inside the folder are served, read-only.
//
//   node web/serve.cjs FOLDER [--port N] [--lan]
// Prints "serving http://HOST:PORT/" once it listens; --port 0 takes a free port.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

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

// The file a request names, or null when it names nothing inside the folder.
function fileFor(root, url) {
  let name;
  try { name = decodeURIComponent(new URL(url, 'http://page/').pathname); } catch (e) { return null; }
  if (name.includes('\0')) return null;
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + name);
  return file.startsWith(root + path.sep) ? file : null;
}

function serve(options) {
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    const file = fileFor(options.root, request.url);
    fs.stat(file || '', (error, info) => {
      if (!file || error || !info.isFile()) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Content-Length': info.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') response.end();
      else fs.createReadStream(file).pipe(response);
    });
  });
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
