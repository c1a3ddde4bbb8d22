// The page's wiring: starts the program (odelab.js's createOdelab) on the
// canvas, and joins the key bar, the legend, the picture's save, the
// language switch and the labs to it. window.odelab is the page's side of
// the contract that odelab_bridge.js documents; what needs no document
// comes from page_logic.mjs.
import * as logic from "./page_logic.mjs";
import { attachAudio } from "./audio.mjs";

const $ = (id) => document.getElementById(id);

class OdelabPage {
  constructor() {
    this.options = logic.pageOptions(location.search, navigator.languages
      || [navigator.language]);
    this.lang = this.options.lang;
    this.canvas = $("screen");
    this.ctrl = $("ctrl");
    this.keyButtons = Array.from(document.querySelectorAll("#keys button[data-key]"));
    this.files = null; // the program and its data, fetched once
    this.ctrlHeld = false;
    // The lab the program runs on (page_logic's labArguments); the next one
    // waits in `pending` while the running program ends.
    this.lab = null;
    this.pending = null;
    // The screen's strings as last recorded (page_logic's parseRecord), and
    // whether the last thing done was a tap on one of its items.
    this.entries = [];
    this.windows = [];
    // The items of the last menu offered, which a message over it holds.
    this.menuTargets = [];
    this.itemTapped = false;
    // The lab's parameters as the page's sliders show them.
    this.sliders = [];
    this.state = window.odelab = { idle: false, ended: false, status: null, frames: 0, starts: 0,
      monochrome: false, taken: null, help: "", program: null,
      start: () => this.start(),
      useLab: (lab) => this.useLab(lab),
      offer: () => this.offer(),
      record: "",
      recorded: (record) => this.recorded(record),
      savePicture: () => this.savePicture() };
    attachAudio(this.state);
  }

  // The page's words in its language; the language button names the other.
  showTexts() {
    const texts = logic.pageTexts(this.lang);
    document.documentElement.lang = this.lang;
    for (const [id, text] of Object.entries(texts.elements))
      $(id).textContent = text;
    for (const [selector, attribute, text] of texts.attributes)
      document.querySelector(selector).setAttribute(attribute, text);
    $("language").lang = this.lang === "ru" ? "en" : "ru";
  }

  message(key, values) {
    return logic.message(this.lang, key, values);
  }

  // Starts the program again on `next`, first checked by the running
  // program: a bad lab leaves it running and shows the problem.
  useLab(next) {
    const shown = $("lab-message");
    shown.textContent = "";
    const program = this.state.program;
    if (program && !this.state.ended && this.state.stop) {
      // Called straight, between the program's turns: a check never waits.
      // Each string goes into the program's memory as its bytes and a NUL.
      const { check, strings } = logic.labCheck(next);
      const pointers = strings.map((bytes) => {
        const at = program._malloc(bytes.length + 1);
        program.HEAPU8.set(bytes, at);
        program.HEAPU8[at + bytes.length] = 0;
        return at;
      });
      const call = check === "lab" ? program._odelab_check_lab : program._odelab_check_rhs;
      const problem = program.UTF8ToString(call(...pointers));
      pointers.forEach((at) => program._free(at));
      if (problem) {
        shown.textContent = logic.labProblem(problem, next, this.lang);
        return Promise.resolve(false);
      }
      this.pending = next;
      this.state.stop();
      return Promise.resolve(true);
    }
    this.lab = next;
    this.start();
    return Promise.resolve(true);
  }

  // The keys the screen does not take are dimmed, and stay pressable: a
  // screen may take keys that its help line does not name.
  showTaken() {
    const bar = logic.keyBarState(this.keyButtons.map((b) => b.dataset), this.state.taken,
      this.ctrlHeld);
    this.keyButtons.forEach((b, i) => b.setAttribute("aria-disabled", String(bar.dimmed[i])));
    this.ctrl.setAttribute("aria-disabled", String(bar.ctrlDimmed));
    this.ctrl.setAttribute("aria-pressed", String(this.ctrlHeld));
  }

