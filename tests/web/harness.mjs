// Drives the web page in Chromium and the native program on the scripted
// display with the same keys, and reads both screens as colour numbers.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { after, before } from "node:test";
import { chromium } from "playwright-core";

// The 16 EGA colours; on the monochrome display colour 1 is white.
const EGA = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".png": "image/png" };

// Serves `dir` on 127.0.0.1 (a free port, or `port`); resolves to
// { url, requests, close, answers }. `answers` maps a path ("/odelab.js")
// to what is answered instead of the file: "drop" closes the connection
// without an answer, { redirect: URL } answers 302 to URL, { body, headers }
// a file of its own.
export function serve(dir, port = 0) {
  const requests = [];
  const answers = new Map();
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    requests.push(name);
    const answer = answers.get(name);
    if (answer === "drop") {
      req.socket.destroy();
      return;
    }
    if (answer && answer.redirect) {
      res.writeHead(302, { Location: answer.redirect, "Access-Control-Allow-Origin": "*" });
      res.end();
      return;
    }
    if (answer) {
      res.writeHead(200, answer.headers || {});
      res.end(answer.body);
      return;
    }
    const file = path.join(dir, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => {
      // Closing drops the browser's open connections too: the page is then
      // as without a network.
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, requests, answers,
        close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }) });
    });
  });
}

// Chromium from the system; no browser download, no network of its own.
export function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
}

// Screens the page is tried on: desktops with a mouse, and a phone held
// upright and sideways with touch.
export const DESKTOP = { viewport: { width: 1024, height: 800 } };
export const DESKTOP_WIDE = { viewport: { width: 1280, height: 800 } };
export const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
export const PHONE_SIDEWAYS = { viewport: { width: 844, height: 390 }, hasTouch: true,
  isMobile: true };

// Opens the page in a browser context of its own (`device`: one of the
// above) whose preferred language is `locale` (Russian unless a test asks for
// another, so that the page starts the Russian edition); `problems` collects
// console errors and page errors.
export async function openPage(browser, url, problems, device = DESKTOP, locale = "ru-RU") {
  const context = await browser.newContext({ ...device, locale });
  const page = await context.newPage();
  page.on("close", () => context.close().catch(() => {}));
  page.on("console", (m) => { if (m.type() === "error") problems.push("console: " + m.text()); });
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  await page.goto(url);
  await waitIdle(page);
  return page;
}

export async function waitIdle(page, timeout = 60000) {
  await page.waitForFunction(() => window.odelab && (window.odelab.idle || window.odelab.ended),
    null, { timeout, polling: 5 });
}

// The scripted display's key names as keys of the page's keyboard.
const NAMED = { Enter: "Enter", Esc: "Escape", Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft",
  Right: "ArrowRight", Home: "Home", End: "End", PgUp: "PageUp", PgDn: "PageDown", F1: "F1",
  F2: "F2", F3: "F3", F4: "F4", F5: "F5", F6: "F6", F7: "F7", F8: "F8", F9: "F9", F10: "F10",
  "Grey+": "NumpadAdd", "Ctrl+Left": "Control+ArrowLeft",
  "Ctrl+Right": "Control+ArrowRight", "Ctrl+Home": "Control+Home", "Ctrl+End": "Control+End",
  "Ctrl+PgUp": "Control+PageUp", "Ctrl+PgDn": "Control+PageDown" };
const SHIFTED = { "!": "Digit1", "@": "Digit2", "#": "Digit3", $: "Digit4", "%": "Digit5",
  "^": "Digit6", "&": "Digit7", "*": "Digit8", "(": "Digit9", ")": "Digit0", _: "Minus",
  "+": "Equal", "{": "BracketLeft", "}": "BracketRight", ":": "Semicolon", '"': "Quote",
  "~": "Backquote", "|": "Backslash", "<": "Comma", ">": "Period", "?": "Slash" };

export function pageKey(token) {
  if (NAMED[token])
    return NAMED[token];
  if (token.length !== 1)
    throw new Error("no page key for token " + token);
  if (/[A-Z]/.test(token))
    return "Shift+Key" + token;
  if (SHIFTED[token])
    return "Shift+" + SHIFTED[token];
  return token;
}

// Types the tokens as real key presses, each once the program waits for it.
export async function typeKeys(page, tokens, timeout = 60000) {
  for (const t of tokens) {
    await page.keyboard.press(pageKey(t));
    await waitIdle(page, timeout);
  }
}

// The canvas as colour numbers (one byte a pixel); a pixel of no EGA colour
// reads as 255.
export async function canvasColours(page) {
  const { width, height, rgb, mono } = await page.evaluate(() => {
    const c = document.getElementById("screen");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 4)
      s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { width: c.width, height: c.height, rgb: btoa(s), mono: window.odelab.monochrome };
  });
  const bytes = Buffer.from(rgb, "base64");
  const index = new Map();
  EGA.forEach((c, i) => { if (!index.has(c)) index.set(c, i); });
  if (mono)
    index.set(0xffffff, 1);
  const pixels = new Uint8Array(width * height);
  for (let i = 0; i < pixels.length; i++) {
    const c = bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
    pixels[i] = index.has(c) ? index.get(c) : 255;
  }
  return { width, height, pixels };
}

