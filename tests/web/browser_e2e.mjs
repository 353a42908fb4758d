// End-to-end: the browser build in Chromium, served on 127.0.0.1 by a server this
// test starts and stops. Checked through pictures of the canvas, the page's state
// and its console; no page error, no failed request and no request anywhere but
// the local server.
//
// page (headless, a desktop with a mouse: no touch controls): each viewport opened
// fresh, as a laptop's or a desktop's browser shows the page. In each the whole
// canvas is in view before Play, after Play and after fullscreen and back, and the
// game's keys do not scroll the page. 1920x969: English chosen, a game started
// with a click where Start Game is drawn; then, as a case of its own, the window
// shrinks to 1366x657 and the page follows, and the page is zoomed to 125 %.
// 1366x657: a refused fullscreen leaves it all as it was; a game started with a
// click, walked into the flag to stage two, Escape to the menu, and J to leave.
//
// fullscreen (a headful Chromium on an X screen of its own, with openbox, which
// holds the browser's fullscreen; without a window manager Chromium leaves it
// again): Space in the menu shows the whole picture at the screen's size, clicks
// land on what is drawn there, and Space or the browser's own Escape gives back
// the whole 1280x720 picture. The screen is the one DISPLAY names, as
// tests/kit/with_display.sh gives it.
//
// Usage: node browser_e2e.mjs PAGE_DIR SHOT_DIR [page]
//        tests/kit/with_display.sh --size WxH node browser_e2e.mjs PAGE_DIR SHOT_DIR fullscreen

import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
    BLACK, ConfirmCheck, ExpectPixel, ExpectStartGameShown, ExpectWholeCanvas, Frames, IsStageTwo, LIGHTGRAY, LaunchChromium, MAROON, MenuCheck, ORANGE,
    OpenPage, PageShot, PagePoint, Same, ServePage, Shot, StageOneCheck, StageTwoCheck, Step, WHITE, EndWith,
    WaitForShot, fail, sleep,
} from './page.mjs';

const [pageDir, shotDir, mode = 'page'] = process.argv.slice(2);
const FULLSCREEN = mode === 'fullscreen';
if (FULLSCREEN && !process.env.DISPLAY) fail('fullscreen needs a screen of its own: run it under tests/kit/with_display.sh');
// The fullscreen run's screen, the size of the display it was given
const SCREEN = FULLSCREEN ? ScreenSize() : null;
const DESKTOP_NOTE = 'Keyboard, mouse and gamepad.';

const failures = [];
mkdirSync(shotDir, { recursive: true });
const server = await ServePage(pageDir);
let page = null;
const Picture = (name) => Shot(page, shotDir, name);
const WaitFor = (name, check, seconds) => WaitForShot(page, shotDir, name, check, seconds);

// { width, height } of the screen DISPLAY names
function ScreenSize() {
    const [width, height] = execFileSync('xdotool', ['getdisplaygeometry'], { encoding: 'utf8' }).trim().split(' ').map(Number);
    return { width, height };
}

// The fullscreen run's window manager, ended when the test ends
const helpers = [];
async function StartWindowManager() {
    helpers.push(spawn('openbox', ['--sm-disable'], { stdio: 'ignore' }));
    // openbox is ready when it has claimed the screen as its window manager
    const end = Date.now() + 30000;
    for (;;) {
        try {
            if (execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { encoding: 'utf8' }).includes('window id')) break;
        } catch {
            // not yet
        }
        if (Date.now() > end) fail('openbox did not start');
        await sleep(200);
    }
}

if (FULLSCREEN) await StartWindowManager();
const browser = await LaunchChromium(FULLSCREEN
    ? { headless: false, windowSize: `${SCREEN.width},${SCREEN.height}` }
    : { windowSize: '1920,969' });

// A key held for two of the game's frames, so the game sees it in one, and let go
// for two more
async function Key(key) {
    await page.keyboard.down(key);
    await Frames(page, 2, 150);
    await page.keyboard.up(key);
    await Frames(page, 2, 250);
}

// A click on the point (x, y) of the game's picture, wherever and however large
// the page shows it
async function Click(x, y) {
    const [pageX, pageY] = await PagePoint(page, x, y);
    await page.mouse.move(pageX, pageY);
    await Frames(page, 1, 100);
    await page.mouse.down();
    await Frames(page, 2, 150);
    await page.mouse.up();
    await Frames(page, 2, 400);
}

