// End-to-end: the page's visits, each case in a browser of its own with a fresh
// profile, the page served on 127.0.0.1 as a host would serve it (compressed
// copies, ETags):
//
// first      a first visit on a slow link (150 ms latency at 400 and 190 KB/s): the
//            download's progress moves on the page up to Play, and a tap on Play
//            starts the game; prints the bytes before Play and the time to Play
// offline    a second visit after the server has gone: the game starts from the
//            service worker's copy; before that a new version, served in place of
//            the first, replaces it (its own cache, the old one gone, its page shown)
// install    Chromium's installability check reports nothing; the manifest names
//            the game, its icons, landscape and fullscreen
// data, wasm the file cannot be fetched: the page says so and offers to try again,
//            which starts the game once the file comes
// nowebgl    a browser without WebGL: the page says the game needs it
// frames     the game's frames come from the display's refreshes, each in a
//            refresh of its own; prints frames per second and the gaps between
//            frames in a game at 1366x657, on a phone at 844x390 and with the CPU
//            throttled 4x
//
// Usage: node visit_e2e.mjs PAGE_DIR SHOT_DIR CASE

import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    Frames, LaunchChromium, WatchFrames, MenuCheck, OpenPage, PagePoint, ServePage, StageOneCheck, Step, WaitForShot, PageShot, fail, sleep,
} from './page.mjs';

const [pageDir, shotDir, which] = process.argv.slice(2);
mkdirSync(shotDir, { recursive: true });
const failures = [];
const figures = [];
const server = await ServePage(pageDir);
const browser = await LaunchChromium();
let page = null;
const PHONE = { width: 844, height: 390, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: true };
const LAPTOP = { width: 1366, height: 657 };

// The page's state as a player sees it before Play
const Cover = () => page.evaluate(() => ({
    button: document.getElementById('start').textContent,
    enabled: !document.getElementById('start').disabled,
    note: document.getElementById('note').textContent,
}));

async function UntilCover(what, check, seconds = 60) {
    try {
        await page.waitForFunction(check, { timeout: seconds * 1000, polling: 50 });
    } catch {
        fail(`waited ${seconds} s for ${what}; the page shows ${JSON.stringify(await Cover())}`);
    }
}

// Play, then the language screen's first frames
async function Play() {
    await page.click('#start');
    await WaitForShot(page, shotDir, `web-visit-${which}-language`, (shot) => {
        if (shot.at(545, 310).join() !== '200,200,200') fail('no language screen');
    }, 60);
}

// A page opened fresh (in a context of its own, its own HTTP cache and service
// workers, when given one; Chromium installs nothing from such a context), watched
// from before its first script: the download's progress as shown, and when Play came
async function Visit(viewport, prepare = null, context = browser.defaultBrowserContext()) {
    page = await context.newPage();
    await page.setViewport(viewport);
    if (prepare) await prepare(page);
    page.on('pageerror', (error) => page.errors.push(error.message));
    page.errors = [];
    await WatchFrames(page);
    await page.evaluateOnNewDocument(() => {
        window.halvoraVisit = { shown: [], play: 0 };
        document.addEventListener('DOMContentLoaded', () => {
            const start = document.getElementById('start');
            new MutationObserver(() => {
                const seen = window.halvoraVisit;
                if (seen.shown[seen.shown.length - 1] !== start.textContent) seen.shown.push(start.textContent);
                if (!start.disabled && start.textContent === 'Play' && !seen.play) seen.play = performance.now();
            }).observe(start, { attributes: true, childList: true, characterData: true, subtree: true });
        });
    });
    await page.goto(`${server.origin}/halvora.html`, { waitUntil: 'domcontentloaded' });
}

async function FirstVisit() {
    for (const rate of [400, 190]) {
        Step(`a first visit at ${rate} KB/s`);
        await Visit(PHONE, async (page) => {
            const cdp = await page.createCDPSession();
            await cdp.send('Network.enable');
            await cdp.send('Network.emulateNetworkConditions',
                { offline: false, latency: 150, downloadThroughput: rate * 1000, uploadThroughput: rate * 1000 });
            page.bytes = 0;
            cdp.on('Network.loadingFinished', (event) => { if (!page.playSeen) page.bytes += event.encodedDataLength; });
        }, await browser.createBrowserContext());
        await UntilCover('Play', () => window.halvoraVisit.play > 0, 120);
        page.playSeen = true;
        const seen = await page.evaluate(() => window.halvoraVisit);
        const shares = seen.shown.map((text) => /(\d+) %/.exec(text)).filter(Boolean).map((parts) => Number(parts[1]));
        if (shares.length < 3) fail(`the download showed ${shares.length} steps of progress: ${seen.shown.join(' | ')}`);
        if (shares.some((share, i) => i > 0 && share < shares[i - 1])) fail(`the progress went back: ${shares.join(', ')}`);
        figures.push(`first visit at ${rate} KB/s, 150 ms: Play after ${(seen.play / 1000).toFixed(2)} s, ` +
            `${page.bytes} bytes before Play; progress shown ${shares.join(', ')} %`);
        if (rate === 400) await Play();
        await page.close();
    }
}

