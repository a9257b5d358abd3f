// A small web server for the page: serves a folder on 127.0.0.1 with the headers the page needs.
// The page runs WebAssembly threads, which a browser allows only to a cross-origin isolated page:
// every answer carries Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy. The page's files
// are sent gzip-compressed to a browser that takes it, compressed once as the server starts.
//   node scripts/web-server.mjs FOLDER [PORT]    (PORT 0 or none: a free one)
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gzip } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

// The gzip form of each file of the page, by name, with the time it was changed when compressed.
async function compressPage(folder) {
  const compressed = new Map();
  for (const name of await fs.readdir(folder)) {
    if (!/\.(html|js|wasm|data)$/.test(name)) continue;
    const file = path.join(folder, name);
    const [bytes, stat] = await Promise.all([fs.readFile(file), fs.stat(file)]);
    compressed.set(file, { body: await promisify(gzip)(bytes), mtime: stat.mtimeMs });
  }
  return compressed;
}

// Starts serving `root`; resolves to the server once it listens (its address: server.address()).
export async function serve(root, port = 0) {
  const folder = path.resolve(root);
  const compressed = await compressPage(folder);
  const server = createServer(async (request, response) => {
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-cache',
    };
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400, headers).end('bad address\n');
      return;
    }
    if (name === '/') name = '/molehop.html';
    const file = path.join(folder, path.normalize(name));
    // Nothing outside the folder is served.
    if (!file.startsWith(folder + path.sep) || request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(404, headers).end('not found\n');
      return;
    }
    let stat;
    try {
      stat = await fs.stat(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, headers).end('not found\n');
      return;
    }
    headers['Content-Type'] = kTypes[path.extname(file)] || 'application/octet-stream';
    headers['Vary'] = 'Accept-Encoding';
    const packed = compressed.get(file);
    const takesGzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    if (packed && packed.mtime === stat.mtimeMs && takesGzip) {
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = packed.body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : packed.body);
      return;
    }
    headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node scripts/web-server.mjs FOLDER [PORT]');
    process.exit(2);
  }
  serve(root, Number(port || 0)).then(
    (server) => {
      console.log(`play: the game is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops the server)`);
    },
    (error) => {
      console.error(`play: cannot serve ${root} on port ${port || 'any'}: ${error.message}`);
      process.exit(2);
    });
}
