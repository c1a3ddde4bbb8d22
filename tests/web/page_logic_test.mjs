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
import vm from "node:vm";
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
    { search: "?pace=120&mono", lab: { bytes: new Uint8Array() }, preferred: ["ru"],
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
      assert.equal(en.problem, name + ": the page opens only a lab stored beside it");
      assert.equal(ru.problem, name + ": работа читается только из файлов рядом со страницей");
    }
  });

test("a lab is checked by the program's check for its kind, with the form's fields trimmed",
  () => {
    const utf8 = (list) => list.map((t) => new TextEncoder().encode(t));
    const typed = logic.labFromForm({ rhs: "  y' = x \n", x: " -1,1 ", start: "\t" });
    assert.deepEqual(typed,
      { rhs: "y' = x", x: "-1,1", y: "", start: "", params: [], step: "", tol: "" });
    assert.deepEqual(logic.labCheck(typed),
      { check: "rhs", strings: utf8(["y' = x", "-1,1", "", "", "", "", ""]) });
    assert.deepEqual(logic.labCheck({ rhs: "y' = ж" }),
      { check: "rhs", strings: utf8(["y' = ж", "", "", "", "", "", ""]) });
    // Parameters, step and tolerance: one NAME=VALUE a line for the check,
    // each an option of its own for the run.
    const full = logic.labFromForm({ rhs: "y' = a*y", params: " a = 2;b=0,5\tc=1 ", step: " 0.05",
      tol: "0.01 " });
    assert.deepEqual(full.params, ["a=2", "b=0,5", "c=1"]);
    assert.deepEqual(logic.labCheck(full),
      { check: "rhs", strings: utf8(["y' = a*y", "", "", "", "a=2\nb=0,5\nc=1", "0.05", "0.01"]) });
    assert.deepEqual(logic.labArguments(full), ["--rhs", "y' = a*y", "--param", "a=2",
      "--param", "b=0,5", "--param", "c=1", "--step", "0.05", "--tol", "0.01"]);
    for (const blank of ["", "  ", " ; ", undefined])
      assert.deepEqual(logic.formParams(blank), [], String(blank));
    // A lab file is checked whole, as its bytes (a BOM and bytes that are
    // not UTF-8 kept), also an empty one.
    for (const bytes of [new Uint8Array([0xef, 0xbb, 0xbf, 0x23, 0xff, 0x0a]), new Uint8Array()])
      assert.deepEqual(logic.labCheck({ bytes }), { check: "lab", strings: [bytes] });
    assert.deepEqual(logic.labArguments({ bytes: new Uint8Array() }), ["--lab", logic.LAB_FILE]);
    // The program reads the file under the student's own name where it is
    // a plain NAME.toml.
    const paths = [["Lab 3, Ivanov.toml", "/Lab 3, Ivanov.toml"],
      ["labs/pendulum.toml", "/pendulum.toml"], ["Работа.TOML", "/Работа.TOML"],
      ["notes.txt", logic.LAB_FILE], [".toml", logic.LAB_FILE], ["../x/", logic.LAB_FILE],
      ["a\0b.toml", logic.LAB_FILE], ["x".repeat(300) + ".toml", logic.LAB_FILE],
      [undefined, logic.LAB_FILE]];
    for (const [name, path] of paths)
      assert.deepEqual(logic.labArguments({ bytes: new Uint8Array(), name }), ["--lab", path],
        String(name));
  });

