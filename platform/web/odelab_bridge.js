// The bridge between the program (platform/web/web_canvas.cpp) and the page
// (page.mjs): the JavaScript functions the program calls, linked into
// odelab.js with --js-library. Its state lives in `odelabBridge`, one for
// each start of the program (createOdelab makes a new module each time).
//
// The contract: window.odelab, one object for the page's whole life, made by
// page.mjs before the program first starts.
//
// Set by the page, read by the bridge and by outside checks (tests/web):
//   idle       true exactly while the program waits for a key with none
//              waiting. The page clears it at every start; the program sets
//              it when its key wait finds no key, and clears it when a key
//              or a tap arrives or it stops waiting.
//   ended      true once the program ended (onExit, onAbort) and until it
//              starts again; the page's own field.
//   status     the exit status once ended (-1 after an abort), else null.
//   starts     how many times the page started the program.
//   program    the running module (createOdelab's result): the page calls
//              its exported _odelab_check_lab and _odelab_check_rhs to check
//              a new lab, and writes a lab file with its FS.
//   start()    starts the program again with the page's lab (the page's
//              "Start again" button and a new lab).
//   useLab(lab) checks a lab with the running program and starts it again
//              on a good one; resolves to whether it did.
//   offer(taken, help)  the page's callback, called by the program (below)
//              whenever the screen's keys change; the page dims its key bar
//              and lists the legend.
//   recorded(record)  the page's callback, called by the program whenever
//              the screen's strings or what a tap on them does change; the
//              page names the screen, announces what changed and shows the
//              menu's items as targets.
//   savePicture()  downloads the 4:3 picture; called by the page's "Save
//              picture" button and by the bridge on F12 and PrintScreen.
//   playTones(lines)  the page's callback (audio.mjs), called by the
//              program with a sequence of tones to play in place of the
//              one playing: the audio log's lines (platform/audio.h), one
//              tone each, "time frequency pan voice length"; none silences.
//   tones      the tones the page last scheduled, as audio.mjs read them:
//              [{ time, frequency, pan, voice, length }], for outside
//              checks.
//
// Set by the program through this bridge while it runs:
//   frames     counts the pictures drawn on the canvas (each web_show).
//   monochrome whether the last picture is in the monochrome palette.
//   taken      the scripted-display names of the keys the current screen
//              takes ("Enter", "Ctrl+Left", ...), from web_offer.
//   help       the screen's help line in UTF-8, from web_offer.
//   record     the strings, pictures and filled rectangles on the screen,
//              from web_record: one line each, in drawing order
//              (text_log::reader_report),
//                  T x0 y0 x1 y1 role text      a string (UTF-8)
//                  P x0 y0 x1 y1 role           a picture
//                  F x0 y0 x1 y1                a fill: a window's ground
//              a box of screen pixels inclusive at both corners, and the
//              role of a tap at its centre: "*" the item the screen marks
//              (the tap is Enter), "+" another item (the tap moves the mark
//              there and is Enter), "." nothing of a menu. The last fill
//              drawn before a string that holds its box is its window.
//   press(name)  the page's key bar presses a key by its scripted-display
//              name; false for a name the program does not know.
//   tap(x, y)  a tap or click at the screen point (x, y) of the canvas; the
//              program turns it into the keys the screen gives for it; on
//              a screen that takes no point (the title page, a page of
//              text) into its page keys (PgDn on the lower half, PgUp on
//              the upper one) or else Enter.
//   snapshot() the 4:3 picture (platform/snapshot.h) as { width, height,
//              data: RGBA bytes } for an ImageData; the page saves it.
//   stop()     ends the program at its next turn (status 0), so that the
//              page can start it again on another lab.
// press, tap, snapshot and stop are set when the program's display starts
// (web_attach) and are null again once it ends (web_detach): the page and
// the checks test for them before a call.
//
// The program's side, odelab.js (a classic script before page.mjs):
//   createOdelab(module)  starts the program; called by the page at every
//              start. `module` gives arguments (the command line,
//              page_logic.mjs's programArguments), preRun (writes a lab
//              file's bytes, as the file has them, to /lab.toml through FS),
//              canvas (the page's
//              <canvas id="screen">, whose keydown and keyup the bridge
//              takes), wasmBinary and getPreloadedPackage (odelab.wasm and
//              odelab.data, fetched once by the page), print and printErr
//              (the program's output; printErr shows beside the picture),
//              onExit(status) and onAbort(what) (the page shows the end).
//   The running module's exports the page calls between the program's turns:
//   _odelab_check_lab(text), _odelab_check_rhs(rhs, x, y, start, params,
//   step, tol) (the problem with a lab as a string, empty for a good one;
//   params one NAME=VALUE a line; an empty field the default), with _malloc,
//   _free, HEAPU8 (each argument copied in as its bytes and a NUL: a lab
//   file's bytes as the file has them, checked by the page to hold no NUL
//   and at most the program's limit) and UTF8ToString for the answer.
//   _odelab_parameters() (the current lab equation's parameters that turn,
//   "NAME\tVALUE\tMIN\tMAX\tBY" a line, empty for none) and
//   _odelab_turn_parameter(name, value) (hands a value over: 1 when the page
//   is to press F6, which applies it as the parameter window does, 0 when an
//   F6 is on its way, -1 for a name or value refused) drive the sliders.
//   The exports the bridge calls: _odelab_key_word(code, mods) (the BIOS word
//   of a KeyboardEvent.code), _odelab_snapshot() (gives the picture to
//   web_take_snapshot).
mergeInto(LibraryManager.library, {
  // What one start of the program keeps between the bridge's calls.
  $odelabBridge: {
    page: null, // window.odelab, or a stand-in without a page
    canvas: null,
    keys: [], // BIOS words, and taps as -(1 + x + y * 4096), in order
    stopAsked: false,
    context: null,
    image: null, // the canvas's ImageData, reused while its size stays
    detach: null, // removes the key listeners and the program's functions
    shot: null, // the last picture web_take_snapshot gave
  },

  // Starts the display: `names` is "Name:word " for every key the key bar
  // may press. Hooks the canvas's keys and gives the page press, tap,
  // snapshot and stop. Key presses become BIOS words at once (so that the
  // browser's own action is suppressed exactly for the keys the program
  // takes) and wait until the program's next turn. F5, F11 and Ctrl with a
  // letter or digit keep their browser actions; F12 and PrintScreen save
  // the picture.
  web_attach__deps: ['$odelabBridge', 'malloc'],
  web_attach: function (names) {
    var b = odelabBridge;
    var canvas = Module['canvas'] || document.getElementById('screen');
    var page = (typeof window !== 'undefined' && window.odelab) ? window.odelab : {};
    b.page = page;
    b.canvas = canvas;
    b.keys = [];
    b.stopAsked = false;
    var words = {};
    UTF8ToString(names).split(' ').forEach(function (pair) {
      var i = pair.lastIndexOf(':');
      if (i > 0)
        words[pair.substring(0, i)] = +pair.substring(i + 1);
    });
    page.press = function (name) {
      if (!words[name])
        return false;
      b.keys.push(words[name]);
      page.idle = false;
      return true;
    };
    page.tap = function (x, y) {
      if (x < 0 || y < 0 || x >= 4096)
        return;
      b.keys.push(-(1 + x + y * 4096));
      page.idle = false;
    };
    page.snapshot = function () {
      b.shot = { width: 0, height: 0, data: new Uint8ClampedArray(0) };
      _odelab_snapshot();
      return b.shot;
    };
    page.stop = function () {
      b.stopAsked = true;
      page.idle = false;
    };
    var kept = { 'F5': 1, 'F11': 1 };
    var codeBuffer = _malloc(64);
    function save(e) {
      e.preventDefault();
      if (page.savePicture)
        page.savePicture();
    }
    function onKey(e) {
      if (e.code === 'F12')
        return save(e);
      if (e.isComposing || !e.code || e.code.length > 60)
        return;
      for (var i = 0; i < e.code.length; i++)
        HEAPU8[codeBuffer + i] = e.code.charCodeAt(i) & 0x7F;
      HEAPU8[codeBuffer + e.code.length] = 0;
      // The modifier bits odelab_key_word takes.
      var mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0)
        | (e.getModifierState('CapsLock') ? 8 : 0) | (e.getModifierState('NumLock') ? 16 : 0);
      var word = _odelab_key_word(codeBuffer, mods);
      if (!word)
        return;
      if (!kept[e.code] && !(e.ctrlKey && /^(Key|Digit)/.test(e.code)))
        e.preventDefault();
      b.keys.push(word);
      page.idle = false;
    }
    // The system often keeps PrintScreen's press to itself and lets its
    // release through.
    function onKeyUp(e) {
      if (e.code === 'PrintScreen')
        save(e);
    }
    canvas.addEventListener('keydown', onKey);
    canvas.addEventListener('keyup', onKeyUp);
    b.detach = function () {
      canvas.removeEventListener('keydown', onKey);
      canvas.removeEventListener('keyup', onKeyUp);
      page.press = page.tap = page.snapshot = page.stop = null;
      page.idle = false;
    };
  },

  // Ends the display: the page's functions of the program go.
  web_detach__deps: ['$odelabBridge'],
  web_detach: function () {
    if (odelabBridge.detach)
      odelabBridge.detach();
    odelabBridge.detach = null;
  },

  // Whether the page asked the program to end (page.stop).
  web_stop_asked__deps: ['$odelabBridge'],
  web_stop_asked: function () {
    return odelabBridge.stopAsked ? 1 : 0;
  },

  // The first key word or tap waiting (0 for none), and its removal.
  web_peek_event__deps: ['$odelabBridge'],
  web_peek_event: function () {
    return odelabBridge.keys.length ? odelabBridge.keys[0] : 0;
  },
  web_drop_event__deps: ['$odelabBridge'],
  web_drop_event: function () {
    odelabBridge.keys.shift();
  },

  // The keys the screen takes (scripted-display names, each followed by a
  // space) and its help line, whenever they change.
  web_offer__deps: ['$odelabBridge'],
  web_offer: function (taken, help) {
    var page = odelabBridge.page;
    page.taken = UTF8ToString(taken).split(' ').filter(function (n) { return n; });
    page.help = UTF8ToString(help);
    if (page.offer)
      page.offer(page.taken, page.help);
  },

  // The page's title: the program's, naming the lab (UTF-8).
  web_set_title: function (title) {
    document.title = UTF8ToString(title);
  },

  // The screen's strings (the record above), whenever they change.
  web_record__deps: ['$odelabBridge'],
  web_record: function (record) {
    var page = odelabBridge.page;
    page.record = UTF8ToString(record);
    if (page.recorded)
      page.recorded(page.record);
  },

  // A sequence of tones, the audio log's lines (UTF-8), for the page.
  web_play_tones__deps: ['$odelabBridge'],
  web_play_tones: function (lines) {
    var page = odelabBridge.page;
    if (page.playTones)
      page.playTones(UTF8ToString(lines));
  },

  web_set_idle__deps: ['$odelabBridge'],
  web_set_idle: function (idle) {
    odelabBridge.page.idle = idle != 0;
  },

  // Draws `w` x `h` colour numbers through the 16 colours (`rgb`: 48 bytes);
  // `mono` tells outside checks which palette the picture is in.
  web_show__deps: ['$odelabBridge'],
  web_show: function (pixels, w, h, rgb, mono) {
    var b = odelabBridge;
    var canvas = b.canvas;
    if (canvas.width != w || canvas.height != h || !b.image) {
      canvas.width = w;
      canvas.height = h;
      b.context = canvas.getContext('2d');
      b.image = b.context.createImageData(w, h);
    }
    var lut = new Uint32Array(16);
    for (var i = 0; i < 16; i++)
      lut[i] = (0xFF000000 | HEAPU8[rgb + 3 * i + 2] << 16 | HEAPU8[rgb + 3 * i + 1] << 8
        | HEAPU8[rgb + 3 * i]) >>> 0;
    var out = new Uint32Array(b.image.data.buffer);
    var n = w * h;
    for (var j = 0; j < n; j++)
      out[j] = lut[HEAPU8[pixels + j] & 15];
    b.context.putImageData(b.image, 0, 0);
    b.page.frames = (b.page.frames | 0) + 1;
    b.page.monochrome = mono != 0;
  },

  // The 4:3 picture of `w` x `h` RGB pixels at `rgb`, given while
  // page.snapshot waits for it (odelab_snapshot calls it): copied out as
  // RGBA for an ImageData.
  web_take_snapshot__deps: ['$odelabBridge'],
  web_take_snapshot: function (rgb, w, h) {
    var n = w * h;
    var data = new Uint8ClampedArray(n * 4);
    for (var i = 0; i < n; i++) {
      data[4 * i] = HEAPU8[rgb + 3 * i];
      data[4 * i + 1] = HEAPU8[rgb + 3 * i + 1];
      data[4 * i + 2] = HEAPU8[rgb + 3 * i + 2];
      data[4 * i + 3] = 255;
    }
    odelabBridge.shot = { width: w, height: h, data: data };
  },
});
