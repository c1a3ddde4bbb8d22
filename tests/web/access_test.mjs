// The page for a screen reader and a finger, in Chromium: the canvas is an
// image named after the screen, one polite live region says what changed,
// the screen's items are a listbox of options as large as a finger whose
// taps are the program's own, the whole screen reads out in order, and
// taps on the title page and on pages of text do what their keys do.
//   ODELAB_WEB_DIR, ODELAB_PROGRAM, ODELAB_DATA as for page_test.mjs
import assert from "node:assert/strict";
import { test } from "node:test";
import * as logic from "../../platform/web/page_logic.mjs";
import * as h from "./harness.mjs";

const suite = h.pageSuite();
const { program, data, problems } = suite;

// The scripted display's screen after `keys` in the edition of `locale`.
const native = (keys, locale) => h.nativeColours(program, data, keys,
  ["--lang", locale.slice(0, 2)]);

function sameScreen(web, native, what) {
  const diff = h.compare(web, native);
  assert.equal(diff.count, 0, `${what}: ${diff.count} pixels differ, the first at ${diff.first}`);
}

// What a screen reader is given: the canvas's role and label, the live
// region, and the options with their marks and sizes.
async function readerView(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const said = document.querySelector('[aria-live="polite"]');
    const box = document.getElementById("targets");
    return {
      role: canvas.getAttribute("role"),
      label: canvas.getAttribute("aria-label"),
      said: said.textContent,
      polite: document.querySelectorAll("[aria-live]").length,
      listbox: box.getAttribute("role"),
      active: box.getAttribute("aria-activedescendant"),
      options: Array.from(box.querySelectorAll('[role="option"]')).map((o) => {
        const r = o.getBoundingClientRect();
        return { id: o.id, text: o.textContent, selected: o.getAttribute("aria-selected") === "true",
          width: r.width, height: r.height };
      }),
    };
  });
}

async function tapOption(page, text, touch) {
  const option = page.locator('#targets [role="option"]', { hasText: text }).first();
  if (touch)
    await option.tap();
  else
    await option.click();
  await h.waitIdle(page);
}

// The menus of the done-when list, each reached by taps on the options
// alone, each option at least 44 x 44 CSS px on the phone, the marked one
// the program's: its picture is the one its keys give.
const menus = [
  { lang: "en-US", heading: "NUMERICAL METHODS FOR DIFFERENTIAL EQUATIONS", keys: ["x"],
    items: 3 },
  { lang: "en-US", heading: "METHODS OF NUMERICAL MODELLING", keys: ["x", "Enter"], items: 4 },
  { lang: "ru-RU", heading: null, keys: ["x", "Down", "Down", "Enter"], items: 12 },
  { lang: "en-US", heading: "NUMERICAL EXPERIMENT", keys: h.equation(4), items: 11 },
];

for (const m of menus) {
  test(`the menu after ${m.keys.join(" ")} (${m.lang}) is a listbox of large targets`, async () => {
    const page = await h.openPage(suite.browser, suite.server.url, problems, h.PHONE, m.lang);
    await h.typeKeys(page, m.keys);
    const view = await readerView(page);
    assert.equal(view.role, "img");
    assert.equal(view.listbox, "listbox");
    assert.equal(view.polite, 1, "one live region");
    assert.equal(view.options.length, m.items, JSON.stringify(view.options.map((o) => o.text)));
    for (const o of view.options)
      assert.ok(o.width >= 44 && o.height >= 44, `${o.text}: ${o.width} x ${o.height}`);
    const marked = view.options.filter((o) => o.selected);
    assert.equal(marked.length, 1, "one marked item");
    assert.equal(view.active, marked[0].id);
    if (m.heading)
      assert.equal(view.label, `${m.heading}: ${marked[0].text}`);
    assert.ok(view.label.endsWith(marked[0].text), view.label);

    // An arrow moves the mark: the live region and the label say so.
    await h.typeKeys(page, ["Down"]);
    const after = await readerView(page);
    const next = view.options[(view.options.indexOf(marked[0]) + 1) % view.options.length];
    assert.equal(after.said, next.text);
    assert.ok(after.label.endsWith(next.text), after.label);
    assert.deepEqual(after.options.filter((o) => o.selected).map((o) => o.text), [next.text]);

    // A tap on the last option is the keys to it and Enter.
    const last = view.options[view.options.length - 1];
    await tapOption(page, last.text, true);
    const keys = [...m.keys, "Down",
      ...h.down(view.options.length - 1 - view.options.indexOf(next)), "Enter"];
    sameScreen(await h.canvasColours(page), native(keys, m.lang),
      `after the tap on ${last.text}`);
    await page.close();
    assert.deepEqual(problems, []);
  });
}