// The Credits label, which the menu draws at (W - 250, H - 75): black ink there
// says the game laid the menu out for a screen of the canvas's size
function ExpectCreditsLabel(shot, name) {
    let ink = 0;
    for (let x = shot.width - 250; x < shot.width - 100; x++) {
        for (let y = shot.height - 70; y < shot.height - 10; y++) ink += Same(shot.at(x, y), BLACK) ? 1 : 0;
    }
    if (ink < 100) fail(`${name}: the Credits label shows ${ink} black pixels at the bottom right`);
}

// A desktop with a mouse gets no touch controls, and the page says what it takes
async function ExpectNoTouchControls(name) {
    const seen = await page.evaluate(() => ({
        shown: ['dpad', 'buttons'].filter((id) => document.getElementById(id).getBoundingClientRect().width > 0),
        note: document.getElementById('note').textContent,
    }));
    if (seen.shown.length > 0) fail(`${name}: a desktop with a mouse shows the touch ${seen.shown.join(' and ')}`);
    if (seen.note !== DESKTOP_NOTE) fail(`${name}: the page says "${seen.note}"`);
}

// Every key that reached the page so far and would scroll it had that kept back
const SCROLLING_KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'PageUp', 'PageDown', 'Home', 'End'];
async function ExpectKeysKept(name) {
    const keys = (await page.evaluate(() => window.halvoraKeys.splice(0))).filter(([code]) => SCROLLING_KEYS.includes(code));
    const scrolling = keys.filter(([, kept]) => !kept).map(([code]) => code);
    if (keys.length === 0) fail(`${name}: no key reached the page`);
    if (scrolling.length > 0) fail(`${name}: the page may scroll on ${scrolling.join(', ')}`);
}

// A new page at the viewport (null: the window's own), checked before Play, then
// Play clicked and English chosen with the keys; the whole canvas in view after
// Play
const figures = {};
async function StartInEnglish(viewport, name) {
    const opened = Date.now();
    page = await OpenPage(browser, server, viewport, failures);
    figures.loadSeconds ??= (Date.now() - opened) / 1000;
    if (!FULLSCREEN) {
        await ExpectWholeCanvas(page, `${name}, before Play`, [1280, 720]);
        await ExpectNoTouchControls(name);
        await PageShot(page, shotDir, `web-page-before-${name}`);
    }
    // Records, after the page's own handlers, whether each key may still scroll
    await page.evaluate(() => {
        window.halvoraKeys = [];
        window.addEventListener('keydown', (event) => window.halvoraKeys.push([event.code, event.defaultPrevented]));
    });

    // The start click starts the program; its first frame follows
    const clicked = await page.evaluate(() => performance.now());
    await page.click('#start');
    await page.waitForFunction(() => window.halvoraFrames.count > 0, { timeout: 60000 });
    figures.firstFrameMs ??= Math.round((await page.evaluate(() => window.halvoraFrames.first)) - clicked);

    Step(`${name}: language screen`);
    // The language screen: Eesti highlighted; Down moves the highlight to English
    await WaitFor('web-language', (shot) => {
        ExpectPixel(shot, 'web-language', 545, 310, LIGHTGRAY);
        ExpectPixel(shot, 'web-language', 545, 370, WHITE);
    }, 60);
    if (!FULLSCREEN) await ExpectWholeCanvas(page, `${name}, after Play`, [1280, 720]);
    await Key('ArrowDown');
    await WaitFor('web-language-moved', (shot) => {
        ExpectPixel(shot, 'web-language-moved', 545, 310, WHITE);
        ExpectPixel(shot, 'web-language-moved', 545, 370, LIGHTGRAY);
    }, 40);
    await Key('Enter');
    await WaitFor('web-menu', MenuCheck('web-menu'), 20);
}

try {
    if (FULLSCREEN) {
        await StartInEnglish(null, 'fullscreen');
        await Fullscreen();
    } else {
        await Desktop();
        await Laptop();
    }
    if (!server.served.includes('/halvora.data')) fail('the asset tree was not loaded');
} catch (error) {
    Step('failed');
    failures.push(error.message);
    if (page) await Picture('failure-web').catch(() => {});
} finally {
    Step('closing');
    await browser.close();
    server.close();
    for (const helper of helpers.reverse()) helper.kill();
}

