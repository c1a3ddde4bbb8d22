// The page's decisions without a browser (platform/web/page_logic.mjs): the
// program's command line from the address, the language, the labs the page
// takes, the key bar, the legend, the picture's name and a tap's point; the
// texts of both languages against the markup; and the page's files: the
// code in modules of their own, all of them copied into the built page and
// kept by the service worker, every field of window.odelab documented by
// the bridge. Needs node alone:
//   node --test tests/web/page_logic_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import * as logic from "../../platform/web/page_logic.mjs";

const web = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../../platform/web");
const read = (name) => fs.readFileSync(path.join(web, name), "utf8");

test("the program's command line follows the address and the lab", () => {
  const cases = [
    { search: "", lab: null, preferred: ["ru-RU"], args: ["--data", "/data", "--lang", "ru"] },
    { search: "?mono&lang=en", lab: null, preferred: ["ru"],
      args: ["--data", "/data-mono", "--lang", "en"] },
    { search: "?pace=0", lab: null, preferred: ["en-US"],
      args: ["--data", "/data", "--lang", "en", "--pace", "0"] },
    { search: "?pace=120&mono", lab: { text: "[[equation]]" }, preferred: ["ru"],
      args: ["--data", "/data-mono", "--lang", "ru", "--pace", "120", "--lab", "/lab.toml"] },
    // The typed equation: the parts left empty are left out.
    { search: "?lang=ru", lab: { rhs: "y' = y", x: "-1,1", y: "", start: "" }, preferred: [],
      args: ["--data", "/data", "--lang", "ru", "--rhs", "y' = y", "--x", "-1,1"] },
    { search: "", lab: { rhs: "x' = y; y' = -x", x: "", y: "-2,2", start: "0,1" }, preferred: [],
      args: ["--data", "/data", "--lang", "en", "--rhs", "x' = y; y' = -x", "--y", "-2,2",
        "--start", "0,1"] },
  ];
  for (const c of cases) {
    const options = logic.pageOptions(c.search, c.preferred);
    assert.deepEqual(logic.programArguments(options, c.lab), c.args, c.search);
  }
  const options = logic.pageOptions("?lab=labs/pendulum.toml&mono", []);
  assert.equal(options.labName, "labs/pendulum.toml");
  assert.equal(options.monochrome, true);
  assert.equal(logic.pageOptions("", []).labName, null);
});

test("the language: ?lang= first, else the browser's first preference, Russian for any ru",
  () => {
    const cases = [
      ["?lang=en", ["ru-RU"], "en"], ["?lang=ru", ["en-GB"], "ru"],
      ["?lang=de", ["ru"], "ru"], ["?lang=", ["en"], "en"], ["?lang=RU", ["en"], "en"],
      ["", ["ru-RU", "en"], "ru"], ["", ["RU"], "ru"], ["", ["ru"], "ru"],
      ["", ["en-GB", "ru"], "en"], ["", ["uk"], "en"], ["", [], "en"], ["", undefined, "en"],
      ["", [""], "en"],
    ];
    for (const [search, preferred, lang] of cases)
      assert.equal(logic.pageOptions(search, preferred).lang, lang, `${search} ${preferred}`);
    assert.equal(logic.otherLanguageSearch("?mono&lang=ru", "ru"), "mono=&lang=en");
    assert.equal(new URLSearchParams(logic.otherLanguageSearch("?pace=0", "en")).get("lang"),
      "ru");
  });

test("?lab= is read only from beside the page, and a refusal is in the page's language",
  () => {
    const page = "https://school.example/odelab/index.html?lab=x";
    const beside = [
      ["labs/pendulum.toml", "https://school.example/odelab/labs/pendulum.toml"],
      ["/labs/x.toml", "https://school.example/labs/x.toml"],
      ["../x.toml", "https://school.example/x.toml"],
    ];
    for (const [name, url] of beside)
      assert.deepEqual(logic.labBesidePage(name, page, "en"), { url }, name);
    const elsewhere = ["http://example.org/x.toml", "https://school.example/odelab/x.toml",
      "//example.org/x.toml", "javascript:alert(1)", "data:text/plain,x", "\\\\example.org\\x",
      "HTTPS://school.example/x.toml"];
    for (const name of elsewhere) {
      const en = logic.labBesidePage(name, page, "en");
      const ru = logic.labBesidePage(name, page, "ru");
      assert.equal(en.url, undefined, name);
      assert.equal(en.problem, name + ": a lab is read only from beside the page");
      assert.equal(ru.problem, name + ": работа читается только из файлов рядом со страницей");
    }
  });

