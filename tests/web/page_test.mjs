// The web page in Chromium: typed keys give the same screens as the scripted
// display, colour number for colour number; the page logs no error, loads
// nothing after its start, ends on F10 and starts again, a key typed during a
// run pauses it, and ?lang= and the page's switch choose the language.
//   ODELAB_WEB_DIR   the built page (build-web/web)
//   ODELAB_PROGRAM   the native program; ODELAB_DATA its colour data directory
//                    (the monochrome one is ODELAB_DATA-mono)
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import * as h from "./harness.mjs";

const suite = h.pageSuite();
const { webDir, program, data, problems } = suite;

const { down, equation, allRuns } = h;

const screens = [
  { name: "title", keys: [] },
  { name: "main menu", keys: ["x"] },
  { name: "methods screen with its picture", keys: ["x", "Enter"] },
  { name: "equation 4: field, exact solution and the four methods",
    keys: [...equation(4), ...allRuns] },
  { name: "equation 2 with its region", keys: [...equation(2), "Down", "Enter"] },
  { name: "Runge-Kutta demonstration in automatic mode",
    keys: ["x", "Enter", ...down(3), "F9", "Down", "Enter", "PgUp"] },
  { name: "monochrome experiment on equation 1", mono: true, keys: [...equation(1), ...allRuns] },
];


async function open(mono, query = "") {
  const page = await h.openPage(suite.browser, suite.server.url + "?" + (mono ? "mono&" : "") + query,
    problems);
  return { page, loaded: suite.server.requests.length };
}

for (const s of screens) {
  test(`the page shows the scripted display's screen: ${s.name}`, async () => {
    const { page, loaded } = await open(s.mono);
    await h.typeKeys(page, s.keys);
    const web = await h.canvasColours(page);
    const native = h.nativeColours(program, s.mono ? data + "-mono" : data, s.keys);
    assert.equal(web.width, s.mono ? 720 : 640);
    const diff = h.compare(web, native);
    assert.equal(diff.count, 0, `${diff.count} pixels differ, the first at ${diff.first}`);
    assert.equal(suite.server.requests.length, loaded, "no request after loading");
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test("F10 ends the program; the page says so and starts it again from memory", async () => {
  const { page, loaded } = await open(false);
  await h.typeKeys(page, ["x", "F10"]);
  assert.equal(await page.evaluate(() => window.odelab.ended), true);
  assert.equal(await page.evaluate(() => window.odelab.status), 0);
  assert.equal(await page.isVisible("#ended"), true);
  assert.match(await page.textContent("#ended"), /Программа завершена/);
  // The offer to start again has the keyboard: Enter takes it.
  await page.keyboard.press("Enter");
  await h.waitIdle(page);
  assert.equal(await page.evaluate(() => window.odelab.ended), false);
  assert.equal(await page.isVisible("#ended"), false);
  await h.typeKeys(page, ["x"]);
  const diff = h.compare(await h.canvasColours(page), h.nativeColours(program, data, ["x"]));
  assert.equal(diff.count, 0, `${diff.count} pixels differ, the first at ${diff.first}`);
  assert.equal(suite.server.requests.length, loaded, "the new start downloads nothing");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a key typed during a run pauses it", async () => {
  const { page } = await open(false);
  // Equation 10 is a system: its Runge-Kutta run goes on until a key stops it.
  await h.typeKeys(page, [...equation(10), ...down(8), "Enter"]);
  await page.keyboard.press("Enter");
  const busy = () => page.evaluate(() => !window.odelab.idle && !window.odelab.ended);
  const frames = () => page.evaluate(() => window.odelab.frames);
  await page.waitForTimeout(400);
  const running = await frames();
  await page.waitForTimeout(400);
  assert.equal(await busy(), true, "the run goes on by itself");
  assert.ok(await frames() > running, "the run draws as it goes");
  await page.keyboard.press("x");
  await h.waitIdle(page, 5000);
  const paused = await frames();
  const pausedPicture = await h.canvasColours(page);
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.odelab.idle), true, "the paused run waits");
  assert.equal(await frames(), paused, "nothing is drawn while paused");
  assert.equal(h.compare(pausedPicture, await h.canvasColours(page)).count, 0);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a start-up error shows its report as the text screen, as in the window", async () => {
  // A copy of the page that points the program at a directory without data.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-web-bad-"));
  fs.cpSync(webDir, dir, { recursive: true });
  const logic = path.join(dir, "page_logic.mjs");
  const code = fs.readFileSync(logic, "utf8");
  const pointed = code.replace(/\["--data", [^\]]*\]/, '["--data", "/tmp"]');
  assert.notEqual(pointed, code, "the page names its data directory");
  fs.writeFileSync(logic, pointed);
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-no-data-"));
  const badServer = await h.serve(dir);
  try {
    const seen = [];
    const page = await h.openPage(suite.browser, badServer.url, seen);
    const diff = h.compare(await h.canvasColours(page), h.nativeColours(program, empty, []));
    assert.equal(diff.count, 0, `${diff.count} pixels differ, the first at ${diff.first}`);
    assert.ok(seen.some((p) => p.includes("cannot open bgi_way.dat")), seen.join("; "));
    await page.close();
  } finally {
    await badServer.close();
    fs.rmSync(dir, { recursive: true, force: true });
    fs.rmSync(empty, { recursive: true, force: true });
  }
});

