// The page around the picture, in Chromium on a phone (touch) and on a
// desktop (mouse): the key bar gives the screens the keyboard gives and
// follows the screen's keys; taps and clicks on menu items and in the phase
// window reach the same screens as the keys; the page fits a phone either
// way up; it runs again without a network and takes a new version when there
// is one; the saved picture has the 4:3 shape.
//   ODELAB_WEB_DIR, ODELAB_PROGRAM, ODELAB_DATA as for page_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import * as h from "./harness.mjs";

const suite = h.pageSuite();
const { webDir, program, data, problems } = suite;

const { down, equation } = h;
// The start-point entry on equation 4 (the experiment menu's third item).
const startEntry = [...equation(4), "Down", "Down", "Enter"];


function sameScreen(web, native, what) {
  const diff = h.compare(web, native);
  assert.equal(diff.count, 0, `${what}: ${diff.count} pixels differ, the first at ${diff.first}`);
}

// `force`: a dimmed button (aria-disabled), which the page still presses.
async function pressButton(page, key, touch, force = false) {
  const button = page.locator(`#keys button[data-key="${key}"]`);
  if (touch)
    await button.tap({ force });
  else
    await button.click({ force });
  await h.waitIdle(page);
}

// Each button, pressed once the program waits, leaves the screen that the
// same key leaves in the scripted display. Ctrl is the Ctrl button before
// an arrow, Home, End, PgUp or PgDn.
const barRuns = [
  { name: "menus, texts and the demonstration", device: h.PHONE, touch: true, start: ["x"],
    presses: ["Down", "Up", "Enter", "F1", "PgDn", "PgUp", "Esc", "Down", "F9", "Esc", "Esc",
      "F10"] },
  { name: "the start point and the step's sign", device: h.DESKTOP, touch: false,
    start: startEntry,
    presses: ["Left", "Right", "Up", "Down", "Home", "End", "PgUp", "PgDn", "Ctrl+Left",
      "Ctrl+Right", "Ctrl+Home", "Ctrl+End", "Ctrl+PgUp", "Ctrl+PgDn", "Enter", "Down", "Enter",
      "Grey+", "Grey+", "Esc"] },
];

