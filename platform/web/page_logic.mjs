// What the page decides without a document, so that node can check it
// (tests/web/page_logic_test.mjs): the page's options from its address, the
// program's command line, the lab checks of the page itself, the key bar's
// state, the legend, the picture's name, a tap's screen point and every text
// of the page in both languages. page.mjs applies it to the document.

// The page's texts in each language. `elements`: the text of the element of
// each id; `attributes`: [selector, attribute, text] for what is read out or
// shown on pointing; `messages`: what the page says, with {name} for what it
// fills in.
const TEXTS = {
  en: {
    elements: {
      "legend-title": "Keys of this screen",
      "legend-text": "Use the keyboard or these buttons; the F keys are dimmed where the screen "
        + "does not take them. Tap or click a menu item (on the picture or in the list) to "
        + "choose it; while the start point is placed, tap the phase window to move it there. "
        + "A tap on the title page is Enter, on a page of text the next page (its lower half) "
        + "or the one before (its upper half). L or \"Read screen\" reads every string of the "
        + "screen, one window after another. F12 or PrintScreen saves the picture.",
      read: "Read screen",
      wide: "Enlarge the picture",
      save: "Save picture",
      again: "Start again",
      language: "Русский",
      "ended-text": "The program has ended.",
      "open-lab": "Open lab file…",
      "own-title": "Your own equation",
      "own-rhs-label": "Equation: y' = … or x' = …; y' = …",
      "own-x-label": "x range: A,B",
      "own-y-label": "y range: C,D",
      "own-start-label": "Start point: X,Y (default: the centre)",
      "own-params-label": "Parameters: NAME=VALUE …",
      "own-step-label": "Step: H (default 0.1)",
      "own-tol-label": "Tolerance: E (default 0.05)",
      "own-go": "Start",
    },
    attributes: [
      ["#screen", "aria-label", "The program's screen"],
      ["#keys", "aria-label", "The program's keys"],
      ['#keys [data-key="Up"]', "aria-label", "Up"],
      ['#keys [data-key="Down"]', "aria-label", "Down"],
      ['#keys [data-key="Left"]', "aria-label", "Left"],
      ['#keys [data-key="Right"]', "aria-label", "Right"],
      ['#keys [data-key="Grey+"]', "aria-label", "Grey plus"],
      ["#ctrl", "title", "Ctrl with the next arrow, Home, End, PgUp or PgDn"],
      ["#targets", "aria-label", "The items of the screen"],
      ["#read", "title", "Reads out every string of the screen, window by window (the key L)"],
      ["#wide", "title", "The picture over the page's whole width"],
      ["#params", "aria-label", "The lab's parameters"],
    ],
    messages: {
      pictureItem: "item {number}",
      screenBlank: "The screen is blank",
      fKeyF1: "F1-the views of the experiment",
      fKeyF2: "F2-the accuracy of the methods",
      fKeyF3: "F3-the stability of the methods",
      fKeyF4: "F4-the step control",
      fKeyF5: "F5-the equilibria and the nullclines",
      fKeyF6: "F6-a lab's parameters",
      fKeyF7: "F7-zoom in",
      fKeyF8: "F8-zoom out",
      ended: "The program has ended.",
      status: "The program has ended (status {status}).",
      loadFailed: "The program could not be loaded: {reason}",
      aborted: "The program stopped: {reason}",
      labElsewhere: "{name}: the page opens only a lab stored beside it",
      labUnread: "{name}: the lab could not be read ({reason})",
      labNoAnswer: "no answer from the server, or an answer from elsewhere (a redirect)",
      labMoved: "{name}: the answer came from {url}; the page opens only a lab stored beside it",
      labTooLarge: "{name}: the lab file is larger than {mb} MB",
      labNul: "{name}:{line}:{column}: a NUL byte, not text (a lab file is UTF-8 text)",
      noScript: "the program's script odelab.js is missing",
      parameter: "Parameter {name}",
      fieldRhs: "Equation",
      fieldX: "x range",
      fieldY: "y range",
      fieldStart: "Start point",
      fieldParams: "Parameters",
      fieldStep: "Step",
      fieldTol: "Tolerance",
    },
  },
  ru: {
    elements: {
      "legend-title": "Клавиши этого экрана",
      "legend-text": "Клавиши PC или кнопки; клавиши F бледнее там, где экран их не принимает. "
        + "Касание или щелчок по пункту меню (на картинке или в списке) выбирает его; пока "
        + "ставится начальная точка, касание фазового окна переносит её туда. Касание "
        + "титульной страницы — Enter, страницы текста — следующая страница (нижняя половина) "
        + "или предыдущая (верхняя). L или «Прочитать экран» читает все строки экрана, окно за "
        + "окном. F12 или PrintScreen сохраняет картинку.",
      read: "Прочитать экран",
      wide: "Увеличить картинку",
      save: "Сохранить картинку",
      again: "Начать заново",
      language: "English",
      "ended-text": "Программа завершена.",
      "open-lab": "Открыть файл работы…",
      "own-title": "Своё уравнение",
      "own-rhs-label": "Уравнение: y' = … или x' = …; y' = …",
      "own-x-label": "Пределы x: A,B",
      "own-y-label": "Пределы y: C,D",
      "own-start-label": "Начальная точка: X,Y (иначе центр)",
      "own-params-label": "Параметры: ИМЯ=ЗНАЧЕНИЕ …",
      "own-step-label": "Шаг: H (иначе 0.1)",
      "own-tol-label": "Точность: E (иначе 0.05)",
      "own-go": "Пуск",
    },
    attributes: [
      ["#screen", "aria-label", "Экран программы"],
      ["#keys", "aria-label", "Клавиши программы"],
      ['#keys [data-key="Up"]', "aria-label", "Вверх"],
      ['#keys [data-key="Down"]', "aria-label", "Вниз"],
      ['#keys [data-key="Left"]', "aria-label", "Влево"],
      ['#keys [data-key="Right"]', "aria-label", "Вправо"],
      ['#keys [data-key="Grey+"]', "aria-label", "Серый плюс"],
      ["#ctrl", "title", "Ctrl со следующей стрелкой, Home, End, PgUp или PgDn"],
      ["#targets", "aria-label", "Пункты экрана"],
      ["#read", "title", "Читает вслух все строки экрана, окно за окном (клавиша L)"],
      ["#wide", "title", "Картинка во всю ширину страницы"],
      ["#params", "aria-label", "Параметры работы"],
    ],
    messages: {
      pictureItem: "пункт {number}",
      screenBlank: "Экран пуст",
      fKeyF1: "F1-виды эксперимента",
      fKeyF2: "F2-точность методов",
      fKeyF3: "F3-устойчивость методов",
      fKeyF4: "F4-контроль шага",
      fKeyF5: "F5-положения равновесия и нуль-изоклины",
      fKeyF6: "F6-параметры лабораторной",
      fKeyF7: "F7-крупнее",
      fKeyF8: "F8-мельче",
      ended: "Программа завершена.",
      status: "Программа завершена (код {status}).",
      loadFailed: "Программу не удалось загрузить: {reason}",
      aborted: "Программа остановилась: {reason}",
      labElsewhere: "{name}: работа читается только из файлов рядом со страницей",
      labUnread: "{name}: файл работы не прочитан ({reason})",
      labNoAnswer: "сервер не ответил или ответ пришёл из другого места (перенаправление)",
      labMoved: "{name}: ответ пришёл из {url}; работа читается только из файлов рядом со страницей",
      labTooLarge: "{name}: файл работы больше {mb} МБ",
      labNul: "{name}:{line}:{column}: нулевой байт, не текст (файл работы — текст в UTF-8)",
      noScript: "нет файла программы odelab.js",
      parameter: "Параметр {name}",
      fieldRhs: "Уравнение",
      fieldX: "Пределы x",
      fieldY: "Пределы y",
      fieldStart: "Начальная точка",
      fieldParams: "Параметры",
      fieldStep: "Шаг",
      fieldTol: "Точность",
    },
  },
};

