// End-to-end: the browser build in Chromium, served on 127.0.0.1 by a server this
// test starts and stops. Checked through pictures of the canvas, the page's state
// and its console; no page error, no failed request and no request anywhere but
// the local server.
//
// page (headless): in a 1920x969 viewport choose English and start a game with a
// click where Start Game is drawn; back in the menu, the viewport becomes 1366x657;
// start a game again, walk into the flag to stage two, go back to the menu with
// Escape, and leave with J. In both viewports the whole canvas is in view and the
// game's keys do not scroll the page; a refused fullscreen leaves it all as it was.
//
// fullscreen (a headful Chromium on its own Xvfb screen with openbox, which holds
// the browser's fullscreen; without a window manager Chromium leaves it again):
// Space in the menu shows the whole picture at the screen's size, clicks land on
// what is drawn there, and Space or the browser's own Escape gives back the whole
// 1280x720 picture.
//
// Usage: node browser_e2e.mjs PAGE_DIR SHOT_DIR [page|fullscreen]

import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { DecodePng } from './png.mjs';

const [pageDir, shotDir, mode = 'page'] = process.argv.slice(2);
const FULLSCREEN = mode === 'fullscreen';
// The fullscreen run's screen: not 16:9, so the game lays out for a shape of its own
const SCREEN = { width: 1440, height: 900 };
const LIGHTGRAY = [200, 200, 200];
const WHITE = [255, 255, 255];
const BLACK = [0, 0, 0];
const MAROON = [190, 33, 55];
const LIME = [0, 158, 47];
const ORANGE = [255, 161, 0];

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
// The browser
// ---------------------------------------------------------------------------
mkdirSync(shotDir, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), 'halvora-chromium-'));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The fullscreen run's own X screen and window manager, ended when the test ends
const helpers = [];
async function StartDisplay() {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`, '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    helpers.push(xvfb);
    const display = await new Promise((resolve, reject) => {
        let text = '';
        xvfb.stdio[3].on('data', (data) => {
            text += data;
            if (text.includes('\n')) resolve(`:${text.trim()}`);
        });
        xvfb.on('exit', () => reject(new Error('Xvfb ended before it reported its display')));
        setTimeout(() => reject(new Error('Xvfb did not report its display')), 30000);
    });
    const env = { ...process.env, DISPLAY: display };
    helpers.push(spawn('openbox', ['--sm-disable'], { env, stdio: 'ignore' }));
    // openbox is ready when it has claimed the screen as its window manager
    const end = Date.now() + 30000;
    for (;;) {
        try {
            if (execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env, encoding: 'utf8' }).includes('window id')) break;
        } catch {
            // not yet
        }
        if (Date.now() > end) fail('openbox did not start');
        await sleep(200);
    }
    return env;
}

const browserEnv = FULLSCREEN ? await StartDisplay() : process.env;
const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: !FULLSCREEN,
    env: browserEnv,
    // Headful, the page has the window's own size, as a player's would
    defaultViewport: FULLSCREEN ? null : { width: 1920, height: 969 },
    // Nor the bar that says the browser is driven, which would take room from the page
    ignoreDefaultArgs: ['--enable-automation'],
    args: [
        ...(FULLSCREEN ? [] : ['--headless=new']),
        '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--disable-quic', '--password-store=basic',
        // no bar about --no-sandbox over the page, in fullscreen too
        '--test-type',
        FULLSCREEN ? `--window-size=${SCREEN.width},${SCREEN.height}` : '--window-size=1920,969',
    ],
});
const page = (await browser.pages())[0] || (await browser.newPage());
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

// Waits until the game has drawn n more frames (at least the given time). The
// page hands input to the game between frames: a press and a release that both
// come between the same two frames never show as a press, however long the wait.
async function Frames(n, ms) {
    const start = await page.evaluate(() => window.halvoraFrames.count);
    await sleep(ms);
    await page.waitForFunction((until) => window.halvoraFrames.count >= until, { timeout: 60000, polling: 20 }, start + n);
}

// A key held for two of the game's frames, so the game sees it in one, and let go
// for two more
async function Key(key) {
    await page.keyboard.down(key);
    await Frames(2, 150);
    await page.keyboard.up(key);
    await Frames(2, 250);
}

// A click on the point (x, y) of the game's picture, wherever and however large
// the page shows it
async function Click(x, y) {
    const [pageX, pageY] = await PagePoint(x, y);
    await page.mouse.move(pageX, pageY);
    await Frames(1, 100);
    await page.mouse.down();
    await Frames(2, 150);
    await page.mouse.up();
    await Frames(2, 400);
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

// The Credits label, which the menu draws at (W - 250, H - 75): black ink there
// says the game laid the menu out for a screen of the canvas's size
function ExpectCreditsLabel(shot, name) {
    let ink = 0;
    for (let x = shot.width - 250; x < shot.width - 100; x++) {
        for (let y = shot.height - 70; y < shot.height - 10; y++) ink += Same(shot.at(x, y), BLACK) ? 1 : 0;
    }
    if (ink < 100) fail(`${name}: the Credits label shows ${ink} black pixels at the bottom right`);
}

const stageOneCheck = (shot) => {
    // Stage one's left pillar and grass, no wall yet
    ExpectPixel(shot, 'web-stage1', 450, 600, MAROON);
    ExpectPixel(shot, 'web-stage1', 150, 690, LIME);
    if (Same(shot.at(820, 400), MAROON)) fail("stage one shows stage two's wall");
};

// The whole canvas in the viewport at its own shape, nothing over it, the page
// not scrolled, and its drawing size the one expected; waits for the page to
// follow a change of the window's size
async function ExpectWholeCanvas(name, width, height, rect = null) {
    const end = Date.now() + 10000;
    for (;;) {
        try {
            return await WholeCanvas(name, width, height, rect);
        } catch (error) {
            if (Date.now() > end) throw error;
        }
        await sleep(200);
    }
}

async function WholeCanvas(name, width, height, rect) {
    const seen = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const rect = canvas.getBoundingClientRect();
        const inset = 2;
        const corners = [[rect.left + inset, rect.top + inset], [rect.right - inset, rect.top + inset],
            [rect.left + inset, rect.bottom - inset], [rect.right - inset, rect.bottom - inset]];
        return {
            size: [canvas.width, canvas.height],
            rect: [rect.left, rect.top, rect.right, rect.bottom],
            view: [document.documentElement.clientWidth, window.innerHeight],
            scroll: [window.scrollX, window.scrollY],
            covered: corners.filter(([x, y]) => document.elementFromPoint(x, y) !== canvas).length,
        };
    });
    const [left, top, right, bottom] = seen.rect;
    if (seen.size[0] !== width || seen.size[1] !== height) fail(`${name}: the canvas draws at ${seen.size}, expected ${width},${height}`);
    if (left < 0 || top < 0 || right > seen.view[0] || bottom > seen.view[1]) {
        fail(`${name}: the canvas shows at ${seen.rect}, outside the ${seen.view} viewport`);
    }
    if (seen.covered > 0) fail(`${name}: ${seen.covered} corners of the canvas are hidden`);
    if (Math.abs((right - left) / (bottom - top) - width / height) > 0.01) {
        fail(`${name}: the canvas shows at ${right - left} x ${bottom - top}, not its own shape`);
    }
    if (seen.scroll[0] !== 0 || seen.scroll[1] !== 0) fail(`${name}: the page is scrolled to ${seen.scroll}`);
    if (rect && seen.rect.join() !== rect.join()) fail(`${name}: the canvas shows at ${seen.rect}, expected ${rect}`);
}

// Where the page shows the point (x, y) of the game's picture, as a click is aimed
async function PagePoint(x, y) {
    const [box, width, height] = await page.$eval('#canvas', (canvas) => {
        const rect = canvas.getBoundingClientRect();
        return [{ x: rect.x, y: rect.y, width: rect.width, height: rect.height }, canvas.width, canvas.height];
    });
    return [box.x + (x * box.width) / width, box.y + (y * box.height) / height];
}

// The page as the browser shows it has Start Game's left end where a click on it
// is aimed: the white face at (380, 200), its black outline at (345, 200) and the
// sky at (330, 200), within a pixel or two at any scale. Waits for a picture of
// the page that has caught up with the game.
async function ExpectStartGameShown(name) {
    const end = Date.now() + 20000;
    for (;;) {
        const bytes = await page.screenshot({ type: 'png', captureBeyondViewport: false });
        writeFileSync(join(shotDir, `${name}.png`), bytes);
        const shown = DecodePng(bytes);
        const at = async (x, y) => shown.at(...(await PagePoint(x, y)).map(Math.round));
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

// Every key that reached the page so far and would scroll it had that kept back
const SCROLLING_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'PageUp', 'PageDown', 'Home', 'End'];
async function ExpectKeysKept(name) {
    const keys = (await page.evaluate(() => window.halvoraKeys.splice(0))).filter(([code]) => SCROLLING_KEYS.includes(code));
    const scrolling = keys.filter(([, kept]) => !kept).map(([code]) => code);
    if (keys.length === 0) fail(`${name}: no key reached the page`);
    if (scrolling.length > 0) fail(`${name}: the page may scroll on ${scrolling.join(', ')}`);
}

const figures = {};
try {
    const opened = Date.now();
    await page.goto(`${origin}/halvora.html`, { waitUntil: 'load' });
    if ((await page.title()) !== 'Halvora') fail(`page title "${await page.title()}"`);
    await page.waitForSelector('#start:not([disabled])', { timeout: 60000 });
    figures.loadSeconds = (Date.now() - opened) / 1000;
    if (!FULLSCREEN) writeFileSync(join(shotDir, 'web-page.png'), await page.screenshot({ type: 'png', captureBeyondViewport: false }));
    // Records, after the page's own handlers, whether each key may still scroll
    await page.evaluate(() => {
        window.halvoraKeys = [];
        window.addEventListener('keydown', (event) => window.halvoraKeys.push([event.code, event.defaultPrevented]));
    });

    // The start click starts the program; its first frame follows
    const clicked = await page.evaluate(() => performance.now());
    await page.click('#start');
    await page.waitForFunction(() => window.halvoraFrames.count > 0, { timeout: 60000 });
    figures.firstFrameMs = Math.round((await page.evaluate(() => window.halvoraFrames.first)) - clicked);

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
    if (FULLSCREEN) {
        await Fullscreen();
    } else {
        await InThePage();
    }
    if (!served.includes('/halvora.data')) fail('the asset tree was not loaded');
} catch (error) {
    Step('failed');
    failures.push(error.message);
    await Shot('failure-web').catch(() => {});
} finally {
    Step('closing');
    await browser.close();
    server.close();
    for (const helper of helpers.reverse()) helper.kill();
    rmSync(profile, { recursive: true, force: true });
}

async function InThePage() {
    await ExpectWholeCanvas('1920x969', 1280, 720);
    await ExpectKeysKept('language screen');

    // The frame rate in the menu
    const before = await page.evaluate(() => [window.halvoraFrames.count, performance.now()]);
    await sleep(3000);
    const after = await page.evaluate(() => [window.halvoraFrames.count, performance.now()]);
    figures.menuFps = Math.round(((after[0] - before[0]) * 1000) / (after[1] - before[1]));
    await Shot('web-menu');

    Step('game, 1920x969');
    // A click on Start Game's left end, where it is drawn: a point that a mouse
    // taken unscaled from the page would miss at the smaller viewport below
    await ExpectStartGameShown('web-page-1920x969');
    await Click(380, 200);
    await WaitForShot('web-stage1', stageOneCheck, 40);
    await Key('Escape');
    await WaitForShot('web-menu-back', menuCheck('web-menu-back'), 40);

    Step('menu, 1366x657');
    await page.setViewport({ width: 1366, height: 657 });
    await ExpectWholeCanvas('1366x657', 1280, 720);
    await ExpectStartGameShown('web-page-1366x657');
    for (const key of ['ArrowDown', 'ArrowDown', 'PageDown', 'End', 'ArrowRight']) await Key(key);
    await ExpectWholeCanvas('1366x657, after the arrows', 1280, 720);
    await ExpectKeysKept('1366x657');

    Step('fullscreen refused');
    // A browser that refuses fullscreen (as one does without a recent key press or
    // click): the page stays as it was, the refusal is caught, and the game lays
    // out for 1280x720 again
    await page.evaluate(() => {
        Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('Permissions check failed'));
        const canvas = document.getElementById('canvas');
        window.halvoraSizes = [];
        new MutationObserver(() => window.halvoraSizes.push(`${canvas.width}x${canvas.height}`))
            .observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });
    });
    await Key(' ');
    // The game takes the screen's size for a frame, then the page gives 1280x720 back
    await page.waitForFunction(() => window.halvoraSizes.some((size) => size !== '1280x720') &&
        window.halvoraSizes[window.halvoraSizes.length - 1] === '1280x720', { timeout: 20000, polling: 100 });
    await WaitForMode(false, 20);
    await ExpectWholeCanvas('1366x657, fullscreen refused', 1280, 720);
    await WaitForShot('web-refused', menuCheck('web-refused'), 20);
    ExpectCreditsLabel(await Shot('web-refused'), 'web-refused');

    Step('game, 1366x657');
    await Click(380, 200);
    await WaitForShot('web-stage1', stageOneCheck, 40);

    Step('walk to stage two');
    // About 1130 px to the flag at 200 px/s, where each frame moves the player at most
    // 1/30 s of it: a busy machine draws fewer frames and the walk takes longer. So
    // walk in stretches and look after each, until stage two shows; then a short walk
    // back brings the player, who walked on, into view.
    const stageTwo = (shot) => {
        ExpectPixel(shot, 'web-stage2', 820, 400, MAROON);
        ExpectPixel(shot, 'web-stage2', 520, 100, MAROON);
        ExpectPixel(shot, 'web-stage2', 600, 690, LIME);
        if (Same(shot.at(450, 600), MAROON)) fail('stage two still shows the pillar');
    };
    const walkEnd = Date.now() + 120000;
    for (let stretch = 1; ; stretch++) {
        await page.keyboard.down('d');
        await Frames(stretch === 1 ? 60 : 20, stretch === 1 ? 4000 : 500);
        await page.keyboard.up('d');
        await Frames(2, 100);
        const shot = await Shot('web-stage2');
        if (Same(shot.at(820, 400), MAROON) && Same(shot.at(520, 100), MAROON)) break;
        if (Date.now() > walkEnd) stageTwo(shot);
    }
    await page.keyboard.down('a');
    await Frames(30, 1000);
    await page.keyboard.up('a');
    await Frames(2, 300);
    await WaitForShot('web-stage2', stageTwo, 20);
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
    // J ends the program, which then draws no frame: it is held until the page says so
    await page.keyboard.down('j');
    await page.waitForFunction(
        () => !document.getElementById('cover').hidden &&
            document.getElementById('start').textContent === 'Halvora has ended', { timeout: 30000 });
    await page.keyboard.up('j');
    writeFileSync(join(shotDir, 'web-ended.png'), await page.screenshot({ type: 'png', captureBeyondViewport: false }));
}

// Waits until the page is in the mode asked for and the game has laid out for it
async function WaitForMode(full, seconds) {
    const size = full ? SCREEN : { width: 1280, height: 720 };
    const state = () => {
        const canvas = document.getElementById('canvas');
        return {
            fullscreen: document.fullscreenElement === document.getElementById('screen'),
            // In fullscreen the window manager gives the window the whole screen a moment later
            view: [window.innerWidth, window.innerHeight],
            screen: [screen.width, screen.height],
            canvas: [canvas.width, canvas.height],
        };
    };
    const end = Date.now() + seconds * 1000;
    for (;;) {
        const seen = await page.evaluate(state);
        const whole = !full || seen.view.join() === seen.screen.join();
        if (seen.fullscreen === full && whole && seen.canvas.join() === `${size.width},${size.height}`) return;
        if (Date.now() > end) fail(`waiting for ${full ? 'fullscreen' : 'the window'}: ${JSON.stringify(seen)}`);
        await sleep(100);
    }
}

// In fullscreen the picture fills the screen at its own size, and the page as the
// browser shows it has the menu there too (its pictures of the page fall behind
// the game on a busy machine: waits for one that has caught up)
async function ExpectFullscreenMenu(name) {
    await ExpectWholeCanvas(name, SCREEN.width, SCREEN.height, [0, 0, SCREEN.width, SCREEN.height]);
    const shot = await WaitForShot(name, menuCheck(name), 20);
    ExpectCreditsLabel(shot, name);
    const end = Date.now() + 60000;
    for (;;) {
        const bytes = await page.screenshot({ type: 'png', captureBeyondViewport: false });
        writeFileSync(join(shotDir, `${name}-screen.png`), bytes);
        try {
            const screen = DecodePng(bytes);
            menuCheck(`${name}-screen`)(screen);
            ExpectCreditsLabel(screen, `${name}-screen`);
            return;
        } catch (error) {
            if (Date.now() > end) throw error;
        }
        await sleep(500);
    }
}

async function ExpectWindowedMenu(name) {
    await ExpectWholeCanvas(name, 1280, 720);
    const shot = await WaitForShot(name, menuCheck(name), 20);
    ExpectCreditsLabel(shot, name);
}

async function Fullscreen() {
    Step('Space: fullscreen');
    await Key(' ');
    await WaitForMode(true, 30);
    await ExpectFullscreenMenu('web-fullscreen-menu');

    Step('credits and back, in fullscreen');
    // The Credits area follows the screen size; the Back button does not
    await Click(SCREEN.width - 200, SCREEN.height - 40);
    await WaitForShot('web-fullscreen-credits', (shot) => ExpectPixel(shot, 'web-fullscreen-credits', 80, 50, ORANGE), 30);
    await Click(80, 50);
    await WaitForShot('web-fullscreen-menu', menuCheck('web-fullscreen-menu'), 30);

    Step('Space: back to the window');
    await Key(' ');
    await WaitForMode(false, 30);
    await ExpectWindowedMenu('web-windowed-menu');

    Step("fullscreen again, left with the browser's Escape");
    await Key(' ');
    await WaitForMode(true, 30);
    await ExpectFullscreenMenu('web-fullscreen-again');
    // A key from the X server, as a player's: the browser takes it for itself
    execFileSync('xdotool', ['key', 'Escape'], { env: browserEnv });
    await WaitForMode(false, 30);
    await ExpectWindowedMenu('web-escaped-menu');

    Step('fullscreen a third time: a game with a click');
    await Key(' ');
    await WaitForMode(true, 30);
    await Click(380, 200);
    // Stage one's left pillar stands on the ground, 120 px above the screen's bottom
    await WaitForShot('web-fullscreen-stage1', (shot) => ExpectPixel(shot, 'web-fullscreen-stage1', 450, SCREEN.height - 120, MAROON), 40);
}

for (const error of pageErrors) failures.push(`page error: ${error}`);

// The figures for the README
if (!FULLSCREEN) {
    for (const name of ['halvora.wasm', 'halvora.js', 'halvora.data', 'halvora.html']) {
        const bytes = readFileSync(join(pageDir, name));
        console.log(`${name}: ${statSync(join(pageDir, name)).size} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
    }
    console.log(`page ready to start: ${figures.loadSeconds} s; first frame ${figures.firstFrameMs} ms after the start click; ` +
        `menu at ${figures.menuFps} frames per second`);
}

if (failures.length > 0) {
    console.log('console of the page:\n  ' + consoleLines.slice(-30).join('\n  '));
    for (const failure of failures) console.log(`FAIL: ${failure}`);
    process.exit(1);
}
console.log(`browser (${mode}): every check passed`);