test("a lab is checked by the program's check for its kind, with the form's fields trimmed",
  () => {
    const typed = logic.labFromForm({ rhs: "  y' = x \n", x: " -1,1 ", start: "\t" });
    assert.deepEqual(typed, { rhs: "y' = x", x: "-1,1", y: "", start: "" });
    assert.deepEqual(logic.labCheck(typed), { check: "rhs", strings: ["y' = x", "-1,1", "", ""] });
    assert.deepEqual(logic.labCheck({ rhs: "y' = 1" }),
      { check: "rhs", strings: ["y' = 1", "", "", ""] });
    // A lab file is checked whole, also an empty one.
    for (const text of ["[[equation]]\nname = \"e\"\n", ""])
      assert.deepEqual(logic.labCheck({ text }), { check: "lab", strings: [text] });
    assert.deepEqual(logic.labArguments({ text: "" }), ["--lab", logic.LAB_FILE]);
  });

test("the key bar dims the keys the screen does not take; Ctrl turns buttons into Ctrl keys",
  () => {
    const buttons = [{ key: "Home", ctrl: "Ctrl+Home" }, { key: "Up" },
      { key: "Left", ctrl: "Ctrl+Left" }, { key: "Enter" }, { key: "F10" }];
    const cases = [
      { taken: null, held: false, dimmed: [false, false, false, false, false], ctrl: false },
      { taken: ["Up", "Enter", "F10"], held: false, dimmed: [true, false, true, false, false],
        ctrl: true },
      { taken: ["Home", "Left", "Ctrl+Left"], held: false,
        dimmed: [false, true, false, true, true], ctrl: false },
      // With Ctrl held a button stands for its Ctrl key; one without keeps its own.
      { taken: ["Home", "Left", "Ctrl+Left"], held: true,
        dimmed: [true, true, false, true, true], ctrl: false },
      { taken: [], held: true, dimmed: [true, true, true, true, true], ctrl: true },
    ];
    for (const c of cases) {
      const state = logic.keyBarState(buttons, c.taken, c.held);
      assert.deepEqual(state.dimmed, c.dimmed, `${c.taken} ${c.held}`);
      assert.equal(state.ctrlDimmed, c.ctrl, `${c.taken} ${c.held}`);
    }
    assert.equal(logic.buttonKey(buttons[0], true), "Ctrl+Home");
    assert.equal(logic.buttonKey(buttons[0], false), "Home");
    assert.equal(logic.buttonKey(buttons[1], true), "Up");
  });

test("the legend is the help line's parts, parted by two or more spaces", () => {
  const cases = [
    [" ENTER-Выбор   F10-Выход ", ["ENTER-Выбор", "F10-Выход"]],
    ["PgUp, PgDn -Листание  Esc-Выход", ["PgUp, PgDn -Листание", "Esc-Выход"]],
    ["HOME, END, PgUp, PgDn - Смещение", ["HOME, END, PgUp, PgDn - Смещение"]],
    ["a\t\tb", ["a", "b"]],
    ["", []],
    ["     ", []],
  ];
  for (const [help, parts] of cases)
    assert.deepEqual(logic.legendParts(help), parts, JSON.stringify(help));
});

test("the picture's name is the window's: odelab-YYYYMMDD-HHMMSS.png in local time", () => {
  const cases = [
    [new Date(2024, 0, 5, 7, 3, 9), "odelab-20240105-070309.png"],
    [new Date(1999, 11, 31, 23, 59, 58), "odelab-19991231-235958.png"],
    [new Date(2031, 9, 10, 0, 0, 0), "odelab-20311010-000000.png"],
  ];
  for (const [time, name] of cases)
    assert.equal(logic.pictureName(time), name);
});