export const LANGUAGES = Object.keys(TEXTS);

// The texts of `lang` ("en" or "ru").
export function pageTexts(lang) {
  const texts = TEXTS[lang];
  if (!texts)
    throw new Error("no texts in " + lang);
  return texts;
}

// A message of `lang` with its {name}s filled from `values`.
export function message(lang, key, values = {}) {
  const template = pageTexts(lang).messages[key];
  if (template === undefined)
    throw new Error("no message " + key);
  return template.replace(/\{(\w+)\}/g, (all, name) =>
    Object.hasOwn(values, name) ? String(values[name]) : all);
}

// What the program has ended with: its status when not 0.
export function endedMessage(lang, status) {
  return status === 0 ? message(lang, "ended") : message(lang, "status", { status });
}

// The program's language: ?lang=en or ?lang=ru, else the browser's
// preferred one (`preferred`: navigator.languages), Russian for any ru,
// English otherwise.
export function pageLanguage(query, preferred) {
  const asked = query.get("lang");
  if (LANGUAGES.includes(asked))
    return asked;
  const first = (preferred && preferred[0]) || "";
  return first.toLowerCase().startsWith("ru") ? "ru" : "en";
}

// The page's options from its query string (location.search): ?mono,
// ?pace=N, ?lang=, ?lab=NAME.
export function pageOptions(search, preferred) {
  const query = new URLSearchParams(search);
  return {
    monochrome: query.has("mono"),
    pace: query.get("pace"),
    lang: pageLanguage(query, preferred),
    labName: query.get("lab"),
  };
}

