// The browser end of the browser tests and benchmarks: serves the built web
// game from a folder on 127.0.0.1, drives one headless Chromium page of it
// and answers commands, one JSON object a line on standard input, with one
// JSON line each on standard output: {"ok": true, "value": ...} or
// {"ok": false, "error": "..."}. Everything that goes wrong on the page (a
// console error, an uncaught exception, a request that failed or was
// answered with an error) is kept for the "problems" command.
//
// Usage: node driver.mjs FOLDER [--isolated] [--static-host] [--firefox]
// --isolated serves the page cross-origin isolated (the two headers that
// ask for it), which gives its performance.now() a 5 us grain instead of
// 100 us: the benchmarks time frames of a fraction of a millisecond.
// --static-host serves the files as a plain static host does, which lets
// the browser keep them for ten minutes (Last-Modified and max-age=600)
// where the tests' own server forbids any keeping.
// Chromium is the one named by GLIDONAUT_CHROMIUM, else the first of
// chromium, chromium-browser, google-chrome on the PATH.
// --firefox drives Firefox instead (GLIDONAUT_FIREFOX, else firefox-esr or
// firefox on the PATH) over WebDriver BiDi, in a window on the display
// that DISPLAY names: headless, it offers no WebGL here.

import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const folder = path.resolve(process.argv[2] || '.');
const isolated = process.argv.includes('--isolated');
const staticHost = process.argv.includes('--static-host');
const firefox = process.argv.includes('--firefox');

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.svg': 'image/svg+xml',
    '.bmp': 'image/bmp',
    '.ogg': 'audio/ogg',
    '.zip': 'application/zip',
};

// Every request the server answered, in order: the page's whole download.
const served = [];
// While the network is off, the server drops every connection unanswered,
// whoever asks: the page, its service worker or the browser itself.
let serverOff = false;
const problems = [];
const consoleLines = [];

function startServer() {
    const server = http.createServer((request, response) => {
        if (serverOff) {
            request.socket.destroy();
            return;
        }
        const url = new URL(request.url, 'http://127.0.0.1');
        const relative = decodeURIComponent(url.pathname).replace(/^\/+/, '') || 'index.html';
        let file = path.resolve(folder, relative);
        // A folder's address is its index.html, with its trailing slash or
        // without, as a static host that does not redirect serves it.
        if (fs.existsSync(file) && fs.statSync(file).isDirectory())
            file = path.join(file, 'index.html');
        let body;
        if (file.startsWith(folder + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile())
            body = fs.readFileSync(file);
        if (!body) {
            problems.push(`the server has no ${url.pathname}`);
            response.writeHead(404, {'Content-Type': 'text/plain'});
            response.end('not found');
            return;
        }
        served.push({path: relative, bytes: body.length, gzipBytes: zlib.gzipSync(body, {level: 9}).length});
        const headers = {
            'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
            'Content-Length': body.length,
            'Cache-Control': staticHost ? 'max-age=600' : 'no-store',
        };
        if (staticHost) headers['Last-Modified'] = fs.statSync(file).mtime.toUTCString();
        if (isolated) {
            headers['Cross-Origin-Opener-Policy'] = 'same-origin';
            headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
        }
        response.writeHead(200, headers);
        response.end(body);
    });
    return new Promise((resolve, reject) => {
        server.on('error', reject);
        // Port 0: the system picks a free one, so tests can run side by side.
        server.listen(0, '127.0.0.1', () => resolve(server));
    });
}

function findBrowser() {
    const named = firefox ? process.env.GLIDONAUT_FIREFOX : process.env.GLIDONAUT_CHROMIUM;
    if (named) return named;
    for (const dir of (process.env.PATH || '').split(':')) {
        for (const name of firefox ? ['firefox-esr', 'firefox'] : ['chromium', 'chromium-browser', 'google-chrome']) {
            const candidate = path.join(dir || '.', name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {}
        }
    }
    throw new Error(firefox ? 'no Firefox found: install the firefox-esr package or set GLIDONAUT_FIREFOX'
                            : 'no Chromium found: install the chromium package or set GLIDONAUT_CHROMIUM');
}

// Firefox in a window of its own: sound without a gesture first, full
// screen at once without its warning or its transition, and nothing
// fetched but the page (no updates, no telemetry, no first-run pages).
async function launchFirefox() {
    browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: findBrowser(),
        headless: false,
        userDataDir: profile,
        extraPrefsFirefox: {
            'media.autoplay.default': 0,
            'media.autoplay.blocking_policy': 0,
            'full-screen-api.warning.timeout': 0,
            'full-screen-api.warning.delay': 0,
            'full-screen-api.transition-duration.enter': '0 0',
            'full-screen-api.transition-duration.leave': '0 0',
            'app.update.enabled': false,
            'browser.shell.checkDefaultBrowser': false,
            'datareporting.policy.dataSubmissionEnabled': false,
            'toolkit.telemetry.reportingpolicy.firstRun': false,
            'browser.startup.homepage_override.mstone': 'ignore',
            'network.captive-portal-service.enabled': false,
            'network.connectivity-service.enabled': false,
        },
        protocolTimeout: 300000,
        timeout: 120000,
    });
}

