// End-to-end: the browser build on a touch screen, in headless Chromium with
// touch and mobile emulation, the page opened fresh at one device's viewport.
// Touch alone plays a whole tour, each step checked on the canvas's pixels: the
// language chosen with the D-pad and A, the Credits screen opened by a tap on its
// label and left by a tap on Back, fullscreen and back, a game started by a tap on
// Start Game, walked to stage two with a jump while walking, paused and resumed,
// left with Esc, and the exit confirmation answered with X (stay) and A (leave).
// Taps on the D-pad's up and down arms, from shorter than a frame to 19 frames,
// each move the language highlight once; pinches of two fingers landing on
// targets open nothing; a tap a fingertip's half width (20 CSS px) beside the help
// icon, the Back button and the exit icon still hits it; the ? control lists what
// each control does; two fingers on one arm walk on when one lifts; on a phone,
// turning it upright mid-game pauses the game and holds its frames, and turned
// back it stays paused until ❚❚.
// Throughout, the whole canvas is in the viewport, the touch controls beside or
// below it and never over it, and the page neither scrolls nor zooms. A phone held
// upright is asked to turn, and is turned to play.
//
// Usage: node touch_e2e.mjs PAGE_DIR SHOT_DIR WIDTHxHEIGHT

import { mkdirSync } from 'node:fs';
import {
    ConfirmCheck, ExpectStartGameShown, ExpectWholeCanvas, Frames, IsStageTwo, LaunchChromium, MenuCheck, OpenPage, PageShot, PagePoint,
    PauseText, PlayerTop, PlayerX, ServePage, Shot, ShotsAfter, StageOneCheck, StageTwoCheck, Step, EndWith, WaitForShot,
    fail, sleep, ExpectPixel, LIGHTGRAY, ORANGE,
} from './page.mjs';

const [pageDir, shotDir, size] = process.argv.slice(2);
const [WIDTH, HEIGHT] = size.split('x').map(Number);
// A phone held upright (a tablet upright has room enough)
const UPRIGHT = HEIGHT > WIDTH && WIDTH < 600;
const PHONE = Math.min(WIDTH, HEIGHT) < 600;
const Device = (width, height) => ({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: width > height });

mkdirSync(shotDir, { recursive: true });
const failures = [];
const figures = {};
const server = await ServePage(pageDir);
const browser = await LaunchChromium({ windowSize: `${WIDTH},${HEIGHT}` });
let page = null;
const name = (what) => `web-touch-${size}-${what}`;
const Picture = (what) => Shot(page, shotDir, name(what));
const WaitFor = (what, check, seconds = 40) => WaitForShot(page, shotDir, name(what), check(name(what)), seconds);

// Waits for a state of the page, and says which one did not come
async function Until(what, check) {
    try {
        await page.waitForFunction(check, { timeout: 20000, polling: 50 });
    } catch {
        fail(`waited 20 s for ${what}`);
    }
}

// A finger on the point (x, y) of the game's picture for two of its frames
async function Tap(x, y) {
    const [pageX, pageY] = await PagePoint(page, x, y);
    const finger = await page.touchscreen.touchStart(pageX, pageY);
    await Frames(page, 2, 50);
    await finger.end();
    await Frames(page, 2, 50);
}

// The middle of a touch control, which must be shown
async function Middle(selector) {
    const box = await page.$eval(selector, (element) => {
        const rect = element.getBoundingClientRect();
        return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2, shown: rect.width > 0 && rect.height > 0 };
    });
    if (!box.shown) fail(`${selector} is not shown`);
    return box;
}

// A finger on a touch control until the returned handle ends it
async function Hold(selector) {
    const { x, y } = await Middle(selector);
    return page.touchscreen.touchStart(x, y);
}

// A short touch of a control: as short as a tap, which the page keeps for the game
async function Press(selector) {
    const finger = await Hold(selector);
    await finger.end();
    await Frames(page, 3, 50);
}

const RIGHT = '#dpad .right';
const DOWN = '#dpad .down';
const UP = '#dpad .up';
const HELP = '#buttons .help';
const A = '#buttons .a';
const X = '#buttons .x';
const PAUSE = '#buttons [data-pad="9"]';
const ESCAPE = '#buttons [data-key="Escape"]';
const FULLSCREEN = '#buttons [data-key="Space"]';

