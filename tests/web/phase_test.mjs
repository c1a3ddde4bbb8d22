// The phase window's tools on the page, in Chromium: a lab's parameter
// sliders turn it as the parameter window (F6) does, and the wheel over the
// picture and a two-finger pinch zoom it as F7 and F8 do; each screen is the
// scripted display's after the same keys.
//   ODELAB_WEB_DIR, ODELAB_PROGRAM, ODELAB_DATA as for page_test.mjs
import assert from "node:assert/strict";
import path from "node:path";
import { test } from "node:test";
import * as h from "./harness.mjs";

const suite = h.pageSuite();
const { program, data, problems } = suite;

function sameScreen(web, native, what) {
  const diff = h.compare(web, native);
  assert.equal(diff.count, 0, `${what}: ${diff.count} pixels differ, the first at ${diff.first}`);
}

// The experiment screen on a lab's first equation.
const labExperiment = ["x", "Down", "Down", "Enter", "Enter"];
// Equation 9 (a system) with its direction field.
const fieldOf9 = [...h.equation(9), "Down", "Enter"];

// Waits until the program drew again after `frames` pictures and waits for a key.
async function redrawn(page, frames) {
  await page.waitForFunction((f) => window.odelab.frames > f && window.odelab.idle, frames,
    { timeout: 60000, polling: 5 });
}

const frames = (page) => page.evaluate(() => window.odelab.frames);

test("a slider turns mu of the Van der Pol lab as F6 does: mu = 3 is the lab with mu = 3",
  async () => {
    const lab = path.join(data, "labs", "limit_cycle.toml");
    for (const [locale, lang, label] of [["ru-RU", "ru", "Параметр mu"], ["en-GB", "en", "Parameter mu"]]) {
      const page = await h.openPage(suite.browser, suite.server.url + "?lab=labs/limit_cycle.toml",
        problems, h.DESKTOP, locale);
      const slider = page.locator("#params input[type=range]");
      await page.waitForFunction(() => !document.getElementById("params").hidden);
      assert.equal(await slider.count(), 1);
      assert.equal(await slider.getAttribute("aria-label"), label);
      // Off the experiment screen the slider waits.
      assert.equal(await slider.isDisabled(), true);
      await h.typeKeys(page, labExperiment);
      await page.waitForFunction(() => !document.querySelector("#params input").disabled);
      // Twenty steps of 0.1 from 1, each handed over as it is made.
      await slider.focus();
      for (let i = 0; i < 20; i++)
        await page.keyboard.press("ArrowRight");
      await h.waitIdle(page);
      await page.waitForFunction(() => document.querySelector("#params output").textContent === "3");
      assert.equal(await slider.getAttribute("aria-valuetext"), "3");
      const extra = ["--lab", lab, "--param", "mu=3", "--lang", lang];
      sameScreen(await h.canvasColours(page), h.nativeColours(program, data, labExperiment, extra),
        `mu = 3 by the slider (${lang})`);
      // The screen goes on as the lab's with mu = 3: the field and a run.
      const more = ["Down", "Enter", "Down", "Down", "Down", "Down", "Enter", "Enter"];
      await page.focus("#screen");
      await h.typeKeys(page, more);
      sameScreen(await h.canvasColours(page),
        h.nativeColours(program, data, [...labExperiment, ...more], extra), `a run (${lang})`);
      await page.close();
    }
    assert.deepEqual(problems, []);
  });

test("the catalogue has no sliders; the wheel zooms the phase window as F7 and F8", async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems);
  assert.equal(await page.locator("#params").isHidden(), true);
  // The title page takes no zoom: the wheel leaves the keys as they were.
  const centre = await h.pagePoint(page, 320, 175);
  await page.mouse.move(centre.x, centre.y);
  await page.mouse.wheel(0, -100);
  await h.typeKeys(page, ["x"]);
  sameScreen(await h.canvasColours(page), h.nativeColours(program, data, ["x"]), "no zoom");
  await h.typeKeys(page, fieldOf9.slice(1));
  const own = await h.canvasColours(page);
  sameScreen(own, h.nativeColours(program, data, fieldOf9), "equation 9");
  const inside = await h.pagePoint(page, 150, 150);
  await page.mouse.move(inside.x, inside.y);
  // Away from the student is in, toward out; each notch is the key's screen.
  const turns = [[-100, ["F7"]], [-100, ["F7", "F7"]], [100, ["F7", "F7", "F8"]],
    [100, ["F7", "F7", "F8", "F8"]]];
  for (const [delta, keys] of turns) {
    const before = await frames(page);
    await page.mouse.wheel(0, delta);
    await redrawn(page, before);
    const screen = await h.canvasColours(page);
    sameScreen(screen, h.nativeColours(program, data, [...fieldOf9, ...keys]), keys.join(" "));
    // Back at the own scale the own picture is back; before, it changed.
    if (keys.length === 4)
      sameScreen(screen, own, "zoomed out again");
    else
      assert.notEqual(h.compare(screen, own).count, 0, keys.join(" ") + ": the picture changed");
  }
  assert.deepEqual(problems, []);
  await page.close();
});

test("a two-finger pinch zooms in and out on a phone", async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems, h.PHONE);
  await h.typeKeys(page, fieldOf9);
  const own = await h.canvasColours(page);
  const c = await h.pagePoint(page, 150, 150);
  const cdp = await page.context().newCDPSession(page);
  // Fingers `apart` pixels apart across the point, one step after another.
  const pinch = async (widths) => {
    const at = (w) => [{ x: c.x - w / 2, y: c.y, id: 1 }, { x: c.x + w / 2, y: c.y, id: 2 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(widths[0]) });
    for (const w of widths.slice(1))
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(w) });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  let before = await frames(page);
  // Spread to 1.6 times the start: one zoom in.
  await pinch([40, 48, 56, 64]);
  await redrawn(page, before);
  sameScreen(await h.canvasColours(page), h.nativeColours(program, data, [...fieldOf9, "F7"]),
    "pinched out");
  before = await frames(page);
  await pinch([64, 52, 40]);
  await redrawn(page, before);
  sameScreen(await h.canvasColours(page),
    h.nativeColours(program, data, [...fieldOf9, "F7", "F8"]), "pinched in again");
  await h.typeKeys(page, ["Home"]);
  sameScreen(await h.canvasColours(page), own, "pinched in again, and Home");
  assert.deepEqual(problems, []);
  await page.close();
});