// Reads an 8-bit PNG that is not interlaced: `channels` bytes a pixel (1 for
// a palette picture, 3 RGB, 4 RGBA) and its colour type.
export function readPng(file) {
  const buf = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, type = -1;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const kind = buf.toString("latin1", pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || ![2, 3, 6].includes(type))
        throw new Error(file + ": not an 8-bit palette, RGB or RGBA picture");
    } else if (kind === "IDAT") {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const channels = type === 3 ? 1 : type === 2 ? 3 : 4;
  const stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const pixels = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride;
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[row + x - channels] : 0;
      const b = y > 0 ? pixels[row - stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[row - stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[row + x] = v & 0xff;
    }
  }
  return { width, height, type, channels, pixels };
}

// Reads an 8-bit palette PNG (the scripted display's pictures).
export function readIndexedPng(file) {
  const image = readPng(file);
  if (image.type !== 3)
    throw new Error(file + ": not an 8-bit palette picture");
  return { width: image.width, height: image.height, pixels: image.pixels };
}

// The 0xRRGGBB colour of colour number `n` (monochrome: colour 1 is white).
export function egaColour(n, mono) {
  return mono && n === 1 ? 0xffffff : EGA[n];
}

// The scripted display's screen after the same keys, each held back from
// kbhit until a blocking read takes it: the page's keys, typed once the
// program waits, reach it the same way.
export function nativeColours(program, dataDir, tokens, extra = []) {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "odelab-web-")), "screen.png");
  const script = tokens.map((t) => "poll:1000000000000 " + t).join(" ");
  try {
    execFileSync(program,
      ["--headless", "--data", dataDir, ...extra, "--keys", script, "--out", out],
      { stdio: ["ignore", "ignore", "pipe"] });
  } catch (e) {
    // The end of the script ends the program with its own status; the
    // picture is written all the same.
    if (!fs.existsSync(out))
      throw e;
  }
  const image = readIndexedPng(out);
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  return image;
}

// Pixels that differ (a size mismatch counts every pixel) and the first one.
export function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return { count: Math.max(a.width * a.height, b.width * b.height), first: "size "
      + a.width + "x" + a.height + " against " + b.width + "x" + b.height };
  let count = 0, first = null;
  for (let i = 0; i < a.pixels.length; i++) {
    if (a.pixels[i] !== b.pixels[i]) {
      if (count === 0)
        first = `(${i % a.width}, ${Math.floor(i / a.width)}): ${a.pixels[i]} against ${b.pixels[i]}`;
      ++count;
    }
  }
  return { count, first };
}

// Where the screen point (x, y) of the picture lies on the page: the middle
// of its pixel.
export async function pagePoint(page, x, y) {
  return page.evaluate(([x, y]) => {
    const c = document.getElementById("screen");
    const r = c.getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / c.width, y: r.top + (y + 0.5) * r.height / c.height };
  }, [x, y]);
}

// Taps (touch) or clicks (mouse) the screen point (x, y) of the picture.
export async function pointAt(page, x, y, touch) {
  const p = await pagePoint(page, x, y);
  if (touch)
    await page.touchscreen.tap(p.x, p.y);
  else
    await page.mouse.click(p.x, p.y);
}

// The cursor of the start-point entry after `keys`, from the scripted
// display's screens alone: where the screen changes when it moves 10 pixels
// right, in the phase window left of its scale, the left of the two places.
export function startCursor(program, dataDir, keys) {
  const a = nativeColours(program, dataDir, keys);
  const b = nativeColours(program, dataDir, [...keys, "Ctrl+Right"]);
  const changed = [];
  for (let i = 0; i < a.pixels.length; i++) {
    const x = i % a.width, y = Math.floor(i / a.width);
    if (a.pixels[i] !== b.pixels[i] && x < 400 && y > 20 && y < 250)
      changed.push([x, y]);
  }
  if (changed.length === 0)
    throw new Error("the cursor does not move");
  const left = Math.min(...changed.map((p) => p[0]));
  const cursor = changed.filter((p) => p[0] < left + 5);
  const xs = cursor.map((p) => p[0]), ys = cursor.map((p) => p[1]);
  return { x: Math.round((Math.min(...xs) + Math.max(...xs)) / 2),
    y: Math.round((Math.min(...ys) + Math.max(...ys)) / 2) };
}

// Key scripts of the tour: n presses of Down; equation e picked for the
// experiment; the exact solution and the four methods from the default
// start point, each ended with Esc.
export const down = (n) => Array(n).fill("Down");
export const equation = (e) => ["x", "Down", "Down", "Enter", ...down(e - 1), "Enter"];
export const allRuns = ["Down", "Enter", ...down(4), "Enter", "Enter", "Esc"];
for (let m = 2; m <= 5; m++)
  allRuns.push("Down", "Enter", "Enter", "Esc");

// What every page test file shares: the built page, the native program and
// its colour data directory from the environment (ODELAB_WEB_DIR,
// ODELAB_PROGRAM, ODELAB_DATA), a server and a browser that live as long as
// the file's tests, and the list of problems the page reports.
export function pageSuite() {
  const suite = {
    webDir: process.env.ODELAB_WEB_DIR,
    program: process.env.ODELAB_PROGRAM,
    data: process.env.ODELAB_DATA,
    server: null,
    browser: null,
    problems: [],
  };
  if (!suite.webDir || !suite.program || !suite.data)
    throw new Error("set ODELAB_WEB_DIR, ODELAB_PROGRAM and ODELAB_DATA");
  before(async () => {
    suite.server = await serve(suite.webDir);
    suite.browser = await launch();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}
