// End-to-end: the browser build in headless Chromium, served on 127.0.0.1 by a
// server this test starts and stops. Choose English, start a game with a click,
// walk into the flag to stage two, go back to the menu with Escape, and leave
// with J. Checked through pictures of the canvas,
// the page's state and its console; no page error, no failed request and
// no request anywhere but the local server.
//
// Usage: node browser_e2e.mjs PAGE_DIR SHOT_DIR

import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { gzipSync, inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [pageDir, shotDir] = process.argv.slice(2);
const LIGHTGRAY = [200, 200, 200];
const WHITE = [255, 255, 255];
const BLACK = [0, 0, 0];
const MAROON = [190, 33, 55];
const LIME = [0, 158, 47];

const failures = [];
const started = Date.now();
function Step(text) {
    console.log(`${((Date.now() - started) / 1000).toFixed(1)} s: ${text}`);
}
function fail(message) {
    throw new Error(message);
}

// ---------------------------------------------------------------------------
// The local server
// ---------------------------------------------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const served = [];
const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
    const file = join(pageDir, path === '/' ? 'halvora.html' : path);
    served.push(path);
    try {
        const body = readFileSync(file);
        response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
        response.end(body);
    } catch {
        response.writeHead(404);
        response.end();
    }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// ---------------------------------------------------------------------------
// Screenshots: a small PNG reader for Chromium's 8-bit RGB and RGBA pictures
// ---------------------------------------------------------------------------
function DecodePng(bytes) {
    const data = Buffer.from(bytes);
    let offset = 8;
    let width = 0, height = 0, channels = 0;
    const idat = [];
    while (offset < data.length) {
        const length = data.readUInt32BE(offset);
        const type = data.toString('latin1', offset + 4, offset + 8);
        const chunk = data.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = chunk.readUInt32BE(0);
            height = chunk.readUInt32BE(4);
            if (chunk[8] !== 8 || chunk[12] !== 0) fail('unexpected PNG format');
            channels = { 2: 3, 6: 4 }[chunk[9]] || fail(`PNG colour type ${chunk[9]}`);
        } else if (type === 'IDAT') {
            idat.push(chunk);
        }
        offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        for (let x = 0; x < stride; x++) {
            const value = raw[y * (stride + 1) + 1 + x];
            const a = x >= channels ? pixels[y * stride + x - channels] : 0;
            const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            let predicted = 0;
            if (filter === 1) predicted = a;
            else if (filter === 2) predicted = b;
            else if (filter === 3) predicted = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            pixels[y * stride + x] = (value + predicted) & 0xff;
        }
    }
    return {
        width,
        height,
        at(x, y) {
            const i = y * stride + x * channels;
            return [pixels[i], pixels[i + 1], pixels[i + 2]];
        },
    };
}

