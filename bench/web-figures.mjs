// The web host's figures, each beside the desktop host's on the same machine in the same run:
//  - frames per second of the bot's round of a song at 1280x720, every frame stepped by 1/60 s of game
//    time (headless Chromium, unpaced, SwiftShader; the desktop host on Mesa's software GL);
//  - the page's download (WebAssembly, script, packaged data with the music) as the browser fetched it,
//    and its files raw and gzip-compressed;
//  - page load to the first frame drawn (the median of 3 fresh loads), beside the desktop host's start
//    to its first frame presented.
//   node bench/web-figures.mjs --desktop build/release/src/desktop/molehop [--frames N] [--song N]
// scripts/bench-web builds both and runs this under a display.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, openPage, pageFolder, waitForLine } from '../tests/web/browser.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const desktop = option('--desktop', 'build/release/src/desktop/molehop');
const frames = Number(option('--frames', '1800'));
const song = Number(option('--song', '0'));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function runDesktop(extra) {
  const data = mkdtempSync(path.join(tmpdir(), 'molehop-bench-'));
  try {
    return execFileSync(desktop, ['--windowed', '1280x720', '--mute', '--data', data, ...extra],
                        { encoding: 'utf8' });
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

function fpsOf(text) {
  const m = text.match(/([0-9.]+) fps/);
  return m ? Number(m[1]) : NaN;
}

// Frames a second.
const desktopRound = runDesktop(['--scene', '2', '--song', String(song), '--autoplay', '--seed', '1',
                                 '--bench-frames', String(frames)]);
const desktopFps = fpsOf(desktopRound);
const session = await launch({ unpaced: true });
let webFps, webLine, transferred = 0, loads = [];
try {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openPage(session, context,
                              `?autoplay=1&song=${song}&seed=1&mute=1&bench-frames=${frames}`);
  webLine = await waitForLine(page, /^molehop-web: bench /, 900000);
  webFps = fpsOf(webLine);
  await context.close();
  // Page load to the first frame, each load in a fresh context (nothing cached).
  for (let i = 0; i < 3; ++i) {
    const fresh = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const p = await openPage(session, fresh, '?mute=1');
    loads.push(await p.evaluate(() => Module.molehopFirstFrame));
    // What the browser fetched, as it came over the network (compressed by the server where it helps).
    transferred = await p.evaluate(() => [...performance.getEntriesByType('navigation'),
                                          ...performance.getEntriesByType('resource')]
                                           .reduce((sum, entry) => sum + entry.transferSize, 0));
    await fresh.close();
  }
} finally {
  await session.close();
}

// The desktop host's first frame: start to the first frame presented, the median of 3.
const desktopStarts = [];
for (let i = 0; i < 3; ++i) {
  const text = runDesktop(['--bench-frames', '1']);
  const m = text.match(/first frame presented ([0-9.]+) ms after start/);
  if (m) desktopStarts.push(Number(m[1]));
}

// The download: every file the page fetches.
let raw = 0, gzipped = 0;
const files = [];
for (const name of readdirSync(pageFolder)) {
  if (!/\.(html|js|wasm|data)$/.test(name)) continue;
  const bytes = readFileSync(path.join(pageFolder, name));
  raw += statSync(path.join(pageFolder, name)).size;
  gzipped += gzipSync(bytes, { level: 6 }).length;
  files.push(`${name} ${(bytes.length / 1e6).toFixed(2)} MB`);
}

console.log(`desktop: ${desktopRound.trim().split('\n').filter((l) => /bench/.test(l)).join(' ')}`);
console.log(`web:     ${webLine}`);
console.log(`frames a second at 1280x720: web ${webFps} / desktop ${desktopFps} = ${(webFps / desktopFps).toFixed(2)}x (goal >= 0.5x)`);
console.log(`download: ${(transferred / 1e6).toFixed(1)} MB fetched by the page (goal <= 25 MB); its files ${(raw / 1e6).toFixed(1)} MB, ${(gzipped / 1e6).toFixed(1)} MB gzip-compressed: ${files.join(', ')}`);
console.log(`first frame: web ${median(loads).toFixed(0)} ms after the page's load began (${loads.map((t) => t.toFixed(0)).join(', ')}; goal <= 2000 ms); desktop ${median(desktopStarts)} ms after start`);