  showLegend() {
    const list = $("legend-line");
    list.textContent = "";
    for (const part of logic.legendItems(this.state.help, this.state.taken, this.lang)) {
      const item = document.createElement("li");
      item.textContent = part;
      list.appendChild(item);
    }
  }

  offer() {
    this.showTaken();
    this.showLegend();
    this.showParameters();
    this.showTargets();
    // A method chosen by a tap runs at once, as its keys run it: the step's
    // sign prompt that follows is answered with Enter. Any key of the
    // student's before it leaves the prompt to them.
    if (this.itemTapped && logic.isSignPrompt(this.state.help) && this.state.press) {
      this.itemTapped = false;
      this.state.press("Enter");
    }
  }

  // The polite live region.
  say(text) {
    $("said").textContent = text;
  }

  // A new record of the screen's strings: the canvas is named after the
  // screen, what changed is said, and the items become targets.
  recorded(record) {
    const entries = logic.parseRecord(record);
    this.canvas.setAttribute("aria-label", logic.screenLabel(entries, this.lang));
    const change = logic.screenChange(this.entries, entries, this.lang);
    if (change)
      this.say(change);
    this.entries = entries;
    this.windows = logic.parseWindows(record);
    this.showTargets();
  }

  // Every string of the screen, window by window, into the live region.
  readOut() {
    this.say(logic.readScreen(this.entries, this.windows));
  }

  // "Read screen" and the key L read the screen out; L only where it is
  // not typed into one of the page's fields, and never reaches the program
  // (no screen of it takes letters).
  wireReading() {
    $("read").addEventListener("click", () => this.readOut());
    document.addEventListener("keydown", (e) => {
      if (e.code !== "KeyL" || e.ctrlKey || e.altKey || e.metaKey || logic.isTextField(e.target))
        return;
      e.preventDefault();
      e.stopPropagation();
      this.readOut();
    }, true);
  }

  // The items as a listbox of options, each as large as a finger; a tap on
  // one is the program's tap on the item. A message over the menu (a
  // method's end) leaves its items there: a tap on one is Esc and the tap,
  // so that the next method still takes one tap.
  showTargets() {
    const box = $("targets");
    const offered = logic.screenTargets(this.entries, this.lang);
    if (offered.length)
      this.menuTargets = offered;
    const targets = offered.length ? offered
      : logic.heldTargets(this.menuTargets, this.entries, this.state.taken);
    box.textContent = "";
    box.hidden = targets.length === 0;
    box.removeAttribute("aria-activedescendant");
    targets.forEach((t, i) => {
      const option = document.createElement("div");
      option.id = "target-" + i;
      option.setAttribute("role", "option");
      option.setAttribute("aria-selected", String(t.marked));
      option.textContent = t.text;
      option.addEventListener("mousedown", (e) => e.preventDefault());
      option.addEventListener("click", () => {
        if (!this.state.tap)
          return;
        this.itemTapped = true;
        if (t.escFirst)
          this.state.press("Esc");
        this.state.tap(t.x, t.y);
      });
      if (t.marked)
        box.setAttribute("aria-activedescendant", option.id);
      box.appendChild(option);
    });
  }

  finished(status) {
    if (this.pending) {
      // Ended to start again on another lab.
      this.lab = this.pending;
      this.pending = null;
      this.start();
      return;
    }
    const page = this.state;
    page.idle = false;
    page.ended = true;
    page.status = status;
    $("ended-text").textContent = logic.endedMessage(this.lang, status);
    $("ended").style.display = "inline";
    $("again").focus();
  }