// The page's service worker in charge, its cache filled: the cache's names
async function Kept() {
    await page.waitForFunction(async () => {
        if (!navigator.serviceWorker.controller) return false;
        const names = await caches.keys();
        if (names.length !== 1) return false;
        const kept = await (await caches.open(names[0])).keys();
        return kept.length >= 10;
    }, { timeout: 60000, polling: 200 });
    return page.evaluate(() => caches.keys());
}

const Marker = () => page.evaluate(() => document.querySelector('meta[name="halvora-test"]')?.content || 'first');

async function Offline() {
    Step('first version');
    await Visit(LAPTOP);
    await UntilCover('Play', () => window.halvoraVisit.play > 0);
    const [first] = await Kept();

    Step('a new version in its place');
    // The same page with another version: its worker's version and a mark in the page
    const next = mkdtempSync(join(tmpdir(), 'halvora-next-'));
    try {
        cpSync(pageDir, next, { recursive: true });
        for (const file of ['halvora.html', 'service_worker.js']) {
            rmSync(join(next, `${file}.br`), { force: true });
            rmSync(join(next, `${file}.gz`), { force: true });
        }
        const html = readFileSync(join(next, 'halvora.html'), 'utf8');
        writeFileSync(join(next, 'halvora.html'), html.replace('<title>', '<meta name="halvora-test" content="next">\n<title>'));
        const worker = readFileSync(join(next, 'service_worker.js'), 'utf8');
        const version = /const VERSION = '([^']*)'/.exec(worker)[1];
        writeFileSync(join(next, 'service_worker.js'), worker.replace(version, `${version}-next`));
        server.state.pageDir = next;
        await page.reload({ waitUntil: 'domcontentloaded' });
        // The new worker takes over, and the page reloads before Play to show the new version
        await page.waitForFunction(() => document.querySelector('meta[name="halvora-test"]'), { timeout: 60000, polling: 200 });
        const names = await Kept();
        if (names.length !== 1 || names[0] === first) fail(`after the new version the caches are ${names.join(', ')}; the first was ${first}`);

        Step('a second visit without the server');
        server.close();
        await page.close();
        page = await OpenPage(browser, server, LAPTOP, failures);
        if ((await Marker()) !== 'next') fail(`offline, the page is the ${await Marker()} version`);
        await Play();
    } finally {
        rmSync(next, { recursive: true, force: true });
    }
}

async function Install() {
    await Visit(PHONE);
    await UntilCover('Play', () => window.halvoraVisit.play > 0);
    await Kept();
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length > 0) fail(`not installable: ${JSON.stringify(installabilityErrors)}`);
    const manifest = JSON.parse((await cdp.send('Page.getAppManifest')).data);
    const want = { name: 'Halvora', display: 'fullscreen', orientation: 'landscape', theme_color: '#202428' };
    for (const [key, value] of Object.entries(want)) if (manifest[key] !== value) fail(`the manifest's ${key} is ${manifest[key]}`);
    if (!manifest.icons.some((icon) => icon.sizes === '256x256')) fail('the manifest has no 256 px icon');
    const head = await page.evaluate(() => ({
        description: document.querySelector('meta[name="description"]')?.content || '',
        icon: document.querySelector('link[rel="icon"]')?.href || '',
    }));
    if (!head.description.includes('platform game')) fail(`the page's description is "${head.description}"`);
    const icon = await page.evaluate(async (href) => (await fetch(href)).headers.get('content-type'), head.icon);
    if (icon !== 'image/png') fail(`the page's icon ${head.icon} is ${icon}`);
}

async function Blocked(file) {
    server.state.blocked.add(`/${file}`);
    await Visit(PHONE);
    await UntilCover('the failure', () => document.getElementById('start').textContent === 'Try again');
    const cover = await Cover();
    if (!cover.enabled || !cover.note.includes('could not be downloaded') || !cover.note.includes(file)) {
        fail(`with ${file} missing the page shows ${JSON.stringify(cover)}`);
    }
    await PageShot(page, shotDir, `web-visit-${file}-missing`);
    // The runtime's own word on the missing file is a page error, and expected
    page.errors.length = 0;
    Step('tried again once the file comes');
    server.state.blocked.clear();
    await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), page.click('#start')]);
    await UntilCover('Play', () => window.halvoraVisit.play > 0);
    await Play();
}

async function NoWebGL() {
    await Visit(PHONE, (page) => page.evaluateOnNewDocument(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
            return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
        };
    }));
    await UntilCover('the message', () => document.getElementById('start').textContent === 'Cannot start');
    const cover = await Cover();
    if (cover.enabled || !cover.note.includes('WebGL')) fail(`without WebGL the page shows ${JSON.stringify(cover)}`);
    await PageShot(page, shotDir, 'web-visit-nowebgl');
}

