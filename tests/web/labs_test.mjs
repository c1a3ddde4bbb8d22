// The page's labs in Chromium: ?lab=NAME.toml beside the page, the lab file
// button and the form of a typed equation each start the program again on
// their lab, whose screens are the scripted display's on the same lab; a bad
// lab or formula is named beside the form and the running program goes on.
//   ODELAB_WEB_DIR, ODELAB_PROGRAM, ODELAB_DATA as for page_test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import * as h from "./harness.mjs";

const suite = h.pageSuite();
const { program, data, problems } = suite;

// The equation choice, then the experiment screen on the lab's first
// equation with its field.
const choice = ["x", "Down", "Down", "Enter"];
const experiment = [...choice, "Enter", "Down", "Enter"];


function sameScreen(web, native) {
  const diff = h.compare(web, native);
  assert.equal(diff.count, 0, `${diff.count} pixels differ, the first at ${diff.first}`);
}

// The page's program has started again (a new start of its own) and waits.
async function restarted(page, before) {
  await page.waitForFunction((b) => window.odelab.starts > b
    && (window.odelab.idle || window.odelab.ended), before, { timeout: 60000, polling: 5 });
}

const starts = (page) => page.evaluate(() => window.odelab.starts);

test("?lab= loads a lab beside the page: its choice and experiment screens", async () => {
  const lab = path.join(data, "labs", "logistic.toml");
  for (const keys of [choice, experiment]) {
    const page = await h.openPage(suite.browser, suite.server.url + "?lab=labs/logistic.toml", problems);
    await h.typeKeys(page, keys);
    sameScreen(await h.canvasColours(page), h.nativeColours(program, data, keys, ["--lab", lab]));
    await page.close();
  }
  assert.deepEqual(problems, []);
});

// What the page says, in the page's language, of a lab it cannot take.
const refusals = [
  { lab: "http://example.org/x.toml", locale: "ru-RU",
    message: "http://example.org/x.toml: работа читается только из файлов рядом со страницей" },
  { lab: "//example.org/x.toml", locale: "en-GB",
    message: "//example.org/x.toml: the page opens only a lab stored beside it" },
  { lab: "labs/missing.toml", locale: "ru-RU",
    message: "labs/missing.toml: файл работы не прочитан (404 Not Found)" },
  { lab: "labs/missing.toml", locale: "en-GB",
    message: "labs/missing.toml: the lab could not be read (404 Not Found)" },
];

test("?lab= from another site or missing is named in the page's language; the catalogue runs",
  async () => {
    for (const r of refusals) {
      const seen = [];
      const page = await h.openPage(suite.browser, suite.server.url + "?lab=" + r.lab, seen,
        h.DESKTOP, r.locale);
      assert.equal(await page.textContent("#lab-message"), r.message);
      await h.typeKeys(page, choice);
      const extra = r.locale.startsWith("ru") ? [] : ["--lang", "en"];
      sameScreen(await h.canvasColours(page), h.nativeColours(program, data, choice, extra));
      await page.close();
    }
  });

test("the form starts a typed equation; a bad one is named and the program goes on", async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems);
  await h.typeKeys(page, ["x"]);
  await page.click("#own summary");
  // A bad formula: the message beside the form, the program as it was.
  await page.fill("#own-rhs", "y' = z*2");
  let before = await starts(page);
  await page.click("#own-form button[type=submit]");
  await page.waitForFunction(() => document.getElementById("lab-message").textContent !== "");
  assert.equal(await page.textContent("#lab-message"),
    "Уравнение: столбец 6: неизвестное имя \"z\" (известны: x, y, pi и функции sqrt, exp, log, "
    + "sin, cos, tan, atan, asin, acos, abs)");
  assert.equal(await starts(page), before);
  assert.equal(await page.evaluate(() => window.odelab.ended), false);
  await h.typeKeys(page, ["Down", "Down", "Enter"]);
  sameScreen(await h.canvasColours(page),
    h.nativeColours(program, data, ["x", "Down", "Down", "Enter"]));
  // A good one: the program starts again on it.
  await page.fill("#own-rhs", "y' = sqrt(y) - x");
  await page.fill("#own-x", "-1,3");
  await page.fill("#own-y", "-1,3");
  before = await starts(page);
  await page.click("#own-form button[type=submit]");
  await restarted(page, before);
  assert.equal(await page.textContent("#lab-message"), "");
  await h.typeKeys(page, experiment);
  sameScreen(await h.canvasColours(page), h.nativeColours(program, data, experiment,
    ["--rhs", "y' = sqrt(y) - x", "--x", "-1,3", "--y", "-1,3"]));
  assert.deepEqual(problems, []);
  await page.close();
});