// Installed before any of the page's own scripts: a tap that hears what
// reaches the speakers, and counts of the callbacks the page's loop runs on.
//
// The tap: every node connected to a context's destination is also
// connected to a recorder of that context, which keeps the loudest sample
// of each block it hears and when it heard it (performance.now()).
function pageProbes() {
    const tap = {blocks: 0, loud: []};
    window.glidonautTestTap = tap;
    const connect = AudioNode.prototype.connect;
    const recorders = new WeakMap();
    function recorderOf(context) {
        let recorder = recorders.get(context);
        if (recorder) return recorder;
        recorder = context.createScriptProcessor(1024, 2, 2);
        recorder.onaudioprocess = (event) => {
            let loudest = 0;
            for (let c = 0; c < event.inputBuffer.numberOfChannels; c++) {
                for (const sample of event.inputBuffer.getChannelData(c)) loudest = Math.max(loudest, Math.abs(sample));
                event.outputBuffer.getChannelData(c).fill(0);
            }
            tap.blocks++;
            if (loudest > 0.02) tap.loud.push({at: performance.now(), loudest});
        };
        recorders.set(context, recorder);
        connect.call(recorder, context.destination);
        return recorder;
    }
    AudioNode.prototype.connect = function (destination, ...rest) {
        const result = connect.call(this, destination, ...rest);
        if (destination instanceof AudioDestinationNode) connect.call(this, recorderOf(destination.context));
        return result;
    };

    // Frames can be held, as a hidden page holds them, and let go one at a
    // time: while window.glidonautTestFrames.held is true, a callback runs
    // only when .allowed is above 0, which each run counts down.
    const calls = {animationFrames: 0, timeouts: 0, intervals: 0};
    window.glidonautTestCalls = calls;
    const frames = {held: false, allowed: 0};
    window.glidonautTestFrames = frames;
    // What is to be done right after the next animation frame callback
    // that drew with WebGL, in its task, while its picture is still in
    // the drawing buffer (the page does not keep it once shown).
    const afterDrawn = [];
    window.glidonautTestAfterDrawn = afterDrawn;
    let drew = false;
    const drawArrays = WebGLRenderingContext.prototype.drawArrays;
    WebGLRenderingContext.prototype.drawArrays = function (...args) {
        drew = true;
        return drawArrays.apply(this, args);
    };
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => {
        const run = (t) => {
            if (frames.held && frames.allowed <= 0) {
                raf(run);
                return;
            }
            if (frames.held) frames.allowed--;
            calls.animationFrames++;
            drew = false;
            callback(t);
            if (drew) for (const task of afterDrawn.splice(0)) task();
        };
        return raf(run);
    };
    const setTimeoutOriginal = window.setTimeout.bind(window);
    window.setTimeout = (callback, ...rest) =>
        setTimeoutOriginal(typeof callback === 'function' ? (...a) => { calls.timeouts++; callback(...a); } : callback, ...rest);
    const setIntervalOriginal = window.setInterval.bind(window);
    window.setInterval = (callback, ...rest) =>
        setIntervalOriginal(typeof callback === 'function' ? (...a) => { calls.intervals++; callback(...a); } : callback, ...rest);
}

