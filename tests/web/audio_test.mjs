// The audio trace on the page, in Chromium: the tones the page schedules
// through Web Audio for a stored run are the scripted display's audio log
// of the same keys (the stored reference), line for line, and a step along
// the run is said by the live region.
//   ODELAB_WEB_DIR, ODELAB_PROGRAM, ODELAB_DATA as for page_test.mjs
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import * as h from "./harness.mjs";

const suite = h.pageSuite();
const { problems } = suite;

const reference = readFileSync(new URL("../e2e/audio_data/expected/controlled-3.log",
  import.meta.url), "utf8");

// Equation 3 with its field, the controlled method run to its end message
// and taken, the page of the views and its audio trace (F9).
const trace = [...h.equation(3), "Down", "Enter", ...h.down(6), "Enter", "Enter", "Esc", "F1",
  "F9"];

// The page's tones as the audio log writes them (platform/audio.h).
const logLines = (tones) => tones.map((t) => [t.time.toFixed(4), t.frequency.toFixed(2),
  t.pan.toFixed(3), t.voice, t.length.toFixed(4)].join(" ") + "\n").join("");

test("the page schedules the stored run's tones, as the audio log has them", async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems, h.DESKTOP, "en-US");
  await h.typeKeys(page, [...trace, "+", "Enter"]);
  const tones = await page.evaluate(() => window.odelab.tones);
  assert.ok(tones.length > 40, `${tones.length} tones`);
  assert.equal(logLines(tones), reference);
  // Esc silences the trace: an empty sequence.
  await h.typeKeys(page, ["Esc"]);
  assert.deepEqual(await page.evaluate(() => window.odelab.tones), []);
  assert.deepEqual(problems, []);
  await page.close();
});

test("a step along the run is said by the live region, and plays its point", async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems, h.DESKTOP, "en-US");
  await h.typeKeys(page, [...trace, "Right"]);
  const said = await page.evaluate(() => document.getElementById("said").textContent);
  assert.match(said, /^Controlled, step 1, x -1\.97, y 1\.18; rejected$/);
  const first = await page.evaluate(() => window.odelab.tones);
  assert.equal(first.length, 1);
  assert.equal(first[0].voice, "noise");
  await h.typeKeys(page, ["Right"]);
  const next = await page.evaluate(() => document.getElementById("said").textContent);
  assert.match(next, /^Controlled, step 1, x -2\.00, y 0\.638; rejected$/);
  assert.deepEqual(problems, []);
  await page.close();
});