// The touch controls shown (or not) inside the viewport, clear of the canvas;
// waits for the page to follow a change of the viewport
async function ExpectControls(what, shown, askedToTurn = UPRIGHT && !shown) {
    const end = Date.now() + 10000;
    for (;;) {
        try {
            return await Controls(what, shown, askedToTurn);
        } catch (error) {
            if (Date.now() > end) throw error;
        }
        await sleep(200);
    }
}

async function Controls(what, shown, askedToTurn) {
    const seen = await page.evaluate(() => {
        const box = (id) => {
            const rect = document.getElementById(id).getBoundingClientRect();
            return [rect.left, rect.top, rect.right, rect.bottom];
        };
        return {
            canvas: box('canvas'), dpad: box('dpad'), buttons: box('buttons'), turn: box('turn'),
            view: [document.documentElement.clientWidth, window.innerHeight],
            note: document.getElementById('note').textContent,
        };
    });
    const overlap = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    for (const control of ['dpad', 'buttons']) {
        const rect = seen[control];
        const visible = rect[2] > rect[0];
        if (visible !== shown) fail(`${what}: the ${control} is ${visible ? 'shown' : 'hidden'}`);
        if (!shown) continue;
        if (rect[0] < 0 || rect[1] < 0 || rect[2] > seen.view[0] || rect[3] > seen.view[1]) {
            fail(`${what}: the ${control} is at ${rect}, outside the ${seen.view} viewport`);
        }
        if (overlap(rect, seen.canvas)) fail(`${what}: the ${control} at ${rect} covers the canvas at ${seen.canvas}`);
    }
    const asked = seen.turn[2] > seen.turn[0];
    if (asked !== askedToTurn) fail(`${what}: the page ${asked ? 'asks' : 'does not ask'} to turn the phone`);
    if (!seen.note.startsWith('Touch')) fail(`${what}: the page says "${seen.note}"`);
}

// Counts, in the page, each frame whose picture shows the language highlight moved
// since the frame before (read at the next frame's clear, which the drawn frame
// is still under)
async function WatchHighlight() {
    await page.evaluate(() => {
        const watch = window.halvoraHighlight = { moves: 0, last: null };
        const pixel = new Uint8Array(4);
        const clear = WebGLRenderingContext.prototype.clear;
        WebGLRenderingContext.prototype.clear = function (mask) {
            this.readPixels(545, this.drawingBufferHeight - 1 - 310, 1, 1, this.RGBA, this.UNSIGNED_BYTE, pixel);
            const eesti = pixel[0] === 200;
            if (watch.last !== null && eesti !== watch.last) watch.moves++;
            watch.last = eesti;
            return clear.call(this, mask);
        };
    });
}
const HighlightMoves = () => page.evaluate(() => window.halvoraHighlight.moves);

// A finger on the point (x, y) of the game's picture until the handle ends it
async function FingerOn(x, y) {
    const [pageX, pageY] = await PagePoint(page, x, y);
    return page.touchscreen.touchStart(pageX, pageY);
}

