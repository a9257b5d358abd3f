// Serves the platform check's page on 127.0.0.1 with the cross-origin isolation headers wasm threads
// need, opens it twice in headless Chromium (playwright-core), and compares each visit's console lines
// with what the back-ends must give. Exit code 0 when both visits match.
//   node run.js FOLDER-WITH-THE-BUILT-PAGE
const http = require("http");
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");

const folder = process.argv[2];
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".txt": "text/plain" };
const server = http.createServer((request, response) => {
  const file = path.join(folder, path.normalize(decodeURIComponent(request.url.split("?")[0])));
  const headers = { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" };
  if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404, headers);
    response.end("not found");
    return;
  }
  headers["Content-Type"] = types[path.extname(file)] || "application/octet-stream";
  response.writeHead(200, headers);
  fs.createReadStream(file).pipe(response);
});

const sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const expected = (visit) => [
  `visit ${visit}`,
  `sha256 ${sha256}`,
  "md5 900150983cd24fb0d6963f7d28e17f72",
  "pbkdf2 ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957",  // RFC 6070, two iterations
  "aes 16 [molehop]",
  `worker sha256 ${sha256}`,
  "found 200 [hello from the server] []",
  "missing 404 [HTTP/1.1 404 Not Found]",
  "worker get [hello from the server]",
  "DONE",
];

(async () => {
  fs.writeFileSync(path.join(folder, "hello.txt"), "hello from the server");
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const address = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
  let failed = false;
  try {
    const page = await browser.newPage();
    const lines = [];
    // The program's output is the page's log; the browser's own notices (the missing file's load
    // error, Emscripten's warning about blocking the page's thread) are of other kinds.
    page.on("console", (message) => message.type() === "log" && lines.push(message.text()));
    page.on("pageerror", (error) => lines.push(`page error: ${error.message}`));
    for (let visit = 1; visit <= 2; ++visit) {
      lines.length = 0;
      await page.goto(`${address}/PlatformCheck.html`);
      const deadline = Date.now() + 20000;
      while (!lines.includes("DONE") && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
      // The store's write reaches IndexedDB asynchronously; the reload comes after it.
      await page.waitForTimeout(500);
      const got = [...lines];
      const want = expected(visit);
      const ok = want.every((line, i) => got[i] === line) && got.length === want.length;
      console.log(`visit ${visit}: ${ok ? "as expected" : "DIFFERS"}`);
      if (!ok) {
        failed = true;
        console.log(`  got:\n    ${got.join("\n    ")}\n  expected:\n    ${want.join("\n    ")}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
