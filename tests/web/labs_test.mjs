// The page's labs in Chromium: ?lab=NAME.toml beside the page, the lab file
// button and the form of a typed equation each start the program again on
// their lab, whose screens are the scripted display's on the same lab; a bad
// lab or formula is named beside the form and the running program goes on.
//   ODELAB_WEB_DIR, ODELAB_PROGRAM, ODELAB_DATA as for page_test.mjs
import assert from "node:assert/strict";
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
    message: "//example.org/x.toml: a lab is read only from beside the page" },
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
    "--rhs: column 6: unknown name \"z\" (known: x, y, pi)");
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
    assert.equal(await page.textContent("#lab-message"), "lab.toml:4:5: x: expected two numbers [A, B]");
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