let browser, page, cover, server, origin, profile;

async function launch() {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), firefox ? 'glidonaut-firefox-' : 'glidonaut-chromium-'));
    if (firefox) return launchFirefox();
    const args = [
        '--headless',
        '--hide-scrollbars',
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--autoplay-policy=no-user-gesture-required',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--disable-quic',
        // The pictures are compared pixel by pixel: no colour conversion.
        '--force-color-profile=srgb',
        `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox refuses to start as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({
        executablePath: findBrowser(),
        // The headless switch is ours, so that Puppeteer adds none of its
        // own (its headless mode also mutes the page's sound).
        headless: false,
        args,
        protocolTimeout: 300000,
        timeout: 120000,
    });
}

// A fresh tab on the page: a window of width x height CSS pixels at the
// density given (device pixels per CSS pixel); with touch, a touch screen's
// page (a phone's, landscape when wider than high). A path that starts with
// file:// is opened from the disk instead of the server.
// With breakShaders, the browser's WebGL fails to compile any shader.
async function open({path: relative = 'index.html', width = 1024, height = 768, scale = 1, touch = false,
                     breakShaders = false}) {
    if (page) await page.close();
    page = await browser.newPage();
    if (breakShaders)
        await page.evaluateOnNewDocument(() => {
            const status = WebGLRenderingContext.prototype.getShaderParameter;
            WebGLRenderingContext.prototype.getShaderParameter = function (shader, name) {
                return name === this.COMPILE_STATUS ? false : status.call(this, shader, name);
            };
        });
    if (firefox)
        await page.setViewport({width, height});
    else
        await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch,
                            isLandscape: touch && width > height});
    page.setDefaultTimeout(120000);
    page.on('console', (message) => {
        consoleLines.push(`${message.type()}: ${message.text()}`);
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
    page.on('requestfailed', (request) =>
        problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`));
    page.on('response', (response) => {
        if (response.status() >= 400) problems.push(`request answered ${response.status()}: ${response.url()}`);
    });
    await page.evaluateOnNewDocument(pageProbes);
    served.length = 0;
    const address = relative.startsWith('file://') ? relative : `${origin}/${relative}`;
    await page.goto(address, {waitUntil: 'load', timeout: 120000});
    return page.url();
}

// The game's picture, whatever size the page shows it at.
const kPictureWidth = 800;
const kPictureHeight = 600;

// CPU seconds the whole browser has used so far: the browser process and
// every process it started (renderers, the GPU process that runs
// SwiftShader, the rest), from /proc.
function browserCpuSeconds() {
    const parents = new Map(), used = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^[0-9]+$/.test(entry)) continue;
        let stat;
        try {
            stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        } catch {
            continue;
        }
        // The fields after the command, which may hold spaces and brackets.
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        parents.set(Number(entry), Number(fields[1]));
        used.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    }
    const root = browser.process().pid;
    let ticks = 0;
    for (const [pid, t] of used) {
        let p = pid;
        while (p > 1 && p !== root) p = parents.get(p) ?? 0;
        if (p === root) ticks += t;
    }
    return ticks / 100;   // Linux's clock ticks a second for /proc
}

