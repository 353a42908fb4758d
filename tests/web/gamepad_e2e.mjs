// The browser build played with a gamepad: a stand-in for the page's Gamepad API
// (navigator.getGamepads(), a standard-mapping pad), put into the page before the
// game loads, takes one scripted step each time the game samples the pads, that is
// once per frame, as the desktop's virtual pad does. A language is chosen, a game
// started, walked, jumped and paused, and the exit confirmation answered, all with
// the pad.
// Served on 127.0.0.1 by the test itself, like the browser tests beside it.
//
// Usage: node gamepad_e2e.mjs PAGE_DIR SHOT_DIR

import { mkdirSync } from 'node:fs';
import {
    ConfirmCheck, ExpectPixel, Frames, LIGHTGRAY, LaunchChromium, MAROON, MenuCheck, OpenPage, PauseText, PlayerTop, PlayerX,
    Same, ServePage, Shot, ShotWhen, Step, EndWith, WaitForShot, fail,
} from './page.mjs';

const [pageDir, shotDir] = process.argv.slice(2);

mkdirSync(shotDir, { recursive: true });
const failures = [];
const server = await ServePage(pageDir);
const browser = await LaunchChromium({ windowSize: '1400,860' });
let page = null;

// The pad stand-in, put into the page before the game loads
const PutPad = (page) => page.evaluateOnNewDocument(() => {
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

const Picture = (name) => Shot(page, shotDir, name);
const WaitFor = (name, check, seconds) => WaitForShot(page, shotDir, name, check, seconds);

// Gives the pad steps, one per frame, and waits until the game has sampled them
// and drawn two frames after the last
async function Pad(...steps) {
    const target = await page.evaluate((list) => window.virtualPad.give(list), [...steps, '.', '.']);
    await page.waitForFunction((n) => window.virtualPad.taken() >= n, { timeout: 60000, polling: 20 }, target);
}
const Idle = (frames) => new Array(frames).fill('.');
const Held = (name, frames) => [`+${name}`, ...Idle(frames - 1), `-${name}`];

const Highlight = (shot) => Same(shot.at(545, 310), LIGHTGRAY) ? 'et' : Same(shot.at(545, 370), LIGHTGRAY) ? 'en' : 'none';
// The player's position, which must be in view
function Player(what, shot, name) {
    const at = what(shot);
    if (at < 0) fail(`no player in ${name}.png`);
    return at;
}

try {
    page = await OpenPage(browser, server, { width: 1400, height: 860 }, failures, PutPad);
    await page.click('#start');

    Step('language screen');
    await WaitFor('web-pad-language', (shot) => ExpectPixel(shot, 'web-pad-language', 545, 310, LIGHTGRAY), 60);
    await page.evaluate(() => window.virtualPad.connect());
    // A D-pad held one frame moves the highlight once, held two frames twice
    for (const [frames, expected] of [[1, 'en'], [2, 'en'], [3, 'et'], [1, 'en']]) {
        await Pad(...Held('down', frames));
        const got = Highlight(await Picture(`web-pad-held-${frames}`));
        if (got !== expected) fail(`D-pad down held ${frames} frames: ${got} highlighted, expected ${expected}`);
    }
    // A chooses when it is let go
    await Pad('+a', ...Idle(20));
    if (Highlight(await Picture('web-pad-a-held')) !== 'en') fail('a held A left the language screen');
    await Pad('-a');
    await WaitFor('web-pad-menu', MenuCheck('web-pad-menu'), 20);

    Step('menu');
    await Pad('+a', ...Idle(20));
    MenuCheck('web-pad-menu-a-held')(await Picture('web-pad-menu-a-held'));
    await Pad('-a');
    const start = await WaitFor('web-pad-game', (shot) => ExpectPixel(shot, 'web-pad-game', 450, 600, MAROON), 30);
    const startX = Player(PlayerX, start, 'web-pad-game');

    Step('walk');
    await Pad(...Held('right', 40));
    const walkedX = Player(PlayerX, await Picture('web-pad-walked'), 'web-pad-walked');
    if (walkedX < startX + 20) fail(`the D-pad walked the player from x ${startX} to x ${walkedX}`);
    await Pad(...Held('left', 20));
    const backX = Player(PlayerX, await Picture('web-pad-walked-back'), 'web-pad-walked-back');
    if (backX > walkedX - 10) fail(`the D-pad walked the player back from x ${walkedX} to x ${backX}`);

    Step('pause');
    const running = PauseText(await Picture('web-pad-running'));
    await Pad(...Held('start', 4));
    const paused = await Picture('web-pad-paused');
    if (PauseText(paused) < running + 200) fail(`Start did not pause (${PauseText(paused)} white pixels, ${running} before)`);
    const pausedX = Player(PlayerX, paused, 'web-pad-paused');
    await Pad(...Held('right', 30));
    const stillX = Player(PlayerX, await Picture('web-pad-paused-walk'), 'web-pad-paused-walk');
    if (Math.abs(stillX - pausedX) > 1) fail(`the paused D-pad moved the player from x ${pausedX} to x ${stillX}`);
    await Pad(...Held('start', 3));
    if (PauseText(await Picture('web-pad-resumed')) >= running + 200) fail('Start did not end the pause');

    Step('jump');
    const groundY = Player(PlayerTop, await Picture('web-pad-ground'), 'web-pad-ground');
    // The picture as the game shows the last of these steps, taken by the page,
    // which watches from before the steps are given
    const shot = ShotWhen(page, shotDir, 'web-pad-jump',
        () => window.halvoraJumped !== undefined && window.virtualPad.taken() >= window.halvoraJumped);
    await page.evaluate((list) => {
        window.halvoraJumped = window.virtualPad.give(list);
    }, [...Held('a', 3), ...Idle(8)]);
    const jump = await shot;
    const airY = Player(PlayerTop, jump, 'web-pad-jump');
    if (airY > groundY - 60) fail(`A did not jump (the shirt's top at y ${airY}, ${groundY} on the ground)`);

    Step('exit confirmation');
    await page.keyboard.down('Escape');
    await Frames(page, 2, 150);
    await page.keyboard.up('Escape');
    await WaitFor('web-pad-menu-back', MenuCheck('web-pad-menu-back'), 30);
    await Pad('+x', ...Idle(10));
    MenuCheck('web-pad-menu-x-held')(await Picture('web-pad-menu-x-held'));
    await Pad('-x', ...Idle(10));
    ConfirmCheck('web-pad-confirm')(await Picture('web-pad-confirm'));
    await Pad('+x', '-x');
    await WaitFor('web-pad-stayed', MenuCheck('web-pad-stayed'), 20);
    await Pad('+x', '-x');
    await WaitFor('web-pad-confirm-again', ConfirmCheck('web-pad-confirm-again'), 20);
    // The program ends with A's release and samples the pad no more
    await EndWith(page, () => page.evaluate(() => window.virtualPad.give(['+a', '-a'])));
} catch (error) {
    Step('failed');
    failures.push(error.message);
    if (page) await Picture('failure-web-pad').catch(() => {});
} finally {
    await browser.close();
    server.close();
}

if (failures.length > 0) {
    for (const failure of failures) console.log(`FAIL: ${failure}`);
    process.exit(1);
}
console.log('browser with a gamepad: every check passed');