for (const run of barRuns) {
  test(`every key of the bar does what its key does: ${run.name}`, async () => {
    const page = await h.openPage(suite.browser, suite.server.url, problems, run.device);
    await h.typeKeys(page, run.start);
    const keys = [...run.start];
    for (const press of run.presses) {
      const ctrl = press.startsWith("Ctrl+");
      if (ctrl) {
        await page.locator("#ctrl")[run.touch ? "tap" : "click"]();
        assert.equal(await page.getAttribute("#ctrl", "aria-pressed"), "true");
      }
      await pressButton(page, ctrl ? press.slice(5) : press, run.touch);
      if (ctrl)
        assert.equal(await page.getAttribute("#ctrl", "aria-pressed"), "false", "Ctrl is let go");
      keys.push(press);
      if (press === "F10" && run.presses[run.presses.length - 1] === "F10") {
        assert.equal(await page.evaluate(() => window.odelab.ended), true, "F10 ends the program");
        break;
      }
      sameScreen(await h.canvasColours(page), h.nativeColours(program, data, keys),
        `after ${press}`);
    }
    // The keyboard still reaches the program after the buttons were used.
    if (!(await page.evaluate(() => window.odelab.ended))) {
      await h.typeKeys(page, ["Esc"]);
      sameScreen(await h.canvasColours(page), h.nativeColours(program, data, [...keys, "Esc"]),
        "a typed key after the buttons");
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
}

// The bar dims the keys the screen's key loop does not take.
const offered = [
  { name: "main menu", keys: ["x"], taken: ["Up", "Down", "Enter", "F10"],
    not: ["Esc", "F1", "F9", "PgUp", "Left", "Grey+"], legend: /ENTER-Выбор/ },
  { name: "methods screen", keys: ["x", "Enter"], taken: ["Up", "Down", "Enter", "F1", "F9", "Esc"],
    not: ["F10", "PgDn", "Home"], legend: /F1-Общая инф/ },
  { name: "a method's text", keys: ["x", "Enter", "Enter"],
    taken: ["Up", "Down", "PgUp", "PgDn", "F9", "Esc"], not: ["Enter", "F1", "F10"],
    legend: /PgUp, PgDn -Листание/ },
  { name: "start-point entry, which reads every key", keys: startEntry,
    taken: ["Left", "Ctrl+Left", "Home", "Enter", "Esc", "F1", "Grey+"], not: [],
    legend: /HOME, END, PgUp, PgDn - Смещение/ },
];

test("the bar follows the screen: keys not taken are dimmed, the legend is the help line",
  async () => {
    for (const s of offered) {
      const page = await h.openPage(suite.browser, suite.server.url, problems, h.PHONE);
      await h.typeKeys(page, s.keys);
      const state = await page.evaluate(() => {
        const out = {};
        for (const b of document.querySelectorAll("#keys button[data-key]"))
          out[b.dataset.key] = b.getAttribute("aria-disabled");
        return out;
      });
      for (const k of s.taken.filter((k) => !k.startsWith("Ctrl+")))
        assert.equal(state[k], "false", `${s.name}: ${k} is taken`);
      for (const k of s.not)
        assert.equal(state[k], "true", `${s.name}: ${k} is not taken`);
      const taken = await page.evaluate(() => window.odelab.taken);
      for (const k of s.taken)
        assert.ok(taken.includes(k), `${s.name}: the program offers ${k}`);
      await page.locator("#legend summary").tap();
      assert.ok(await page.isVisible("#legend-line"), `${s.name}: the legend opens`);
      assert.match(await page.textContent("#legend-line"), s.legend, s.name);
      // A dimmed button still presses its key, which the screen reads and
      // ignores as it would the keyboard's.
      if (s.not.length > 0) {
        await pressButton(page, s.not[0], true, true);
        sameScreen(await h.canvasColours(page), h.nativeColours(program, data, [...s.keys, s.not[0]]),
          `${s.name}: ${s.not[0]}`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    }
  });

// The middle of the frame that marks item k of a menu, from the scripted
// display's screens alone: what changes when the mark moves from k to k - 1
// and from k to k + 1 is the frame of k (and those of its neighbours).
function itemCentre(before, k) {
  const mark = (n) => h.nativeColours(program, data, [...before, ...down(n - 1)]);
  const at = mark(k), prev = mark(k - 1), next = mark(k + 1);
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let i = 0; i < at.pixels.length; i++) {
    if (at.pixels[i] === prev.pixels[i] || at.pixels[i] === next.pixels[i])
      continue;
    const x = i % at.width, y = Math.floor(i / at.width);
    x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
  }
  assert.ok(x1 >= 0, `no frame found for item ${k}`);
  return { x: Math.round((x0 + x1) / 2), y: Math.round((y0 + y1) / 2) };
}

// A tap (or click) on item k marks and chooses it: Down k - 1 times and
// Enter; on the item already marked it is Enter.
const menuTaps = [
  { name: "main menu", device: h.PHONE, touch: true, before: ["x"], item: 2 },
  { name: "methods screen", device: h.DESKTOP, touch: false, before: ["x", "Enter"], item: 3 },
  { name: "equation choice", device: h.PHONE, touch: true, before: ["x", "Down", "Down", "Enter"],
    item: 5 },
  { name: "experiment screen", device: h.DESKTOP, touch: false, before: equation(4), item: 2 },
  { name: "the marked item of the main menu", device: h.PHONE, touch: true, before: ["x"],
    item: 2, marked: true },
];

for (const t of menuTaps) {
  test(`a ${t.touch ? "tap" : "click"} on an item chooses it: ${t.name}`, async () => {
    const centre = itemCentre(t.before, t.item);
    const page = await h.openPage(suite.browser, suite.server.url, problems, t.device);
    const before = t.marked ? [...t.before, ...down(t.item - 1)] : t.before;
    await h.typeKeys(page, before);
    await h.pointAt(page, centre.x, centre.y, t.touch);
    await h.waitIdle(page);
    sameScreen(await h.canvasColours(page),
      h.nativeColours(program, data, [...t.before, ...down(t.item - 1), "Enter"]),
      `item ${t.item}`);
    // The keyboard reaches the program after the click, the page's focus
    // left where it was.
    await h.typeKeys(page, ["Esc"]);
    sameScreen(await h.canvasColours(page),
      h.nativeColours(program, data, [...t.before, ...down(t.item - 1), "Enter", "Esc"]),
      "a key after the tap");
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test("a start point placed by a tap is the one the keys give", async () => {
  const cursor = h.startCursor(program, data, startEntry);
  // 38 pixels right and 52 down: the keys reach it in steps of 2.
  const keys = [...startEntry, ...Array(19).fill("Right"), ...Array(26).fill("Down")];
  for (const [device, touch] of [[h.PHONE, true], [h.DESKTOP, false]]) {
    const page = await h.openPage(suite.browser, suite.server.url, problems, device);
    await h.typeKeys(page, startEntry);
    await h.pointAt(page, cursor.x + 38, cursor.y + 52, touch);
    await h.waitIdle(page);
    sameScreen(await h.canvasColours(page), h.nativeColours(program, data, keys),
      "the cursor after the tap");
    // Enter still confirms; the Runge-Kutta run from there is the same run.
    await h.typeKeys(page, ["Enter", ...down(6), "Enter", "Enter", "Esc"]);
    sameScreen(await h.canvasColours(page),
      h.nativeColours(program, data, [...keys, "Enter", ...down(6), "Enter", "Enter", "Esc"]),
      "the run from the tapped start point");
    assert.deepEqual(problems, []);
    await page.close();
  }
});

test("the picture and the bar fit a phone either way up, with buttons for a finger",
  async () => {
    for (const device of [h.PHONE, h.PHONE_SIDEWAYS]) {
      const page = await h.openPage(suite.browser, suite.server.url, problems, device);
      const box = await page.evaluate(() => {
        const rect = (e) => e.getBoundingClientRect();
        const parts = [document.getElementById("screen"), document.getElementById("keys"),
          document.getElementById("save")].map(rect);
        return {
          scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
          view: [innerWidth, innerHeight],
          parts: parts.map((r) => [r.left, r.top, r.right, r.bottom]),
          buttons: Array.from(document.querySelectorAll("#keys button"), (b) => {
            const r = rect(b);
            return [r.width, r.height];
          }),
          screen: [parts[0].width, parts[0].height],
        };
      });
      const what = `${box.view[0]} x ${box.view[1]}`;
      assert.ok(box.scroll[0] <= box.view[0] && box.scroll[1] <= box.view[1],
        `${what}: the page scrolls (${box.scroll})`);
      for (const [l, t, r, b] of box.parts)
        assert.ok(l >= 0 && t >= 0 && r <= box.view[0] && b <= box.view[1], `${what}: ${[l, t, r, b]}`);
      assert.equal(box.buttons.length, 22, "the key bar with F1-F10");
      for (const [w, hgt] of box.buttons)
        assert.ok(w >= 44 && hgt >= 44, `${what}: a button of ${w} x ${hgt}`);
      assert.ok(Math.abs(box.screen[0] * 3 - box.screen[1] * 4) < 4, `${what}: the picture is 4:3`);
      assert.ok(box.screen[0] >= Math.min(box.view[0], box.view[1]) * 0.95, `${what}: the picture is small`);
      await page.close();
    }
  });

// The service worker's update after the page's reg.update(): "activated"
// once a new version took over, "redundant" when it was dropped.
const update = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing || registration.waiting;
  if (!worker)
    return "no new version";
  return new Promise((resolve) => {
    const ended = () => {
      if (worker.state === "redundant" || worker.state === "activated")
        resolve(worker.state);
    };
    worker.addEventListener("statechange", ended);
    ended();
  });
});

// The page's version as the page has it: its title, whether the program's
// script it is served is the new one, and the kept versions.
// Which page is loaded: the new version's index.html carries a mark (the
// page's title is the program's to set).
const version = (page) => page.evaluate(async () => ({
  page: document.querySelector('meta[name="odelab-test-version"]') ? "new" : "old",
  newScript: (await (await fetch("odelab.js")).text()).includes("// the new version"),
  kept: await caches.keys() }));

test("after its first load the page runs without a network; a new version replaces it whole",
  async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-web-offline-"));
    fs.cpSync(webDir, dir, { recursive: true });
    let own = await h.serve(dir);
    const context = await suite.browser.newContext({ ...h.PHONE, locale: "ru-RU" });
    try {
      const page = await context.newPage();
      page.on("pageerror", (e) => problems.push("page error: " + e.message));
      await page.goto(own.url);
      await h.waitIdle(page);
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
        "the service worker has the page");
      // No server, no network: the page and the program come from the copy.
      const url = own.url;
      await own.close();
      await context.setOffline(true);
      await page.reload();
      await h.waitIdle(page);
      await h.typeKeys(page, ["x", "Enter"]);
      sameScreen(await h.canvasColours(page), h.nativeColours(program, data, ["x", "Enter"]),
        "offline");
      // A new version on the server (a new build: its worker's version, its
      // page and its program changed).
      const worker = path.join(dir, "sw.js");
      const stamped = /const VERSION = "(\w+)";/.exec(fs.readFileSync(worker, "utf8"))[1];
      assert.match(stamped, /^[0-9a-f]{16}$/, "the build stamps the version");
      const index = path.join(dir, "index.html");
      fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<title>odelab</title>",
        "<title>odelab</title><meta name=\"odelab-test-version\" content=\"new\">"));
      fs.appendFileSync(path.join(dir, "odelab.js"), "\n// the new version\n");
      fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(stamped, "0".repeat(16)));
      const old = { page: "old", newScript: false, kept: ["odelab-" + stamped] };
      const fresh = { page: "new", newScript: true,
        kept: ["odelab-" + "0".repeat(16)] };
      await context.setOffline(false);
      own = await h.serve(dir, Number(new URL(url).port));
      // Its program's script does not arrive, the connection dropped: the
      // new version is dropped whole, and the page goes on with the old.
      own.answers.set("/odelab.js", "drop");
      assert.equal(await update(page), "redundant");
      assert.deepEqual(await version(page), old);
      await page.reload();
      await h.waitIdle(page);
      assert.deepEqual(await version(page), old, "after a dropped file");
      // All of it arrives: the next load is the new version, all of it.
      own.answers.clear();
      assert.equal(await update(page), "activated");
      await page.reload();
      await h.waitIdle(page);
      assert.deepEqual(await version(page), fresh);
      await own.close();
      await context.setOffline(true);
      await page.reload();
      await h.waitIdle(page);
      assert.deepEqual(await version(page), fresh, "the new version is kept");
      await h.typeKeys(page, ["x"]);
      sameScreen(await h.canvasColours(page), h.nativeColours(program, data, ["x"]),
        "offline, new version");
    } finally {
      await context.close();
      await own.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(problems, []);
  });

// The saved picture: the 4:3 shape, at least 1280 wide, the screen's pixels
// repeated across and, at the middle of each cell, in their own colour.
const saves = [
  { name: "Save picture", mono: false, save: (page) => page.click("#save"), width: 1280 },
  { name: "F12", mono: false, save: (page) => page.keyboard.press("F12"), width: 1280 },
  { name: "PrintScreen", mono: false, save: (page) => page.keyboard.press("PrintScreen"),
    width: 1280 },
  { name: "F12 on the monochrome display", mono: true,
    save: (page) => page.keyboard.press("F12"), width: 1440 },
];

for (const s of saves) {
  test(`the saved picture is 4:3 and sharp: ${s.name}`, async () => {
    const page = await h.openPage(suite.browser, suite.server.url + (s.mono ? "?mono" : ""), problems);
    const keys = [...equation(2), "Down", "Enter"];
    await h.typeKeys(page, keys);
    const [download] = await Promise.all([page.waitForEvent("download"), s.save(page)]);
    assert.match(download.suggestedFilename(), /^odelab-\d{8}-\d{6}\.png$/);
    const picture = h.readPng(await download.path());
    assert.equal(picture.width, s.width);
    assert.equal(picture.height, s.width * 3 / 4);
    const screen = h.nativeColours(program, s.mono ? data + "-mono" : data, keys);
    const n = picture.width / screen.width;
    const colour = (x, y) => {
      const i = (y * picture.width + x) * picture.channels;
      return picture.pixels[i] << 16 | picture.pixels[i + 1] << 8 | picture.pixels[i + 2];
    };
    let wrong = 0, first = "";
    for (let y = 0; y < screen.height; y++) {
      const py = Math.floor((2 * y + 1) * picture.height / (2 * screen.height));
      for (let x = 0; x < screen.width; x++) {
        const want = h.egaColour(screen.pixels[y * screen.width + x], s.mono);
        for (let k = 0; k < n; k++) {
          if (colour(x * n + k, py) !== want && wrong++ === 0)
            first = `(${x}, ${y}): ${colour(x * n + k, py).toString(16)} for ${want.toString(16)}`;
        }
      }
    }
    assert.equal(wrong, 0, `${wrong} pixels of the picture differ, the first at ${first}`);
    // The keys go on reaching the program.
    await h.typeKeys(page, ["Esc"]);
    assert.equal(h.compare(await h.canvasColours(page),
      h.nativeColours(program, s.mono ? data + "-mono" : data, [...keys, "Esc"])).count, 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
}