// A page of the browser's own that only clears a WebGL canvas on every
// animation frame, counting them: the yardstick for the whole browser's
// work per frame. Its canvas is shown at the CSS size given, its drawing
// buffer at that size times the density, as the game's canvas is.
function barePage(cssWidth, cssHeight, scale) {
    return `<!doctype html><body style="margin:0;background:#3a3a3a">
<canvas id="canvas" width="${Math.round(cssWidth * scale)}" height="${Math.round(cssHeight * scale)}"
 style="display:block;width:${cssWidth}px;height:${cssHeight}px"></canvas><script>
const gl = document.getElementById('canvas').getContext('webgl');
window.bareFrames = 0;
function frame() { gl.clearColor(1, 1, 1, 1); gl.clear(gl.COLOR_BUFFER_BIT); window.bareFrames++; requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script>`;
}

// The canvas's rectangle in the page's viewport.
async function canvasBox(selector = '#canvas') {
    return page.$eval(selector, (c) => {
        const r = c.getBoundingClientRect();
        return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
}

// What the player sees of the canvas, as a PPM file of the game's picture
// size: where the page shows it larger (full screen, a dense screen) or
// smaller (a small window), each pixel is the one shown at its centre.
// With devicePixels, the screen's own pixels as they are instead.
// With own, the game's picture at its own 800 x 600 pixels, however small
// the page shows it: the canvas's drawing buffer is given the picture's
// size, which the game follows at its next frame (the page keeps it until
// the canvas's box changes), the picture is read right after a frame that
// drew at that size, before the browser shows it, and the buffer is given
// back its size in the screen's pixels.
// With selector, the element it names instead of the canvas, in the
// screen's own pixels.
async function shot({file, devicePixels = false, own = false, selector}) {
    if (own) {
        const rgba = Buffer.from(await page.evaluate((width, height) => new Promise((resolve) => {
            const canvas = document.getElementById('canvas');
            const box = canvas.getBoundingClientRect(), ratio = devicePixelRatio;
            const read = () => {
                if (canvas.width !== width || canvas.height !== height) {
                    canvas.width = width;
                    canvas.height = height;
                    window.glidonautTestAfterDrawn.push(read);
                    return;
                }
                const copy = document.createElement('canvas');
                copy.width = width;
                copy.height = height;
                const context = copy.getContext('2d');
                context.drawImage(canvas, 0, 0);
                canvas.width = Math.round(box.width * ratio);
                canvas.height = Math.round(box.height * ratio);
                resolve(Array.from(context.getImageData(0, 0, width, height).data));
            };
            canvas.width = width;
            canvas.height = height;
            window.glidonautTestAfterDrawn.push(read);
        }), kPictureWidth, kPictureHeight));
        const rgb = Buffer.alloc((rgba.length / 4) * 3);
        for (let p = 0; p < rgba.length / 4; p++) rgba.copy(rgb, p * 3, p * 4, p * 4 + 3);
        fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${kPictureWidth} ${kPictureHeight}\n255\n`), rgb]));
        return {width: kPictureWidth, height: kPictureHeight};
    }
    const box = await canvasBox(selector);
    if (selector) devicePixels = true;
    const png = await page.screenshot({
        type: 'png',
        clip: {x: box.x, y: box.y, width: box.width, height: box.height},
        captureBeyondViewport: false,
    });
    let {width, height, rgb} = decodePng(png);
    if (!devicePixels && (width !== kPictureWidth || height !== kPictureHeight)) {
        const scaled = Buffer.alloc(kPictureWidth * kPictureHeight * 3);
        for (let y = 0; y < kPictureHeight; y++)
            for (let x = 0; x < kPictureWidth; x++) {
                const sx = Math.min(width - 1, Math.floor(((x + 0.5) * width) / kPictureWidth));
                const sy = Math.min(height - 1, Math.floor(((y + 0.5) * height) / kPictureHeight));
                rgb.copy(scaled, (y * kPictureWidth + x) * 3, (sy * width + sx) * 3, (sy * width + sx) * 3 + 3);
            }
        [width, height, rgb] = [kPictureWidth, kPictureHeight, scaled];
    }
    fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), rgb]));
    return {width, height};
}

// A PNG as Chromium writes its screenshots: 8 bits a channel, RGB or RGBA,
// not interlaced.
function decodePng(png) {
    let offset = 8, width = 0, height = 0, colourType = 0;
    const data = [];
    while (offset < png.length) {
        const length = png.readUInt32BE(offset);
        const type = png.toString('ascii', offset + 4, offset + 8);
        const body = png.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            colourType = body[9];
            if (body[8] !== 8 || body[12] !== 0 || (colourType !== 2 && colourType !== 6))
                throw new Error(`unexpected screenshot format (depth ${body[8]}, colour ${colourType})`);
        } else if (type === 'IDAT') {
            data.push(body);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const channels = colourType === 6 ? 4 : 3;
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; i++) {
            const left = i >= channels ? rows[y * stride + i - channels] : 0;
            const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
            let predictor = 0;
            if (filter === 1) predictor = left;
            else if (filter === 2) predictor = up;
            else if (filter === 3) predictor = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
                predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            }
            rows[y * stride + i] = (line[i] + predictor) & 0xff;
        }
    }
    const rgb = Buffer.alloc(width * height * 3);
    for (let p = 0; p < width * height; p++) rows.copy(rgb, p * 3, p * channels, p * channels + 3);
    return {width, height, rgb};
}

const kKeys = {
    space: 'Space', Return: 'Enter', Escape: 'Escape', Left: 'ArrowLeft', Right: 'ArrowRight',
    Up: 'ArrowUp', Down: 'ArrowDown', r: 'KeyR', Tab: 'Tab', y: 'KeyY', n: 'KeyN',
};

const kFirefoxKeys = {space: ' ', Return: '\uE006'};

const commands = {
    open,
    eval: async ({expr}) => page.evaluate(expr),
    // Polls the expression in the page until it is true; its value.
    waitFor: async ({expr, timeoutMs = 60000}) => {
        const handle = await page.waitForFunction(expr, {timeout: timeoutMs, polling: 50});
        return handle.jsonValue();
    },
    click: async ({selector, count = 1, button = 'left'}) => {
        await page.click(selector, {count, button});
        return true;
    },
    // A click at a point of the game's picture, in the picture's pixels,
    // with the button named (left, middle or right) held for holdMs.
    clickAt: async ({x, y, button = 'left', holdMs = 120}) => {
        const box = await canvasBox();
        await page.mouse.click(box.x + (x * box.width) / kPictureWidth, box.y + (y * box.height) / kPictureHeight,
                               {button, delay: holdMs});
        return true;
    },
    // A finger on an element's centre or on a point of the game's picture
    // (in the picture's pixels), resting holdMs (0: down and up at once).
    // With pageX and pageY, a point of the page's viewport in CSS pixels.
    tap: async ({selector, x, y, pageX, pageY, holdMs = 0}) => {
        let at;
        if (pageX !== undefined) {
            at = {x: pageX, y: pageY};
        } else if (selector) {
            const r = await page.$eval(selector, (e) => {
                const b = e.getBoundingClientRect();
                return {x: b.left + b.width / 2, y: b.top + b.height / 2};
            });
            at = r;
        } else {
            const box = await canvasBox();
            at = {x: box.x + (x * box.width) / kPictureWidth, y: box.y + (y * box.height) / kPictureHeight};
        }
        // A tap of no time: the finger's down and up sent together, as a
        // phone's quick tap reaches the page within one frame.
        if (holdMs <= 0) {
            const session = await page.createCDPSession();
            await Promise.all([
                session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: at.x, y: at.y}]}),
                session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []}),
            ]);
            await session.detach();
            return true;
        }
        const finger = await page.touchscreen.touchStart(at.x, at.y);
        await new Promise((resolve) => setTimeout(resolve, holdMs));
        await finger.end();
        return true;
    },
    // The network off (the page's and the server's) or on again.
    offline: async ({on}) => {
        serverOff = !!on;
        await page.setOfflineMode(!!on);
        return true;
    },
    // The key by its X keysym name, held for holdMs.
    key: async ({key, holdMs = 60}) => {
        // Firefox's end of Puppeteer knows the space bar by its character,
        // and takes its Enter for the keypad's: WebDriver's own Return key
        // (U+E006) is the main keyboard's.
        const name = firefox && kFirefoxKeys[key] ? kFirefoxKeys[key] : kKeys[key] || key;
        await page.keyboard.down(name);
        await new Promise((resolve) => setTimeout(resolve, holdMs));
        await page.keyboard.up(name);
        return true;
    },
    // A key pressed or let go alone, by its X keysym name.
    keyDown: async ({key}) => {
        await page.keyboard.down(kKeys[key] || key);
        return true;
    },
    keyUp: async ({key}) => {
        await page.keyboard.up(kKeys[key] || key);
        return true;
    },
    // An element as the browser's accessibility tree gives it to a screen
    // reader: its role, name and description.
    accessible: async ({selector}) => {
        const element = await page.$(selector);
        if (!element) throw new Error(`no ${selector} on the page`);
        const node = await page.accessibility.snapshot({root: element, interestingOnly: false});
        return node ? {role: node.role, name: node.name ?? '', description: node.description ?? ''} : null;
    },
    shot,
    // One command of the DevTools protocol on the page (an emulated
    // screen's safe area, the app manifest as the browser reads it).
    devtools: async ({method, params = {}}) => {
        const session = await page.createCDPSession();
        try {
            return await session.send(method, params);
        } finally {
            await session.detach();
        }
    },
    // The window given another size or density, as a player resizing it
    // or moving it to another screen does.
    resize: async ({width, height, scale = 1}) => {
        await page.setViewport({width, height, deviceScaleFactor: scale});
        return true;
    },
    canvasBox: async () => canvasBox(),
    cpu: async () => browserCpuSeconds(),
    // The bare page in a window of width x height at the density given,
    // its canvas cssWidth x cssHeight.
    bare: async ({width = 1024, height = 768, scale = 1, cssWidth = kPictureWidth, cssHeight = kPictureHeight}) => {
        if (page) await page.close();
        page = await browser.newPage();
        await page.setViewport({width, height, deviceScaleFactor: scale});
        await page.setContent(barePage(cssWidth, cssHeight, scale), {waitUntil: 'load'});
        return true;
    },
    // The game's tab hidden behind another one of the browser, or shown
    // again, as a player switching tabs does.
    hide: async () => {
        if (!cover) cover = await browser.newPage();
        await cover.bringToFront();
        return true;
    },
    show: async () => {
        await page.bringToFront();
        return true;
    },
    problems: async () => problems,
    console: async () => consoleLines,
    served: async () => served,
    reload: async () => {
        served.length = 0;
        await page.reload({waitUntil: 'load', timeout: 120000});
        return true;
    },
    close: async () => {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
        return true;
    },
};

function reply(message) {
    process.stdout.write(JSON.stringify(message) + '\n');
}

server = await startServer();
origin = `http://127.0.0.1:${server.address().port}`;
try {
    await launch();
    reply({ok: true, value: origin});
} catch (error) {
    reply({ok: false, error: `${firefox ? 'Firefox' : 'Chromium'} did not start: ${error.message}`});
    process.exit(1);
}

// One command at a time, in order.
const lines = readline.createInterface({input: process.stdin});
for await (const line of lines) {
    if (!line.trim()) continue;
    let message, request;
    try {
        request = JSON.parse(line);
        const command = commands[request.cmd];
        if (!command) throw new Error(`no command ${request.cmd}`);
        message = {ok: true, value: (await command(request)) ?? null};
    } catch (error) {
        message = {ok: false, error: String(error && error.message ? error.message : error)};
    }
    reply(message);
    if (request && request.cmd === 'close' && message.ok) break;
}
if (browser && browser.connected) await browser.close();
fs.rmSync(profile, {recursive: true, force: true});
process.exit(0);
