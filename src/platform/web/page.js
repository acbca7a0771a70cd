// The page around the browser's game: the start-up question, full screen,
// the keys and the pointer, the title, and the page shown once the game
// has ended.
mergeInto(LibraryManager.library, {
  $WebPage: {
    events: [],
    listening: false,
    over: false,        // the game has ended: the page's keys are the browser's again

    // The game's keys, numbered as the game's table orders them, by the
    // names page.cpp hands over when the page starts listening: a key's
    // code, or a letter, caught by what the key means rather than where
    // it sits (Shift or Caps Lock with r is still r).
    keyNames: [],
    keyOf: function(event) {
      for (var i = 0; i < WebPage.keyNames.length; i++) {
        var name = WebPage.keyNames[i];
        if (name.length === 1 ? (event.key || '').toLowerCase() === name : event.code === name) return i;
      }
      return -1;
    },
    keyNamed: function(name) {
      return WebPage.keyNames.indexOf(name);
    },

    // The browser scrolls the page with Space and the arrows; those keys
    // belong to the game.
    takesOverKey: function(key) {
      var name = WebPage.keyNames[key];
      return name === 'Space' || name.indexOf('Arrow') === 0;
    },

    // A position in the picture's own pixels (its size handed over by
    // page.cpp), wherever and however large the canvas is shown and at
    // whatever size its drawing buffer draws it; a position beyond the
    // picture is held at its edge.
    pictureWidth: 0,
    pictureHeight: 0,
    pictureXY: function(event) {
      var canvas = document.getElementById('canvas');
      var rect = canvas.getBoundingClientRect();
      var w = WebPage.pictureWidth, h = WebPage.pictureHeight;
      var x = Math.floor((event.clientX - rect.left) * w / rect.width);
      var y = Math.floor((event.clientY - rect.top) * h / rect.height);
      x = Math.min(Math.max(x, 0), w - 1);
      y = Math.min(Math.max(y, 0), h - 1);
      return [x, y];
    },

    // An event for the game: its kind, numbered as page.cpp numbers them
    // (kind.keyDown and the others), three numbers, and whether the press
    // was made of a tap or a click, whose release the game holds for a
    // frame (see page.cpp).
    kind: {},
    push: function(type, a, b, c, held) {
      if (!WebPage.over) WebPage.events.push([type, a, b, c, held ? 1 : 0]);
    },

    // What a finger on the picture stands for on the game's screen (see
    // platform.h), numbered as the game numbers them: touch.nothing,
    // touch.points (the left button where it touches) or touch.holdsSpace;
    // touchNames, the same by the names the stylesheet knows. Nothing
    // until the game says otherwise.
    touch: {},
    touchNames: {},
    touchMeaning: null,
    touches: {},        // what each finger on the picture pressed
    spaceFingers: 0,

    // A finger on the menu aims at the stage or the button it is nearest
    // to (see fingers.cpp): within 24 CSS px of a stage's centre, and the
    // random button answering 48 CSS px high, however small the picture
    // is shown. The mouse keeps the game's own exact squares.
    kFingerReach: 24,
    kFingerTargetHigh: 48,
    aimFinger: function(p) {
      var rect = document.getElementById('canvas').getBoundingClientRect();
      var perCssPixel = rect.width > 0 ? WebPage.pictureWidth / rect.width : 1;
      var aimed = Module['_webAimFinger'](p[0], p[1], WebPage.kFingerReach * perCssPixel,
                                          WebPage.kFingerTargetHigh * perCssPixel);
      return [aimed % WebPage.pictureWidth, Math.floor(aimed / WebPage.pictureWidth)];
    },

    touchDown: function(touch) {
      var meaning = WebPage.touchMeaning, p = WebPage.pictureXY(touch);
      if (meaning === WebPage.touch.points) p = WebPage.aimFinger(p);
      WebPage.touches[touch.identifier] = meaning;
      if (meaning === WebPage.touch.points) {
        WebPage.push(WebPage.kind.motion, p[0], p[1], 0, false);
        WebPage.push(WebPage.kind.buttonDown, 1, p[0], p[1], true);
      } else if (meaning === WebPage.touch.holdsSpace && WebPage.spaceFingers++ === 0) {
        WebPage.push(WebPage.kind.keyDown, WebPage.keyNamed('Space'), 0, 0, true);
      }
    },

    touchMove: function(touch) {
      if (WebPage.touches[touch.identifier] !== WebPage.touch.points) return;
      var p = WebPage.aimFinger(WebPage.pictureXY(touch));
      WebPage.push(WebPage.kind.motion, p[0], p[1], 0, false);
    },

    // A finger lets go of what it pressed, whatever the screen is now.
    touchUp: function(touch) {
      var meaning = WebPage.touches[touch.identifier];
      delete WebPage.touches[touch.identifier];
      if (meaning === WebPage.touch.points) {
        var p = WebPage.aimFinger(WebPage.pictureXY(touch));
        WebPage.push(WebPage.kind.buttonUp, 1, p[0], p[1], true);
      } else if (meaning === WebPage.touch.holdsSpace && --WebPage.spaceFingers === 0) {
        WebPage.push(WebPage.kind.keyUp, WebPage.keyNamed('Space'), 0, 0, true);
      }
    },

    // The on-screen buttons press the game's keys (data-key: the key's
    // name, as keyNames has it) for as long as they are held; the page's
    // pointer events serve fingers and the mouse alike.
    listenToButtons: function() {
      var buttons = document.querySelectorAll('#controls button');
      for (var i = 0; i < buttons.length; i++) (function(button) {
        var key = WebPage.keyNamed(button.dataset.key), down = false;
        function release() {
          if (!down) return;
          down = false;
          button.classList.remove('down');
          WebPage.push(WebPage.kind.keyUp, key, 0, 0, true);
        }
        button.addEventListener('pointerdown', function(event) {
          event.preventDefault();
          if (down) return;
          down = true;
          button.classList.add('down');
          WebPage.push(WebPage.kind.keyDown, key, 0, 0, true);
        });
        button.addEventListener('pointerup', release);
        button.addEventListener('pointercancel', release);
        button.addEventListener('pointerleave', release);
        // No mouse events follow a finger (the pointerdown above says so),
        // and the stylesheet's touch-action keeps the browser's gestures
        // off the buttons; a touch the browser has made uncancelable is
        // left alone rather than refused with a console warning.
        button.addEventListener('touchstart', WebPage.refuseTouch, {passive: false});
        button.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      })(buttons[i]);
    },

    refuseTouch: function(event) {
      if (event.cancelable) event.preventDefault();
    },

    // In full screen Escape is the browser's: every browser leaves full
    // screen with it, and the game, which would take the same press as
    // its own Escape (and end on the menu), must not see it. Its release
    // goes with it. Out of full screen Escape is the game's again.
    escapeForBrowser: false,
    browserTakesKey: function(event, key) {
      if (WebPage.keyNames[key] !== 'Escape') return false;
      if (event.type === 'keydown') {
        if (event.repeat) return WebPage.escapeForBrowser;
        WebPage.escapeForBrowser = !!document.fullscreenElement;
        return WebPage.escapeForBrowser;
      }
      var taken = WebPage.escapeForBrowser;
      WebPage.escapeForBrowser = false;
      return taken;
    },

    // DOM buttons count from 0 (left, middle, right), SDL's from 1.
    listen: function() {
      if (WebPage.listening) return;
      WebPage.listening = true;
      var canvas = document.getElementById('canvas');
      window.addEventListener('keydown', function(event) {
        var key = WebPage.keyOf(event);
        if (key < 0 || WebPage.over || WebPage.browserTakesKey(event, key)) return;
        if (WebPage.takesOverKey(key)) event.preventDefault();
        if (event.repeat) return;
        WebPage.push(WebPage.kind.keyDown, key, 0, 0, false);
      });
      window.addEventListener('keyup', function(event) {
        var key = WebPage.keyOf(event);
        if (key < 0 || WebPage.over || WebPage.browserTakesKey(event, key)) return;
        if (WebPage.takesOverKey(key)) event.preventDefault();
        WebPage.push(WebPage.kind.keyUp, key, 0, 0, false);
      });
      canvas.addEventListener('mousemove', function(event) {
        var p = WebPage.pictureXY(event);
        WebPage.push(WebPage.kind.motion, p[0], p[1], 0, false);
      });
      canvas.addEventListener('mousedown', function(event) {
        var p = WebPage.pictureXY(event);
        canvas.focus();
        WebPage.push(WebPage.kind.buttonDown, event.button + 1, p[0], p[1], true);
      });
      // A button let go beyond the picture still lets go.
      window.addEventListener('mouseup', function(event) {
        var p = WebPage.pictureXY(event);
        WebPage.push(WebPage.kind.buttonUp, event.button + 1, p[0], p[1], true);
      });
      canvas.addEventListener('contextmenu', function(event) {
        event.preventDefault();
      });
      // The wheel comes as buttons 4 (up) and 5 (down), pressed and let go.
      canvas.addEventListener('wheel', function(event) {
        if (event.deltaY === 0) return;
        var p = WebPage.pictureXY(event);
        var button = event.deltaY < 0 ? 4 : 5;
        WebPage.push(WebPage.kind.buttonDown, button, p[0], p[1], false);
        WebPage.push(WebPage.kind.buttonUp, button, p[0], p[1], false);
      }, {passive: true});
      // Fingers on the picture: no scrolling, zooming or mouse events
      // made of them by the browser.
      function each(handler) {
        return function(event) {
          WebPage.refuseTouch(event);
          for (var i = 0; i < event.changedTouches.length; i++) handler(event.changedTouches[i]);
        };
      }
      canvas.addEventListener('touchstart', each(WebPage.touchDown), {passive: false});
      canvas.addEventListener('touchmove', each(WebPage.touchMove), {passive: false});
      canvas.addEventListener('touchend', each(WebPage.touchUp), {passive: false});
      canvas.addEventListener('touchcancel', each(WebPage.touchUp), {passive: false});
      WebPage.listenToButtons();
    },

    // The element's text drawn as the desktop's question draws it, with
    // the question's glyphs, black by their coverage, placed as there:
    // centred at (centreX, baseline) of its box, or, with a box height,
    // on the baseline that centres the font's cell in it. On a screen of
    // density 2 or 3 the glyphs are the font's at that many times its
    // size, one texel to each of the screen's pixels (placed as the
    // desktop places the 1x ones, in CSS pixels); a density beyond the
    // sizes the game has glyphs for gets the nearest of them, which the
    // game says. The text stays the element's accessible name. Without
    // the glyphs the page's own text stays.
    labelWithGlyphs: function(element, text, centreX, baseline, boxHeight) {
      var bytes = text.length * 4 + 1, name = Module['_malloc'](bytes);
      stringToUTF8(text, name, bytes);
      var pixels = Module['_webQuestionText'](name, Math.round(window.devicePixelRatio || 1));
      Module['_free'](name);
      if (!pixels) return;
      var size = Module['_webQuestionTextSize']() >> 2;
      var width = HEAP32[size], height = HEAP32[size + 1], ascent = HEAP32[size + 2];
      var density = HEAP32[size + 3];
      // The layout in CSS pixels: at density 1 the desktop's, to the pixel.
      var cssWidth = width / density, cssHeight = height / density, cssAscent = ascent / density;
      if (boxHeight !== undefined) baseline = ((boxHeight + cssAscent - (cssHeight - cssAscent)) / 2) | 0;
      var canvas = document.createElement('canvas');
      canvas.width = Math.max(width, 1);
      canvas.height = Math.max(height, 1);
      canvas.style.width = Math.max(width, 1) / density + 'px';
      canvas.style.height = Math.max(height, 1) / density + 'px';
      canvas.className = 'glyphs';
      // Placed from the box's outer edge, as the desktop places it, not
      // from inside its border, on a whole pixel of the screen.
      canvas.style.left = (centreX - Math.floor(cssWidth / 2 * density) / density - element.clientLeft) + 'px';
      canvas.style.top = (baseline - cssAscent - element.clientTop) + 'px';
      var context = canvas.getContext('2d');
      var image = context.createImageData(canvas.width, canvas.height);
      for (var i = 0; i < width * height; i++) image.data[i * 4 + 3] = HEAPU8[pixels + i];
      context.putImageData(image, 0, 0);
      element.setAttribute('aria-label', text);
      element.textContent = '';
      element.appendChild(canvas);
    },

    // The canvas in full screen: the page's screen element takes the whole
    // display and the stylesheet scales the 4:3 picture into it between
    // black bars. Escape leaves it, as the browser says it does. A phone
    // is asked to turn to landscape where its browser can lock it there.
    enterFullScreen: function() {
      var screen = document.getElementById('screen');
      if (!screen || !screen.requestFullscreen) return;
      screen.requestFullscreen({navigationUI: 'hide'}).then(WebPage.lockLandscape, function(error) {
        console.log('Full screen refused (' + error.message + '); playing in the page');
      });
    },

    // Where the screen can turn: only a touch screen's (a desktop's
    // window is not turned), and a refusal changes nothing.
    lockLandscape: function() {
      var orientation = window.screen && window.screen.orientation;
      if (!orientation || !orientation.lock || !(navigator.maxTouchPoints > 0)) return;
      orientation.lock('landscape').catch(function() {});
    },
  },

  // The kinds of the events handed to the game and the meanings of a
  // finger, as the game numbers them.
  webPageNumberEvents__deps: ['$WebPage'],
  webPageNumberEvents: function(keyDown, keyUp, motion, buttonDown, buttonUp) {
    WebPage.kind = {keyDown: keyDown, keyUp: keyUp, motion: motion, buttonDown: buttonDown, buttonUp: buttonUp};
  },

  webPageNumberTouchMeanings__deps: ['$WebPage'],
  webPageNumberTouchMeanings: function(nothing, points, holdsSpace) {
    WebPage.touch = {nothing: nothing, points: points, holdsSpace: holdsSpace};
    WebPage.touchNames = {};
    WebPage.touchNames[nothing] = 'nothing';
    WebPage.touchNames[points] = 'points';
    WebPage.touchNames[holdsSpace] = 'space';
  },

  webPageListen__deps: ['$WebPage'],
  webPageListen: function(keyNames, pictureWidth, pictureHeight) {
    WebPage.keyNames = UTF8ToString(keyNames).split(' ');
    WebPage.pictureWidth = pictureWidth;
    WebPage.pictureHeight = pictureHeight;
    WebPage.listen();
  },

  // Fills out[0..4] with the oldest waiting event: its kind, its three
  // numbers and whether it was made of a tap or a click (see push).
  webPageNextEvent__deps: ['$WebPage'],
  webPageNextEvent: function(out) {
    var event = WebPage.events.shift();
    if (!event) return 0;
    for (var i = 0; i < 5; i++) HEAP32[(out >> 2) + i] = event[i];
    return 1;
  },

  // The on-screen buttons are the level's: the page shows them (once it
  // was touched) only while a level is on.
  webPageSetTouchMeaning__deps: ['$WebPage'],
  webPageSetTouchMeaning: function(meaning) {
    WebPage.touchMeaning = meaning;
    document.documentElement.dataset.touch = WebPage.touchNames[meaning] || 'nothing';
  },

  webPageVisible: function() {
    return document.visibilityState !== 'hidden' ? 1 : 0;
  },

  webPageSetTitle: function(title) {
    document.title = UTF8ToString(title);
  },

  // The question as the desktop asks it, a message box's keys included:
  // Yes and No by mouse; Tab, Shift+Tab, Left and Right move the focus
  // (and its blue frame) between them, Return and Space answer the one
  // focused, y and n answer Yes and No, Escape answers No. The answer goes
  // to the game's webQuestionAnswered; Yes enters full screen at once,
  // since the click or key press is the gesture the browser asks for. The
  // game hands over the box's title and texts and the desktop question's
  // layout, in its body's pixels: its size, the question's baseline, the
  // buttons' size, top and left edges.
  webPageAsk__deps: ['$WebPage'],
  webPageAsk: function(title, text, yesLabel, noLabel, width, height, textBaseline, buttonTop,
                       buttonWidth, buttonHeight, yesLeft, noLeft) {
    var question = document.getElementById('question');
    var questionText = document.getElementById('question-text');
    var yes = document.getElementById('yes');
    var no = document.getElementById('no');
    var answered = false;
    function answer(fullScreen) {
      if (answered) return;
      answered = true;
      window.removeEventListener('keydown', onKey, true);
      question.hidden = true;
      if (fullScreen) WebPage.enterFullScreen();
      document.getElementById('canvas').focus();
      Module['_webQuestionAnswered'](fullScreen ? 1 : 0);
    }
    // The focus stays on one of the two buttons, whatever had it before.
    function focused() { return document.activeElement === no ? no : yes; }
    function onKey(event) {
      switch (event.code) {
        case 'Tab': (focused() === yes ? no : yes).focus(); break;
        case 'ArrowLeft': yes.focus(); break;
        case 'ArrowRight': no.focus(); break;
        case 'Enter': case 'NumpadEnter': case 'Space': answer(focused() === yes); break;
        case 'KeyY': answer(true); break;
        case 'KeyN': case 'Escape': answer(false); break;
        default: return;
      }
      // The question's keys are its own: neither the page nor the game
      // sees them.
      event.preventDefault();
      event.stopPropagation();
    }
    function place(element, left, top, w, h) {
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      element.style.width = w + 'px';
      element.style.height = h + 'px';
    }
    text = UTF8ToString(text);
    yesLabel = UTF8ToString(yesLabel);
    noLabel = UTF8ToString(noLabel);
    document.getElementById('question-title').textContent = UTF8ToString(title);
    questionText.textContent = text;
    yes.textContent = yesLabel;
    no.textContent = noLabel;
    var body = question.querySelector('.body');
    body.style.width = width + 'px';
    body.style.height = height + 'px';
    place(questionText, 0, 0, width, height);
    place(yes, yesLeft, buttonTop, buttonWidth, buttonHeight);
    place(no, noLeft, buttonTop, buttonWidth, buttonHeight);
    yes.onclick = function() { answer(true); };
    no.onclick = function() { answer(false); };
    window.addEventListener('keydown', onKey, true);
    question.hidden = false;
    // The page's own text, kept where the glyphs are missing, stands on
    // about the question's baseline: one font size above it.
    questionText.style.paddingTop = (textBaseline - parseFloat(getComputedStyle(questionText).fontSize)) + 'px';
    // Laid out once the question is shown, so the borders can be measured.
    WebPage.labelWithGlyphs(questionText, text, width / 2, textBaseline);
    WebPage.labelWithGlyphs(yes, yesLabel, buttonWidth / 2, 0, buttonHeight);
    WebPage.labelWithGlyphs(no, noLabel, buttonWidth / 2, 0, buttonHeight);
    yes.focus();
  },

  // The value of a parameter of the page's address, or nothing (0).
  webPageParameter: function(name, out, size) {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    stringToUTF8(value, out, size);
    return 1;
  },

  webPageFirstFrame: function() {
    if (window.glidonautFirstFrameMs === undefined) window.glidonautFirstFrameMs = performance.now();
  },

  webPageSceneNames: function(names) {
    window.glidonautScenes = UTF8ToString(names).split(' ');
  },

  webPageSceneDrawn: function(name) {
    document.documentElement.dataset.scene = UTF8ToString(name);
  },

  webPageBenchDone: function(json) {
    window.glidonautBench = JSON.parse(UTF8ToString(json));
  },

  // A game that cannot start says why on the page, not only in the console.
  webPageFail: function(message) {
    document.getElementById('screen').hidden = true;
    var failed = document.getElementById('failed');
    failed.textContent = UTF8ToString(message);
    failed.hidden = false;
    document.documentElement.dataset.failed = '1';
    document.documentElement.dataset.failedAtMs = Math.round(performance.now());
  },

  // The game's window taken away (quitSdl): full screen is left and the
  // canvas goes from the page.
  webPageCloseWindow: function() {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
    document.getElementById('screen').hidden = true;
  },

  // The game's sound taken away (quitSdl): SDL's output in the browser is
  // its Web Audio context, which SDL itself never closes.
  webPageCloseSound__deps: ['$SDL'],
  webPageCloseSound: function() {
    if (SDL.audioContext && SDL.audioContext.close) SDL.audioContext.close().catch(function() {});
  },

  // Nothing of the game goes on after its end, its window and sound gone
  // already: the page's keys are the browser's again and the page says so.
  webPageEnd__deps: ['$WebPage'],
  webPageEnd: function() {
    WebPage.over = true;
    WebPage.events = [];
    document.getElementById('ended').hidden = false;
    document.documentElement.dataset.ended = '1';
  },
});
