// What the browser tests share: the local server, Chromium, and the game's page
// watched through its canvas. Each test serves the page on 127.0.0.1 itself;
// no request goes anywhere else.

import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

export const LIGHTGRAY = [200, 200, 200];
export const WHITE = [255, 255, 255];
export const BLACK = [0, 0, 0];
export const MAROON = [190, 33, 55];
export const LIME = [0, 158, 47];
export const ORANGE = [255, 161, 0];
// The player's shirt, a colour nothing else in the game has
export const SHIRT = [40, 150, 170];

const started = Date.now();
export function Step(text) {
    console.log(`${((Date.now() - started) / 1000).toFixed(1)} s: ${text}`);
}

export function fail(message) {
    throw new Error(message);
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const Same = (got, expected) => got.every((value, i) => value === expected[i]);

export function ExpectPixel(shot, name, x, y, expected) {
    const got = shot.at(x, y);
    if (!Same(got, expected)) fail(`${name}.png at (${x}, ${y}) is ${got}, expected ${expected}`);
}

// ---------------------------------------------------------------------------
// The local server: the page's files, and the list of what was asked for
// ---------------------------------------------------------------------------
const TYPES = {
    '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.mp3': 'audio/mpeg',
};

// As a host serves the page (docs/browser.md): a file's compressed copy beside it
// where the browser takes that encoding, and every file checked with the server
// at each use (no-cache, with its ETag), so a new version is never taken for the
// old one. pageDir may change while it runs (a new version); a path in blocked is
// answered with 404.
export async function ServePage(pageDir) {
    const served = [];
    const state = { pageDir, blocked: new Set() };
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
        const file = join(state.pageDir, path === '/' ? 'halvora.html' : path);
        served.push(path);
        try {
            if (state.blocked.has(path)) throw new Error('blocked');
            let body = readFileSync(file);
            const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
            const etag = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
            headers.ETag = etag;
            headers.Vary = 'Accept-Encoding';
            if (request.headers['if-none-match'] === etag) {
                response.writeHead(304, headers);
                response.end();
                return;
            }
            const accepted = String(request.headers['accept-encoding'] || '');
            for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
                if (accepted.includes(encoding) && existsSync(file + suffix)) {
                    body = readFileSync(file + suffix);
                    headers['Content-Encoding'] = encoding;
                    break;
                }
            }
            response.writeHead(200, headers);
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { origin: `http://127.0.0.1:${server.address().port}`, served, state, close: () => server.close() };
}

// ---------------------------------------------------------------------------
// Chromium: Debian's, with a profile of its own and nothing fetched from outside
// ---------------------------------------------------------------------------
export async function LaunchChromium({ headless = true, env = process.env, windowSize = '1920,969' } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'halvora-chromium-'));
    const browser = await puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless,
        env,
        // Headful, the page has the window's own size, as a player's would
        defaultViewport: headless ? { width: 1920, height: 969 } : null,
        // Nor the bar that says the browser is driven, which would take room from the page
        ignoreDefaultArgs: ['--enable-automation'],
        args: [
            ...(headless ? ['--headless=new'] : []),
            '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
            '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--disable-quic', '--password-store=basic',
            // no bar about --no-sandbox over the page, in fullscreen too
            '--test-type', `--window-size=${windowSize}`,
        ],
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        rmSync(profile, { recursive: true, force: true });
    };
    return browser;
}