// Space and back in the page: the whole canvas in view after each, and the game
// laid out for 1280x720 again
async function FullscreenAndBack(name) {
    await Key(' ');
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 20000 });
    await ExpectWholeCanvas(page, `${name}, fullscreen`, null);
    await Key(' ');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 20000 });
    await ExpectWholeCanvas(page, `${name}, fullscreen and back`, [1280, 720]);
    await WaitFor('web-windowed', MenuCheck('web-windowed'), 20);
}

// A 1920x969 viewport, a desktop's browser
async function Desktop() {
    await StartInEnglish({ width: 1920, height: 969 }, '1920x969');
    await ExpectKeysKept('language screen');

    // The frame rate in the menu
    const before = await page.evaluate(() => [window.halvoraFrames.count, performance.now()]);
    await sleep(3000);
    const after = await page.evaluate(() => [window.halvoraFrames.count, performance.now()]);
    figures.menuFps = Math.round(((after[0] - before[0]) * 1000) / (after[1] - before[1]));
    await Picture('web-menu');

    Step('1920x969: fullscreen and back');
    await FullscreenAndBack('1920x969');

    Step('1920x969: game');
    // A click on Start Game's left end, where it is drawn: a point that a mouse
    // taken unscaled from the page would miss at the smaller viewport below
    await ExpectStartGameShown(page, shotDir, 'web-page-1920x969');
    await Click(380, 200);
    await WaitFor('web-stage1', StageOneCheck('web-stage1'), 40);
    await Key('Escape');
    await WaitFor('web-menu-back', MenuCheck('web-menu-back'), 40);

    Step('1920x969 shrunk to 1366x657');
    // The window made smaller under a running game: the page follows
    await page.setViewport({ width: 1366, height: 657 });
    await ExpectWholeCanvas(page, 'shrunk to 1366x657', [1280, 720]);
    await ExpectStartGameShown(page, shotDir, 'web-page-shrunk');

    Step('zoomed to 125 %');
    // The browser's zoom: more device pixels to a CSS pixel, fewer CSS pixels in the
    // viewport. emscripten's GLFW port (from 3.1.51) then reads the window's size
    // again from the canvas's box; the game still draws 1280x720, shown whole.
    // The page hears of the change after the runtime, which listened first
    await page.evaluate(() => {
        window.halvoraZoom = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
        window.halvoraZoom.addEventListener('change', () => { window.halvoraZoomed = true; });
    });
    await page.setViewport({ width: 1093, height: 526, deviceScaleFactor: 1.25 });
    await page.waitForFunction(() => window.halvoraZoomed === true, { timeout: 20000 });
    await Frames(page, 2);
    await ExpectWholeCanvas(page, 'zoomed to 125 %', [1280, 720]);
    await WaitFor('web-zoomed', MenuCheck('web-zoomed'), 20);
    await page.close();
}

