// The browser build played with a gamepad: a stand-in for the page's Gamepad API
// (navigator.getGamepads(), a standard-mapping pad), put into the page before the
// game loads, takes one scripted step each time the game samples the pads, that is
// once per frame, as the desktop's virtual pad does. A language is chosen, a game
// started, walked, jumped and paused, and the exit confirmation answered, all with
// the pad.
// Served on 127.0.0.1 by the test itself, like the browser test beside it.
//
// Usage: node gamepad_e2e.mjs PAGE_DIR SHOT_DIR

import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';
import { DecodePng } from './png.mjs';

const [pageDir, shotDir] = process.argv.slice(2);
const LIGHTGRAY = [200, 200, 200];
const WHITE = [255, 255, 255];
const BLACK = [0, 0, 0];
const MAROON = [190, 33, 55];
const SHIRT = [40, 150, 170];

const started = Date.now();
function Step(text) {
    console.log(`${((Date.now() - started) / 1000).toFixed(1)} s: ${text}`);
}
function fail(message) {
    throw new Error(message);
}

// The local server
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
    try {
        const file = join(pageDir, path === '/' ? 'halvora.html' : path);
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
const pageErrors = [];
page.on('pageerror', (error) => pageErrors.push(error.message));

await page.evaluateOnNewDocument(() => {
    // Keeps each frame readable after it is shown; changes nothing drawn
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
        if (type === 'webgl' || type === 'webgl2') attributes = { ...attributes, preserveDrawingBuffer: true };
        return getContext.call(this, type, attributes);
    };

    // The pad: the standard mapping's 17 buttons (0 A, 2 X, 9 Start, 12 to 15 the
    // D-pad) and 4 axes at rest. A browser shows a pad only once it has been used,
    // so the list is empty until connect(). Each call of getGamepads() takes the next
    // step, if any: "+a -right" presses and releases, "." changes nothing.
    const BUTTONS = { a: 0, b: 1, x: 2, y: 3, lb: 4, rb: 5, lt: 6, rt: 7, back: 8, start: 9, ls: 10, rs: 11, up: 12, down: 13, left: 14, right: 15, guide: 16 };
    const pressed = new Array(17).fill(false);
    const steps = [];
    let taken = 0;
    let connected = false;
    const Snapshot = () => ({
        id: 'Virtual pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
        axes: [0, 0, 0, 0], buttons: pressed.map((down) => ({ pressed: down, touched: down, value: down ? 1 : 0 })),
    });
    Object.defineProperty(Navigator.prototype, 'getGamepads', {
        configurable: true,
        value() {
            if (steps.length > 0) {
                for (const token of steps.shift().split(' ')) {
                    if (token in BUTTONS || !(token.slice(1) in BUTTONS)) continue;
                    pressed[BUTTONS[token.slice(1)]] = token[0] === '+';
                }
                taken++;
            }
            return connected ? [Snapshot()] : [];
        },
    });
    window.virtualPad = {
        connect() {
            connected = true;
            const event = new Event('gamepadconnected');
            event.gamepad = Snapshot();
            window.dispatchEvent(event);
        },
        give(list) {
            steps.push(...list);
            return taken + steps.length;
        },
        taken: () => taken,
    };
});

async function Shot(name) {
    const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
    const bytes = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    writeFileSync(join(shotDir, `${name}.png`), bytes);
    return DecodePng(bytes);
}

const Same = (got, expected) => got.every((value, i) => value === expected[i]);