// A new page of the game at its own viewport (null: the window's), watched from
// before its first script: every frame the game draws is counted (each clears the
// canvas once) and stays readable after it is shown; neither changes what is drawn.
// Page errors, failed requests and requests elsewhere go to failures. prepare, if
// given, runs before the page loads (a stand-in put into it, say).
export async function OpenPage(browser, server, viewport, failures, prepare = null) {
    const page = await browser.newPage();
    if (viewport) await page.setViewport(viewport);
    if (prepare) await prepare(page);
    page.consoleLines = [];
    page.on('console', (message) => page.consoleLines.push(`${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => failures.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) => failures.push(`failed request: ${request.url()}`));
    page.on('request', (request) => {
        if (!request.url().startsWith(server.origin + '/')) failures.push(`request outside the local server: ${request.url()}`);
    });
    await WatchFrames(page);
    await page.goto(`${server.origin}/halvora.html`, { waitUntil: 'load' });
    if ((await page.title()) !== 'Halvora') fail(`page title "${await page.title()}"`);
    await page.waitForSelector('#start:not([disabled])', { timeout: 60000 });
    return page;
}

// ---------------------------------------------------------------------------
// The game's picture and its frames
// ---------------------------------------------------------------------------

// Counts every frame the game draws (each clears the canvas once) and keeps each
// readable after it is shown, from before the page's first script; neither
// changes what is drawn
export async function WatchFrames(page) {
    await page.evaluateOnNewDocument(() => {
        window.halvoraFrames = { count: 0, first: 0 };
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
}

// A screenshot's or the canvas's PNG, whose pixels pngjs gives as RGBA whatever the
// file holds; at(x, y) gives [r, g, b]
function DecodePng(bytes) {
    const { width, height, data } = PNG.sync.read(Buffer.from(bytes));
    return {
        width,
        height,
        at(x, y) {
            const i = (y * width + x) * 4;
            return [data[i], data[i + 1], data[i + 2]];
        },
    };
}

// The canvas's last presented frame, read from the page while the game waits for
// its next frame (Chromium's own screenshots wait on its compositor, which falls
// far behind a running game on a busy machine)
export async function Shot(page, shotDir, name) {
    const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    const bytes = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    writeFileSync(join(shotDir, `${name}.png`), bytes);
    return DecodePng(bytes);
}

// The canvas at the first frame at which ready(arg) holds in the page, taken by
// the page itself as it sees it hold: on a busy machine a picture fetched from
// here may come many frames after the moment it is meant to show. ready runs in
// the page.
export async function ShotWhen(page, shotDir, name, ready, arg) {
    const handle = await page.waitForFunction(
        (source, arg) => new Function(`return (${source})`)()(arg) && document.getElementById('canvas').toDataURL('image/png'),
        { timeout: 60000, polling: 4 }, ready.toString(), arg);
    const url = await handle.jsonValue();
    const bytes = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    writeFileSync(join(shotDir, `${name}.png`), bytes);
    return DecodePng(bytes);
}

// Pictures of the canvas the given numbers of frames after the frame count held
// in window[mark] (once it is set), each taken by the page itself as that frame
// shows, in order: [[name, frames], ...]
export async function ShotsAfter(page, shotDir, mark, wanted) {
    const handle = await page.waitForFunction((mark, frames) => {
        const from = window[mark];
        if (from === undefined) return false;
        const shots = (window.halvoraShots ??= {})[mark] ??= [];
        while (shots.length < frames.length && window.halvoraFrames.count >= from + frames[shots.length]) {
            shots.push(document.getElementById('canvas').toDataURL('image/png'));
        }
        return shots.length === frames.length && shots;
    }, { timeout: 60000, polling: 4 }, mark, wanted.map(([, frames]) => frames));
    const urls = await handle.jsonValue();
    return urls.map((url, i) => {
        const bytes = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
        writeFileSync(join(shotDir, `${wanted[i][0]}.png`), bytes);
        return DecodePng(bytes);
    });
}

// The page as the browser shows it
export async function PageShot(page, shotDir, name) {
    const bytes = await page.screenshot({ type: 'png', captureBeyondViewport: false });
    writeFileSync(join(shotDir, `${name}.png`), bytes);
    return DecodePng(bytes);
}

// Takes pictures of the canvas until one passes the check, for a machine under load
export async function WaitForShot(page, shotDir, name, check, seconds) {
    const end = Date.now() + seconds * 1000;
    let last = '';
    while (Date.now() < end) {
        const shot = await Shot(page, shotDir, name);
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

// Waits until the game has drawn n more frames (at least the given time). The
// page hands input to the game between frames: a press and a release that both
// come between the same two frames never show as a press, however long the wait.
export async function Frames(page, n, ms = 0) {
    const start = await page.evaluate(() => window.halvoraFrames.count);
    await sleep(ms);
    await page.waitForFunction((until) => window.halvoraFrames.count >= until, { timeout: 60000, polling: 20 }, start + n);
}

// Where the page shows the point (x, y) of the game's picture
export async function PagePoint(page, x, y) {
    const [box, width, height] = await page.$eval('#canvas', (canvas) => {
        const rect = canvas.getBoundingClientRect();
        return [{ x: rect.x, y: rect.y, width: rect.width, height: rect.height }, canvas.width, canvas.height];
    });
    return [box.x + (x * box.width) / width, box.y + (y * box.height) / height];
}

// The whole canvas in the viewport at its own shape, nothing over its corners, the
// page neither scrolled nor zoomed (nor, on a touch screen, larger than the
// viewport), and the canvas's drawing size the one expected (null: any); waits for
// the page to follow a change of the window's size
export async function ExpectWholeCanvas(page, name, size, rect = null) {
    const end = Date.now() + 10000;
    for (;;) {
        try {
            return await WholeCanvas(page, name, size, rect);
        } catch (error) {
            if (Date.now() > end) throw error;
        }
        await sleep(200);
    }
}

async function WholeCanvas(page, name, size, rect) {
    const seen = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const rect = canvas.getBoundingClientRect();
        const inset = 2;
        const corners = [[rect.left + inset, rect.top + inset], [rect.right - inset, rect.top + inset],
            [rect.left + inset, rect.bottom - inset], [rect.right - inset, rect.bottom - inset]];
        const root = document.documentElement;
        return {
            size: [canvas.width, canvas.height],
            rect: [rect.left, rect.top, rect.right, rect.bottom],
            view: [root.clientWidth, window.innerHeight],
            extent: [root.scrollWidth, root.scrollHeight],
            scroll: [window.scrollX, window.scrollY],
            zoom: window.visualViewport ? window.visualViewport.scale : 1,
            touch: root.classList.contains('touch'),
            // The page's own cover over the canvas, before Play, is no other element
            covered: corners.filter(([x, y]) => !document.getElementById('screen').contains(document.elementFromPoint(x, y))).length,
        };
    });
    const [left, top, right, bottom] = seen.rect;
    const [width, height] = size || seen.size;
    if (seen.size[0] !== width || seen.size[1] !== height) fail(`${name}: the canvas draws at ${seen.size}, expected ${width},${height}`);
    if (left < 0 || top < 0 || right > seen.view[0] || bottom > seen.view[1]) {
        fail(`${name}: the canvas shows at ${seen.rect}, outside the ${seen.view} viewport`);
    }
    if (seen.covered > 0) fail(`${name}: ${seen.covered} corners of the canvas are hidden`);
    if (Math.abs((right - left) / (bottom - top) - width / height) > 0.01) {
        fail(`${name}: the canvas shows at ${right - left} x ${bottom - top}, not its own shape`);
    }
    if (seen.scroll[0] !== 0 || seen.scroll[1] !== 0) fail(`${name}: the page is scrolled to ${seen.scroll}`);
    if (seen.zoom !== 1) fail(`${name}: the page is zoomed to ${seen.zoom}`);
    // With a mouse, the key list may go below the picture; a touch page holds still
    if (seen.touch && (seen.extent[0] > seen.view[0] || seen.extent[1] > seen.view[1])) {
        fail(`${name}: the page is ${seen.extent} large, more than the ${seen.view} viewport`);
    }
    if (rect && seen.rect.join() !== rect.join()) fail(`${name}: the canvas shows at ${seen.rect}, expected ${rect}`);
}

// The page as the browser shows it has Start Game's left end where a click on it
// is aimed: the white face at (380, 200), its black outline at (345, 200) and the
// sky at (330, 200), within a pixel or two at any scale. Waits for a picture of
// the page that has caught up with the game.
export async function ExpectStartGameShown(page, shotDir, name) {
    const end = Date.now() + 20000;
    for (;;) {
        const shown = await PageShot(page, shotDir, name);
        const at = async (x, y) => shown.at(...(await PagePoint(page, x, y)).map(Math.round));
        const face = await at(380, 200);
        const outline = await at(345, 200);
        const sky = await at(330, 200);
        const problem = !face.every((value) => value > 230) ? `the face at (380, 200) shows ${face}`
            : !outline.every((value) => value < 60) ? `the outline at (345, 200) shows ${outline}`
                : sky.every((value) => value > 230) || sky.every((value) => value < 60) ? `the sky at (330, 200) shows ${sky}` : '';
        if (!problem) return;
        if (Date.now() > end) fail(`${name}: ${problem}`);
        await sleep(500);
    }
}

// The game's main menu: Start Game's black outline around its white face, and the
// Levels outline
export const MenuCheck = (name) => (shot) => {
    ExpectPixel(shot, name, 650, 145, BLACK);
    ExpectPixel(shot, name, 375, 200, WHITE);
    ExpectPixel(shot, name, 650, 295, BLACK);
};

// The exit confirmation: black corners around one white line
export const ConfirmCheck = (name) => (shot) => {
    ExpectPixel(shot, name, 10, 10, BLACK);
    ExpectPixel(shot, name, shot.width - 10, shot.height - 20, BLACK);
    let white = 0;
    for (let x = 320; x < 1000; x++) {
        for (let y = 360; y < 390; y++) white += Same(shot.at(x, y), WHITE) ? 1 : 0;
    }
    if (white < 200) fail(`${name}: the question shows ${white} white pixels`);
};

// Stage one's left pillar and grass, no wall yet; stage two's wall, its upper
// block and its grass, the pillar gone
export const StageOneCheck = (name) => (shot) => {
    ExpectPixel(shot, name, 450, 600, MAROON);
    ExpectPixel(shot, name, 150, 690, LIME);
    if (Same(shot.at(820, 400), MAROON)) fail(`${name}: stage one shows stage two's wall`);
};
export const IsStageTwo = (shot) => Same(shot.at(820, 400), MAROON) && Same(shot.at(520, 100), MAROON);
export const StageTwoCheck = (name) => (shot) => {
    ExpectPixel(shot, name, 820, 400, MAROON);
    ExpectPixel(shot, name, 520, 100, MAROON);
    ExpectPixel(shot, name, 600, 690, LIME);
    if (Same(shot.at(450, 600), MAROON)) fail(`${name}: stage two still shows the pillar`);
};

// The top row of the player's shirt, or -1
export function PlayerTop(shot) {
    for (let y = 0; y < shot.height; y++) {
        for (let x = 0; x < shot.width; x += 2) if (Same(shot.at(x, y), SHIRT)) return y;
    }
    return -1;
}

// The leftmost column of the player's shirt, or -1
export function PlayerX(shot) {
    for (let x = 0; x < shot.width; x++) {
        for (let y = 0; y < shot.height; y += 2) if (Same(shot.at(x, y), SHIRT)) return x;
    }
    return -1;
}

// White pixels where the pause text stands (at W / 2 + 100, H / 2 - 50, 48 px)
export function PauseText(shot) {
    let white = 0;
    const left = shot.width / 2 + 100;
    const top = shot.height / 2 - 55;
    for (let x = left; x < left + 360; x++) for (let y = top; y < top + 60; y++) white += Same(shot.at(x, y), WHITE) ? 1 : 0;
    return white;
}

// The box the page shows the picture in
const ScreenBox = (page) => page.$eval('#screen', (box) => {
    const rect = box.getBoundingClientRect();
    return [rect.left, rect.top, rect.right, rect.bottom];
});

// Answers the exit confirmation with answer(), which ends the program, and waits
// until the page says so, in the box the picture had before
export async function EndWith(page, answer) {
    const box = await ScreenBox(page);
    await answer();
    await page.waitForFunction(
        () => !document.getElementById('cover').hidden &&
            document.getElementById('start').textContent === 'Halvora has ended', { timeout: 30000 });
    const after = await ScreenBox(page);
    if (after.join() !== box.join()) fail(`the page ended in a box at ${after}, the picture's was at ${box}`);
}