// ---------------------------------------------------------------------------
// The browser
// ---------------------------------------------------------------------------
mkdirSync(shotDir, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), 'halvora-chromium-'));
const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    defaultViewport: { width: 1400, height: 860 },
    args: [
        '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--disable-quic', '--window-size=1400,860',
    ],
});
const page = await browser.newPage();
const consoleLines = [];
page.on('console', (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
const pageErrors = [];
page.on('pageerror', (error) => pageErrors.push(error.message));
page.on('requestfailed', (request) => failures.push(`failed request: ${request.url()}`));
page.on('request', (request) => {
    if (!request.url().startsWith(origin + '/')) failures.push(`request outside the local server: ${request.url()}`);
});

// Counts the frames the game draws (each frame clears the canvas once); only
// watches, draws nothing
await page.evaluateOnNewDocument(() => {
    window.halvoraFrames = { count: 0, first: 0 };
    // Keeps each frame readable after it is shown; changes nothing drawn
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
        if (type === 'webgl' || type === 'webgl2') attributes = { ...attributes, preserveDrawingBuffer: true };
        return getContext.call(this, type, attributes);
    };
    const clear = WebGLRenderingContext.prototype.clear;
    WebGLRenderingContext.prototype.clear = function (mask) {
        if (window.halvoraFrames.count++ === 0) window.halvoraFrames.first = performance.now();
        return clear.call(this, mask);
    };
});

// The canvas's last presented frame, read from the page while the game waits for
// its next frame (Chromium's own screenshots wait on its compositor, which falls
// far behind a running game on a busy machine)
async function Shot(name) {
    const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    const bytes = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    writeFileSync(join(shotDir, `${name}.png`), bytes);
    return DecodePng(bytes);
}

function Same(got, expected) {
    return got.every((value, i) => value === expected[i]);
}

function ExpectPixel(shot, name, x, y, expected) {
    const got = shot.at(x, y);
    if (!Same(got, expected)) fail(`${name}.png at (${x}, ${y}) is ${got}, expected ${expected}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A key held for a few frames, so the game sees it in one
async function Key(key) {
    await page.keyboard.down(key);
    await sleep(150);
    await page.keyboard.up(key);
    await sleep(250);
}

async function Click(x, y) {
    const box = await (await page.$('#canvas')).boundingBox();
    await page.mouse.move(box.x + x, box.y + y);
    await sleep(100);
    await page.mouse.down();
    await sleep(150);
    await page.mouse.up();
    await sleep(400);
}

// Takes screenshots until one passes the check, for a machine under load
async function WaitForShot(name, check, seconds) {
    const end = Date.now() + seconds * 1000;
    let last = '';
    while (Date.now() < end) {
        const shot = await Shot(name);
        try {
            check(shot);
            return shot;
        } catch (error) {
            last = error.message;
        }
        await sleep(200);
    }
    fail(`${name}: ${last}`);
}

const menuCheck = (name) => (shot) => {
    // The Start Game button's black outline around its white face, and the Levels outline
    ExpectPixel(shot, name, 650, 145, BLACK);
    ExpectPixel(shot, name, 375, 200, WHITE);
    ExpectPixel(shot, name, 650, 295, BLACK);
};

const figures = {};
try {
    const opened = Date.now();
    await page.goto(`${origin}/halvora.html`, { waitUntil: 'load' });
    if ((await page.title()) !== 'Halvora') fail(`page title "${await page.title()}"`);
    await page.waitForSelector('#start:not([disabled])', { timeout: 60000 });
    figures.loadSeconds = (Date.now() - opened) / 1000;
    writeFileSync(join(shotDir, 'web-page.png'), await page.screenshot({ type: 'png', captureBeyondViewport: false }));

    // The start click starts the program; its first frame follows
    const clicked = await page.evaluate(() => performance.now());
    await page.click('#start');
    await page.waitForFunction(() => window.halvoraFrames.count > 0, { timeout: 60000 });
    figures.firstFrameMs = Math.round((await page.evaluate(() => window.halvoraFrames.first)) - clicked);
    const size = await page.$eval('#canvas', (canvas) => [canvas.width, canvas.height]);
    if (size[0] !== 1280 || size[1] !== 720) fail(`canvas ${size[0]} x ${size[1]}`);

    Step('language screen');
    // The language screen: Eesti highlighted; Down moves the highlight to English
    await WaitForShot('web-language', (shot) => {
        ExpectPixel(shot, 'web-language', 545, 310, LIGHTGRAY);
        ExpectPixel(shot, 'web-language', 545, 370, WHITE);
    }, 60);
    await Key('ArrowDown');
    await WaitForShot('web-language-moved', (shot) => {
        ExpectPixel(shot, 'web-language-moved', 545, 310, WHITE);
        ExpectPixel(shot, 'web-language-moved', 545, 370, LIGHTGRAY);
    }, 40);
    await Key('Enter');
    await WaitForShot('web-menu', menuCheck('web-menu'), 20);

    // The frame rate in the menu
    const before = await page.evaluate(() => [window.halvoraFrames.count, performance.now()]);
    await sleep(3000);
    const after = await page.evaluate(() => [window.halvoraFrames.count, performance.now()]);
    figures.menuFps = Math.round(((after[0] - before[0]) * 1000) / (after[1] - before[1]));
    await Shot('web-menu');

    Step('game');
    // A click on Start Game: stage one's left pillar and grass, no wall yet
    await Click(650, 200);
    const stageOne = await WaitForShot('web-stage1', (shot) => {
        ExpectPixel(shot, 'web-stage1', 450, 600, MAROON);
        ExpectPixel(shot, 'web-stage1', 150, 690, LIME);
    }, 40);
    if (Same(stageOne.at(820, 400), MAROON)) fail("stage one shows stage two's wall");

    Step('walk to stage two');
    // About 1130 px to the flag at 200 px/s, walked without looking: reading the
    // canvas holds the page up for a moment, and the step after a long frame can
    // carry the player past the flag, which counts a walk in from its left only.
    // A longer walk still meets it and leaves the screen; a short walk back brings
    // the player into view. A busy machine can stall a frame by itself: then walk
    // back to the left of the flag and try again
    const stageTwo = (shot) => {
        ExpectPixel(shot, 'web-stage2', 820, 400, MAROON);
        ExpectPixel(shot, 'web-stage2', 520, 100, MAROON);
        ExpectPixel(shot, 'web-stage2', 600, 690, LIME);
        if (Same(shot.at(450, 600), MAROON)) fail('stage two still shows the pillar');
    };
    let walk = 6500;
    for (let attempt = 1; ; attempt++) {
        await page.keyboard.down('d');
        await sleep(walk);
        await page.keyboard.up('d');
        await page.keyboard.down('a');
        await sleep(1000);
        await page.keyboard.up('a');
        await sleep(500);
        try {
            stageTwo(await Shot('web-stage2'));
            break;
        } catch (error) {
            if (attempt === 3) throw error;
            Step(`the flag was missed (${error.message}); back to the left of it`);
        }
        await page.keyboard.down('a');
        await sleep(1500);
        await page.keyboard.up('a');
        walk = 2500;
    }
    await Shot('web-stage2');

    Step('back to the menu');
    // Escape leaves the game for the menu, which stays open
    await Key('Escape');
    await WaitForShot('web-menu-back', menuCheck('web-menu-back'), 40);

    Step('exit confirmation');
    // Escape asks; J ends the program and the page says so
    await Key('Escape');
    await WaitForShot('web-confirm', (shot) => {
        ExpectPixel(shot, 'web-confirm', 10, 10, BLACK);
        ExpectPixel(shot, 'web-confirm', 1270, 700, BLACK);
        let white = 0;
        for (let x = 320; x < 1000; x++) {
            for (let y = 360; y < 390; y++) white += Same(shot.at(x, y), WHITE) ? 1 : 0;
        }
        if (white < 200) fail(`the question shows ${white} white pixels`);
    }, 40);
    await Key('j');
    await page.waitForFunction(
        () => !document.getElementById('cover').hidden &&
            document.getElementById('start').textContent === 'Halvora has ended', { timeout: 30000 });
    writeFileSync(join(shotDir, 'web-ended.png'), await page.screenshot({ type: 'png', captureBeyondViewport: false }));
    if (!served.includes('/halvora.data')) fail('the asset tree was not loaded');
} catch (error) {
    Step('failed');
    failures.push(error.message);
    await Shot('failure-web').catch(() => {});
} finally {
    Step('closing');
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}

for (const error of pageErrors) failures.push(`page error: ${error}`);

// The figures for the README
for (const name of ['halvora.wasm', 'halvora.js', 'halvora.data', 'halvora.html']) {
    const bytes = readFileSync(join(pageDir, name));
    console.log(`${name}: ${statSync(join(pageDir, name)).size} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
}
console.log(`page ready to start: ${figures.loadSeconds} s; first frame ${figures.firstFrameMs} ms after the start click; ` +
    `menu at ${figures.menuFps} frames per second`);

if (failures.length > 0) {
    console.log('console of the page:\n  ' + consoleLines.slice(-30).join('\n  '));
    for (const failure of failures) console.log(`FAIL: ${failure}`);
    process.exit(1);
}
console.log('browser: every check passed');
