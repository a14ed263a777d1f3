// A static server for the page's tests on a free port of 127.0.0.1: the site at /, and the same
// site at /no-picture/ with BKGND.BMP missing.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
               '.bmp': 'image/bmp'};

function serve(root) {
  const server = http.createServer((request, response) => {
    let url = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let withoutPicture = false;
    if (url.startsWith('/no-picture/')) {
      withoutPicture = true;
      url = url.slice('/no-picture'.length);
    }
    if (url.endsWith('/')) url += 'index.html';
    const file = path.join(root, path.normalize(url));
    const missing = withoutPicture && path.basename(file) === 'BKGND.BMP';
    if (missing || !file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, {'Content-Type': 'text/plain'});
      response.end('not found');
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file).toLowerCase()] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => {
    server.listen(0, '127.0.0.1', () => resolve({server, url: `http://127.0.0.1:${server.address().port}`}));
  });
}

module.exports = {serve};