test("the form takes parameters, a step and a tolerance as the command line does", async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems);
  await h.typeKeys(page, ["x"]);
  await page.click("#own summary");
  const fields = { "#own-rhs": "y' = a*y*(1 - y) - b", "#own-x": "0,4", "#own-y": "-0.5,1.5",
    "#own-start": "0,0.2", "#own-params": "a = 2; b=0.1", "#own-step": "0.05", "#own-tol": "0.01" };
  for (const [field, value] of Object.entries(fields))
    await page.fill(field, value);
  const before = await starts(page);
  await page.click("#own-form button[type=submit]");
  await restarted(page, before);
  assert.equal(await page.textContent("#lab-message"), "");
  // A fixed constant has no slider.
  assert.equal(await page.locator("#params").isHidden(), true);
  // The field and a run of the controlled method, whose tolerance shows.
  const run = [...experiment, "Down", "Down", "Down", "Down", "Down", "Enter", "Enter"];
  await h.typeKeys(page, run);
  sameScreen(await h.canvasColours(page), h.nativeColours(program, data, run,
    ["--rhs", "y' = a*y*(1 - y) - b", "--x", "0,4", "--y", "-0.5,1.5", "--start", "0,0.2",
      "--param", "a=2", "--param", "b=0.1", "--step", "0.05", "--tol", "0.01"]));
  assert.deepEqual(problems, []);
  await page.close();
});