test("a tap on the title page is Enter, on a page of text the page keys", async () => {
  for (const [device, touch] of [[h.PHONE, true], [h.DESKTOP, false]]) {
    const page = await h.openPage(suite.browser, suite.server.url, problems, device, "en-US");
    const keys = [];
    const steps = [
      { tap: [320, 175], key: "Enter", what: "the title page" },
      { key: "Enter", typed: true },
      { key: "F1", typed: true },
      { tap: [320, 300], key: "PgDn", what: "the lower half of a page of text" },
      { tap: [320, 40], key: "PgUp", what: "the upper half of a page of text" },
    ];
    for (const s of steps) {
      if (s.typed)
        await h.typeKeys(page, [s.key]);
      else {
        await h.pointAt(page, s.tap[0], s.tap[1], touch);
        await h.waitIdle(page);
      }
      keys.push(s.key);
      if (!s.typed)
        sameScreen(await h.canvasColours(page), native(keys, "en-US"), s.what);
    }
    await page.close();
  }
  assert.deepEqual(problems, []);
});

test("Read screen gives the screen's strings from the top, the status line last", async () => {
  for (const [lang, first, word] of [["en-US", "NUMERICAL EXPERIMENT", "X0:"],
    ["ru-RU", null, "X0"]]) {
    const page = await h.openPage(suite.browser, suite.server.url, problems, h.DESKTOP, lang);
    await h.typeKeys(page, h.equation(4));
    await page.locator("#read").click();
    const said = await page.locator("#said").textContent();
    const lines = said.split("\n");
    assert.ok(lines.length > 10, said);
    if (first)
      assert.ok(lines[0].startsWith(first), lines[0]);
    assert.ok(lines.some((l) => l.replace(/\s/g, "").startsWith(word)), said);
    // The status line is the last row.
    assert.match(lines[lines.length - 1], /F10/);
    assert.equal(await page.getAttribute("#read", "title"),
      lang === "en-US" ? "Reads out every string of the screen, window by window (the key L)"
        : "Читает вслух все строки экрана, окно за окном (клавиша L)");
    await page.close();
  }
  assert.deepEqual(problems, []);
});

test("one tap on a method runs it, as its keys and the sign prompt's Enter do", async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems, h.PHONE, "en-US");
  await h.typeKeys(page, h.equation(4));
  await tapOption(page, "Explicit Euler", true);
  // The run ends on its own; the screen is then the keys' screen.
  await page.waitForFunction(() => window.odelab.idle && !window.odelab.taken.includes("Grey+"),
    null, { timeout: 60000, polling: 20 });
  await h.waitIdle(page);
  sameScreen(await h.canvasColours(page),
    native([...h.equation(4), ...h.down(5), "Enter", "Enter"], "en-US"),
    "after the tap on the method");
  await page.close();
  assert.deepEqual(problems, []);
});

// What Chromium's accessibility tree gives a screen reader for the canvas
// and the live region: their roles, names and texts (the CDP Accessibility
// domain, the tree the platform's reader is given).
async function accessibilityOf(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { root } = await cdp.send("DOM.getDocument", { depth: 0 });
    const backend = async (selector) => {
      const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector });
      return (await cdp.send("DOM.describeNode", { nodeId })).node.backendNodeId;
    };
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const of = async (selector) => {
      const id = await backend(selector);
      return nodes.find((n) => n.backendDOMNodeId === id);
    };
    const text = (n) => (n.role && n.role.value === "StaticText" ? n.name.value
      : (n.childIds || []).map((id) => byId.get(id)).filter((c) => c).map(text).join("\n"));
    const property = (n, name) => ((n.properties || []).find((p) => p.name === name) || {})
      .value;
    const canvas = await of("#screen");
    const live = await of("#said");
    return {
      canvas: { role: canvas.role.value, name: canvas.name.value },
      live: { polite: (property(live, "live") || {}).value, text: text(live) },
    };
  } finally {
    await cdp.detach();
  }
}