// Frames in a game: each must come in a display refresh of its own
async function FramesIn(viewport, name, cpu = 1) {
    page = await OpenPage(browser, server, viewport, failures);
    await page.evaluate(() => {
        // Every refresh's callbacks, and each game frame's start (its clear) in them
        const seen = window.halvoraRefreshes = { inRefresh: false, frames: [], outside: 0, refreshes: 0, twice: 0, lastRefresh: -1 };
        const request = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (callback) => request((time) => {
            seen.inRefresh = true;
            try {
                callback(time);
            } finally {
                queueMicrotask(() => { seen.inRefresh = false; });
            }
        });
        const count = () => { seen.refreshes++; request(count); };
        request(count);
        const clear = WebGLRenderingContext.prototype.clear;
        WebGLRenderingContext.prototype.clear = function (mask) {
            if (!seen.inRefresh) seen.outside++;
            if (seen.lastRefresh === seen.refreshes) seen.twice++;
            seen.lastRefresh = seen.refreshes;
            seen.frames.push(performance.now());
            return clear.call(this, mask);
        };
    });
    const touch = Boolean(viewport.hasTouch);
    if (touch) await page.tap('#start');
    else await page.click('#start');
    await WaitForShot(page, shotDir, `web-frames-${name}-language`, (shot) => {
        if (shot.at(545, 310).join() !== '200,200,200') fail('no language screen');
    }, 60);
    const Key = async (key) => {
        await page.keyboard.down(key);
        await Frames(page, 2);
        await page.keyboard.up(key);
        await Frames(page, 2);
    };
    await Key('ArrowDown');
    await Key('Enter');
    await WaitForShot(page, shotDir, `web-frames-${name}-menu`, MenuCheck(`web-frames-${name}-menu`), 40);
    const [x, y] = await PagePoint(page, 380, 200);
    if (touch) {
        const finger = await page.touchscreen.touchStart(x, y);
        await finger.end();
    } else {
        // Held for two frames: a press and a release within one never show
        await page.mouse.move(x, y);
        await page.mouse.down();
        await Frames(page, 2);
        await page.mouse.up();
    }
    await WaitForShot(page, shotDir, `web-frames-${name}-game`, StageOneCheck(`web-frames-${name}-game`), 40);
    if (cpu > 1) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: cpu });
    await Frames(page, 30);
    await page.evaluate(() => {
        const seen = window.halvoraRefreshes;
        seen.frames.length = 0;
        seen.outside = 0;
        seen.twice = 0;
        seen.refreshes = 0;
    });
    await Frames(page, 240);
    const seen = await page.evaluate(() => window.halvoraRefreshes);
    // Said after the figures, which are worth having either way
    if (seen.outside > 0) failures.push(`${name}: ${seen.outside} of ${seen.frames.length} frames began outside the display's refresh`);
    if (seen.twice > 0) failures.push(`${name}: ${seen.twice} refreshes began two frames`);
    const gaps = seen.frames.slice(1).map((time, i) => time - seen.frames[i]).sort((a, b) => a - b);
    const at = (share) => gaps[Math.floor(share * (gaps.length - 1))].toFixed(1);
    const seconds = (seen.frames[seen.frames.length - 1] - seen.frames[0]) / 1000;
    figures.push(`${name}: ${(gaps.length / seconds).toFixed(1)} frames per second in a game over ${seen.refreshes} refreshes; ` +
        `gaps median ${at(0.5)} ms, p95 ${at(0.95)} ms, longest ${at(1)} ms`);
    await page.close();
}

try {
    Step(which);
    switch (which) {
    case 'first': await FirstVisit(); break;
    case 'offline': await Offline(); break;
    case 'install': await Install(); break;
    case 'data': await Blocked('halvora.data'); break;
    case 'wasm': await Blocked('halvora.wasm'); break;
    case 'nowebgl': await NoWebGL(); break;
    case 'frames':
        await FramesIn(LAPTOP, '1366x657');
        await FramesIn(PHONE, '844x390');
        await FramesIn(LAPTOP, '1366x657, CPU 4x slower', 4);
        break;
    default: fail(`no case ${which}`);
    }
    if (page && !page.isClosed() && page.errors) failures.push(...page.errors.map((error) => `page error: ${error}`));
} catch (error) {
    Step('failed');
    failures.push(error.message);
    if (page && !page.isClosed()) await PageShot(page, shotDir, `web-visit-${which}-failure`).catch(() => {});
} finally {
    await browser.close();
    server.close();
}

for (const figure of figures) console.log(figure);
if (failures.length > 0) {
    for (const failure of failures) console.log(`FAIL: ${failure}`);
    process.exit(1);
}
console.log(`visit (${which}): every check passed`);
