// The web host in a real browser: Debian's Chromium, headless, driven by playwright-core. Each test
// opens the page in a fresh browser context (empty storage) unless it says otherwise.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { launch, openPage, probe, setting, waitForFirstFrame, waitForLine } from './browser.mjs';
import { changedShare, colourCount, decodePng } from './png.mjs';

const kViewport = { width: 1280, height: 720 };
let session;

before(async () => {
  session = await launch();
});
after(async () => {
  await session?.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function canvasPicture(page) {
  return decodePng(await page.locator('#canvas').screenshot());
}

test('the page loads, fills the window and draws the start of the game', async () => {
  const context = await session.browser.newContext({ viewport: kViewport });
  const page = await openPage(session, context, '?mute=1');
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(size, [1280, 720]);
  await sleep(1500);
  const picture = await canvasPicture(page);
  assert.ok(colourCount(picture) > 50, 'the canvas shows more than a blank colour');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a bad option in the address is said on the page in one line', async () => {
  for (const [query, named] of [['?song=x', /--song/], ['?seed=-1', /--seed/], ['?input=/nowhere.txt', /--input/]]) {
    const context = await session.browser.newContext({ viewport: kViewport });
    const page = await context.newPage();
    await page.goto(session.address + query);
    await page.waitForFunction(() => document.getElementById('status').className === 'problem');
    const text = await page.locator('#status').textContent();
    assert.match(text, named, query);
    assert.doesNotMatch(text, /\n/, query);
    await context.close();
  }
});

test('the bot plays a round of a shipped song from the address, with music, on a changing picture',
     { timeout: 400000 }, async () => {
  const context = await session.browser.newContext({ viewport: kViewport });
  const page = await openPage(session, context, '?autoplay=1&song=0&seed=1');

  // The music plays: the audio graph's clock moves and the mixer's buffers are not silent.
  await sleep(6000);
  const before = await page.evaluate(() => ({ time: Module.molehopAudio.context.currentTime,
                                                frames: Module.molehopAudio.mixedFrames,
                                                state: Module.molehopAudio.context.state }));
  const first = await canvasPicture(page);
  await sleep(2000);
  const later = await page.evaluate(() => ({ time: Module.molehopAudio.context.currentTime,
                                               frames: Module.molehopAudio.mixedFrames,
                                               peak: Module.molehopAudio.peak }));
  const second = await canvasPicture(page);
  assert.equal(before.state, 'running');
  assert.ok(later.time - before.time > 1.5, `the audio clock moved ${later.time - before.time} s in 2 s`);
  assert.ok(later.frames > before.frames, 'the mixer was asked for more sound');
  assert.ok(later.peak > 0.01, `the music is heard (peak ${later.peak})`);
  assert.ok(colourCount(first) > 50 && colourCount(second) > 50, 'the canvas is not blank');
  assert.ok(changedShare(first, second) > 0.05, 'the picture changes as the round goes on');

  const line = await waitForLine(page, /^round song=0 /, 360000);
  const [, result, landed, total] = line.match(/result=(\w+) .* landed=(\d+) total=(\d+)/);
  assert.ok(Number(total) > 100, line);
  assert.ok(result === 'win' || Number(landed) > Number(total) / 2, `the bot plays the round: ${line}`);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a best score survives a reload', { timeout: 120000 }, async () => {
  const context = await session.browser.newContext({ viewport: kViewport });
  const page = await openPage(session, context, '?autoplay=1&song=0&seed=1&mute=1');
  let best = -1;
  for (let i = 0; i < 60 && best <= 0; ++i) {
    await sleep(1000);
    best = await setting(page, 'higscore0');
  }
  assert.ok(best > 0, 'the round stored a best score');
  // Landings go on raising it. The engine has the page save its data after every settings write; a
  // second is ample for the save of what was stored before it.
  const saved = await setting(page, 'higscore0');
  await sleep(1000);
  await page.goto(session.address + '?mute=1');
  await waitForFirstFrame(page);
  const reloaded = await setting(page, 'higscore0');
  assert.ok(reloaded >= saved, `stored ${saved}, read ${reloaded} after the reload`);
  await context.close();
});

// Starts a round of the first song, steers with `drag` (a press at the bottom middle, 240 pixels to
// the right) and says how far the ball went sideways.
async function steer(contextOptions, drag) {
  const context = await session.browser.newContext({ viewport: kViewport, ...contextOptions });
  const page = await openPage(session, context, '?scene=2&song=0&seed=1&mute=1');
  await sleep(800);
  await page.mouse.click(640, 360);
  await sleep(600);
  const start = (await probe(page)).ball;
  await drag(page, { x: 640, y: 600 }, { x: 880, y: 600 });
  await sleep(150);
  const end = (await probe(page)).ball;
  await context.close();
  return end[0] - start[0];
}

async function mouseDrag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 8; ++i) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 8, from.y);
    await sleep(16);
  }
}

async function touchDrag(page, from, to) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y }] });
  for (let i = 1; i <= 8; ++i) {
    await cdp.send('Input.dispatchTouchEvent',
                   { type: 'touchMove', touchPoints: [{ x: from.x + ((to.x - from.x) * i) / 8, y: from.y }] });
    await sleep(16);
  }
}

test('a touch drag steers the ball as a mouse drag does', { timeout: 120000 }, async (t) => {
  const byMouse = await steer({}, mouseDrag);
  const byTouch = await steer({ hasTouch: true }, touchDrag);
  assert.ok(byMouse > 0.3, `a drag to the right steers right (${byMouse})`);
  assert.ok(byTouch > 0.3, `a touch drag to the right steers right (${byTouch})`);
  assert.ok(Math.abs(byTouch - byMouse) < 0.35 * byMouse, `mouse ${byMouse}, touch ${byTouch}`);
  t.diagnostic(`the ball went ${byMouse.toFixed(2)} sideways by a mouse drag, ${byTouch.toFixed(2)} by touch`);
});

test('the arrow keys steer and Escape, the back key, pauses the round', { timeout: 120000 }, async () => {
  const context = await session.browser.newContext({ viewport: kViewport });
  const page = await openPage(session, context, '?scene=2&song=0&seed=1&mute=1');
  await sleep(800);
  await page.mouse.click(640, 360);
  await sleep(600);
  const start = (await probe(page)).ball;
  await page.keyboard.down('ArrowRight');
  await sleep(300);
  await page.keyboard.up('ArrowRight');
  const steered = (await probe(page)).ball;
  assert.ok(steered[0] - start[0] > 0.2, `the right arrow steers right (${steered[0] - start[0]})`);

  await page.keyboard.press('Escape');
  await sleep(300);
  const paused = (await probe(page)).ball;
  await sleep(500);
  const later = (await probe(page)).ball;
  assert.ok(Math.abs(later[2] - paused[2]) < 1e-3, `the ball stands still in the pause menu (${paused[2]} to ${later[2]})`);
  assert.ok(paused[2] > start[2], 'the ball went forward before');
  await context.close();
});
