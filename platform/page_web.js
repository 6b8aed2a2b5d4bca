// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the browser's platform layer (backend_web.cpp, sound_device_web.cpp,
// browser_web.cpp), linked in as an emscripten library. Events wait in a queue of the page's
// own, as records of nine numbers and a text, until the program takes them one at a time.
mergeInto(LibraryManager.library, {
  calvorin_page_start: function () {
    const page = Module.calvorinPage = Module.calvorinPage || {};
    page.events = [];
    page.canvases = {};
    page.textInput = false;
    page.top = -1;
    page.frames = 0;
    page.stage = document.getElementById('stage') || document.body;
    page.ratio = () => window.devicePixelRatio || 1;
    page.push = (record, text) => {
      page.events.push({record, text: text || ''});
      if (page.wake) {
        const wake = page.wake;
        page.wake = null;
        wake();
      }
    };
    // Kinds, as InputEvent::Kind numbers them.
    const kMouseDown = 0, kMouseUp = 1, kMouseMove = 2, kMouseLeave = 3, kKeyDown = 4,
          kText = 5, kMonitorsChanged = 12;
    const shift = (e) => (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) |
                         ((e.buttons & 1) ? 8 : 0) | ((e.buttons & 2) ? 16 : 0) |
                         ((e.buttons & 4) ? 32 : 0);
    const named = {
      Backspace: 8, Tab: 9, Enter: 13, Escape: 27, ' ': 32, PageUp: 33, PageDown: 34, End: 35,
      Home: 36, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Delete: 46,
    };
    const modifiers = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'OS', 'Dead'];
    page.fullScreen = () => {
      const root = document.documentElement;
      if (document.fullscreenElement) document.exitFullscreen();
      else if (root.requestFullscreen) root.requestFullscreen().catch(() => {});
    };
    window.addEventListener('keydown', (e) => {
      if (e.key === 'F11') {  // the browser's full screen, asked within the key's own event
        e.preventDefault();
        page.fullScreen();
        return;
      }
      if (modifiers.includes(e.key)) return;  // half of a shortcut meant for something else
      let key = named[e.key] || 0;
      if (!key && e.key.length === 1) {
        const c = e.key.toUpperCase();
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key = c.charCodeAt(0);
      }
      const us = /^Key[A-Z]$/.test(e.code) ? e.code.charCodeAt(3) : 0;
      if (!key && !us) key = 0x1FF;  // any other key: a press without a meaning of its own
      // The browser's own shortcuts (Ctrl+R, Ctrl+T...) stay the browser's.
      if ((e.ctrlKey || e.metaKey) && (!key || key === 0x1FF || (key >= 65 && key <= 90))) return;
      e.preventDefault();
      page.push([kKeyDown, -1, 0, 0, 0, shift(e), key, us, e.repeat ? 1 : 0]);
      if (page.textInput && [...e.key].length === 1 && !e.ctrlKey && !e.metaKey)
        page.push([kText, -1, 0, 0, 0, 0, 0, 0, 0], e.key);
    });
    let resizing = 0;
    window.addEventListener('resize', () => {
      // One notice for a drag of the window's edge, once it rests for a frame.
      cancelAnimationFrame(resizing);
      resizing = requestAnimationFrame(() => page.push([kMonitorsChanged, -1, 0, 0, 0, 0, 0, 0, 0]));
    });
    page.mouse = (canvas, id) => {
      const at = (e) => {
        const r = page.ratio();
        return [Math.floor(e.offsetX * r), Math.floor(e.offsetY * r)];
      };
      const button = (e) => (e.button === 2 ? 1 : e.button === 1 ? 2 : 0);
      canvas.addEventListener('mousedown', (e) => {
        e.preventDefault();
        page.push([kMouseDown, id, ...at(e), button(e), shift(e), 0, 0, 0]);
      });
      canvas.addEventListener('mouseup', (e) => {
        page.push([kMouseUp, id, ...at(e), button(e), shift(e), 0, 0, 0]);
      });
      canvas.addEventListener('mousemove', (e) => {
        page.push([kMouseMove, id, ...at(e), 0, shift(e), 0, 0, 0]);
      });
      canvas.addEventListener('mouseleave', () => page.push([kMouseLeave, id, 0, 0, 0, 0, 0, 0, 0]));
      canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    };
  },

  calvorin_page_width: function () {
    return Math.round(document.documentElement.clientWidth * (window.devicePixelRatio || 1));
  },
  calvorin_page_height: function () {
    return Math.round(document.documentElement.clientHeight * (window.devicePixelRatio || 1));
  },

  // Takes the next event into record (nine numbers) and text; 0 when none waits.
  calvorin_page_next_event: function (record, text, textSize) {
    const next = Module.calvorinPage.events.shift();
    if (!next) return 0;
    for (let i = 0; i < 9; ++i) HEAP32[(record >> 2) + i] = next.record[i];
    stringToUTF8(next.text, text, textSize);
    return 1;
  },

  // Suspends the program until an event waits, or for ms (without end when ms < 0).
  calvorin_page_wait: function (ms) {
    return Asyncify.handleAsync(() => new Promise((resolve) => {
      const page = Module.calvorinPage;
      if (page.events.length) return resolve();
      // page.timer: whether a timeout waits (the tests look: an idle game has none).
      let timer = 0;
      page.timer = ms >= 0;
      page.wake = () => {
        clearTimeout(timer);
        page.timer = false;
        resolve();
      };
      if (ms >= 0) {
        timer = setTimeout(() => {
          page.wake = null;
          page.timer = false;
          resolve();
        }, ms);
      }
    }));
  },

  // The canvas of window id: made the first time, placed at (x, y), w by h device pixels. A
  // canvas that takes a new size loses its picture: an exposure of the window follows.
  calvorin_page_place: function (id, x, y, w, h) {
    const page = Module.calvorinPage;
    let canvas = page.canvases[id];
    if (!canvas) {
      canvas = page.canvases[id] = document.createElement('canvas');
      canvas.className = 'window';
      canvas.dataset.window = id;
      canvas.style.position = 'absolute';
      canvas.style.display = 'none';
      page.stage.appendChild(canvas);
      page.mouse(canvas, id);
    }
    const r = page.ratio();
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      page.push([8, id, 0, 0, 0, 0, 0, 0, 0]);
    }
    canvas.style.left = (x / r) + 'px';
    canvas.style.top = (y / r) + 'px';
    canvas.style.width = (w / r) + 'px';
    canvas.style.height = (h / r) + 'px';
  },

  // Shows (on top of the others) or hides window id's canvas.
  calvorin_page_show: function (id, shown) {
    const page = Module.calvorinPage;
    const canvas = page.canvases[id];
    if (!canvas) return;
    canvas.style.display = shown ? 'block' : 'none';
    if (shown) canvas.style.zIndex = String(++page.top + 10);
  },

  calvorin_page_fill: function (id, x, y, w, h, r, g, b) {
    const canvas = Module.calvorinPage.canvases[id];
    if (!canvas || w <= 0 || h <= 0) return;
    const c = canvas.getContext('2d');
    c.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    c.fillRect(x, y, w, h);
  },

  // Puts w by h pixels of red, green, blue and alpha bytes at (x, y) of window id's canvas.
  calvorin_page_put: function (id, rgba, x, y, w, h) {
    const page = Module.calvorinPage;
    const canvas = page.canvases[id];
    if (!canvas) return;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels, w, h), x, y);
    // For the tests and benchmarks: when the first picture came, and how many have come.
    if (!page.frames++) page.firstFrame = performance.now();
  },

  calvorin_page_cursor: function (hand) {
    Module.calvorinPage.stage.style.cursor = hand ? 'pointer' : 'default';
  },

  calvorin_page_text_input: function (on) {
    Module.calvorinPage.textInput = !!on;
  },

  // The page's own words, in the player's language; and the line that says why the records are
  // not kept, where they are not (index.html found out before the program started).
  calvorin_page_words: function (ended, again, held, none, full) {
    const set = (id, text) => {
      const e = document.getElementById(id);
      if (e) e.textContent = text;
    };
    set('ended-words', UTF8ToString(ended));
    set('again', UTF8ToString(again));
    const button = document.getElementById('full');
    if (button) button.title = button.ariaLabel = UTF8ToString(full) + ' (F11)';
    const why = {held: held, none: none}[Module.calvorinStorage];
    if (why) {
      set('notice', UTF8ToString(why));
      document.getElementById('notice').style.display = 'block';
    }
  },

  // The program has ended: the page shows its own words for it.
  calvorin_page_ended: function () {
    const page = Module.calvorinPage;
    for (const id in page.canvases) page.canvases[id].remove();
    page.canvases = {};
    if (Module.calvorinEnded) Module.calvorinEnded();
  },

  // With noopener the browser gives no handle back, so a tab it blocked cannot be told from
  // one it opened: the request counts as made.
  calvorin_page_open: function (address) {
    window.open(UTF8ToString(address), '_blank', 'noopener');
    return 1;
  },

  // The sound: each clip decoded once by the browser and kept by its address; one plays at a
  // time, the newest start wins.
  calvorin_sound_start: function () {
    if (Module.calvorinSound) return;
    const sound = Module.calvorinSound = {buffers: new Map(), source: null, wanted: 0};
    sound.context = () => {
      if (!sound.audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        sound.audio = new Context();
      }
      return sound.audio;
    };
    sound.stop = () => {
      ++sound.wanted;
      if (sound.source) {
        sound.source.onended = null;
        try {
          sound.source.stop();
        } catch (e) {
          // never started: nothing to stop
        }
        sound.source = null;
      }
      sound.playing = false;
    };
    // Resolves when the clip has ended, was stopped, or cannot play.
    sound.play = (key, bytes, loop) => new Promise((ended) => {
      sound.stop();
      const audio = sound.context();
      if (!audio) return ended();
      const mine = sound.wanted;
      sound.playing = true;
      const start = (buffer) => {
        if (mine !== sound.wanted) return ended();  // a newer start, or a stop, came first
        const source = audio.createBufferSource();
        source.buffer = buffer;
        source.loop = !!loop;
        source.connect(audio.destination);
        source.onended = () => {
          if (sound.source === source) {
            sound.source = null;
            sound.playing = false;
          }
          ended();
        };
        sound.source = source;
        source.start();
      };
      const known = sound.buffers.get(key);
      if (known) return start(known);
      audio.decodeAudioData(bytes.slice().buffer).then((buffer) => {
        sound.buffers.set(key, buffer);
        start(buffer);
      }, () => {
        if (mine === sound.wanted) sound.playing = false;
        ended();
      });
    });
  },

  calvorin_sound_play: function (wav, size, loop) {
    Module.calvorinSound.play(wav, HEAPU8.subarray(wav, wav + size), loop);
  },

  // Suspends the program until the clip's end, ms at most: a page that may not sound yet
  // would never end it.
  calvorin_sound_play_to_end: function (wav, size, ms) {
    return Asyncify.handleAsync(() => Promise.race([
      Module.calvorinSound.play(wav, HEAPU8.subarray(wav, wav + size), 0),
      new Promise((resolve) => setTimeout(resolve, ms)),
    ]));
  },

  calvorin_sound_stop: function () {
    Module.calvorinSound.stop();
  },

  calvorin_sound_playing: function () {
    return Module.calvorinSound.playing ? 1 : 0;
  },
});
