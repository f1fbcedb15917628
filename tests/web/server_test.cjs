// The page's server against what a browser, a rebuild and a prober send it: it runs as a
// child process on 127.0.0.1 over a small page folder holding a locked file, a dangling
// link, links out of the folder, a pipe, a hidden file and a hashed file with its gzip
// twin; every answer is checked, and after the hostile ones the server must still answer.
// As root the server runs as nobody, so that a locked file is locked for it.
//
//   node server_test.cjs
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const kServer = path.join(__dirname, '../../web/serve.cjs');
const kNobody = 65534;

function makeFolder() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-test-'));
  fs.chmodSync(top, 0o755);
  const page = path.join(top, 'page');
  fs.mkdirSync(page);
  fs.writeFileSync(path.join(top, 'secret.txt'), 'outside\n');
  fs.writeFileSync(path.join(page, 'index.html'), '<!doctype html><title>page</title>\n');
  fs.writeFileSync(path.join(page, 'game.0123456789abcdef.js'), 'console.log("game");\n'.repeat(50));
  fs.writeFileSync(path.join(page, 'game.0123456789abcdef.js.gz'),
                   zlib.gzipSync(fs.readFileSync(path.join(page, 'game.0123456789abcdef.js'))));
  fs.writeFileSync(path.join(page, 'locked.js'), 'locked\n');
  fs.chmodSync(path.join(page, 'locked.js'), 0o000);
  fs.writeFileSync(path.join(page, '.hidden'), 'hidden\n');
  fs.symlinkSync('/etc/passwd', path.join(page, 'passwd'));
  fs.symlinkSync('../secret.txt', path.join(page, 'out.txt'));
  fs.symlinkSync(top, path.join(page, 'up'));
  fs.symlinkSync('index.html', path.join(page, 'same.html'));
  fs.symlinkSync('gone.js', path.join(page, 'dangling.js'));
  childProcess.execFileSync('mkfifo', [path.join(page, 'pipe.js')]);
  fs.mkdirSync(path.join(page, 'sub'));
  return {top, page};
}

function startServer(page) {
  const asRoot = process.getuid && process.getuid() === 0;
  const server = childProcess.spawn(process.execPath, [kServer, page, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'pipe'], ...(asRoot ? {uid: kNobody, gid: kNobody} : {}),
  });
  const logged = [];
  server.stderr.on('data', (chunk) => logged.push(...String(chunk).split('\n').filter(Boolean)));
  const port = new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /serving http:\/\/127\.0\.0\.1:([0-9]+)\//.exec(String(chunk));
      if (found) resolve(Number(found[1]));
    });
    server.once('exit', (code) => reject(new Error('the server exited with ' + code)));
  });
  return {server, port, logged};
}

// One raw request (the path sent as it is, without the client's normalising).
function get(port, target, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const request = http.request({host: '127.0.0.1', port, path: target, method, headers}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers,
                                        body: Buffer.concat(chunks)}));
    });
    request.on('error', reject);
    request.end();
  });
}

async function main() {
  const {top, page} = makeFolder();
  const {server, port: portReady, logged} = startServer(page);
  try {
    const port = await portReady;

    // Paths that name nothing of the page, plain and encoded: refused, and nothing leaks.
    const refused = [
      ['/../secret.txt', 404], ['/..%2Fsecret.txt', 404], ['/%2e%2e/secret.txt', 404],
      ['/%2e%2e%2fsecret.txt', 404], ['/%252e%252e/secret.txt', 404], ['/..%5csecret.txt', 404],
      ['/%00index.html', 404], ['/index.html%00.js', 404], ['/%E0%A4%A', 404], ['//etc/passwd', 403],
      ['/.hidden', 404], ['/%2ehidden', 404], ['/sub/', 404], ['/sub', 404], ['/missing.js', 404],
      ['/passwd', 403], ['/out.txt', 403], ['/up/secret.txt', 403], ['/dangling.js', 404],
      ['/pipe.js', 404], ['/locked.js', 403],
    ];
    for (const [target, status] of refused) {
      const answer = await get(port, target);
      assert.strictEqual(answer.status, status, target);
      assert(!/outside|root:/.test(String(answer.body)), target + ' leaked a file');
      assert.strictEqual(answer.headers['x-content-type-options'], 'nosniff', target);
    }
    assert.strictEqual((await get(port, '/index.html', {}, 'POST')).status, 405);

    // Only the unreadable ones are worth a line: the locked file, the links out, the pipe.
    for (const [target, why] of [['/locked.js', 'EACCES'], ['/passwd', 'EOUTSIDE'], ['/out.txt', 'EOUTSIDE'],
                                 ['/pipe.js', 'ENOTFILE']]) {
      assert.strictEqual(logged.filter((l) => l === `serve: GET ${target}: ${why}`).length, 1,
                         target + ' in ' + logged.join(' | '));
    }
    assert(!logged.some((l) => l.includes('missing.js')), 'a missing file is not worth a line');

    // The page itself: revalidated with a validator, guarded, a 304 when unchanged.
    const index = await get(port, '/');
    assert.strictEqual(index.status, 200);
    assert.strictEqual(index.headers['content-type'], 'text/html; charset=utf-8');
    assert.strictEqual(index.headers['cache-control'], 'no-cache');
    assert.match(index.headers['content-security-policy'], /default-src 'self'/);
    assert.match(index.headers['content-security-policy'], /frame-ancestors 'none'/);
    assert.strictEqual((await get(port, '/', {'if-none-match': index.headers.etag})).status, 304);
    assert.strictEqual(String((await get(port, '/same.html')).body), String(index.body), 'a link inside is followed');

    // A hashed file: immutable for a year, gzip to a browser that takes it, plain otherwise.
    const plain = await get(port, '/game.0123456789abcdef.js');
    assert.strictEqual(plain.headers['cache-control'], 'public, max-age=31536000, immutable');
    assert.strictEqual(plain.headers['content-encoding'], undefined);
    const packed = await get(port, '/game.0123456789abcdef.js', {'accept-encoding': 'gzip, deflate'});
    assert.strictEqual(packed.headers['content-encoding'], 'gzip');
    assert.strictEqual(packed.headers['content-type'], 'text/javascript; charset=utf-8');
    assert(packed.body.length < plain.body.length);
    assert.deepStrictEqual(zlib.gunzipSync(packed.body), plain.body);
    assert.notStrictEqual(packed.headers.etag, plain.headers.etag);
    const head = await get(port, '/game.0123456789abcdef.js', {}, 'HEAD');
    assert.strictEqual(Number(head.headers['content-length']), plain.body.length);

    // A file gone after a first look (a rebuild): 404, then back once it is there again.
    fs.renameSync(path.join(page, 'index.html'), path.join(top, 'index.html'));
    assert.strictEqual((await get(port, '/')).status, 404);
    fs.renameSync(path.join(top, 'index.html'), path.join(page, 'index.html'));
    assert.strictEqual((await get(port, '/')).status, 200, 'the server goes on');
    assert.strictEqual(server.exitCode, null);
    console.log(`server probes: ${refused.length} refused paths, ${logged.length} log lines`);
  } finally {
    server.kill();
    fs.chmodSync(path.join(page, 'locked.js'), 0o644);
    fs.rmSync(top, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error && error.stack ? error.stack : String(error));
  process.exit(1);
});