test("a problem of the form names its field, of a file the file, in both languages", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-named-"));
  const cases = [
    { locale: "en-GB", fields: { "#own-rhs": "y' = a*y", "#own-params": "a=0,5" },
      message: "Parameters: a: \"0,5\" is not a number (write a decimal point, not a comma: 0.1)" },
    { locale: "ru-RU", fields: { "#own-rhs": "y' = a*y", "#own-params": "a=1", "#own-x": "1" },
      message: "Пределы x: \"1\" - не точка X,Y" },
    { locale: "en-GB", fields: { "#own-rhs": "y' = y", "#own-step": "0" },
      message: "Step: the step must not be zero" },
    { locale: "ru-RU", fields: { "#own-rhs": "y' = y", "#own-start": "0,9" },
      message: /^Начальная точка: / },
    { locale: "en-GB", fields: { "#own-rhs": "y' = y", "#own-tol": "-1" },
      message: "Tolerance: the tolerance must be above zero" },
  ];
  try {
    // The tests' locale is C, in which Chromium opens no file of a Cyrillic
    // name; the page's own logic is tested with one.
    const file = path.join(dir, "Lab 3, Ivanov.toml");
    fs.writeFileSync(file, "[[equation]]\nname = \"e\"\nrhs = \"y' = q\"\n");
    for (const c of cases) {
      const page = await h.openPage(suite.browser, suite.server.url, problems, h.DESKTOP, c.locale);
      await h.typeKeys(page, ["x"]);
      await page.click("#own summary");
      for (const [field, value] of Object.entries(c.fields))
        await page.fill(field, value);
      await page.click("#own-form button[type=submit]");
      await page.waitForFunction(() => document.getElementById("lab-message").textContent !== "");
      const shown = await page.textContent("#lab-message");
      if (c.message instanceof RegExp)
        assert.match(shown, c.message);
      else
        assert.equal(shown, c.message);
      await page.evaluate(() => { document.getElementById("lab-message").textContent = ""; });
      await page.setInputFiles("#lab-file", file);
      await page.waitForFunction(() => document.getElementById("lab-message").textContent !== "");
      const unknown = c.locale === "ru-RU" ? "неизвестное имя" : "unknown name";
      assert.match(await page.textContent("#lab-message"),
        new RegExp(`^Lab 3, Ivanov\\.toml:3:\\d+: rhs: ${unknown} "q"`));
      assert.equal(await page.evaluate(() => window.odelab.ended), false);
      await page.close();
    }
    assert.deepEqual(problems, []);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the lab file button reads a file here; a bad file is named", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-labs-"));
  try {
    const bad = path.join(dir, "bad.toml");
    fs.writeFileSync(bad, "[[equation]]\nname = \"e\"\nrhs = \"y' = 1\"\nx = [1]\n");
    const page = await h.openPage(suite.browser, suite.server.url, problems);
    await h.typeKeys(page, ["x"]);
    const requests = suite.server.requests.length;
    const before = await starts(page);
    await page.setInputFiles("#lab-file", bad);
    await page.waitForFunction(() => document.getElementById("lab-message").textContent !== "");
    assert.equal(await page.textContent("#lab-message"), "bad.toml:4:5: x: ожидаются два числа [A, B]");
    assert.equal(await starts(page), before);
    const good = path.join(data, "labs", "pendulum.toml");
    await page.setInputFiles("#lab-file", good);
    await restarted(page, before);
    await h.typeKeys(page, experiment);
    sameScreen(await h.canvasColours(page),
      h.nativeColours(program, data, experiment, ["--lab", good]));
    assert.equal(suite.server.requests.length, requests, "the file never leaves the browser");
    assert.deepEqual(problems, []);
    await page.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("?lab= that the server redirects, even to a lab with CORS *, is refused; the catalogue runs",
  async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-elsewhere-"));
    // Another site on a second port of 127.0.0.1 with a lab anyone may read.
    const elsewhere = await h.serve(dir);
    elsewhere.answers.set("/away.toml", { body: fs.readFileSync(path.join(data, "labs",
      "pendulum.toml")), headers: { "Access-Control-Allow-Origin": "*" } });
    const cases = [
      { to: elsewhere.url + "away.toml", locale: "en-GB",
        message: "labs/moved.toml: the lab could not be read (no answer from the server, or an "
          + "answer from elsewhere (a redirect))" },
      { to: "/labs/pendulum.toml", locale: "ru-RU",
        message: "labs/moved.toml: файл работы не прочитан (сервер не ответил или ответ пришёл "
          + "из другого места (перенаправление))" },
    ];
    try {
      for (const c of cases) {
        suite.server.answers.set("/labs/moved.toml", { redirect: c.to });
        const seen = [];
        const page = await h.openPage(suite.browser, suite.server.url + "?lab=labs/moved.toml",
          seen, h.DESKTOP, c.locale);
        assert.equal(await page.textContent("#lab-message"), c.message, c.to);
        await h.typeKeys(page, choice);
        const extra = c.locale.startsWith("ru") ? [] : ["--lang", "en"];
        sameScreen(await h.canvasColours(page), h.nativeColours(program, data, choice, extra));
        await page.close();
      }
      assert.deepEqual(elsewhere.requests, [], "the other site is never asked");
    } finally {
      suite.server.answers.clear();
      await elsewhere.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

// The native program's word on a lab file: null when it takes it, else its
// one line with the file named by its own name, as the page names it.
// The native program's verdict on a lab file, in the language `lang`.
function nativeVerdict(file, lang) {
  const run = spawnSync(program,
    ["table", "--lab", file, "--equation", "1", "--steps", "1", "--lang", lang],
    { encoding: "utf8" });
  if (run.status === 0)
    return null;
  return run.stderr.trim().replace("odelab table: " + file, path.basename(file));
}

test("a bad lab file of any kind leaves the program running; a BOM is judged as natively",
  async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "odelab-bad-labs-"));
    const good = fs.readFileSync(path.join(data, "labs", "pendulum.toml"));
    const write = (name, bytes) => {
      const file = path.join(dir, name);
      fs.writeFileSync(file, bytes);
      return file;
    };
    const files = [
      // The page's own refusals, each in both languages; the native program
      // refuses these files too.
      { file: write("nul.toml", Buffer.concat([good.subarray(0, 40), Buffer.from([0]),
        good.subarray(40)])),
        en: /^nul\.toml:\d+:\d+: a NUL byte, not text \(a lab file is UTF-8 text\)$/,
        ru: /^nul\.toml:\d+:\d+: нулевой байт, не текст \(файл работы — текст в UTF-8\)$/ },
      { file: write("utf16.toml", Buffer.from("\ufeff" + good.toString("utf8"), "utf16le")),
        en: "utf16.toml:1:4: a NUL byte, not text (a lab file is UTF-8 text)",
        ru: "utf16.toml:1:4: нулевой байт, не текст (файл работы — текст в UTF-8)" },
      { file: write("large.toml", Buffer.alloc((1 << 20) + 1, "#")),
        en: "large.toml: the lab file is larger than 1 MB",
        ru: "large.toml: файл работы больше 1 МБ" },
      // The program's own reader, on the bytes as the file has them: the
      // native words, or a start on it when natively it is taken.
      { file: write("bom.toml", Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), good])) },
      // UTF-16 without a NUL byte: its BOM and Cyrillic letters only.
      { file: write("utf16be.toml", Buffer.from("\ufeffЖЖЖ", "utf16le").swap16()) },
      { file: write("latin1.toml", Buffer.concat([Buffer.from("# caf\xe9\n", "latin1"), good])) },
      { file: write("limit.toml", Buffer.alloc(1 << 20, "#")) },
    ];
    // A file far over the limit, never read whole (sparse: no room taken).
    const huge = path.join(dir, "huge.toml");
    fs.closeSync(fs.openSync(huge, "w"));
    fs.truncateSync(huge, 600 << 20);
    files.push({ file: huge, en: "huge.toml: the lab file is larger than 1 MB",
      ru: "huge.toml: файл работы больше 1 МБ" });
    try {
      for (const [locale, lang] of [["en-GB", "en"], ["ru-RU", "ru"]]) {
        const seen = [];
        const page = await h.openPage(suite.browser, suite.server.url, seen, h.DESKTOP, locale);
        await h.typeKeys(page, ["x"]);
        const before = await starts(page);
        const taken = [];
        for (const f of files) {
          const native = nativeVerdict(f.file, lang);
          const what = `${path.basename(f.file)} ${lang}`;
          if (f[lang])
            assert.notEqual(native, null, what + ": the native program takes it");
          if (native === null) {
            taken.push(f.file);
            continue;
          }
          await page.evaluate(() => { document.getElementById("lab-message").textContent = ""; });
          await page.setInputFiles("#lab-file", f.file);
          await page.waitForFunction(() => document.getElementById("lab-message").textContent !== "",
            null, { timeout: 30000 });
          const shown = await page.textContent("#lab-message");
          const expected = f[lang] ?? native;
          if (expected instanceof RegExp)
            assert.match(shown, expected, what);
          else
            assert.equal(shown, expected, what);
          assert.equal(await starts(page), before, what + ": the program was not started again");
          assert.equal(await page.evaluate(() => window.odelab.ended), false, what);
        }
        // The session goes on where it was.
        await h.typeKeys(page, ["Down", "Down", "Enter"]);
        const extra = lang === "ru" ? [] : ["--lang", "en"];
        sameScreen(await h.canvasColours(page),
          h.nativeColours(program, data, ["x", "Down", "Down", "Enter"], extra));
        // A file the native program takes, the page's program takes too.
        for (const file of taken) {
          const now = await starts(page);
          await page.setInputFiles("#lab-file", file);
          await restarted(page, now);
          await h.typeKeys(page, experiment);
          sameScreen(await h.canvasColours(page),
            h.nativeColours(program, data, experiment, ["--lab", file, ...extra]));
        }
        assert.deepEqual(seen, []);
        await page.close();
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