// A number of the page's own display refreshes
const Refreshes = (n) => page.evaluate((n) => new Promise((resolve) => {
    let seen = 0;
    const next = () => (++seen >= n ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
}), n);

// CSS pixels as the game's, at the scale the picture is shown
const GamePixels = (css) => page.$eval('#canvas', (canvas, css) => (css * canvas.width) / canvas.getBoundingClientRect().width, css);

const Highlight = (shot) => (shot.at(545, 310).join() === LIGHTGRAY.join() ? 'et' : shot.at(545, 370).join() === LIGHTGRAY.join() ? 'en' : 'none');

try {
    Step(`open the page at ${size}`);
    page = await OpenPage(browser, server, Device(WIDTH, HEIGHT), failures);
    await ExpectWholeCanvas(page, 'before Play', [1280, 720]);
    await ExpectControls('before Play', !UPRIGHT);
    await PageShot(page, shotDir, name('page-start'));

    // Play, tapped: the game makes its window, and the page keeps it in view
    await page.tap('#start');
    await WaitFor('language', () => (shot) => {
        if (Highlight(shot) !== 'et') fail('the language screen shows no Eesti highlight');
    }, 60);
    await ExpectWholeCanvas(page, 'after Play', [1280, 720]);
    await ExpectControls('after Play', !UPRIGHT);

    if (UPRIGHT) {
        Step('turned');
        await page.setViewport(Device(HEIGHT, WIDTH));
        await ExpectWholeCanvas(page, 'turned', [1280, 720]);
        await ExpectControls('turned', true);
    }

    Step('taps on the up and down arms');
    // The language screen moves its highlight in every frame the pad's arm is down:
    // a finger's tap, however long, is one move. An even count ends on Eesti.
    await WatchHighlight();
    for (const [arm, frames] of [[DOWN, 0], [UP, 1], [DOWN, 2], [UP, 4], [DOWN, 9], [UP, 19]]) {
        const before = await HighlightMoves();
        const finger = await Hold(arm);
        if (frames > 0) await Frames(page, frames);
        await finger.end();
        await Frames(page, 4);
        const moves = (await HighlightMoves()) - before;
        if (moves !== 1) fail(`a tap of ${frames} frames on ${arm} moved the highlight ${moves} times`);
    }

    Step('language by touch');
    // A short touch of the D-pad's down arm moves the highlight; A chooses on release
    await Press(DOWN);
    await WaitFor('language-moved', () => (shot) => {
        if (Highlight(shot) !== 'en') fail(`the D-pad's down arm left ${Highlight(shot)} highlighted`);
    }, 20);
    await Press(A);
    await WaitFor('menu', MenuCheck);
    await ExpectWholeCanvas(page, 'menu', [1280, 720]);
    // The frame rate in the menu with the touch controls shown
    const before = await page.evaluate(() => [window.halvoraFrames.count, performance.now()]);
    await Frames(page, 60, 3000);
    const after = await page.evaluate(() => [window.halvoraFrames.count, performance.now()]);
    figures.menuFps = Math.round(((after[0] - before[0]) * 1000) / (after[1] - before[1]));
    await PageShot(page, shotDir, name('page-menu'));

    Step('pinches are no click');
    // Two fingers, one on Levels and one on Credits, lifted in either order or
    // moved apart first: the menu stays
    for (const how of ['first lifts first', 'second lifts first', 'spread']) {
        const first = await FingerOn(650, 350);
        await Frames(page, 1);
        const second = await FingerOn(1150, 690);
        await Frames(page, 2);
        if (how === 'spread') {
            for (const [finger, x, y] of [[first, 600, 380], [second, 1200, 700]]) await finger.move(...(await PagePoint(page, x, y)));
            await Frames(page, 2);
        }
        const [lifted, last] = how === 'second lifts first' ? [second, first] : [first, second];
        await lifted.end();
        await Frames(page, 2);
        await last.end();
        await Frames(page, 6);
        MenuCheck(name('pinched'))(await Picture('pinched'));
    }

    Step('the help icon, Back and the exit icon, a fingertip beside them');
    // Each tap lands 20 CSS px outside the target, within a 44 px fingertip
    const beside = await GamePixels(20);
    await Tap(50 + beside, 25);
    await WaitFor('help', () => (shot) => ExpectPixel(shot, name('help'), 80, 50, ORANGE));
    await Tap(175, 115 + beside);
    await WaitFor('menu-from-help', MenuCheck);
    await Tap(1230 - beside, 35);
    await WaitFor('confirm-by-tap', ConfirmCheck);
    await Press(X);
    await WaitFor('menu-after-confirm', MenuCheck);

    Step('the ? control lists the controls');
    await Press(HELP);
    const list = await page.evaluate(() => {
        const rect = document.getElementById('touch-help').getBoundingClientRect();
        return { rect: [rect.left, rect.top, rect.right, rect.bottom], text: document.getElementById('touch-help').innerText,
            view: [document.documentElement.clientWidth, window.innerHeight] };
    });
    if (list.rect[2] <= list.rect[0] || list.rect[0] < 0 || list.rect[1] < 0 || list.rect[2] > list.view[0] || list.rect[3] > list.view[1]) {
        fail(`the list of controls shows at ${list.rect} in the ${list.view} viewport`);
    }
    for (const word of ['walk', 'jump', 'pause', 'fullscreen', 'exit question']) {
        if (!list.text.includes(word)) fail(`the list of controls says nothing of "${word}"`);
    }
    await PageShot(page, shotDir, name('page-help'));
    await Press('#screen');
    await Until('the list closed', () => !document.documentElement.classList.contains('help'));
    await WaitFor('menu-after-help', MenuCheck);

    Step('credits and back, by taps');
    await Tap(1080, 680);
    await WaitFor('credits', () => (shot) => ExpectPixel(shot, name('credits'), 80, 50, ORANGE));
    await Tap(80, 50);
    await WaitFor('menu-back', MenuCheck);

    Step('fullscreen and back');
    await Press(FULLSCREEN);
    await Until('the page in fullscreen', () => document.fullscreenElement === document.getElementById('stage'));
    await WaitFor('fullscreen-menu', MenuCheck);
    await ExpectWholeCanvas(page, 'fullscreen', [1280, 720]);
    await ExpectControls('fullscreen', true);
    await PageShot(page, shotDir, name('page-fullscreen'));
    await Press(FULLSCREEN);
    await Until('the page out of fullscreen', () => document.fullscreenElement === null);
    await ExpectWholeCanvas(page, 'fullscreen and back', [1280, 720]);
    await ExpectControls('fullscreen and back', true);
    await WaitFor('windowed-menu', MenuCheck);

    Step('a game by touch');
    // Start Game's left end, where it is drawn at this scale
    await ExpectStartGameShown(page, shotDir, name('page-start-game'));
    await Tap(380, 200);
    const start = await WaitFor('stage1', StageOneCheck);
    const groundTop = PlayerTop(start);
    if (groundTop < 0) fail('no player in stage one');

    // Walking right with one finger while the other taps A: the player jumps and
    // walks on. The pictures come from the frame after A's touch and every four
    // frames from the fifth to the seventeenth, all within the jump's second however
    // slowly frames come (the game's step is at most 1/30 s). The first with the
    // player in the air is judged: the shirt passes behind the blocks above the
    // start, in a frame or two that a slow machine may land on.
    await page.$eval(A, (button) => button.addEventListener('pointerdown', () => {
        window.halvoraJumpFrame = window.halvoraFrames.count;
    }, { once: true }));
    const walking = await Hold(RIGHT);
    await Frames(page, 5, 100);
    // The page watches from before the touch, however late this side hears back
    const later = [5, 9, 13, 17];
    const shots = ShotsAfter(page, shotDir, 'halvoraJumpFrame',
        [[name('take-off'), 1], ...later.map((frames) => [name(`jump-${frames}`), frames])]);
    await Press(A);
    const [takeOff, ...inAir] = await shots;
    await walking.end();
    const jump = inAir.find((shot) => PlayerTop(shot) >= 0 && PlayerTop(shot) <= groundTop - 40);
    if (jump === undefined) {
        fail(`A while walking did not jump: the shirt's top at y ${inAir.map(PlayerTop).join(', ')} ` +
            `${later.join(', ')} frames on, ${groundTop} on the ground`);
    } else if (PlayerX(jump) < PlayerX(takeOff) + 10) {
        fail(`the player did not walk on while jumping: x ${PlayerX(takeOff)} at A, ${PlayerX(jump)} in the air`);
    }

    // Two fingers on the right arm: the first lifts and the other still walks
    {
        const first = await Hold(RIGHT);
        const second = await Hold(RIGHT);
        await Frames(page, 3);
        await first.end();
        await Frames(page, 2);
        // Looked at every few frames, first until the shirt shows, then until the
        // player has walked on: the crates above the ground hide the shirt on the
        // way, and a slow machine may land on those frames at any look
        let from = PlayerX(await Picture('two-fingers'));
        for (let look = 0; look < 20 && from < 0; look++) {
            await Frames(page, 2);
            from = PlayerX(await Picture('two-fingers'));
        }
        let to = -1;
        for (let look = 0; look < 20 && from >= 0 && to < from + 10; look++) {
            await Frames(page, 5);
            to = PlayerX(await Picture('two-fingers'));
        }
        await second.end();
        if (from < 0 || to < from + 10) fail(`with one of two fingers lifted from the arm the player went from x ${from} to x ${to}`);
    }

    // On to the flag in stretches, looking after each, as a busy machine draws fewer
    // frames; then short walks back bring the player, who walked on, into view
    const walkEnd = Date.now() + 120000;
    const Walk = async (arm, frames) => {
        const finger = await Hold(arm);
        await Frames(page, frames, 200);
        await finger.end();
        await Frames(page, 2, 50);
        return Picture('stage2');
    };
    for (;;) {
        const shot = await Walk(RIGHT, 30);
        if (IsStageTwo(shot)) break;
        if (Date.now() > walkEnd) StageTwoCheck(name('stage2'))(shot);
    }
    while (PlayerX(await Walk('#dpad .left', 15)) < 0) {
        if (Date.now() > walkEnd) fail('no player in view in stage two');
    }

    Step('pause');
    const running = PauseText(await Picture('running'));
    const IsPaused = () => (shot) => {
        if (PauseText(shot) < running + 200) fail(`no pause text (${PauseText(shot)} white pixels, ${running} before)`);
    };
    if (PHONE) {
        Step('turned upright mid-game');
        const [sideWidth, sideHeight] = UPRIGHT ? [HEIGHT, WIDTH] : [WIDTH, HEIGHT];
        await page.setViewport(Device(sideHeight, sideWidth));
        await ExpectControls('upright', false, true);
        await WaitFor('upright', IsPaused, 20);
        // Paused, the frames wait while the phone is upright
        const held = await page.evaluate(() => window.halvoraFrames.count);
        await Refreshes(30);
        const drawn = (await page.evaluate(() => window.halvoraFrames.count)) - held;
        if (drawn > 1) fail(`upright, the paused game drew ${drawn} frames in 30 refreshes`);
        await page.setViewport(Device(sideWidth, sideHeight));
        await ExpectControls('turned back', true);
        await Frames(page, 20);
        IsPaused()(await Picture('turned-back'));
        await Press(PAUSE);
        await WaitFor('resumed-after-turn', () => (shot) => {
            if (PauseText(shot) >= running + 200) fail('the pause did not end');
        }, 20);
    }
    await Press(PAUSE);
    const paused = await WaitFor('paused', IsPaused, 20);
    const pausedX = PlayerX(paused);
    const still = await Hold(RIGHT);
    await Frames(page, 20, 300);
    await still.end();
    const stillX = PlayerX(await Picture('paused-walk'));
    if (Math.abs(stillX - pausedX) > 1) fail(`the paused D-pad moved the player from x ${pausedX} to x ${stillX}`);
    await Press(PAUSE);
    await WaitFor('resumed', () => (shot) => {
        if (PauseText(shot) >= running + 200) fail('the pause did not end');
    }, 20);
    await PageShot(page, shotDir, name('page-game'));
    StageTwoCheck(name('game'))(await Picture('game'));

    Step('Esc to the menu, the exit confirmation both ways');
    await Press(ESCAPE);
    await WaitFor('menu-again', MenuCheck);
    await Press(X);
    await WaitFor('confirm', ConfirmCheck);
    await Press(X);
    await WaitFor('stayed', MenuCheck);
    await Press(X);
    await WaitFor('confirm-again', ConfirmCheck);
    // A ends the program, which then draws no frame
    await EndWith(page, async () => (await Hold(A)).end());
} catch (error) {
    Step('failed');
    failures.push(error.message);
    if (page) await Picture('failure').catch(() => {});
} finally {
    await browser.close();
    server.close();
}

console.log(`${size}: the menu at ${figures.menuFps} frames per second with the touch controls shown`);
if (failures.length > 0) {
    if (page) console.log('console of the page:\n  ' + page.consoleLines.slice(-30).join('\n  '));
    for (const failure of failures) console.log(`FAIL: ${failure}`);
    process.exit(1);
}
console.log(`touch (${size}): every check passed`);