test("?lang=en starts the English edition, and the page's switch restarts it in Russian",
  async () => {
    const { page } = await open(false, "lang=en");
    await h.typeKeys(page, ["x"]);
    let diff = h.compare(await h.canvasColours(page), h.nativeColours(program, data, ["x"],
      ["--lang", "en"]));
    assert.equal(diff.count, 0, `English: ${diff.count} pixels differ, the first at ${diff.first}`);
    assert.equal(await page.$eval("#language", (b) => b.textContent), "Русский");
    await Promise.all([page.waitForURL(/lang=ru/), page.click("#language")]);
    await h.waitIdle(page);
    diff = h.compare(await h.canvasColours(page), h.nativeColours(program, data, []));
    assert.equal(diff.count, 0, `Russian: ${diff.count} pixels differ, the first at ${diff.first}`);
    assert.equal(await page.$eval("#language", (b) => b.textContent), "English");
    await page.close();
  });

test("without ?lang the page takes the browser's preferred language", async () => {
  for (const [locale, extra] of [["en-GB", ["--lang", "en"]], ["ru", []]]) {
    const page = await h.openPage(suite.browser, suite.server.url, problems, h.DESKTOP, locale);
    await h.typeKeys(page, ["x"]);
    const diff = h.compare(await h.canvasColours(page), h.nativeColours(program, data, ["x"],
      extra));
    assert.equal(diff.count, 0, `${locale}: ${diff.count} pixels differ, the first at ${diff.first}`);
    assert.equal(await page.evaluate(() => document.documentElement.lang), locale.slice(0, 2));
    await page.close();
  }
  assert.deepEqual(problems, []);
});

// A copy of the page that cannot run: its data file missing, or its
// program damaged. The page says so beside the picture, in its language.
const failures = [
  { name: "no data file", locale: "ru-RU", spoil: (dir) => fs.rmSync(path.join(dir, "odelab.data")),
    message: /^Программу не удалось загрузить: odelab\.data: 404 Not Found$/ },
  { name: "no data file", locale: "en-GB", spoil: (dir) => fs.rmSync(path.join(dir, "odelab.data")),
    message: /^The program could not be loaded: odelab\.data: 404 Not Found$/ },
  { name: "a damaged program", locale: "ru-RU", ended: true,
    spoil: (dir) => fs.writeFileSync(path.join(dir, "odelab.wasm"), "not a program"),
    message: /^Программа остановилась: .*CompileError/ },
  { name: "a damaged program", locale: "en-GB", ended: true,
    spoil: (dir) => fs.writeFileSync(path.join(dir, "odelab.wasm"), "not a program"),
    message: /^The program stopped: .*CompileError/ },
];

test("a page that cannot load or run its program says so in the page's language", async () => {
  for (const f of failures) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-web-spoilt-"));
    fs.cpSync(webDir, dir, { recursive: true });
    f.spoil(dir);
    const spoilt = await h.serve(dir);
    const context = await suite.browser.newContext({ ...h.DESKTOP, locale: f.locale });
    try {
      const page = await context.newPage();
      await page.goto(spoilt.url);
      await page.waitForFunction(() => document.getElementById("message").textContent !== "",
        null, { timeout: 60000 });
      assert.match(await page.textContent("#message"), f.message, `${f.name}, ${f.locale}`);
      if (f.ended)
        assert.equal(await page.evaluate(() => window.odelab.status), -1);
    } finally {
      await context.close();
      await spoilt.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
});