test("a lab file with a NUL byte or over the program's limit is refused by the page itself",
  () => {
    const bytes = (...parts) => new Uint8Array(parts.flatMap((p) => typeof p === "string"
      ? Array.from(new TextEncoder().encode(p)) : p));
    const nul = (line, column) => ({
      en: `lab.toml:${line}:${column}: a NUL byte, not text (a lab file is UTF-8 text)`,
      ru: `lab.toml:${line}:${column}: нулевой байт, не текст (файл работы — текст в UTF-8)` });
    const large = { en: "lab.toml: the lab file is larger than 1 MB",
      ru: "lab.toml: файл работы больше 1 МБ" };
    const utf16 = Array.from(Buffer.from("\ufeff# x\n", "utf16le"));
    // Columns count characters as the program's reader does: a byte that
    // starts no character of UTF-8 is a column of its own.
    const cases = [
      { name: "good", bytes: bytes("[[equation]]\nname = \"ж\"\n"), problem: null },
      { name: "a BOM and a stray byte are the program's to judge",
        bytes: bytes([0xef, 0xbb, 0xbf], "# ", [0xff], "\n"), problem: null },
      { name: "empty", bytes: bytes(), problem: null },
      { name: "NUL first", bytes: bytes([0], "x"), problem: nul(1, 1) },
      { name: "NUL after a line of Cyrillic", bytes: bytes("a\nжж", [0]), problem: nul(2, 3) },
      { name: "NUL after bytes that start no character", bytes: bytes([0xff, 0xe0, 0x41, 0]),
        problem: nul(1, 4) },
      { name: "a lead byte cut by the NUL", bytes: bytes("ab", [0xd0, 0]), problem: nul(1, 4) },
      { name: "UTF-16 with its BOM", bytes: new Uint8Array(utf16), problem: nul(1, 4) },
      { name: "the limit exactly", bytes: new Uint8Array(logic.MAX_LAB_FILE).fill(0x23),
        problem: null },
      { name: "a byte over it", bytes: new Uint8Array(logic.MAX_LAB_FILE + 1).fill(0x23),
        problem: large },
      { name: "NUL over the limit: the size first",
        bytes: new Uint8Array(logic.MAX_LAB_FILE + 1), problem: large },
    ];
    for (const c of cases)
      for (const lang of logic.LANGUAGES)
        assert.equal(logic.labFileProblem(c.bytes.length, c.bytes, lang),
          c.problem && c.problem[lang], `${c.name} ${lang}`);
    // The student's file is named as they named it.
    assert.equal(logic.labFileProblem(3, bytes("a", [0], "b"), "en", "моя работа.toml"),
      "моя работа.toml:1:2: a NUL byte, not text (a lab file is UTF-8 text)");
    // A huge file is refused by its size alone, before it is read.
    for (const lang of logic.LANGUAGES)
      assert.equal(logic.labFileProblem(600 << 20, new Uint8Array(), lang), large[lang]);
    // The limit is the program's own.
    const header = fs.readFileSync(path.join(web, "../../numeric/lab_file.h"), "utf8");
    const [, a, b] = /constexpr size_t max_lab_file = (\d+) << (\d+);/.exec(header);
    assert.equal(logic.MAX_LAB_FILE, Number(a) * 2 ** Number(b));
  });

test("an answer is read only up to one byte over the limit, and then cancelled", async () => {
  const chunks = (sizes, state) => new ReadableStream({
    pull(controller) {
      if (state.given === sizes.length) {
        controller.close();
        return;
      }
      const n = sizes[state.given++];
      controller.enqueue(new Uint8Array(n).fill(state.given));
    },
    cancel() { state.cancelled = true; },
  }, { highWaterMark: 0 });
  const cases = [
    { sizes: [], limit: 10, length: 0, read: 0, cancelled: false },
    { sizes: [4, 6], limit: 10, length: 10, read: 2, cancelled: false },
    { sizes: [4, 7, 50], limit: 10, length: 11, read: 2, cancelled: true },
    { sizes: [30, 30, 30], limit: 10, length: 11, read: 1, cancelled: true },
  ];
  for (const c of cases) {
    const state = { given: 0, cancelled: false };
    const bytes = await logic.readLimited(chunks(c.sizes, state), c.limit);
    const what = c.sizes.join("+");
    assert.equal(bytes.length, c.length, what);
    assert.equal(state.given, c.read, what + ": chunks read");
    assert.equal(state.cancelled, c.cancelled, what);
    // The bytes in their order: each chunk is filled with its number.
    const expected = c.sizes.flatMap((n, i) => Array(n).fill(i + 1)).slice(0, c.length);
    assert.deepEqual(Array.from(bytes), expected, what);
  }
});