function ExpectPixel(shot, name, x, y, expected) {
    const got = shot.at(x, y);
    if (!Same(got, expected)) fail(`${name}.png at (${x}, ${y}) is ${got}, expected ${expected}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Gives the pad steps, one per frame, and waits until the game has sampled them
// and drawn two frames after the last
async function Pad(...steps) {
    const target = await page.evaluate((list) => window.virtualPad.give(list), [...steps, '.', '.']);
    await page.waitForFunction((n) => window.virtualPad.taken() >= n, { timeout: 60000, polling: 20 }, target);
}
const Idle = (frames) => new Array(frames).fill('.');
const Held = (name, frames) => [`+${name}`, ...Idle(frames - 1), `-${name}`];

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

const Highlight = (shot) => Same(shot.at(545, 310), LIGHTGRAY) ? 'et' : Same(shot.at(545, 370), LIGHTGRAY) ? 'en' : 'none';
const menuCheck = (name) => (shot) => {
    ExpectPixel(shot, name, 650, 145, BLACK);
    ExpectPixel(shot, name, 375, 200, WHITE);
};
const confirmCheck = (name) => (shot) => {
    ExpectPixel(shot, name, 10, 10, BLACK);
    ExpectPixel(shot, name, 1270, 700, BLACK);
};

// The player's shirt, a colour nothing else in the game has: its leftmost column
function PlayerX(shot, name) {
    for (let x = 0; x < shot.width; x++) {
        for (let y = 0; y < shot.height; y += 2) if (Same(shot.at(x, y), SHIRT)) return x;
    }
    fail(`no player in ${name}.png`);
}

// The top row of the player's shirt
function PlayerTop(shot, name) {
    for (let y = 0; y < shot.height; y++) {
        for (let x = 0; x < shot.width; x += 2) if (Same(shot.at(x, y), SHIRT)) return y;
    }
    fail(`no player in ${name}.png`);
}

// White pixels where the pause text stands
function PauseText(shot) {
    let white = 0;
    for (let x = 740; x < 1100; x++) for (let y = 305; y < 365; y++) white += Same(shot.at(x, y), WHITE) ? 1 : 0;
    return white;
}

let failed = null;
try {
    await page.goto(`${origin}/halvora.html`, { waitUntil: 'load' });
    await page.waitForSelector('#start:not([disabled])', { timeout: 60000 });
    await page.click('#start');

    Step('language screen');
    await WaitForShot('web-pad-language', (shot) => ExpectPixel(shot, 'web-pad-language', 545, 310, LIGHTGRAY), 60);
    await page.evaluate(() => window.virtualPad.connect());
    // A D-pad held one frame moves the highlight once, held two frames twice
    for (const [frames, expected] of [[1, 'en'], [2, 'en'], [3, 'et'], [1, 'en']]) {
        await Pad(...Held('down', frames));
        const got = Highlight(await Shot(`web-pad-held-${frames}`));
        if (got !== expected) fail(`D-pad down held ${frames} frames: ${got} highlighted, expected ${expected}`);
    }
    // A chooses when it is let go
    await Pad('+a', ...Idle(20));
    if (Highlight(await Shot('web-pad-a-held')) !== 'en') fail('a held A left the language screen');
    await Pad('-a');
    await WaitForShot('web-pad-menu', menuCheck('web-pad-menu'), 20);

    Step('menu');
    await Pad('+a', ...Idle(20));
    menuCheck('web-pad-menu-a-held')(await Shot('web-pad-menu-a-held'));
    await Pad('-a');
    const start = await WaitForShot('web-pad-game', (shot) => ExpectPixel(shot, 'web-pad-game', 450, 600, MAROON), 30);
    const startX = PlayerX(start, 'web-pad-game');

    Step('walk');
    await Pad(...Held('right', 40));
    const walkedX = PlayerX(await Shot('web-pad-walked'), 'web-pad-walked');
    if (walkedX < startX + 20) fail(`the D-pad walked the player from x ${startX} to x ${walkedX}`);
    await Pad(...Held('left', 20));
    const backX = PlayerX(await Shot('web-pad-walked-back'), 'web-pad-walked-back');
    if (backX > walkedX - 10) fail(`the D-pad walked the player back from x ${walkedX} to x ${backX}`);

    Step('pause');
    const running = PauseText(await Shot('web-pad-running'));
    await Pad(...Held('start', 4));
    const paused = await Shot('web-pad-paused');
    if (PauseText(paused) < running + 200) fail(`Start did not pause (${PauseText(paused)} white pixels, ${running} before)`);
    const pausedX = PlayerX(paused, 'web-pad-paused');
    await Pad(...Held('right', 30));
    const stillX = PlayerX(await Shot('web-pad-paused-walk'), 'web-pad-paused-walk');
    if (Math.abs(stillX - pausedX) > 1) fail(`the paused D-pad moved the player from x ${pausedX} to x ${stillX}`);
    await Pad(...Held('start', 3));
    if (PauseText(await Shot('web-pad-resumed')) >= running + 200) fail('Start did not end the pause');

    Step('jump');
    const groundY = PlayerTop(await Shot('web-pad-ground'), 'web-pad-ground');
    await Pad(...Held('a', 3), ...Idle(8));
    const airY = PlayerTop(await Shot('web-pad-jump'), 'web-pad-jump');
    if (airY > groundY - 60) fail(`A did not jump (the shirt's top at y ${airY}, ${groundY} on the ground)`);

    Step('exit confirmation');
    await page.keyboard.down('Escape');
    await sleep(150);
    await page.keyboard.up('Escape');
    await WaitForShot('web-pad-menu-back', menuCheck('web-pad-menu-back'), 30);
    await Pad('+x', ...Idle(10));
    menuCheck('web-pad-menu-x-held')(await Shot('web-pad-menu-x-held'));
    await Pad('-x', ...Idle(10));
    confirmCheck('web-pad-confirm')(await Shot('web-pad-confirm'));
    await Pad('+x', '-x');
    await WaitForShot('web-pad-stayed', menuCheck('web-pad-stayed'), 20);
    await Pad('+x', '-x');
    await WaitForShot('web-pad-confirm-again', confirmCheck('web-pad-confirm-again'), 20);
    // The program ends with A's release and samples the pad no more
    await page.evaluate(() => window.virtualPad.give(['+a', '-a']));
    await page.waitForFunction(
        () => !document.getElementById('cover').hidden &&
            document.getElementById('start').textContent === 'Halvora has ended', { timeout: 30000 });
} catch (error) {
    Step('failed');
    failed = error.message;
    await Shot('failure-web-pad').catch(() => {});
} finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
}

for (const error of pageErrors) console.log(`page error: ${error}`);
if (failed !== null || pageErrors.length > 0) {
    if (failed !== null) console.log(`FAIL: ${failed}`);
    process.exit(1);
}
console.log('browser with a gamepad: every check passed');
