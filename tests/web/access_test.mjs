// The page for a screen reader and a finger, in Chromium: the canvas is an
// image named after the screen, one polite live region says what changed,
// the screen's items are a listbox of options as large as a finger whose
// taps are the program's own, the whole screen reads out in order, and
// taps on the title page and on pages of text do what their keys do.
//   ODELAB_WEB_DIR, ODELAB_PROGRAM, ODELAB_DATA as for page_test.mjs
import assert from "node:assert/strict";
import { test } from "node:test";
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

test("Read screen gives the screen's strings from the top, each row from the left", async () => {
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
      lang === "en-US" ? "Reads out every string of the screen, from the top"
        : "Читает вслух все строки экрана, сверху вниз");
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
