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
      "legend-text": "The keys of the PC or the buttons. Tap or click a menu item to choose it; "
        + "while the start point is placed, tap the phase window to move it there. F12 or "
        + "PrintScreen saves the picture.",
      save: "Save picture",
      again: "Start again",
      language: "Русский",
      "ended-text": "The program has ended.",
      "open-lab": "Open lab file…",
      "own-title": "Your own equation",
      "own-rhs-label": "y' = … or x' = …; y' = …",
      "own-x-label": "x range A,B",
      "own-y-label": "y range C,D",
      "own-start-label": "start X,Y (default: the centre)",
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
    ],
    messages: {
      ended: "The program has ended.",
      status: "The program has ended (status {status}).",
      loadFailed: "The program could not be loaded: {reason}",
      aborted: "The program stopped: {reason}",
      labElsewhere: "{name}: a lab is read only from beside the page",
      labUnread: "{name}: the lab could not be read ({reason})",
      noScript: "the program's script odelab.js is missing",
    },
  },
  ru: {
    elements: {
      "legend-title": "Клавиши этого экрана",
      "legend-text": "Клавиши PC или кнопки. Касание или щелчок по пункту меню выбирает его; "
        + "пока ставится начальная точка, касание фазового окна переносит её туда. F12 или "
        + "PrintScreen сохраняет картинку.",
      save: "Сохранить картинку",
      again: "Начать заново",
      language: "English",
      "ended-text": "Программа завершена.",
      "open-lab": "Открыть файл работы…",
      "own-title": "Своё уравнение",
      "own-rhs-label": "y' = … или x' = …; y' = …",
      "own-x-label": "пределы x: A,B",
      "own-y-label": "пределы y: C,D",
      "own-start-label": "начальная точка X,Y (иначе центр)",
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
    ],
    messages: {
      ended: "Программа завершена.",
      status: "Программа завершена (код {status}).",
      loadFailed: "Программу не удалось загрузить: {reason}",
      aborted: "Программа остановилась: {reason}",
      labElsewhere: "{name}: работа читается только из файлов рядом со страницей",
      labUnread: "{name}: файл работы не прочитан ({reason})",
      noScript: "нет файла программы odelab.js",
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

// Where a lab file goes in the program's files.
export const LAB_FILE = "/lab.toml";

// A lab the program runs on: null for the catalogue, { text } of a lab
// file, or one typed equation { rhs, x, y, start } (empty parts left out).
export function labArguments(lab) {
  if (!lab)
    return [];
  if (lab.text !== undefined)
    return ["--lab", LAB_FILE];
  const args = ["--rhs", lab.rhs];
  for (const [option, value] of [["--x", lab.x], ["--y", lab.y], ["--start", lab.start]])
    if (value)
      args.push(option, value);
  return args;
}

// The program's command line for `options` (pageOptions) and `lab`.
export function programArguments(options, lab) {
  const args = ["--data", options.monochrome ? "/data-mono" : "/data", "--lang", options.lang];
  if (options.pace !== null && options.pace !== undefined)
    args.push("--pace", options.pace);
  return args.concat(labArguments(lab));
}

// The typed equation of the form's fields, each trimmed.
export function labFromForm(fields) {
  const value = (name) => String(fields[name] ?? "").trim();
  return { rhs: value("rhs"), x: value("x"), y: value("y"), start: value("start") };
}

// How the running program checks `lab`: its exported check ("lab" for
// _odelab_check_lab, "rhs" for _odelab_check_rhs) and the strings it takes.
export function labCheck(lab) {
  if (lab.text !== undefined)
    return { check: "lab", strings: [lab.text] };
  return { check: "rhs", strings: [lab.rhs, lab.x || "", lab.y || "", lab.start || ""] };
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
  return { url: url.href };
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