// The query string of the same page in the other language.
export function otherLanguageSearch(search, lang) {
  const query = new URLSearchParams(search);
  query.set("lang", lang === "ru" ? "en" : "ru");
  return query.toString();
}

// Where a lab file goes in the program's files, and its name in the
// messages (the program's check calls it so too).
export const LAB_FILE = "/lab.toml";
export const LAB_NAME = "lab.toml";
// The longest lab file, as the program's own limit (max_lab_file of
// numeric/lab_file.h): a longer one is refused before it is read whole.
export const MAX_LAB_FILE = 1 << 20;

// Where a lab file's bytes go in the program's files: under the file's own
// name (the last part of an address) at the top, so that the program's
// messages name the student's file; LAB_FILE for a name that is not a
// plain "NAME.toml".
export function labFilePath(lab) {
  const base = typeof lab.name === "string" ? lab.name.split("/").pop() : "";
  return /^[^/\0.][^/\0]{0,199}\.toml$/i.test(base) ? "/" + base : LAB_FILE;
}

// A lab the program runs on: null for the catalogue, { bytes, name } of a
// lab file (a Uint8Array, as the file has them, and the file's name for the
// messages), or one typed equation { rhs, x, y, start, params, step, tol }
// (empty parts left out; params a list of NAME=VALUE).
export function labArguments(lab) {
  if (!lab)
    return [];
  if (lab.bytes !== undefined)
    return ["--lab", labFilePath(lab)];
  const args = ["--rhs", lab.rhs];
  for (const [option, value] of [["--x", lab.x], ["--y", lab.y], ["--start", lab.start]])
    if (value)
      args.push(option, value);
  for (const pair of lab.params || [])
    args.push("--param", pair);
  for (const [option, value] of [["--step", lab.step], ["--tol", lab.tol]])
    if (value)
      args.push(option, value);
  return args;
}