test("a tap's screen point scales the canvas box to the screen's pixels", () => {
  const box = { left: 10, top: 100, width: 1280, height: 960 };
  const cases = [
    [10, 100, { x: 0, y: 0 }], [11.9, 102.7, { x: 0, y: 0 }], [12, 102.75, { x: 1, y: 1 }],
    [1289.9, 1059.9, { x: 639, y: 349 }], [650, 580, { x: 320, y: 175 }],
  ];
  for (const [cx, cy, point] of cases)
    assert.deepEqual(logic.screenPoint(cx, cy, box, 640, 350), point, `${cx},${cy}`);
  // The monochrome screen on a phone's box.
  assert.deepEqual(logic.screenPoint(195, 146.25, { left: 0, top: 0, width: 390, height: 292.5 },
    720, 348), { x: 360, y: 174 });
  assert.equal(logic.screenPoint(5, 5, { left: 0, top: 0, width: 0, height: 0 }, 640, 350), null);
});

test("both languages have every text of the page, for elements the markup has", () => {
  const html = read("index.html");
  const ids = new Set(Array.from(html.matchAll(/\bid="([^"]+)"/g), (m) => m[1]));
  const keys = new Set(Array.from(html.matchAll(/\bdata-key="([^"]+)"/g), (m) => m[1]));
  const [en, ru] = ["en", "ru"].map(logic.pageTexts);
  assert.deepEqual(logic.LANGUAGES, ["en", "ru"]);
  assert.deepEqual(Object.keys(ru.elements), Object.keys(en.elements));
  assert.deepEqual(Object.keys(ru.messages), Object.keys(en.messages));
  assert.deepEqual(ru.attributes.map((a) => a.slice(0, 2)), en.attributes.map((a) => a.slice(0, 2)));
  for (const id of Object.keys(en.elements))
    assert.ok(ids.has(id), `no element ${id} in index.html`);
  for (const [selector] of en.attributes) {
    const m = /^#([\w-]+)(?: \[data-key="([^"]+)"\])?$/.exec(selector);
    assert.ok(m, selector);
    assert.ok(ids.has(m[1]), `no element ${m[1]} in index.html`);
    if (m[2])
      assert.ok(keys.has(m[2]), `no button ${m[2]} in index.html`);
  }
  // Every text a person reads is in each language: Russian ones in
  // Cyrillic, English ones without, but for the button that names the other.
  const cyrillic = /[а-яё]/i;
  const texts = (t) => [...Object.values(t.elements), ...t.attributes.map((a) => a[2]),
    ...Object.values(t.messages)];
  const english = texts(en);
  for (const [i, text] of texts(ru).entries()) {
    assert.ok(text === "English" || cyrillic.test(text), `not Russian: ${text}`);
    assert.ok(english[i] === "Русский" || !cyrillic.test(english[i]), `not English: ${english[i]}`);
    assert.notEqual(text, english[i]);
  }
  assert.equal(en.elements.language, "Русский");
  assert.equal(ru.elements.language, "English");
});

test("the page's messages fill in what they name, in both languages", () => {
  const values = { status: 3, reason: "odelab.wasm: 404 Not Found", name: "labs/x.toml" };
  const messages = {
    en: { ended: "The program has ended.", status: "The program has ended (status 3).",
      loadFailed: "The program could not be loaded: odelab.wasm: 404 Not Found",
      aborted: "The program stopped: odelab.wasm: 404 Not Found",
      labUnread: "labs/x.toml: the lab could not be read (odelab.wasm: 404 Not Found)" },
    ru: { ended: "Программа завершена.", status: "Программа завершена (код 3).",
      loadFailed: "Программу не удалось загрузить: odelab.wasm: 404 Not Found",
      aborted: "Программа остановилась: odelab.wasm: 404 Not Found",
      labUnread: "labs/x.toml: файл работы не прочитан (odelab.wasm: 404 Not Found)" },
  };
  for (const lang of logic.LANGUAGES) {
    for (const [key, text] of Object.entries(messages[lang]))
      assert.equal(logic.message(lang, key, values), text, `${lang} ${key}`);
    for (const key of Object.keys(logic.pageTexts(lang).messages))
      assert.doesNotMatch(logic.message(lang, key, values), /\{\w+\}/, `${lang} ${key}`);
    assert.equal(logic.endedMessage(lang, 0), messages[lang].ended);
    assert.equal(logic.endedMessage(lang, 3), messages[lang].status);
  }
  assert.equal(logic.endedMessage("en", -1), "The program has ended (status -1).");
  assert.throws(() => logic.message("en", "no such message"));
  assert.throws(() => logic.pageTexts("de"));
});

// The page's own code files: those page.mjs imports, and page.mjs itself.
function pageModules() {
  const found = ["page.mjs"];
  for (let i = 0; i < found.length; i++)
    for (const m of read(found[i]).matchAll(/^import .* from "\.\/([\w.]+)";$/gm))
      if (!found.includes(m[1]))
        found.push(m[1]);
  return found;
}

test("the page's code is in modules that the build copies and the offline copy keeps", () => {
  const html = read("index.html");
  // Markup only: every script is a file of its own.
  const scripts = Array.from(html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g));
  assert.deepEqual(scripts.map((s) => s[1].trim()), ['src="odelab.js"', 'type="module" src="page.mjs"']);
  for (const s of scripts)
    assert.equal(s[2].trim(), "", "a script written into index.html");
  assert.doesNotMatch(html, /\son[a-z]+="/, "an event handler written into index.html");

  const modules = pageModules();
  assert.ok(modules.includes("page_logic.mjs"));
  // page_logic.mjs needs no document (its comments may name one).
  const code = read("page_logic.mjs").replace(/^\s*\/\/.*$/gm, "");
  assert.doesNotMatch(code, /\b(document|window|navigator|location)\s*[.[]/);
  assert.doesNotMatch(read("page_logic.mjs"), /^import /m);

  const cmake = read("web.cmake");
  const copied = /set\(ODELAB_PAGE_FILES ([^)]*)\)/.exec(cmake)[1].split(/\s+/);
  const kept = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(read("sw.js"))[1]);
  for (const file of ["index.html", "manifest.webmanifest", ...modules]) {
    assert.ok(copied.includes(file), `the build does not copy ${file}`);
    assert.ok(kept.includes(file), `the offline copy misses ${file}`);
  }
  assert.ok(copied.includes("sw.js"));
  for (const file of kept.filter((f) => f !== "./"))
    assert.ok(copied.includes(file) || /^(odelab\.js|icon-\d+\.png)$/.test(file),
      `the offline copy keeps ${file}, which the page does not have`);
  assert.match(cmake, /--js-library \$\{ODELAB_BRIDGE\}/);
});

test("every field of window.odelab that the page and the program use is in the contract",
  () => {
    const bridge = read("odelab_bridge.js");
    const contract = bridge.slice(0, bridge.indexOf("mergeInto("));
    const documented = new Set(Array.from(contract.matchAll(/^\/\/ {3}(\w+)/gm), (m) => m[1]));
    const used = new Set();
    for (const m of bridge.slice(contract.length).matchAll(/\bpage\.(\w+)/g))
      used.add(m[1]);
    const page = read("page.mjs");
    for (const m of page.matchAll(/\b(?:this\.state|page)\.(\w+)/g))
      used.add(m[1]);
    const made = /window\.odelab = \{([\s\S]*?)\};/.exec(page)[1];
    for (const m of made.matchAll(/(\w+):/g))
      used.add(m[1]);
    assert.ok(used.size >= 15, [...used].join(" "));
    for (const name of used)
      assert.ok(documented.has(name), `window.odelab.${name} is not in the contract`);
    // And the bridge gives every function of web_canvas.cpp's side.
    const cpp = read("web_canvas.cpp");
    const declared = /extern "C" \{([\s\S]*?)\n\}/.exec(cpp)[1];
    const functions = Array.from(declared.matchAll(/^\w+ (web_\w+)\(/gm), (m) => m[1]);
    assert.ok(functions.length >= 8, functions.join(" "));
    for (const f of functions)
      assert.match(bridge, new RegExp(`^  ${f}: function `, "m"), `the bridge has no ${f}`);
  });
