// Starts Debian's Chromium, headless, through playwright-core, and opens the page served from the web
// build's folder. Shared by the browser tests and the web figures (bench/web-figures.mjs).
import { chromium } from 'playwright-core';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../scripts/web-server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageFolder = process.env.MOLEHOP_WEB_DIR || path.join(here, '../../build/web/src/web');

// SwiftShader draws WebGL 2 without a GPU; sound plays without a gesture (there is no one to click);
// with `unpaced`, frames are drawn as fast as they can be instead of at the display's 60 a second.
export async function launch({ unpaced = false } = {}) {
  const args = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required', '--mute-audio'];
  if (unpaced) args.push('--disable-frame-rate-limit', '--disable-gpu-vsync');
  const browser = await chromium.launch({ executablePath: process.env.MOLEHOP_CHROMIUM || '/usr/bin/chromium',
                                          args });
  const server = await serve(pageFolder, 0);
  return {
    browser,
    address: `http://127.0.0.1:${server.address().port}/molehop.html`,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// Opens the page with `query` in `context` (a fresh one: empty storage); resolves once its first
// frame is drawn. `page.lines` collects what the game prints, `page.problems` the page's errors.
export async function openPage(session, context, query, { timeout = 60000 } = {}) {
  const page = await context.newPage();
  page.lines = [];
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
    page.lines.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.goto(session.address + query);
  await waitForFirstFrame(page, timeout);
  return page;
}

export async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => globalThis.Module && Module.molehopFirstFrame > 0 ||
                                   document.getElementById('status').className === 'problem',
                             null, { timeout });
  const problem = await page.evaluate(() => document.getElementById('status').className === 'problem' &&
                                            document.getElementById('status').textContent);
  if (problem) throw new Error(`the page stopped: ${problem}`);
}

// What the game shows: the active scene and, in a round, the ball's world position.
export function probe(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._molehop_web_probe())));
}

export function setting(page, key) {
  return page.evaluate((name) => {
    const size = lengthBytesUTF8(name) + 1;
    const text = Module._malloc(size);
    stringToUTF8(name, text, size);
    const value = Module._molehop_web_setting(text);
    Module._free(text);
    return value;
  }, key);
}

export function waitForLine(page, pattern, timeout) {
  return new Promise((resolve, reject) => {
    const found = () => page.lines.find((line) => pattern.test(line));
    if (found()) return resolve(found());
    const timer = setTimeout(() => reject(new Error(`no line like ${pattern} within ${timeout} ms`)), timeout);
    page.on('console', () => {
      const line = found();
      if (line) {
        clearTimeout(timer);
        resolve(line);
      }
    });
  });
}