test("the accessibility tree: the canvas an image named after the screen, the live region "
  + "saying the marked item", async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems, h.PHONE, "en-US");
  await h.typeKeys(page, h.equation(4));
  const steps = [
    { keys: [], name: "NUMERICAL EXPERIMENT: Choose equation" },
    { keys: ["Down"], name: "NUMERICAL EXPERIMENT: Direction field", said: "Direction field" },
    { keys: ["Down", "Down"], name: "NUMERICAL EXPERIMENT: Integration step",
      said: "Integration step" },
    { keys: ["Up"], name: "NUMERICAL EXPERIMENT: Start point", said: "Start point" },
    { keys: ["F2"], name: "ACCURACY OF THE METHODS" },
    { keys: ["Esc"], name: "NUMERICAL EXPERIMENT: Start point" },
  ];
  for (const s of steps) {
    await h.typeKeys(page, s.keys);
    const tree = await accessibilityOf(page);
    // Chromium's role for role="img".
    assert.equal(tree.canvas.role, "image");
    assert.equal(tree.canvas.name, s.name, s.keys.join(" "));
    assert.equal(tree.live.polite, "polite");
    if (s.said)
      assert.equal(tree.live.text, s.said, s.keys.join(" "));
  }
  await page.close();
  assert.deepEqual(problems, []);
});

// A line as the accessibility tree gives it: its blanks run together.
const spoken = (line) => line.replace(/\s+/g, " ");

// The live region's lines after the key L (the canvas focused, as after
// any click).
async function readByKey(page, key = "l") {
  await page.keyboard.press(key);
  return (await accessibilityOf(page)).live.text.split("\n");
}

test("L reads the screen window by window, each window by rows, the status line last",
  async () => {
  const page = await h.openPage(suite.browser, suite.server.url, problems, h.DESKTOP_WIDE,
    "en-US");
  // The title page takes any key: L is the page's, the title stays.
  const title = await readByKey(page, "Shift+KeyL");
  assert.equal(title[0], "SEVERORECHENSK STATE");
  assert.equal(title.length, 12, title.join("\n"));
  sameScreen(await h.canvasColours(page), native([], "en-US"), "the title page after L");

  await h.typeKeys(page, h.equation(4));
  // The heading's window, left of the menu's higher one; the menu whole
  // before the phase window's scale and the read-outs beside it; the step's
  // and the tolerance's windows last.
  const experiment = [
    "NUMERICAL EXPERIMENT",
    "Choose equation", "Direction field", "Start point", "Integration step",
    "Method 3 tolerance", "Explicit Euler", "Heun's method", "Controlled Euler",
    "Runge-Kutta method", "Exact solution", "Clear the window",
    "2.0", "1.0", "0.0", "-1.0", "-2.0",
    "X0:  -1.62566841", "Y0:  0.93333334",
    "-4.0  -2.7  -1.3  0.0  1.3  2.7  4.0",
    "y' = (y^2 - 1) / 2", "Equilibrium solutions", "y = 1,  y = -1",
    "Step  0.20", "Tolerance  0.02",
  ];
  const lines = await readByKey(page);
  assert.deepEqual(lines.slice(0, -1), experiment.map(spoken));
  assert.match(lines[lines.length - 1], /Enter-Select\s+F10-Exit$/);
  // The button reads the same.
  await page.locator("#read").click();
  assert.deepEqual((await accessibilityOf(page)).live.text.split("\n"), lines);

  // The stability view: its table read row by row, whole, after the plane
  // beside it.
  await h.typeKeys(page, ["F3"]);
  const view = await readByKey(page);
  assert.equal(view[0], "STABILITY OF THE METHODS");
  assert.ok(view.indexOf("The plane z=hL") < view.indexOf("Euler, implicit Euler"), view.join("\n"));
  const table = ["Method  |R(hL)|  h max  z max", "Euler  1.19  0  2", "Heun  1.2  0  2",
    "Runge-Kutta  1.21  0  2.785", "Impl. Euler  1.23  0  any", "Trapezoid  1.21  0  any"]
    .map(spoken);
  const at = view.indexOf(table[0]);
  assert.deepEqual(view.slice(at, at + table.length), table, view.join("\n"));
  assert.match(view[at - 1], /^h = 0\.2 hL = 0\.18/);
  assert.match(view[view.length - 1], /Esc-Exit$/);

  // L typed into the page's own fields is a letter there.
  await page.locator("#own summary").click();
  const said = await page.locator("#said").textContent();
  await page.locator("#own-rhs").fill("y' = ");
  await page.locator("#own-rhs").press("l");
  assert.equal(await page.locator("#own-rhs").inputValue(), "y' = l");
  assert.equal(await page.locator("#said").textContent(), said);
  await page.close();
  assert.deepEqual(problems, []);
});