// A 1366x657 viewport, a 1366x768 laptop's browser, opened fresh
async function Laptop() {
    await StartInEnglish({ width: 1366, height: 657 }, '1366x657');
    await ExpectStartGameShown(page, shotDir, 'web-page-1366x657');
    for (const key of ['ArrowDown', 'ArrowDown', 'PageDown', 'End', 'ArrowRight']) await Key(key);
    await ExpectWholeCanvas(page, '1366x657, after the arrows', [1280, 720]);
    await ExpectKeysKept('1366x657');

    Step('1366x657: fullscreen and back');
    await FullscreenAndBack('1366x657');

    Step('1366x657: fullscreen refused');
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
    await ExpectWholeCanvas(page, '1366x657, fullscreen refused', [1280, 720]);
    await WaitFor('web-refused', MenuCheck('web-refused'), 20);
    ExpectCreditsLabel(await Picture('web-refused'), 'web-refused');

    Step('1366x657: game');
    await Click(380, 200);
    await WaitFor('web-stage1', StageOneCheck('web-stage1'), 40);

    Step('walk to stage two');
    // About 1130 px to the flag at 200 px/s, where each frame moves the player at most
    // 1/30 s of it: a busy machine draws fewer frames and the walk takes longer. So
    // walk in stretches and look after each, until stage two shows; then a short walk
    // back brings the player, who walked on, into view.
    const walkEnd = Date.now() + 120000;
    for (let stretch = 1; ; stretch++) {
        await page.keyboard.down('d');
        await Frames(page, stretch === 1 ? 60 : 20, stretch === 1 ? 4000 : 500);
        await page.keyboard.up('d');
        await Frames(page, 2, 100);
        const shot = await Picture('web-stage2');
        if (IsStageTwo(shot)) break;
        if (Date.now() > walkEnd) StageTwoCheck('web-stage2')(shot);
    }
    await page.keyboard.down('a');
    await Frames(page, 30, 1000);
    await page.keyboard.up('a');
    await Frames(page, 2, 300);
    await WaitFor('web-stage2', StageTwoCheck('web-stage2'), 20);
    await Picture('web-stage2');

    Step('back to the menu');
    // Escape leaves the game for the menu, which stays open
    await Key('Escape');
    await WaitFor('web-menu-back', MenuCheck('web-menu-back'), 40);

    Step('exit confirmation');
    // Escape asks; J ends the program and the page says so
    await Key('Escape');
    await WaitFor('web-confirm', ConfirmCheck('web-confirm'), 40);
    // J ends the program, which then draws no frame: it is held until the page says so
    await EndWith(page, () => page.keyboard.down('j'));
    await page.keyboard.up('j');
    await PageShot(page, shotDir, 'web-ended');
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
    await ExpectWholeCanvas(page, name, [SCREEN.width, SCREEN.height], [0, 0, SCREEN.width, SCREEN.height]);
    const shot = await WaitFor(name, MenuCheck(name), 20);
    ExpectCreditsLabel(shot, name);
    const end = Date.now() + 60000;
    for (;;) {
        try {
            const screen = await PageShot(page, shotDir, `${name}-screen`);
            MenuCheck(`${name}-screen`)(screen);
            ExpectCreditsLabel(screen, `${name}-screen`);
            return;
        } catch (error) {
            if (Date.now() > end) throw error;
        }
        await sleep(500);
    }
}

async function ExpectWindowedMenu(name) {
    await ExpectWholeCanvas(page, name, [1280, 720]);
    const shot = await WaitFor(name, MenuCheck(name), 20);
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
    await WaitFor('web-fullscreen-credits', (shot) => ExpectPixel(shot, 'web-fullscreen-credits', 80, 50, ORANGE), 30);
    await Click(80, 50);
    await WaitFor('web-fullscreen-menu', MenuCheck('web-fullscreen-menu'), 30);

    Step('Space: back to the window');
    await Key(' ');
    await WaitForMode(false, 30);
    await ExpectWindowedMenu('web-windowed-menu');

    Step("fullscreen again, left with the browser's Escape");
    await Key(' ');
    await WaitForMode(true, 30);
    await ExpectFullscreenMenu('web-fullscreen-again');
    // A key from the X server, as a player's: the browser takes it for itself
    execFileSync('xdotool', ['key', 'Escape']);
    await WaitForMode(false, 30);
    await ExpectWindowedMenu('web-escaped-menu');

    Step('fullscreen a third time: a game with a click');
    await Key(' ');
    await WaitForMode(true, 30);
    await Click(380, 200);
    // Stage one's left pillar stands on the ground, 120 px above the screen's bottom
    await WaitFor('web-fullscreen-stage1', (shot) => ExpectPixel(shot, 'web-fullscreen-stage1', 450, SCREEN.height - 120, MAROON), 40);
}

// The figures for docs/browser.md
if (!FULLSCREEN) {
    for (const name of ['halvora.wasm', 'halvora.js', 'halvora.data', 'halvora.html']) {
        const bytes = readFileSync(join(pageDir, name));
        console.log(`${name}: ${statSync(join(pageDir, name)).size} bytes, ${gzipSync(bytes, { level: 9 }).length} gzipped`);
    }
    console.log(`page ready to start: ${figures.loadSeconds} s; first frame ${figures.firstFrameMs} ms after the start click; ` +
        `menu at ${figures.menuFps} frames per second`);
}

if (failures.length > 0) {
    if (page) console.log('console of the page:\n  ' + page.consoleLines.slice(-30).join('\n  '));
    for (const failure of failures) console.log(`FAIL: ${failure}`);
    process.exit(1);
}
console.log(`browser (${mode}): every check passed`);