// Where the first NUL byte of `bytes` is, as the program counts lines and
// columns (a column is a character of UTF-8, a byte that starts none is one
// of its own); null when there is none.
export function nulPlace(bytes) {
  const at = bytes.indexOf(0);
  if (at < 0)
    return null;
  let line = 1, column = 1;
  for (let i = 0; i < at;) {
    const b = bytes[i];
    const extra = (b & 0xe0) === 0xc0 ? 1 : (b & 0xf0) === 0xe0 ? 2 : (b & 0xf8) === 0xf0 ? 3 : 0;
    let length = 1;
    if (extra && i + extra < bytes.length) {
      let k = 1;
      while (k <= extra && (bytes[i + k] & 0xc0) === 0x80)
        ++k;
      if (k > extra)
        length = extra + 1;
    }
    if (b === 0x0a) {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i += length;
  }
  return { line, column };
}

// What the page itself refuses in a lab file of `size` bytes whose first
// bytes are `bytes` (all of them, or the first MAX_LAB_FILE + 1), in
// `lang`; null when the program is to check it. The program's check takes
// the text as a C string, so a NUL byte (as in UTF-16) is refused here:
// every other byte reaches the program's own reader as the file has it.
// `name`: the file's, for the message.
export function labFileProblem(size, bytes, lang, name = LAB_NAME) {
  if (size > MAX_LAB_FILE || bytes.length > MAX_LAB_FILE)
    return message(lang, "labTooLarge", { name, mb: MAX_LAB_FILE / (1 << 20) });
  const nul = nulPlace(bytes);
  if (nul)
    return message(lang, "labNul", { name, ...nul });
  return null;
}

// The first `limit` + 1 bytes of a body (a ReadableStream) at most, so that
// an endless or huge answer is never held whole; the stream is cancelled
// once it gave more than `limit`.
export async function readLimited(stream, limit) {
  const reader = stream.getReader();
  const parts = [];
  let length = 0;
  while (length <= limit) {
    const { done, value } = await reader.read();
    if (done)
      break;
    parts.push(value);
    length += value.length;
  }
  if (length > limit)
    await reader.cancel();
  const bytes = new Uint8Array(Math.min(length, limit + 1));
  let at = 0;
  for (const part of parts) {
    const piece = part.subarray(0, bytes.length - at);
    bytes.set(piece, at);
    at += piece.length;
  }
  return bytes;
}

// The program's command line for `options` (pageOptions) and `lab`.
export function programArguments(options, lab) {
  const args = ["--data", options.monochrome ? "/data-mono" : "/data", "--lang", options.lang];
  if (options.pace !== null && options.pace !== undefined)
    args.push("--pace", options.pace);
  return args.concat(labArguments(lab));
}

// The parameters field's NAME=VALUE pairs: parted by blanks or ";", with
// blanks around "=" allowed ("mu = 3; k=1"). A comma stays in its pair, for
// the program to name as a decimal comma.
export function formParams(text) {
  return String(text ?? "").replace(/\s*=\s*/g, "=").split(/[\s;]+/).filter((p) => p);
}

// The typed equation of the form's fields, each trimmed.
export function labFromForm(fields) {
  const value = (name) => String(fields[name] ?? "").trim();
  return { rhs: value("rhs"), x: value("x"), y: value("y"), start: value("start"),
    params: formParams(fields.params), step: value("step"), tol: value("tol") };
}

// How the running program checks `lab`: its exported check ("lab" for
// _odelab_check_lab, "rhs" for _odelab_check_rhs) and the C strings it
// takes, each as its bytes without the ending NUL (a lab file's exactly as
// the file has them; a typed equation's parameters one a line).
export function labCheck(lab) {
  if (lab.bytes !== undefined)
    return { check: "lab", strings: [lab.bytes] };
  const utf8 = new TextEncoder();
  return { check: "rhs",
    strings: [lab.rhs, lab.x || "", lab.y || "", lab.start || "", (lab.params || []).join("\n"),
      lab.step || "", lab.tol || ""].map((s) => utf8.encode(s)) };
}

// The form's field that each of the program's options stands for.
const FORM_FIELDS = { "--rhs": "fieldRhs", "--x": "fieldX", "--y": "fieldY",
  "--start": "fieldStart", "--param": "fieldParams", "--step": "fieldStep", "--tol": "fieldTol" };

// The program's problem with `lab` as the page shows it, in `lang`: a typed
// equation's names the form's field in place of the option ("--x: ..." is
// "x range: ...", "--param mu: ..." "Parameters: mu: ..."), a lab file's
// the student's own file in place of the name the program gave it.
export function labProblem(problem, lab, lang) {
  if (lab.bytes !== undefined) {
    if (lab.name && problem.startsWith(LAB_NAME))
      return lab.name + problem.slice(LAB_NAME.length);
    return problem;
  }
  const m = /^(--[a-z]+)( [^:]+)?:/.exec(problem);
  if (!m || !FORM_FIELDS[m[1]])
    return problem;
  return message(lang, FORM_FIELDS[m[1]]) + ":" + (m[2] ? m[2] + ":" : "")
    + problem.slice(m[0].length);
}

// The program's list of the current lab equation's parameters that turn
// (odelab_parameters: "NAME<tab>VALUE<tab>MIN<tab>MAX<tab>BY" a line) as
// [{ name, value, min, max, by }].
export function parseParameters(text) {
  const out = [];
  for (const line of (text || "").split("\n")) {
    const parts = line.split("\t");
    if (parts.length !== 5 || !parts[0])
      continue;
    const [value, min, max, by] = parts.slice(1).map(Number);
    if ([value, min, max, by].every(Number.isFinite) && by > 0 && min <= max)
      out.push({ name: parts[0], value, min, max, by });
  }
  return out;
}

// The value `steps` increments of `by` from `base`, held within [min, max]
// and rounded to 12 significant digits, as the program's parameter window
// turns it (turned_parameter of numeric/lab.h).
export function parameterValue(base, by, steps, min, max) {
  const t = Math.min(max, Math.max(min, base + steps * by));
  return Number(t.toPrecision(12));
}

// A slider's stops around `base`: the fewest steps down to `min` and up to
// `max` (the last stop may be the edge itself, nearer than a step).
export function sliderStops(p) {
  const room = (d) => Math.max(0, Math.ceil(d / p.by - 1e-9));
  return { down: room(p.value - p.min), up: room(p.max - p.value) };
}

// Whether the sliders must be made anew for `next` (parsed parameters):
// other names or ranges than `shown`'s.
export function sameParameters(shown, next) {
  return shown.length === next.length && shown.every((p, i) => p.name === next[i].name
    && p.min === next[i].min && p.max === next[i].max && p.by === next[i].by);
}

// The zoom key a wheel turn of `deltaY` (in `deltaMode`: 0 pixels, 1 lines,
// 2 pages) asks for after `rest` left from the turns before: F7 (in) turned
// away from the user, F8 (out) toward. A notch (100 pixels, 3 lines, a page)
// is one key; { key or null, rest }.
export function wheelZoom(rest, deltaY, deltaMode) {
  const notch = deltaMode === 1 ? 3 : deltaMode === 2 ? 1 : 100;
  const total = rest + deltaY / notch;
  if (total <= -1)
    return { key: "F7", rest: 0 };
  if (total >= 1)
    return { key: "F8", rest: 0 };
  return { key: null, rest: total };
}

// The zoom key of a pinch whose fingers went from `from` to `to` apart:
// F7 spread by half as much again, F8 closed by as much, else null.
export const PINCH_STEP = 1.5;
export function pinchZoom(from, to) {
  if (!(from > 0) || !(to > 0))
    return null;
  if (to >= from * PINCH_STEP)
    return "F7";
  if (to * PINCH_STEP <= from)
    return "F8";
  return null;
}

// ?lab=NAME: a lab file served beside the page (`pageHref`), never one from
// another site. { url } to fetch, or { problem } in `lang`.
export function labBesidePage(name, pageHref, lang) {
  let url = null;
  try {
    url = new URL(name, pageHref);
  } catch {
    url = null;
  }
  if (!url || url.origin !== new URL(pageHref).origin || /^[a-z][a-z0-9+.-]*:|^\/\/|^\\/i.test(name))
    return { problem: message(lang, "labElsewhere", { name }) };
  url.hash = "";
  return { url: url.href };
}

// The answer to ?lab=NAME's fetch of `url` (fetched with redirect: "error",
// so that a redirect is a failure): its problem in `lang`, or null for a
// lab to read. `response`: { ok, status, statusText, url, redirected }, or
// null when the fetch failed (no answer, or a redirect refused).
export function labAnswerProblem(name, url, response, lang) {
  if (!response)
    return message(lang, "labUnread", { name, reason: message(lang, "labNoAnswer") });
  if (response.redirected || response.url !== url)
    return message(lang, "labMoved", { name, url: response.url });
  if (!response.ok)
    return message(lang, "labUnread", { name,
      reason: (response.status + " " + response.statusText).trim() });
  return null;
}

// The key a button of the bar presses: its Ctrl key while Ctrl is held
// (for the buttons that have one). `button`: { key, ctrl }.
export function buttonKey(button, ctrlHeld) {
  return ctrlHeld && button.ctrl ? button.ctrl : button.key;
}

// The key bar for the keys the screen takes (`taken`: names, null before
// the program said): each button is dimmed when its key is not taken, and
// Ctrl when no button's Ctrl key is.
export function keyBarState(buttons, taken, ctrlHeld) {
  return {
    dimmed: buttons.map((b) => taken !== null && !taken.includes(buttonKey(b, ctrlHeld))),
    ctrlDimmed: taken !== null && !buttons.some((b) => b.ctrl && taken.includes(b.ctrl)),
  };
}

// The help line's parts ("ENTER-Выбор", ...), which two or more spaces part.
export function legendParts(help) {
  return help.trim().split(/\s{2,}/).filter((part) => part);
}

// The legend: the help line's parts, then the function keys the screen
// takes without naming them on its help line (`taken` as keyBarState's),
// those the page can name in `lang`. A screen that takes every key names
// none this way.
export function legendItems(help, taken, lang) {
  const parts = legendParts(help);
  if (!taken || takesEveryKey(taken))
    return parts;
  const named = new Set(parts.map((p) => /^F\d+/i.exec(p)).filter((m) => m)
    .map((m) => m[0].toUpperCase()));
  const messages = pageTexts(lang).messages;
  for (const key of taken)
    if (/^F\d+$/.test(key) && !named.has(key) && messages["fKey" + key])
      parts.push(messages["fKey" + key]);
  return parts;
}

// Whether a screen that takes `taken` (keyBarState's) takes every key, as
// the title page does: it names none of them.
export function takesEveryKey(taken) {
  return taken.includes("Ctrl+PgDn") && taken.includes("F8");
}

// Whether the screen turns the parameters (the experiment screen and its
// parameter window take F6) and zooms (F7 and F8), not as keys that any key
// would do.
export function screenTools(taken) {
  const own = (key) => taken !== null && taken.includes(key) && !takesEveryKey(taken);
  return { parameters: own("F6"), zoom: own("F7") && own("F8") };
}

// Whether the help line is the step's sign prompt before a method's run:
// it names "+" (the sign) and Enter, and no arrow, as the step's own entry
// does.
export function isSignPrompt(help) {
  return /\+/.test(help) && /enter/i.test(help) && !/[\u2194\u2195]/.test(help);
}

// The saved picture's name, as the window names it: odelab-YYYYMMDD-HHMMSS.png
// in local time.
export function pictureName(time) {
  const two = (n) => String(n).padStart(2, "0");
  return "odelab-" + String(time.getFullYear()).padStart(4, "0") + two(time.getMonth() + 1)
    + two(time.getDate()) + "-" + two(time.getHours()) + two(time.getMinutes())
    + two(time.getSeconds()) + ".png";
}

// The screen point of a tap at (clientX, clientY) on the canvas of `width`
// x `height` pixels shown in `rect` (its bounding box); null when the
// canvas is not shown.
export function screenPoint(clientX, clientY, rect, width, height) {
  if (rect.width <= 0 || rect.height <= 0)
    return null;
  return { x: Math.floor((clientX - rect.left) * width / rect.width),
    y: Math.floor((clientY - rect.top) * height / rect.height) };
}

// The program's record of the screen's strings (window.odelab.record, as
// odelab_bridge.js documents it): one { kind: "T" or "P", box: { x0, y0, x1,
// y1 }, role: "*" marked item, "+" item, "." other, text } per line, the
// text without the blanks around it.
export function parseRecord(record) {
  const entries = [];
  for (const line of (record || "").split("\n")) {
    const m = /^([TP]) (-?\d+) (-?\d+) (-?\d+) (-?\d+) ([*+.])(?: (.*))?$/.exec(line);
    if (!m)
      continue;
    entries.push({ kind: m[1], box: { x0: +m[2], y0: +m[3], x1: +m[4], y1: +m[5] }, role: m[6],
      text: (m[7] || "").trim() });
  }
  return entries;
}

// The strings of the screen in reading order: rows from the top, a string
// joining the row whose band holds its middle, each row from the left.
// Each row is { y, strings: [entry, ...] }.
export function readingRows(entries) {
  const strings = entries.filter((e) => e.kind === "T" && e.text)
    .sort((a, b) => a.box.y0 - b.box.y0 || a.box.x0 - b.box.x0);
  const rows = [];
  for (const e of strings) {
    const middle = (e.box.y0 + e.box.y1) / 2;
    const row = rows.find((r) => r.y0 <= middle && middle <= r.y1);
    if (row)
      row.strings.push(e);
    else
      rows.push({ y0: e.box.y0, y1: e.box.y1, strings: [e] });
  }
  for (const row of rows)
    row.strings.sort((a, b) => a.box.x0 - b.box.x0);
  return rows.map((r) => ({ y: r.y0, strings: r.strings }));
}

// The fills of the record (its "F" lines), in drawing order: the grounds
// of the windows, bars and cleared areas the strings stand in.
export function parseWindows(record) {
  const windows = [];
  for (const line of (record || "").split("\n")) {
    const m = /^F (-?\d+) (-?\d+) (-?\d+) (-?\d+)$/.exec(line);
    if (m)
      windows.push({ x0: +m[1], y0: +m[2], x1: +m[3], y1: +m[4] });
  }
  return windows;
}

// The status line: the screen's bottom bar, its last 18 pixel rows.
export const STATUS_TOP = 332;
// Windows whose tops are this close stand side by side: left to right.
const SIDE_BY_SIDE = 16;
// Without windows, strings of one window are at most this far apart: a
// few blanks on a row, the gap between two rows of text.
const NEAR_ON_ROW = 24;
const NEAR_ACROSS_ROWS = 9;

const holds = (outer, inner) => outer.x0 <= inner.x0 && inner.x1 <= outer.x1
  && outer.y0 <= inner.y0 && inner.y1 <= outer.y1;
const around = (boxes) => ({ x0: Math.min(...boxes.map((b) => b.x0)),
  y0: Math.min(...boxes.map((b) => b.y0)), x1: Math.max(...boxes.map((b) => b.x1)),
  y1: Math.max(...boxes.map((b) => b.y1)) });

// Strings close enough to belong to one window, where no window is known:
// side by side on a row with a few blanks between, or a row under another
// that it overlaps. Each group is a list of entries.
function nearGroups(strings) {
  const parent = strings.map((_, i) => i);
  const find = (i) => (parent[i] === i ? i : (parent[i] = find(parent[i])));
  const gap = (a0, a1, b0, b1) => Math.max(a0, b0) - Math.min(a1, b1) - 1;
  strings.forEach((a, i) => strings.forEach((b, k) => {
    if (k <= i)
      return;
    const across = gap(a.box.x0, a.box.x1, b.box.x0, b.box.x1);
    const down = gap(a.box.y0, a.box.y1, b.box.y0, b.box.y1);
    if (down < 0 && across <= NEAR_ON_ROW || across < 0 && down <= NEAR_ACROSS_ROWS)
      parent[find(i)] = find(k);
  }));
  const groups = new Map();
  strings.forEach((e, i) => {
    const root = find(i);
    if (!groups.has(root))
      groups.set(root, []);
    groups.get(root).push(e);
  });
  return Array.from(groups.values());
}

// The screen's strings grouped by window, in the order a reader meets the
// windows: from the top, windows side by side (tops within SIDE_BY_SIDE)
// from the left; inside each window its rows (readingRows); the status line
// last. A string's window is the last fill of `windows` (parseWindows,
// drawing order) that holds its box; strings in none are grouped by their
// boxes alone (nearGroups). Each group is { box, status, rows }.
export function readingGroups(entries, windows = []) {
  const strings = entries.filter((e) => e.kind === "T" && e.text);
  const status = strings.filter((e) => e.box.y0 >= STATUS_TOP);
  const byWindow = new Map();
  const loose = [];
  for (const e of strings) {
    if (e.box.y0 >= STATUS_TOP)
      continue;
    let at = -1;
    windows.forEach((w, i) => { if (holds(w, e.box)) at = i; });
    if (at < 0) {
      loose.push(e);
      continue;
    }
    if (!byWindow.has(at))
      byWindow.set(at, []);
    byWindow.get(at).push(e);
  }
  const groups = Array.from(byWindow, ([at, members]) => ({ box: windows[at], members }))
    .concat(nearGroups(loose).map((members) => ({ box: around(members.map((e) => e.box)),
      members })))
    .sort((a, b) => a.box.y0 - b.box.y0 || a.box.x0 - b.box.x0);
  // Bands of windows side by side, each from the left.
  const ordered = [];
  for (let i = 0; i < groups.length;) {
    let k = i;
    while (k < groups.length && groups[k].box.y0 - groups[i].box.y0 <= SIDE_BY_SIDE)
      ++k;
    ordered.push(...groups.slice(i, k).sort((a, b) => a.box.x0 - b.box.x0 || a.box.y0 - b.box.y0));
    i = k;
  }
  if (status.length)
    ordered.push({ box: around(status.map((e) => e.box)), members: status, status: true });
  return ordered.map((g) => ({ box: g.box, status: Boolean(g.status),
    rows: readingRows(g.members).map((r) => r.strings) }));
}

// Everything the screen says, window by window (readingGroups), a row of a
// window a line.
export function readScreen(entries, windows = []) {
  return readingGroups(entries, windows).flatMap((g) => g.rows)
    .map((row) => row.map((e) => e.text).join("  ")).join("\n");
}

// Whether `element` (a key's target) takes typed text: a text area, an
// editable element or an input of a typed kind (not a button, a box to
// tick or a file's).
export function isTextField(element) {
  if (!element)
    return false;
  if (element.isContentEditable)
    return true;
  const tag = String(element.tagName || "").toUpperCase();
  if (tag === "TEXTAREA")
    return true;
  return tag === "INPUT" && !["button", "checkbox", "color", "file", "hidden", "image", "radio",
    "range", "reset", "submit"].includes(String(element.type || "text").toLowerCase());
}

// The items a tap chooses (role "*" or "+"), top to bottom; a picture item
// is named by its number among them.
export function screenTargets(entries, lang) {
  const items = entries.filter((e) => e.role === "*" || e.role === "+")
    .sort((a, b) => a.box.y0 - b.box.y0 || a.box.x0 - b.box.x0);
  return items.map((e, i) => ({
    text: e.text || message(lang, "pictureItem", { number: i + 1 }),
    marked: e.role === "*",
    x: Math.floor((e.box.x0 + e.box.x1) / 2),
    y: Math.floor((e.box.y0 + e.box.y1) / 2),
  }));
}

// The items of a menu that a message over it holds (a method's end message
// waits for Esc before the menu takes keys again): while the screen takes
// Esc alone (`taken`) and every item of the menu last offered (`held`,
// screenTargets's) still stands where it stood in `entries`, those items,
// each chosen by Esc first (escFirst); else none.
export function heldTargets(held, entries, taken) {
  if (!held.length || !taken || taken.length !== 1 || taken[0] !== "Esc")
    return [];
  const standing = (t) => entries.some((e) => e.kind === "T" && e.text === t.text
    && e.box.x0 <= t.x && t.x <= e.box.x1 && e.box.y0 <= t.y && t.y <= e.box.y1);
  return held.every(standing) ? held.map((t) => ({ ...t, escFirst: true })) : [];
}

// The canvas's label: the screen's heading (its first string in reading
// order) and the item it marks.
export function screenLabel(entries, lang) {
  const rows = readingRows(entries);
  const heading = rows.length ? rows[0].strings[0].text : "";
  const marked = screenTargets(entries, lang).find((t) => t.marked);
  const parts = [heading, marked && marked.text !== heading ? marked.text : ""].filter((p) => p);
  return parts.length ? parts.join(": ") : message(lang, "screenBlank");
}

// What the polite live region says when the screen went from `before` to
// `after` (parsed records): the new label on a new screen (another heading,
// or more than `fewest` strings new); else the newly marked item, and each
// string new in place (a read-out, the status line, a method's end message)
// after the unchanged string left of it on its row (its name: "X0:"). ""
// when nothing a person reads changed.
export function screenChange(before, after, lang, fewest = 4) {
  const label = (entries) => (readingRows(entries)[0] || { strings: [{ text: "" }] })
    .strings[0].text;
  const same = (a, b) => a.text === b.text && a.box.x0 === b.box.x0 && a.box.y0 === b.box.y0
    && a.box.x1 === b.box.x1 && a.box.y1 === b.box.y1;
  const isNew = (e) => e.kind === "T" && e.text && !before.some((b) => b.kind === "T" && same(b, e));
  const fresh = after.filter(isNew);
  if (label(before) !== label(after) || fresh.length > fewest)
    return screenLabel(after, lang);
  const said = [];
  const markedText = (entries) => {
    const t = screenTargets(entries, lang).find((x) => x.marked);
    return t ? t.text : null;
  };
  const marked = markedText(after);
  if (marked !== null && marked !== markedText(before))
    said.push(marked);
  for (const row of readingRows(after)) {
    row.strings.forEach((e, i) => {
      if (!fresh.includes(e) || e.role !== ".")
        return;
      const name = i > 0 && !fresh.includes(row.strings[i - 1]) ? row.strings[i - 1].text : "";
      said.push(name ? name + " " + e.text : e.text);
    });
  }
  return said.join(". ");
}