// The start-point entry on equation 4 (the experiment menu's third item).
const startEntry = [...h.equation(4), "Down", "Down", "Enter"];
const right = (n) => Array(n).fill("Right");

test("a whole experiment on a phone takes at most 15 taps and no key", async () => {
  const cursor = h.startCursor(program, data, startEntry);
  const page = await h.openPage(suite.browser, suite.server.url, problems, h.PHONE, "en-US");
  let taps = 0;
  const tap = async (target) => {
    taps += 1;
    if (Array.isArray(target))
      await h.pointAt(page, target[0], target[1], true);
    else
      await target.tap();
    await h.waitIdle(page);
  };
  const option = (text) => page.locator('#targets [role="option"]', { hasText: text }).first();
  await tap([320, 175]);
  await tap(option("3. Numerical experiment"));
  await tap(option("y' = (y^2-1)/2"));
  // The start point: its item, a tap in the phase window, the bar's Enter.
  await tap(option("Start point"));
  await tap([cursor.x + 38, cursor.y + 52]);
  await tap(page.locator('#keys button[data-key="Enter"]'));
  for (const method of ["Explicit Euler", "Heun's method", "Controlled Euler",
    "Runge-Kutta method", "Exact solution"]) {
    await tap(option(method));
    await page.waitForFunction(() => window.odelab.idle && !window.odelab.taken.includes("Grey+"),
      null, { timeout: 60000, polling: 20 });
  }
  const download = page.waitForEvent("download");
  await tap(page.locator("#save"));
  assert.match((await download).suggestedFilename(), /^odelab-\d{8}-\d{6}\.png$/);
  assert.ok(taps <= 15, `${taps} taps`);
  // The screen of the same experiment by its keys: each run's end message
  // waits for Esc, which the tap on the next method gave.
  const keys = [...startEntry, ...right(19), ...h.down(26), "Enter", ...h.down(3), "Enter", "Enter"];
  for (let m = 0; m < 4; m++)
    keys.push("Esc", "Down", "Enter", "Enter");
  sameScreen(await h.canvasColours(page), native(keys, "en-US"), "after the experiment's taps");
  await page.close();
  assert.deepEqual(problems, []);
});

test("the enlarged picture sideways is as wide as the phone; a tap in it lands on the keys' grid",
  async () => {
  const cursor = h.startCursor(program, data, startEntry);
  const page = await h.openPage(suite.browser, suite.server.url, problems, h.PHONE_SIDEWAYS,
    "en-US");
  await h.typeKeys(page, startEntry);
  const size = () => page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { width: r.width, height: r.height, view: innerWidth, tall: innerHeight };
  });
  const small = await size();
  await page.locator("#wide").tap();
  assert.equal(await page.getAttribute("#wide", "aria-pressed"), "true");
  const large = await size();
  assert.ok(Math.abs(large.width - large.view) < 1, `${large.width} of ${large.view}`);
  assert.ok(Math.abs(large.width * 3 - large.height * 4) < 4, "the picture stays 4:3");
  assert.ok(large.width > small.width * 1.5, `${small.width} -> ${large.width}`);
  // A tap up to a pixel off a place of the keys' grid (the keys move the
  // cursor by 2 pixels) puts the cursor there or on a place next to it,
  // wherever the page is scrolled to.
  const moves = (r, d) => [...startEntry, ...(r >= 0 ? right(r) : Array(-r).fill("Left")),
    ...(d >= 0 ? h.down(d) : Array(-d).fill("Up"))];
  for (const [r, d, dx, dy] of [[15, 20, 0.6, -0.9], [40, -20, -0.9, 0.4]]) {
    const p = await h.pagePoint(page, cursor.x + 2 * r, cursor.y + 2 * d);
    await page.evaluate((y) => { document.body.scrollTop += y - innerHeight / 2; }, p.y);
    const q = await h.pagePoint(page, cursor.x + 2 * r + dx, cursor.y + 2 * d + dy);
    assert.ok(q.y > 0 && q.y < large.tall, `the point is in view: ${q.y}`);
    await page.touchscreen.tap(q.x, q.y);
    await h.waitIdle(page);
    const screen = await h.canvasColours(page);
    const near = [];
    for (const i of [-1, 0, 1])
      for (const j of [-1, 0, 1])
        if (h.compare(screen, native(moves(r + i, d + j), "en-US")).count === 0)
          near.push([i, j]);
    assert.equal(near.length, 1, `the cursor aimed at ${r}, ${d}: ${JSON.stringify(near)}`);
  }
  await page.locator("#wide").tap();
  assert.equal((await size()).width, small.width, "the picture back in its place");
  await page.close();
  assert.deepEqual(problems, []);
});