  // The first load waits until the service worker has the page, so that it
  // keeps the program's files as they arrive; a page without one (served
  // over plain http from another machine) starts at once.
  async serviceWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext)
      return;
    try {
      await navigator.serviceWorker.register("sw.js");
      if (navigator.serviceWorker.controller)
        return;
      await Promise.race([
        new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange",
          resolve, { once: true })),
        new Promise((resolve) => setTimeout(resolve, 5000))]);
    } catch (e) {
      console.log("no offline copy: " + e.message);
    }
  }

  async load() {
    const bytes = async (url) => {
      const response = await fetch(url);
      if (!response.ok)
        throw new Error(url + ": " + response.status + " " + response.statusText);
      return response.arrayBuffer();
    };
    await this.serviceWorker();
    if (typeof createOdelab !== "function")
      throw new Error(this.message("noScript"));
    // A new version that takes over while the program's files arrive may
    // have given some of them: the page loads again, all of one version.
    let swapped = false;
    if (navigator.serviceWorker && navigator.serviceWorker.controller)
      navigator.serviceWorker.addEventListener("controllerchange", () => { swapped = true; },
        { once: true });
    const [wasm, data] = await Promise.all([bytes("odelab.wasm"), bytes("odelab.data")]);
    if (swapped) {
      location.reload();
      await new Promise(() => {});
    }
    return { wasm, data };
  }

  async start() {
    const page = this.state;
    const shown = $("message");
    page.starts += 1;
    $("ended").style.display = "none";
    shown.textContent = "";
    page.ended = false;
    page.status = null;
    page.idle = false;
    try {
      if (!this.files)
        this.files = await this.load();
    } catch (e) {
      shown.textContent = this.message("loadFailed", { reason: e.message });
      throw e;
    }
    const labBytes = this.lab && this.lab.bytes !== undefined ? this.lab.bytes : null;
    this.canvas.focus();
    const files = this.files;
    // The runtime's own report of an abort ("Aborted(...)") follows the
    // page's, and goes to the console only.
    let aborted = false;
    // Every start runs from the same bytes: no second download.
    const module = {
      arguments: logic.programArguments(this.options, this.lab),
      // A lab file's bytes go into the program's files before it starts.
      preRun: [() => {
        if (labBytes !== null)
          module.FS.writeFile(logic.labFilePath(this.lab), labBytes);
      }],
      canvas: this.canvas,
      wasmBinary: files.wasm,
      getPreloadedPackage: () => files.data.slice(0),
      print: (text) => console.log(text),
      printErr: (text) => {
        console.error(text);
        if (!aborted)
          shown.textContent = text;
      },
      onExit: (status) => this.finished(status),
      onAbort: (what) => {
        aborted = true;
        shown.textContent = this.message("aborted", { reason: what });
        this.finished(-1);
      },
    };
    page.program = await createOdelab(module);
  }

  // The picture in the 4:3 shape it has on the page, as the program scales it.
  savePicture() {
    const shot = this.state.snapshot && this.state.snapshot();
    if (!shot || !shot.width)
      return;
    const picture = document.createElement("canvas");
    picture.width = shot.width;
    picture.height = shot.height;
    picture.getContext("2d").putImageData(new ImageData(shot.data, shot.width, shot.height), 0, 0);
    picture.toBlob((blob) => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = logic.pictureName(new Date());
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, "image/png");
  }

  wire() {
    const page = this.state;
    $("save").addEventListener("click", () => this.savePicture());
    this.wireReading();
    const wide = $("wide");
    wide.addEventListener("click", () => {
      const on = document.body.classList.toggle("wide");
      wide.setAttribute("aria-pressed", String(on));
    });
    // The listbox's own keys are the program's: the arrows move its mark,
    // Enter and Space choose the marked item.
    $("targets").addEventListener("keydown", (e) => {
      const key = { ArrowUp: "Up", ArrowDown: "Down", Enter: "Enter", " ": "Enter" }[e.key];
      if (!key || !page.press)
        return;
      e.preventDefault();
      page.press(key);
    });
    $("again").addEventListener("click", () => this.start());
    // The other language: the page again with ?lang=, which starts the
    // program anew.
    $("language").addEventListener("click", () => {
      location.search = logic.otherLanguageSearch(location.search, this.lang);
    });

    // The key bar: a button presses its key (its Ctrl key after the Ctrl
    // button) as the keyboard would. Buttons never take the focus from the
    // picture, so that the keyboard goes on reaching the program.
    for (const b of this.keyButtons.concat([this.ctrl]))
      b.addEventListener("mousedown", (e) => e.preventDefault());
    for (const b of this.keyButtons) {
      b.addEventListener("click", () => {
        const key = logic.buttonKey(b.dataset, this.ctrlHeld);
        this.itemTapped = false;
        if (b.dataset.ctrl)
          this.ctrlHeld = false;
        if (page.press)
          page.press(key);
        this.showTaken();
      });
    }
    this.ctrl.addEventListener("click", () => {
      this.ctrlHeld = !this.ctrlHeld;
      this.showTaken();
    });

    this.canvas.addEventListener("keydown", () => { this.itemTapped = false; });
    // A tap or click on the picture: the program turns its point into keys.
    this.canvas.addEventListener("click", (e) => {
      const point = logic.screenPoint(e.clientX, e.clientY, this.canvas.getBoundingClientRect(),
        this.canvas.width, this.canvas.height);
      this.itemTapped = point !== null && this.entries.some((t) => t.role !== "."
        && t.box.x0 <= point.x && point.x <= t.box.x1 && t.box.y0 <= point.y && point.y <= t.box.y1);
      if (point && page.tap)
        page.tap(point.x, point.y);
    });
    // After any click the keys reach the program again (but for the
    // listbox's, whose keys are the program's too).
    document.addEventListener("click", (e) => {
      if (!page.ended && !(document.activeElement === $("targets")
        && $("targets").contains(e.target)))
        this.canvas.focus({ preventScroll: true });
    });
    // A lab file from the student's computer: read here, it never leaves
    // the browser.
    const labFile = $("lab-file");
    $("open-lab").addEventListener("click", () => labFile.click());
    labFile.addEventListener("change", () => {
      const file = labFile.files[0];
      labFile.value = "";
      if (file)
        this.openLabFile(file);
    });
    $("own-form").addEventListener("submit", (e) => {
      e.preventDefault();
      this.useLab(logic.labFromForm(Object.fromEntries(new FormData(e.target))));
    });
  }

  // A lab file of the student's: checked whole before the running program
  // is touched; a file over the limit is never read past it.
  async openLabFile(file) {
    const shown = $("lab-message");
    shown.textContent = "";
    let bytes = null;
    if (file.size <= logic.MAX_LAB_FILE) {
      try {
        bytes = new Uint8Array(await file.slice(0, logic.MAX_LAB_FILE + 1).arrayBuffer());
      } catch (e) {
        shown.textContent = this.message("labUnread", { name: file.name, reason: e.message });
        return false;
      }
    }
    const problem = logic.labFileProblem(file.size, bytes || new Uint8Array(), this.lang,
      file.name);
    if (problem) {
      shown.textContent = problem;
      return false;
    }
    return this.useLab({ bytes, name: file.name });
  }

  // ?lab=NAME's lab: never through a redirect, never more than the limit
  // read. Resolves to the lab, or to null with the problem shown.
  async fetchLab(name, url) {
    let response = null;
    try {
      response = await fetch(url, { redirect: "error", cache: "no-cache" });
    } catch {
      response = null;
    }
    let problem = logic.labAnswerProblem(name, url, response, this.lang);
    let bytes = null;
    if (!problem) {
      try {
        bytes = await logic.readLimited(response.body, logic.MAX_LAB_FILE);
      } catch (e) {
        problem = this.message("labUnread", { name, reason: e.message });
      }
    }
    problem = problem || logic.labFileProblem(bytes.length, bytes, this.lang, name);
    if (problem) {
      $("lab-message").textContent = problem;
      return null;
    }
    return { bytes, name };
  }

  // The lab's parameters as sliders: asked of the program once it has its
  // turn again (the screen's keys just changed), made anew when the names
  // or ranges change, moved when a value changed elsewhere (F6), and
  // movable where the screen takes F6.
  showParameters() {
    setTimeout(() => {
      const program = this.state.program;
      const box = $("params");
      const list = program && !this.state.ended && program._odelab_parameters
        ? logic.parseParameters(program.UTF8ToString(program._odelab_parameters())) : [];
      if (!logic.sameParameters(this.sliders, list))
        this.makeSliders(list);
      const usable = logic.screenTools(this.state.taken).parameters;
      this.sliders.forEach((slider, i) => {
        slider.input.disabled = !usable;
        if (list[i].value !== slider.shown)
          this.placeSlider(slider, list[i]);
      });
      box.hidden = this.sliders.length === 0;
    }, 0);
  }

  makeSliders(list) {
    const box = $("params");
    box.textContent = "";
    this.sliders = list.map((p) => {
      const name = document.createElement("span");
      name.textContent = p.name;
      const input = document.createElement("input");
      input.type = "range";
      input.step = "1";
      input.setAttribute("aria-label", this.message("parameter", { name: p.name }));
      const output = document.createElement("output");
      const slider = { ...p, input, output, base: p.value, shown: p.value };
      input.addEventListener("input", () => this.showSliderValue(slider));
      input.addEventListener("change", () => this.turnParameter(slider));
      box.append(name, input, output);
      return slider;
    });
    this.sliders.forEach((slider, i) => this.placeSlider(slider, list[i]));
  }

  // The slider's stops count steps of `by` from the value it shows now.
  placeSlider(slider, p) {
    const stops = logic.sliderStops(p);
    slider.base = p.value;
    slider.input.min = String(-stops.down);
    slider.input.max = String(stops.up);
    slider.input.value = "0";
    this.showSliderValue(slider);
  }

  showSliderValue(slider) {
    slider.shown = logic.parameterValue(slider.base, slider.by, Number(slider.input.value),
      slider.min, slider.max);
    slider.output.textContent = String(slider.shown);
    slider.input.setAttribute("aria-valuetext", String(slider.shown));
  }

  // The value goes to the program, and F6 applies it as the parameter
  // window's Enter does (one F6 for the values handed over before it).
  turnParameter(slider) {
    this.showSliderValue(slider);
    const program = this.state.program;
    if (!program || this.state.ended || !this.state.press)
      return;
    const bytes = new TextEncoder().encode(slider.name);
    const at = program._malloc(bytes.length + 1);
    program.HEAPU8.set(bytes, at);
    program.HEAPU8[at + bytes.length] = 0;
    const turn = program._odelab_turn_parameter(at, slider.shown);
    program._free(at);
    if (turn === 1)
      this.state.press("F6");
  }

  // The wheel over the picture and a two-finger pinch zoom the phase window
  // as F7 and F8 do, on a screen that takes them; each turn waits for the
  // program to have drawn the one before.
  wireZoom() {
    const zooms = () => logic.screenTools(this.state.taken).zoom;
    const zoom = (key) => {
      if (key && this.state.idle && this.state.press)
        this.state.press(key);
    };
    let rest = 0;
    this.canvas.addEventListener("wheel", (e) => {
      if (!zooms())
        return;
      e.preventDefault();
      const turn = logic.wheelZoom(rest, e.deltaY, e.deltaMode);
      rest = turn.rest;
      zoom(turn.key);
    }, { passive: false });
    let apart = 0;
    const distance = (touches) => Math.hypot(touches[0].clientX - touches[1].clientX,
      touches[0].clientY - touches[1].clientY);
    this.canvas.addEventListener("touchstart", (e) => {
      apart = e.touches.length === 2 ? distance(e.touches) : 0;
    }, { passive: true });
    this.canvas.addEventListener("touchmove", (e) => {
      if (e.touches.length !== 2 || !apart || !zooms())
        return;
      e.preventDefault();
      const now = distance(e.touches);
      const key = logic.pinchZoom(apart, now);
      if (key && this.state.idle) {
        zoom(key);
        apart = now;
      }
    }, { passive: false });
    this.canvas.addEventListener("touchend", (e) => {
      if (e.touches.length !== 2)
        apart = 0;
    }, { passive: true });
  }

  // The first start: on the lab of ?lab= when there is one.
  run() {
    const name = this.options.labName;
    if (name === null) {
      this.start();
      return;
    }
    const shown = $("lab-message");
    const beside = logic.labBesidePage(name, location.href, this.lang);
    if (beside.problem) {
      shown.textContent = beside.problem;
      this.start();
      return;
    }
    this.fetchLab(name, beside.url).then((lab) => {
      this.lab = lab;
      this.start();
    });
  }
}

const odelabPage = new OdelabPage();
odelabPage.showTexts();
odelabPage.wire();
odelabPage.wireZoom();
odelabPage.run();