test("?lab='s answer: a failed fetch, a redirect, another address or an error is refused",
  () => {
    const url = "https://school.example/odelab/labs/x.toml";
    const answer = (fields) => ({ ok: true, status: 200, statusText: "OK", url,
      redirected: false, ...fields });
    const cases = [
      { response: answer({}), en: null, ru: null },
      { response: null,
        en: "labs/x.toml: the lab could not be read (no answer from the server, or an answer "
          + "from elsewhere (a redirect))",
        ru: "labs/x.toml: файл работы не прочитан (сервер не ответил или ответ пришёл из "
          + "другого места (перенаправление))" },
      { response: answer({ redirected: true, url: "https://other.example/x.toml" }),
        en: "labs/x.toml: the answer came from https://other.example/x.toml; the page opens "
          + "only a lab stored beside it",
        ru: "labs/x.toml: ответ пришёл из https://other.example/x.toml; работа читается "
          + "только из файлов рядом со страницей" },
      { response: answer({ redirected: true }), en: /answer came from/, ru: /ответ пришёл из/ },
      { response: answer({ url: "https://school.example/odelab/labs/y.toml" }),
        en: /answer came from/, ru: /ответ пришёл из/ },
      { response: answer({ ok: false, status: 404, statusText: "Not Found" }),
        en: "labs/x.toml: the lab could not be read (404 Not Found)",
        ru: "labs/x.toml: файл работы не прочитан (404 Not Found)" },
      { response: answer({ ok: false, status: 500, statusText: "" }),
        en: "labs/x.toml: the lab could not be read (500)", ru: /не прочитан \(500\)$/ },
    ];
    for (const c of cases) {
      for (const lang of logic.LANGUAGES) {
        const problem = logic.labAnswerProblem("labs/x.toml", url, c.response, lang);
        const what = `${JSON.stringify(c.response)} ${lang}`;
        if (c[lang] instanceof RegExp)
          assert.match(problem, c[lang], what);
        else
          assert.equal(problem, c[lang], what);
      }
    }
    // The address asked for has no fragment, as an answer's never has.
    assert.deepEqual(logic.labBesidePage("labs/x.toml#top", "https://school.example/odelab/", "en"),
      { url });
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
  const values = { status: 3, reason: "odelab.wasm: 404 Not Found", name: "labs/x.toml",
    url: "https://other.example/x.toml", mb: 1, line: 2, column: 7, number: 2 };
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
    assert.ok(copied.includes(file) || /^(odelab\.(js|wasm|data)|icon-\d+\.png)$/.test(file),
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

// The service worker (sw.js) run in a context of its own with a stand-in
// for the browser's caches and network: `site` maps a file to its answer.
function serviceWorker(version, site) {
  const handlers = {};
  const scope = "https://school.example/odelab/";
  const worker = {
    skipped: false,
    self: { location: new URL(scope + "sw.js"),
      addEventListener: (type, handler) => { handlers[type] = handler; },
      skipWaiting: async () => { worker.skipped = true; },
      clients: { claim: async () => {} } },
  };
  const answerOf = (url, init) => {
    const file = url.slice(scope.length) || "./";
    const what = site.files[file];
    if (site.offline || what === undefined || what === "drop")
      return Promise.reject(new TypeError("Failed to fetch"));
    if (what.redirect) {
      if (init && init.redirect === "error")
        return Promise.reject(new TypeError("Failed to fetch"));
      return answerOf(what.redirect).then((r) => answer(r.body, { redirected: true, url: r.url }));
    }
    if (what === "cut") {
      // The connection drops half-way through the body.
      let sent = false;
      const body = new ReadableStream({ pull(c) {
        if (sent)
          c.error(new TypeError("network error"));
        else
          c.enqueue(new Uint8Array([1, 2]));
        sent = true;
      } });
      return Promise.resolve(answer(body, { url }));
    }
    if (what.status)
      return Promise.resolve(answer(null, { url, status: what.status }));
    return Promise.resolve(answer(what, { url }));
  };
  const answer = (body, { url, status = 200, redirected = false }) => {
    const r = new Response(body, { status });
    Object.defineProperty(r, "url", { value: url });
    Object.defineProperty(r, "redirected", { value: redirected });
    return r;
  };
  const context = vm.createContext({ self: worker.self, caches: site.caches, URL, Response,
    TypeError, Error, Promise, Set,
    fetch: (url, init) => answerOf(String(url), init) });
  vm.runInContext(read("sw.js").replace("@ODELAB_PAGE_VERSION@", version), context);
  const wait = (type, extra = {}) => {
    let promise = null;
    handlers[type]({ ...extra, waitUntil: (p) => { promise = p; }, respondWith: (p) => { promise = p; } });
    return promise;
  };
  worker.install = () => wait("install");
  worker.activate = () => wait("activate");
  // The text this worker answers for `file`, as a page's request asks.
  worker.get = async (file, redirect = "follow") => {
    const response = await wait("fetch", { request: { method: "GET", url: scope + file, redirect } });
    return response.text();
  };
  return worker;
}

// Cache storage: caches of url -> answer, each answer kept as its bytes.
class Caches {
  constructor() { this.stored = new Map(); }
  async open(name) {
    if (!this.stored.has(name))
      this.stored.set(name, new Map());
    const kept = this.stored.get(name);
    const key = (request) => typeof request === "string" ? request : request.url;
    return {
      put: async (request, response) => {
        kept.set(key(request), { body: await response.arrayBuffer(), status: response.status });
      },
      match: async (request) => {
        const k = kept.get(key(request));
        return k && new Response(k.body.slice(0), { status: k.status });
      },
    };
  }
  async keys() { return [...this.stored.keys()]; }
  async delete(name) { return this.stored.delete(name); }
}

test("the service worker swaps every file of the page together or none", async () => {
  const files = JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(read("sw.js"))[1]);
  const version = (v) => Object.fromEntries(files.map((f) => [f, v + " " + f]));
  const site = { caches: new Caches(), files: version("A"), offline: false };
  const a = serviceWorker("A", site);
  await a.install();
  await a.activate();
  assert.ok(a.skipped);
  assert.deepEqual(await site.caches.keys(), ["odelab-A"]);
  const served = async (worker) => Promise.all(files.map((f) => worker.get(f)));
  const all = (v) => files.map((f) => v + " " + f);

  // A new version of which one file fails, however it fails: the new
  // worker is dropped with its cache, and the old one serves its own set
  // while the network has the new files.
  const failures = [["odelab.js", "drop"], ["odelab.data", "cut"], ["odelab.wasm", { status: 500 }],
    ["index.html", { redirect: "https://school.example/odelab/page.mjs" }],
    ["./", { status: 404 }]];
  for (const [file, failure] of failures) {
    site.files = { ...version("B"), [file]: failure };
    const b = serviceWorker("B", site);
    await assert.rejects(b.install(), `${file} ${JSON.stringify(failure)}`);
    assert.equal(b.skipped, false);
    assert.deepEqual(await site.caches.keys(), ["odelab-A"], file);
    assert.deepEqual(await served(a), all("A"), file);
  }
  // All of it arrives: the old set is kept until the new worker is active,
  // then only the new one is left, and it answers for every file, with a
  // query too.
  site.files = version("B");
  const b = serviceWorker("B", site);
  await b.install();
  assert.deepEqual(await site.caches.keys(), ["odelab-A", "odelab-B"]);
  assert.deepEqual(await served(a), all("A"));
  await b.activate();
  assert.deepEqual(await site.caches.keys(), ["odelab-B"]);
  site.files = { ...version("C"), "labs/x.toml": "lab 1",
    "labs/moved.toml": { redirect: "https://school.example/odelab/labs/x.toml" } };
  assert.deepEqual(await served(b), all("B"));
  assert.equal(await b.get("?lab=labs/x.toml&lang=en"), "B ./");
  assert.equal(await b.get("index.html?mono"), "B index.html");
  // A lab beside the page: from the network, kept for use without one; a
  // redirect refused when the page refuses it, and never kept.
  assert.equal(await b.get("labs/x.toml"), "lab 1");
  site.files["labs/x.toml"] = "lab 2";
  assert.equal(await b.get("labs/x.toml"), "lab 2");
  await assert.rejects(b.get("labs/moved.toml", "error"));
  assert.equal(await b.get("labs/moved.toml"), "lab 2");
  site.offline = true;
  assert.deepEqual(await served(b), all("B"));
  assert.equal(await b.get("labs/x.toml"), "lab 2");
  await assert.rejects(b.get("labs/moved.toml"));
});

// A record as the program gives it: the experiment menu with its marked
// item, the read-outs and the status line (odelab_bridge.js's record).
const experimentRecord = [
  "F 0 0 639 349",
  "F 6 5 633 328",
  "F 445 6 630 197",
  "T 457 12 575 23 * Choose equation",
  "F 10 8 440 27",
  "T 126 13 322 22 . NUMERICAL EXPERIMENT",
  "T 457 29 575 38 + Direction field",
  "T 457 97 567 108 + Explicit Euler",
  "F 445 198 630 222",
  "T 459 205 493 214 . X0:",
  "T 510 206 606 215 . -1.62566841",
  "F 20 288 200 318",
  "T 35 299 65 310 . Step",
  "T 133 299 163 308 .  0.20 ",
  "F 205 288 400 318",
  "T 221 299 290 308 . Tolerance",
  "T 318 299 348 308 .  0.02 ",
  "P 20 30 400 250 .",
  "F 0 332 639 348",
  "T 10 334 330 344 . Enter-Select     F10-Exit",
  "F 1 2 3 4 junk",
  "",
].join("\n");

test("the record of the screen parses into strings, pictures and their roles", () => {
  const entries = logic.parseRecord(experimentRecord);
  assert.equal(entries.length, 12, "the fill line and the empty one are no entries");
  assert.deepEqual(entries[0], { kind: "T", box: { x0: 457, y0: 12, x1: 575, y1: 23 }, role: "*",
    text: "Choose equation" });
  assert.equal(entries[7].text, "0.20", "blanks around a string go");
  assert.deepEqual(entries.find((e) => e.kind === "P"), { kind: "P",
    box: { x0: 20, y0: 30, x1: 400, y1: 250 }, role: ".", text: "" });
  assert.deepEqual(logic.parseRecord(""), []);
  assert.deepEqual(logic.parseRecord(null), []);
});

test("the screen reads window by window, each window by rows, the status line last", () => {
  const record = experimentRecord;
  const windows = logic.parseWindows(record);
  assert.equal(windows.length, 8, "the junk fill line is no window");
  assert.deepEqual(windows[2], { x0: 445, y0: 6, x1: 630, y1: 197 });
  // The heading's window is left of the menu's, whose top is higher.
  assert.equal(logic.readScreen(logic.parseRecord(record), windows), [
    "NUMERICAL EXPERIMENT",
    "Choose equation",
    "Direction field",
    "Explicit Euler",
    "X0:  -1.62566841",
    "Step  0.20",
    "Tolerance  0.02",
    "Enter-Select     F10-Exit",
  ].join("\n"));
  const groups = logic.readingGroups(logic.parseRecord(record), windows);
  assert.deepEqual(groups.map((g) => g.status), [false, false, false, false, false, true]);
  assert.deepEqual(groups[1].box, windows[2], "a window is its fill");

  // Windows side by side whose rows interleave: each window whole, the left
  // one first; the last fill that holds a string is its window, the nested
  // one; a string in no window but the screen's stands alone.
  const table = [
    "F 0 0 639 349",
    "F 10 40 200 200", "T 20 50 60 60 . a1", "T 20 80 60 90 . a2",
    "F 300 30 600 200", "T 310 45 360 55 . b1", "T 310 65 360 75 . b2", "T 310 85 360 95 . b3",
    "F 320 120 590 190", "T 330 130 380 140 . inner",
    "F 10 210 600 230", "T 20 215 40 225 . c", "T 100 215 140 225 . d",
    "T 20 336 100 346 . status", "F 630 336 639 346",
  ].join("\n");
  const read = (text) => logic.readScreen(logic.parseRecord(text), logic.parseWindows(text));
  assert.equal(read(table), ["a1", "a2", "b1", "b2", "b3", "inner", "c  d", "status"].join("\n"));
  // Tops more than a row apart: the lower window after the higher one,
  // whatever their sides.
  const stacked = table.replace("F 300 30 600 200", "F 300 10 600 200");
  assert.equal(read(stacked), ["b1", "b2", "b3", "a1", "a2", "inner", "c  d", "status"].join("\n"));

  // Without windows the boxes alone group the strings: near on a row or
  // just under each other, one window; columns far apart, one each.
  const bare = [
    "T 400 10 470 20 . right1", "T 10 12 90 22 . left1", "T 100 12 130 22 . more",
    "T 10 27 60 37 . left2", "T 400 26 460 36 . right2",
    "T 10 100 60 110 . below", "T 300 339 340 349 . status",
  ].join("\n");
  assert.equal(logic.readScreen(logic.parseRecord(bare)),
    ["left1  more", "left2", "right1", "right2", "below", "status"].join("\n"));
  assert.deepEqual(logic.readingGroups(logic.parseRecord(bare)).map((g) => g.rows.length),
    [2, 2, 1, 1]);
  assert.equal(logic.readScreen([]), "");
  // Inside a window, a string whose middle is below a row's band starts a
  // row of its own.
  const rows = logic.readingRows(logic.parseRecord(
    "T 100 10 150 20 . b\nT 10 12 50 22 . a\nT 10 21 50 31 . c\n"));
  assert.deepEqual(rows.map((r) => r.strings.map((e) => e.text)), [["a", "b"], ["c"]]);
});

test("the key L reads the screen except where it is typed into a field", () => {
  const cases = [
    [{ tagName: "CANVAS" }, false],
    [{ tagName: "INPUT" }, true],
    [{ tagName: "INPUT", type: "text" }, true],
    [{ tagName: "input", type: "search" }, true],
    [{ tagName: "INPUT", type: "file" }, false],
    [{ tagName: "INPUT", type: "checkbox" }, false],
    [{ tagName: "INPUT", type: "submit" }, false],
    [{ tagName: "TEXTAREA" }, true],
    [{ tagName: "DIV", isContentEditable: true }, true],
    [{ tagName: "BUTTON" }, false],
    [null, false],
  ];
  for (const [element, field] of cases)
    assert.equal(logic.isTextField(element), field, JSON.stringify(element));
});

test("the items are targets at their middles, marked as the program marks them", () => {
  const entries = logic.parseRecord(experimentRecord);
  for (const lang of logic.LANGUAGES) {
    assert.deepEqual(logic.screenTargets(entries, lang), [
      { text: "Choose equation", marked: true, x: 516, y: 17 },
      { text: "Direction field", marked: false, x: 516, y: 33 },
      { text: "Explicit Euler", marked: false, x: 512, y: 102 },
    ]);
  }
  // A picture item is named by its place among the items.
  const pictures = logic.parseRecord("P 10 10 50 30 +\nP 10 40 50 60 *\n");
  assert.deepEqual(logic.screenTargets(pictures, "en").map((t) => [t.text, t.marked]),
    [["item 1", false], ["item 2", true]]);
  assert.equal(logic.screenTargets(pictures, "ru")[1].text, "пункт 2");
});

test("a method's end message holds the menu's items, each chosen by Esc first", () => {
  const menu = logic.parseRecord(experimentRecord);
  const held = logic.screenTargets(menu, "en");
  const ended = logic.parseRecord(experimentRecord.replace(/ [*+] /g, " . ")
    .replace("Enter-Select     F10-Exit", "The trajectory left the window  Esc-Exit"));
  assert.deepEqual(logic.screenTargets(ended, "en"), [], "no item takes a tap");
  assert.deepEqual(logic.heldTargets(held, ended, ["Esc"]),
    held.map((t) => ({ ...t, escFirst: true })));
  const cases = [
    { name: "a screen taking more than Esc", taken: ["Esc", "Enter"], entries: ended },
    { name: "before the program said", taken: null, entries: ended },
    { name: "another screen under the message", taken: ["Esc"],
      entries: logic.parseRecord("T 136 26 502 37 . CHOOSE AN EQUATION\n") },
    { name: "an item moved", taken: ["Esc"],
      entries: ended.map((e) => e.text === "Direction field"
        ? { ...e, box: { ...e.box, y0: e.box.y0 + 40, y1: e.box.y1 + 40 } } : e) },
  ];
  for (const c of cases)
    assert.deepEqual(logic.heldTargets(held, c.entries, c.taken), [], c.name);
  assert.deepEqual(logic.heldTargets([], ended, ["Esc"]), []);
});

test("the canvas's label names the screen and its marked item", () => {
  const entries = logic.parseRecord(experimentRecord);
  assert.equal(logic.screenLabel(entries, "en"), "NUMERICAL EXPERIMENT: Choose equation");
  const unmarked = logic.parseRecord("T 100 10 300 20 . TITLE\nT 100 40 300 50 . text\n");
  assert.equal(logic.screenLabel(unmarked, "en"), "TITLE");
  assert.equal(logic.screenLabel([], "en"), "The screen is blank");
  assert.equal(logic.screenLabel([], "ru"), "Экран пуст");
});

test("the live region says what changed: the new screen, the marked item, a read-out", () => {
  const before = logic.parseRecord(experimentRecord);
  const edit = (from, to) => logic.parseRecord(experimentRecord.replace(from, to));
  const cases = [
    { name: "nothing changed", after: before, said: "" },
    { name: "the mark moved down",
      after: logic.parseRecord(experimentRecord.replace("* Choose", "+ Choose")
        .replace("+ Direction", "* Direction")), said: "Direction field" },
    { name: "a read-out changed in place, with its name",
      after: edit("510 206 606 215 . -1.62566841", "510 206 597 215 . 0.5"), said: "X0: 0.5" },
    { name: "two read-outs of one row",
      after: edit(".  0.20 ", ". 0.10").map((e) => e.text === "0.02"
        ? { ...e, text: "0.01" } : e), said: "Step 0.10. Tolerance 0.01" },
    { name: "the status line changed",
      after: edit("Enter-Select     F10-Exit", "'+' - change the sign"),
      said: "'+' - change the sign" },
    { name: "another screen: its label",
      after: logic.parseRecord("T 136 26 502 37 . CHOOSE AN EQUATION\n"
        + "T 80 125 222 138 * 4.  y' = (y^2-1)/2\n"), said: "CHOOSE AN EQUATION: 4.  y' = (y^2-1)/2" },
  ];
  for (const c of cases)
    assert.equal(logic.screenChange(before, c.after, "en"), c.said, c.name);
  // Many new strings under the same heading are a new screen too.
  const many = Array.from({ length: 6 }, (_, i) => `T 10 ${40 + 12 * i} 90 ${50 + 12 * i} . line ${i}`);
  assert.equal(logic.screenChange(before, logic.parseRecord(experimentRecord + many.join("\n")),
    "en"), "NUMERICAL EXPERIMENT: Choose equation");
  assert.equal(logic.screenChange([], before, "en"), "NUMERICAL EXPERIMENT: Choose equation");
});

test("the legend adds the function keys a screen takes without naming them", () => {
  const help = " \u2195-Move     Enter-Select     F10-Exit";
  const cases = [
    { taken: null, lang: "en", items: ["\u2195-Move", "Enter-Select", "F10-Exit"] },
    { taken: ["Up", "Down", "Enter", "F1", "F3", "F5", "F10"], lang: "en",
      items: ["\u2195-Move", "Enter-Select", "F10-Exit", "F1-the views of the experiment",
        "F3-the stability of the methods", "F5-the equilibria and the nullclines"] },
    { taken: ["Enter", "F3", "F7", "F10"], lang: "ru",
      items: ["\u2195-Move", "Enter-Select", "F10-Exit", "F3-устойчивость методов", "F7-крупнее"] },
    // A screen that takes every key: nothing added.
    { taken: ["Enter", "F1", "F3", "F8", "Ctrl+PgDn"], lang: "en",
      items: ["\u2195-Move", "Enter-Select", "F10-Exit"] },
  ];
  for (const c of cases)
    assert.deepEqual(logic.legendItems(help, c.taken, c.lang), c.items, JSON.stringify(c.taken));
  // A key the help line names is not named twice.
  assert.deepEqual(logic.legendItems("F1-Info  Esc-Exit", ["F1", "Esc"], "en"),
    ["F1-Info", "Esc-Exit"]);
});

test("the step's sign prompt is told from the step's entry and the menus", () => {
  const cases = [
    ["    '+' - change the sign of the step         Enter - Select ", true],
    ["'Серый +' - смена знака шага       ENTER - Выбор", true],
    [" /Ctrl/ \u2194 - Change   '+' - Change sign   Enter-Select", false],
    [" \u2195-Move     Enter-Select     F10-Exit", false],
    ["F1-Info  Esc-Exit", false],
    ["", false],
  ];
  for (const [help, prompt] of cases)
    assert.equal(logic.isSignPrompt(help), prompt, help);
});

test("a problem names the form's field or the student's file, in the page's language", () => {
  const typed = { rhs: "y' = a" };
  const file = { bytes: new Uint8Array(), name: "my lab.toml" };
  const cases = [
    { problem: "--rhs: column 6: unknown name \"z\" (known: x, y, pi)", lab: typed,
      en: "Equation: column 6: unknown name \"z\" (known: x, y, pi)",
      ru: "Уравнение: column 6: unknown name \"z\" (known: x, y, pi)" },
    { problem: "--x: \"1\" is not a point X,Y", lab: typed,
      en: "x range: \"1\" is not a point X,Y", ru: "Пределы x: \"1\" is not a point X,Y" },
    { problem: "--y: the range is empty", lab: typed, en: "y range: the range is empty",
      ru: "Пределы y: the range is empty" },
    { problem: "--start: outside the ranges", lab: typed, en: "Start point: outside the ranges",
      ru: "Начальная точка: outside the ranges" },
    { problem: "--step: the step must not be zero", lab: typed,
      en: "Step: the step must not be zero", ru: "Шаг: the step must not be zero" },
    { problem: "--tol: the tolerance must be above zero", lab: typed,
      en: "Tolerance: the tolerance must be above zero",
      ru: "Точность: the tolerance must be above zero" },
    { problem: "--param a: \"q\" is not a number", lab: typed,
      en: "Parameters: a: \"q\" is not a number", ru: "Параметры: a: \"q\" is not a number" },
    { problem: "--param: \"x\" is a name of the language", lab: typed,
      en: "Parameters: \"x\" is a name of the language",
      ru: "Параметры: \"x\" is a name of the language" },
    // A lab file's problem names the file the student chose.
    { problem: "lab.toml:4:5: x: expected two numbers [A, B]", lab: file,
      en: "my lab.toml:4:5: x: expected two numbers [A, B]",
      ru: "my lab.toml:4:5: x: expected two numbers [A, B]" },
    { problem: "lab.toml:4:5: x", lab: { bytes: new Uint8Array() }, en: "lab.toml:4:5: x",
      ru: "lab.toml:4:5: x" },
  ];
  for (const c of cases)
    for (const lang of logic.LANGUAGES)
      assert.equal(logic.labProblem(c.problem, c.lab, lang), c[lang], `${c.problem} ${lang}`);
});

test("a slider turns a parameter as the parameter window does: by its step, within its range",
  () => {
    assert.deepEqual(logic.parseParameters("mu\t1\t0\t5\t0.1\nk\t-0.5\t-1\t2\t0.5\n"), [
      { name: "mu", value: 1, min: 0, max: 5, by: 0.1 },
      { name: "k", value: -0.5, min: -1, max: 2, by: 0.5 }]);
    for (const bad of ["", "\n", "mu\t1\t0\t5", "mu\tx\t0\t5\t0.1", "mu\t1\t0\t5\t0",
      "mu\t1\t5\t0\t0.1"])
      assert.deepEqual(logic.parseParameters(bad), [], JSON.stringify(bad));
    const cases = [
      // { value, min, max, by }, steps, the value, and the slider's stops.
      { p: { value: 1, min: 0, max: 5, by: 0.1 }, steps: 20, value: 3, stops: { down: 10, up: 40 } },
      { p: { value: 1, min: 0, max: 5, by: 0.1 }, steps: -3, value: 0.7 },
      { p: { value: 1, min: 0, max: 5, by: 0.1 }, steps: 40, value: 5 },
      { p: { value: 1, min: 0, max: 5, by: 0.1 }, steps: 41, value: 5 },
      { p: { value: 1, min: 0, max: 5, by: 0.1 }, steps: -11, value: 0 },
      // A value off the grid of min: the last stop is the edge itself.
      { p: { value: 1, min: 0.05, max: 1.25, by: 0.1 }, steps: -10, value: 0.05,
        stops: { down: 10, up: 3 } },
      { p: { value: 1, min: 0.05, max: 1.25, by: 0.1 }, steps: 3, value: 1.25 },
      { p: { value: 1, min: 0.05, max: 1.25, by: 0.1 }, steps: -9, value: 0.1 },
      { p: { value: 0.3, min: -1, max: 1, by: 0.1 }, steps: -6, value: -0.3,
        stops: { down: 13, up: 7 } },
      { p: { value: 2, min: 2, max: 2, by: 1 }, steps: 0, value: 2, stops: { down: 0, up: 0 } },
    ];
    for (const c of cases) {
      const { value, min, max, by } = c.p;
      assert.equal(logic.parameterValue(value, by, c.steps, min, max), c.value,
        `${JSON.stringify(c.p)} ${c.steps}`);
      if (c.stops)
        assert.deepEqual(logic.sliderStops(c.p), c.stops, JSON.stringify(c.p));
    }
    // Turned one step at a time, as the window's key does, a value comes
    // where the slider's jump takes it.
    let v = 1;
    for (let i = 0; i < 20; i++)
      v = logic.parameterValue(v, 0.1, 1, 0, 5);
    assert.equal(v, logic.parameterValue(1, 0.1, 20, 0, 5));
    const mu = { name: "mu", min: 0, max: 5, by: 0.1 };
    assert.ok(logic.sameParameters([{ ...mu, value: 1 }], [{ ...mu, value: 3 }]));
    assert.ok(!logic.sameParameters([{ ...mu, value: 1 }], [{ ...mu, max: 4, value: 1 }]));
    assert.ok(!logic.sameParameters([{ ...mu, value: 1 }], []));
    assert.ok(!logic.sameParameters([{ ...mu }], [{ ...mu, name: "nu" }]));
  });

test("a wheel notch or a pinch by half as much again is one zoom key", () => {
  const turns = [
    // rest, deltaY, deltaMode: the key and what is left.
    [0, -100, 0, "F7", 0], [0, 100, 0, "F8", 0], [0, -40, 0, null, -0.4],
    [-0.4, -60, 0, "F7", 0], [-0.4, 50, 0, null, 0.1], [0, -3, 1, "F7", 0], [0, 1, 1, null, 1 / 3],
    [0, 1, 2, "F8", 0], [0, 0, 0, null, 0],
  ];
  for (const [rest, dy, mode, key, left] of turns) {
    const turn = logic.wheelZoom(rest, dy, mode);
    assert.equal(turn.key, key, `${rest} ${dy} ${mode}`);
    assert.ok(Math.abs(turn.rest - left) < 1e-12, `${rest} ${dy} ${mode}: ${turn.rest}`);
  }
  const pinches = [[100, 150, "F7"], [100, 149, null], [150, 100, "F8"], [149, 100, null],
    [100, 400, "F7"], [0, 100, null], [100, 0, null]];
  for (const [from, to, key] of pinches)
    assert.equal(logic.pinchZoom(from, to), key, `${from} -> ${to}`);
});