// The experiment screen's views by the key bar, on a phone and a desktop:
// F2-F8 there, dimmed where the screen does not take them, named in the
// legend; F2, F3 and F4 open their views, Esc brings the screen back.
const views = [
  { key: "F2", heading: { en: "ACCURACY OF THE METHODS", ru: "ТОЧНОСТЬ МЕТОДОВ" } },
  { key: "F3", heading: { en: "STABILITY OF THE METHODS", ru: "УСТОЙЧИВОСТЬ МЕТОДОВ" } },
  { key: "F4", heading: { en: "Step control", ru: "Выбор шага" } },
];

test("the experiment screen's views and their keys on a phone and a desktop", async () => {
  for (const [device, touch, locale] of [[h.PHONE, true, "en-US"], [h.DESKTOP_WIDE, false, "ru-RU"]]) {
    const lang = locale.slice(0, 2);
    const page = await h.openPage(suite.browser, suite.server.url, problems, device, locale);
    const bar = () => page.evaluate(() => Object.fromEntries(Array.from(
      document.querySelectorAll("#keys button[data-key]"), (b) => {
        const r = b.getBoundingClientRect();
        return [b.dataset.key, { dimmed: b.getAttribute("aria-disabled") === "true",
          width: r.width, height: r.height }];
      })));
    const fKeys = ["F2", "F3", "F4", "F5", "F6", "F7", "F8"];
    const strings = async () => logic.parseRecord(await page.evaluate(() => window.odelab.record))
      .map((e) => e.text);
    const press = async (key) => {
      const button = page.locator(`#keys button[data-key="${key}"]`);
      if (touch)
        await button.tap();
      else
        await button.click();
      await h.waitIdle(page);
    };
    // The main menu takes none of them.
    await h.typeKeys(page, ["x"]);
    const menu = await bar();
    for (const k of fKeys)
      assert.ok(menu[k].dimmed, `${locale}: ${k} on the main menu`);
    await h.typeKeys(page, ["Down", "Down", "Enter", ...h.down(3), "Enter"]);
    const experiment = await bar();
    const taken = await page.evaluate(() => window.odelab.taken);
    await page.locator("#legend summary").click();
    const legend = await page.locator("#legend-line").textContent();
    for (const k of fKeys) {
      assert.ok(experiment[k].width >= 44 && experiment[k].height >= 44, `${locale}: ${k}`);
      assert.equal(experiment[k].dimmed, !taken.includes(k), `${locale}: ${k} dimmed`);
      if (taken.includes(k))
        assert.ok(legend.includes(logic.message(lang, "fKey" + k)), `${locale}: ${k} in ${legend}`);
    }
    const back = native(h.equation(4), locale);
    for (const v of views) {
      assert.ok(taken.includes(v.key), `${locale}: the experiment screen takes ${v.key}`);
      await press(v.key);
      assert.ok((await strings()).includes(v.heading[lang]), `${locale}: ${v.key}`);
      await press("Esc");
      assert.ok((await strings()).some((s) => s === (lang === "en" ? "NUMERICAL EXPERIMENT"
        : "ЧИСЛЕННЫЙ ЭКСПЕРИМЕНТ")), `${locale}: back from ${v.key}`);
      sameScreen(await h.canvasColours(page), back, `${locale}: the screen after ${v.key}, Esc`);
    }
    await page.close();
  }
  assert.deepEqual(problems, []);
});
