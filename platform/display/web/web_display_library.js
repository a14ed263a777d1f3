// The page's half of the browser backend (an emscripten JS library): the canvas the windows are
// shown on, the page's input as a queue of our input events, waiting on the browser's clock, the
// clipboard. The page gives Module.canvas and Module.keyboardElement (a text area that takes the
// keys, so touch screens show a keyboard); layout and scaling are the page's.
mergeInto(LibraryManager.library, {
  $TW: {
    started: false,
    queue: [],
    waker: null,
    clipboard: '',
    controlHeld: false,
    // Kinds, in the order of InputEvent::Kind.
    MOVE: 0, DOWN: 1, UP: 2, KEYDOWN: 3, KEYUP: 4, CHAR: 5,

    // The virtual key (VK_...) of a DOM key event; 0 for keys our windows do not know.
    virtualKey: function(e) {
      var code = e.code || '';
      var m;
      if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
      if ((m = /^Digit([0-9])$/.exec(code))) return m[1].charCodeAt(0);
      if ((m = /^Numpad([0-9])$/.exec(code))) return 0x60 + Number(m[1]);
      if ((m = /^F([0-9]+)$/.exec(code)) && Number(m[1]) >= 1 && Number(m[1]) <= 12) return 0x6F + Number(m[1]);
      var keys = {
        Backspace: 0x08, Tab: 0x09, Enter: 0x0D, NumpadEnter: 0x0D, ShiftLeft: 0x10, ShiftRight: 0x10,
        ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12, Escape: 0x1B, Space: 0x20,
        PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26,
        ArrowRight: 0x27, ArrowDown: 0x28, Insert: 0x2D, Delete: 0x2E, NumpadMultiply: 0x6A,
        NumpadAdd: 0x6B, NumpadSubtract: 0x6D, NumpadDecimal: 0x6E, NumpadDivide: 0x6F,
        Equal: 0xBB, Comma: 0xBC, Minus: 0xBD, Period: 0xBE, Slash: 0xBF
      };
      if (code in keys) return keys[code];
      // No code (some virtual keyboards): the key's name alone.
      var named = {Backspace: 0x08, Enter: 0x0D, Tab: 0x09, Escape: 0x1B, Delete: 0x2E};
      return named[e.key] || 0;
    },
    // The Latin-1 character a key types, 0 for none.
    typed: function(e) {
      if (e.ctrlKey || e.altKey || e.metaKey || e.key.length !== 1) return 0;
      var c = e.key.charCodeAt(0);
      return c >= 0x20 && c <= 0xFF && c !== 0x7F ? c : 0;
    },
    push: function(kind, x, y, key, ch) {
      TW.queue.push([kind, x, y, key, ch]);
      if (TW.waker) TW.waker();
    },
    canvasPoint: function(e) {
      var canvas = Module['canvas'];
      var r = canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
      var y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
      return [x, y];
    },
    start: function() {
      if (TW.started) return;
      TW.started = true;
      var canvas = Module['canvas'];
      var keyboard = Module['keyboardElement'] || canvas;
      canvas.style.touchAction = 'none';
      canvas.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        keyboard.focus({preventScroll: true});
        if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
        var p = TW.canvasPoint(e);
        TW.push(TW.MOVE, p[0], p[1], 0, 0);
        TW.push(TW.DOWN, p[0], p[1], 0, 0);
      });
      canvas.addEventListener('pointermove', function(e) {
        var p = TW.canvasPoint(e);
        TW.push(TW.MOVE, p[0], p[1], 0, 0);
      });
      var up = function(e) {
        var p = TW.canvasPoint(e);
        TW.push(TW.UP, p[0], p[1], 0, 0);
      };
      canvas.addEventListener('pointerup', up);
      canvas.addEventListener('pointercancel', up);
      keyboard.addEventListener('keydown', function(e) {
        var key = TW.virtualKey(e);
        // Tab is the page's: it moves the browser's focus on to the page's own controls. The
        // window gives Tab no meaning, so it is not sent.
        if (key === 0x09) return;
        if (key === 0x11) TW.controlHeld = true;
        // Ctrl+V is left to the browser: its paste event brings the text (see below).
        if ((e.ctrlKey || e.metaKey) && key === 0x56) return;
        if (key === 0 && TW.typed(e) === 0) return;
        e.preventDefault();
        TW.push(TW.KEYDOWN, 0, 0, key, TW.typed(e));
      });
      keyboard.addEventListener('keyup', function(e) {
        var key = TW.virtualKey(e);
        if (key === 0x11) TW.controlHeld = false;
        if (key === 0 || ((e.ctrlKey || e.metaKey) && key === 0x56)) return;
        e.preventDefault();
        TW.push(TW.KEYUP, 0, 0, key, 0);
      });
      // Text from a virtual keyboard or an input method, which sends no key of its own.
      keyboard.addEventListener('input', function(e) {
        var text = keyboard.value || '';
        keyboard.value = '';
        for (var i = 0; i < text.length; ++i) {
          var c = text.charCodeAt(i);
          if (c >= 0x20 && c <= 0xFF) TW.push(TW.CHAR, 0, 0, 0, c);
        }
      });
      // A paste becomes Ctrl+V on our side, with the pasted text as the clipboard's.
      document.addEventListener('paste', function(e) {
        var data = e.clipboardData || window.clipboardData;
        if (!data) return;
        e.preventDefault();
        TW.clipboard = data.getData('text') || '';
        var held = TW.controlHeld;
        if (!held) TW.push(TW.KEYDOWN, 0, 0, 0x11, 0);
        TW.push(TW.KEYDOWN, 0, 0, 0x56, 0);
        TW.push(TW.KEYUP, 0, 0, 0x56, 0);
        if (!held) TW.push(TW.KEYUP, 0, 0, 0x11, 0);
      });
      // Keys held when the focus leaves are let go, or the window would think them down for good
      // (Shift+Tab leaves with Shift down).
      keyboard.addEventListener('blur', function() {
        TW.controlHeld = false;
        [0x10, 0x11, 0x12].forEach(function(key) { TW.push(TW.KEYUP, 0, 0, key, 0); });
      });
      // The page's accessible layer works the window as a user would: clicks at window pixels,
      // keys and typed text, through the same queue as the page's own input.
      Module['windowInput'] = {
        click: function(x, y) {
          TW.push(TW.MOVE, x, y, 0, 0);
          TW.push(TW.DOWN, x, y, 0, 0);
          TW.push(TW.UP, x, y, 0, 0);
        },
        key: function(key, ch) {
          TW.push(TW.KEYDOWN, 0, 0, key, ch || 0);
          TW.push(TW.KEYUP, 0, 0, key, 0);
        },
        hold: function(key) { TW.push(TW.KEYDOWN, 0, 0, key, 0); },
        release: function(key) { TW.push(TW.KEYUP, 0, 0, key, 0); },
        type: function(text) {
          for (var i = 0; i < text.length; ++i) {
            var c = text.charCodeAt(i);
            if (c >= 0x20 && c <= 0xFF) TW.push(TW.CHAR, 0, 0, 0, c);
          }
        }
      };
    }
  },

  tw_present__deps: ['$TW'],
  // Puts the part (x, y, w, h) of a canvas of width x height on the page's canvas; a canvas of a
  // new size comes whole.
  tw_present: function(ptr, width, height, x, y, w, h) {
    TW.start();
    var canvas = Module['canvas'];
    var resized = canvas.width !== width || canvas.height !== height;
    if (resized) {
      canvas.width = width;
      canvas.height = height;
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4);
    var image = new ImageData(new Uint8ClampedArray(pixels), w, h);
    canvas.getContext('2d').putImageData(image, x, y);
    if (resized && Module['onStageResize']) Module['onStageResize'](width, height);
    if (Module['onPresent']) Module['onPresent'](image, x, y);
  },

  tw_next_event__deps: ['$TW'],
  tw_next_event: function(ptr) {
    TW.start();
    var e = TW.queue.shift();
    if (!e) return 0;
    for (var i = 0; i < 5; ++i) HEAP32[(ptr >> 2) + i] = e[i];
    return 1;
  },

  // Sleeps until input arrives or `ms` pass (forever when negative), yielding to the browser.
  tw_wait__deps: ['$TW', '$safeSetTimeout'],
  tw_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      TW.start();
      var timer = null;
      var done = false;
      var go = function() {
        if (done) return;
        done = true;
        TW.waker = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp(0);
      };
      if (TW.queue.length) {
        safeSetTimeout(go, 0);
        return;
      }
      // Input wakes the program on the next turn of the event loop, not inside the handler.
      TW.waker = function() { TW.waker = null; safeSetTimeout(go, 0); };
      if (ms >= 0) timer = safeSetTimeout(go, ms);
    });
  },

  tw_clipboard__deps: ['$TW'],
  tw_clipboard: function(ptr, capacity) {
    var text = TW.clipboard;
    var n = 0;
    for (var i = 0; i < text.length; ++i) {
      var c = text.charCodeAt(i);
      if (c > 0xFF) continue;
      if (n < capacity) HEAPU8[ptr + n] = c;
      ++n;
    }
    return n;
  },

  tw_set_clipboard__deps: ['$TW'],
  tw_set_clipboard: function(ptr, length) {
    var text = '';
    for (var i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[ptr + i]);
    TW.clipboard = text;
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(function() {});
  }
});
