// @ts-check
// The page's own controls on a touch screen: Left, Right and Start as buttons in the room the
// picture leaves free, a button for fullscreen and one that switches between the close-up and
// the whole device. A finger on a button holds that control's key in the game, through
// Module._pomalune_hold, for as long as it stays there: the game's own repeat steers, and two
// fingers hold two keys. The page takes no gesture of its own.
//
// Where the whole device would leave the LCD small (a phone), the canvas shows a close-up: the
// LCD in its frame, a rectangle of the logical screen that the engine fits and rescales as it
// fits the whole screen (Module.shown), widened up and down into the room the controls leave.
"use strict";

(() => {
  /** @typedef {{x: number, y: number, w: number, h: number}} Box */

  const margin = 12;     // CSS px between a button and the edges around it
  const band = 88;       // the least room for the controls, CSS px across: 64 px buttons
  const comfortable = 88;  // the Left and Right buttons that a large screen affords, CSS px
  const largest = 112;   // the largest Left and Right buttons, CSS px
  const smallest = 48;   // the smallest button a finger can be sure of, CSS px
  const cornerSize = 48;  // the side of the fullscreen and close-up buttons, CSS px
  // The LCD's frame (the close-up's rectangle) is too small to read when narrower than this
  // in CSS px: its text would be under 9 px tall.
  const readable = 430;

  const game = /** @type {Game} */ (/** @type {any} */ (window).Module);
  const canvas = game.canvas;
  const buttons = [0, 1, 2].map((c) =>
    /** @type {HTMLElement} */ (document.querySelector(`[data-control="${c}"]`)));
  const controls = /** @type {HTMLElement} */ (document.getElementById("controls"));
  const full = /** @type {HTMLElement} */ (document.getElementById("fullscreen"));
  const closeUpButton = /** @type {HTMLElement} */ (document.getElementById("closeup"));
  const poster = /** @type {HTMLElement} */ (document.getElementById("poster"));
  const posterImage = /** @type {HTMLElement} */ (poster.querySelector("img"));

  // The game's logical screen and its close-up, as the build wrote them into the page's style
  // (tools/page_css); without them the page shows the whole screen.
  const style = getComputedStyle(document.documentElement);
  /** @param {string} name */
  const numbers = (name) => style.getPropertyValue(name).trim().split(/\s+/).map(Number);
  const [screenW] = numbers("--screen-w"), [screenH] = numbers("--screen-h");
  const [cx0, cy0, cx1, cy1] = numbers("--close-up");
  const closeUp = [cx0, cy0, cx1, cy1].every(Number.isFinite) && cx1 > cx0 && cy1 > cy0 ?
    { x0: cx0, y0: cy0, x1: cx1, y1: cy1 } : null;
  const known = Number.isFinite(screenW) && Number.isFinite(screenH) && screenW > 0 && screenH > 0;

  // What the page holds of each control, and the control under each pointer on one.
  const held = [false, false, false];
  /** @type {Map<number, number>} */
  const pointers = new Map();
  // Whether the player chose the whole device where the page offers the close-up.
  let wholeChosen = false;

  /** @param {number} c @param {boolean} on */
  function hold(c, on) {
    if (held[c] === on) return;
    held[c] = on;
    buttons[c].classList.toggle("held", on);
    if (game.running && game._pomalune_hold) game._pomalune_hold(c, on ? 1 : 0);
  }
  function update() {
    const want = [false, false, false];
    pointers.forEach((c) => { if (c >= 0) want[c] = true; });
    want.forEach((on, c) => hold(c, on));
  }
  /** @param {number} x @param {number} y */
  function controlAt(x, y) {
    const e = document.elementFromPoint(x, y);
    const b = e ? /** @type {HTMLElement | null} */ (e.closest("[data-control]")) : null;
    return b && !controls.hidden ? Number(b.dataset.control) : -1;
  }
  function releaseAll() {
    pointers.clear();
    update();
  }

  // Gives `e` the box `b` in CSS px, its edges on whole device pixels so that they stay sharp
  // at any pixel ratio.
  /** @param {HTMLElement} e @param {Box} b */
  const place = (e, b) => {
    const r = window.devicePixelRatio || 1;
    /** @param {number} v */
    const snap = (v) => Math.round(v * r) / r;
    e.style.left = `${snap(b.x)}px`;
    e.style.top = `${snap(b.y)}px`;
    e.style.width = `${snap(b.x + b.w) - snap(b.x)}px`;
    e.style.height = `${snap(b.y + b.h) - snap(b.y)}px`;
  };
  /** @param {Box} a @param {Box} b */
  const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;

  // The scale at which a picture of w x h logical pixels fits a box of bw x bh CSS px.
  /** @param {number} w @param {number} h @param {number} bw @param {number} bh */
  const fitScale = (w, h, bw, bh) => Math.min(bw / w, bh / h);

  // The canvas's box and the buttons' boxes for a picture of w x h logical pixels, with the
  // controls either in side bands or in a band below, whichever leaves the picture larger;
  // where the picture leaves that room free anyway, the canvas's box gives it the same size
  // and place as the whole page would. A band grows to `want` px buttons while the picture's
  // scale stays at least `keep`.
  /** @param {number} vw @param {number} vh @param {number} w @param {number} h @param {number} keep */
  function banded(vw, vh, w, h, keep) {
    /** @param {number} least */
    const bands = (least) => {
      const side = Math.floor(Math.max(least, (vw - vh * w / h) / 2));
      const below = Math.floor(Math.max(least, (vh - vw * h / w) / 2));
      return { side, below, sideScale: fitScale(w, h, vw - 2 * side, vh),
               belowScale: fitScale(w, h, vw, vh - below) };
    };
    let b = bands(band);
    const roomy = bands(comfortable + 2 * margin);
    if (Math.max(roomy.sideScale, roomy.belowScale) >= keep) b = roomy;
    /** @type {Box[]} */
    const rects = [];
    /** @type {Box} */
    let canvasBox;
    if (b.sideScale >= b.belowScale) {
      // Landscape: Left in the left band and Right in the right one, low, where the thumbs
      // rest; Start high in the right band.
      const side = b.side;
      canvasBox = { x: side, y: 0, w: vw - 2 * side, h: vh };
      const s = Math.max(smallest, Math.min(largest, side - 2 * margin, Math.floor((vh - 3 * margin) / 2)));
      const low = Math.min(vh - margin - s, Math.round(vh * 0.62 - s / 2));
      rects[0] = { x: Math.round((side - s) / 2), y: low, w: s, h: s };
      rects[1] = { x: vw - side + Math.round((side - s) / 2), y: low, w: s, h: s };
      const startH = Math.max(smallest, Math.round(s / 2));
      rects[2] = { x: rects[1].x, w: s, h: startH,
                   y: Math.max(margin, Math.min(low - margin - startH, Math.round(vh * 0.22 - startH / 2))) };
    } else {
      // Portrait, or a screen as wide as the picture: a band below it, Left at its left end,
      // Right at its right end and Start between them.
      const below = b.below;
      canvasBox = { x: 0, y: 0, w: vw, h: vh - below };
      const s = Math.max(smallest, Math.min(largest, below - 2 * margin, Math.floor((vw - 4 * margin) / 3.5)));
      const top = vh - below + Math.round((below - s) / 2);
      rects[0] = { x: margin, y: top, w: s, h: s };
      rects[1] = { x: vw - margin - s, y: top, w: s, h: s };
      const startW = Math.round(s * 1.25), startH = Math.max(smallest, Math.round(s / 2));
      rects[2] = { x: Math.round((vw - startW) / 2), y: vh - below + Math.round((below - startH) / 2),
                   w: startW, h: startH };
    }
    return { canvasBox, rects };
  }

  // The close-up's rectangle of the logical screen for a viewport of vw x vh CSS px: the LCD's
  // frame, made taller, as far as the screen goes, to fill the height that the controls leave.
  /** @param {{x0: number, y0: number, x1: number, y1: number}} frame @param {number} vw @param {number} vh */
  function closeUpSource(frame, vw, vh) {
    const fw = frame.x1 - frame.x0, fh = frame.y1 - frame.y0;
    const { canvasBox } = banded(vw, vh, fw, fh, 0);
    // Upright, the frame fills the width and the buttons below keep a band of their largest
    // size; on its side, the frame already fills the height.
    if (canvasBox.w !== vw) return frame;
    const s = vw / fw;
    const h = Math.min(screenH, Math.max(fh, Math.floor((vh - largest - 2 * margin) / s)));
    const y0 = Math.max(0, Math.min(screenH - h, Math.round((frame.y0 + frame.y1 - h) / 2)));
    return { x0: frame.x0, y0, x1: frame.x1, y1: y0 + h };
  }

  // Lays the page out for its viewport: the canvas, what it shows, the controls, the corner
  // buttons and the picture shown until the first frame.
  function layout() {
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    /** @type {Box[]} */
    let rects = [];
    /** @type {Box} */
    let canvasBox = { x: 0, y: 0, w: vw, h: vh };
    let source = { x0: 0, y0: 0, x1: screenW, y1: screenH };
    let offered = false;
    if (!controls.hidden && known) {
      const whole = banded(vw, vh, screenW, screenH, 0);
      const wholeScale = fitScale(screenW, screenH, whole.canvasBox.w, whole.canvasBox.h);
      offered = closeUp !== null && (closeUp.x1 - closeUp.x0) * wholeScale < readable;
      let chosen = whole;
      if (offered && closeUp && !wholeChosen) {
        source = closeUpSource(closeUp, vw, vh);
        chosen = banded(vw, vh, source.x1 - source.x0, source.y1 - source.y0, 0);
      } else if (closeUp) {
        // Larger buttons where the LCD stays readable with them.
        chosen = banded(vw, vh, screenW, screenH, readable / (closeUp.x1 - closeUp.x0));
      }
      canvasBox = chosen.canvasBox;
      rects = chosen.rects;
      buttons.forEach((b, c) => place(b, rects[c]));
    }
    const isCloseUp = source.x1 - source.x0 < screenW || source.y1 - source.y0 < screenH;
    game.shown = isCloseUp ? [source.x0, source.y0, source.x1, source.y1] : null;
    // The engine measures the canvas in device pixels itself.
    if (rects.length) {
      place(canvas, canvasBox);
      place(poster, canvasBox);
    } else {
      canvas.removeAttribute("style");
      poster.removeAttribute("style");
    }
    // Where the picture lies in the canvas's box, in CSS px.
    const sw = source.x1 - source.x0, sh = source.y1 - source.y0;
    const s = known ? fitScale(sw, sh, canvasBox.w, canvasBox.h) : 0;
    const picture = known ? { x: canvasBox.x + (canvasBox.w - sw * s) / 2, y: canvasBox.y + (canvasBox.h - sh * s) / 2,
                              w: sw * s, h: sh * s } : canvasBox;
    poster.classList.toggle("cut", isCloseUp);
    poster.classList.add("placed");
    if (isCloseUp) {
      place(posterImage, { x: picture.x - canvasBox.x - source.x0 * s, y: picture.y - canvasBox.y - source.y0 * s,
                           w: screenW * s, h: screenH * s });
    } else {
      posterImage.removeAttribute("style");
    }
    closeUpButton.classList.toggle("on", isCloseUp);
    closeUpButton.setAttribute("aria-label", isCloseUp ? "Whole device" : "Close-up");
    // The part of the picture that a corner button may never cover: the LCD in its frame in a
    // close-up, else the whole device.
    const keep = isCloseUp && closeUp ?
      { x: picture.x + (closeUp.x0 - source.x0) * s, y: picture.y + (closeUp.y0 - source.y0) * s,
        w: (closeUp.x1 - closeUp.x0) * s, h: (closeUp.y1 - closeUp.y0) * s } : picture;
    placeCorners(vw, vh, picture, keep, rects, offered);
  }

  // The fullscreen and close-up buttons go to the first corners where they cover neither the
  // picture nor another button, else between Start and Right; failing those, to a corner
  // where they cover only the casing round `keep`; where none is free they stay hidden.
  /** @param {number} vw @param {number} vh @param {Box} picture @param {Box} keep @param {Box[]} rects @param {boolean} closeUpOffered */
  function placeCorners(vw, vh, picture, keep, rects, closeUpOffered) {
    // An app installed to show fullscreen needs no button; a page that the button took there
    // needs it to come back.
    const alreadyFull = matchMedia("(display-mode: fullscreen)").matches && !document.fullscreenElement;
    const fullOffered = document.fullscreenEnabled && !alreadyFull && (!controls.hidden || fullWanted);
    const spots = [
      { x: vw - margin - cornerSize, y: margin }, { x: margin, y: margin },
      { x: vw - margin - cornerSize, y: vh - margin - cornerSize }, { x: margin, y: vh - margin - cornerSize },
    ];
    if (rects.length) {
      spots.push({ x: Math.round((rects[2].x + rects[2].w + rects[1].x - cornerSize) / 2),
                   y: rects[2].y + Math.round((rects[2].h - cornerSize) / 2) });
    }
    /** @type {Box[]} */
    const placed = [];
    /** @param {Box[]} avoid */
    const free = (avoid) => {
      for (const at of spots) {
        const r = { x: at.x, y: at.y, w: cornerSize, h: cornerSize };
        const room = { x: r.x - 4, y: r.y - 4, w: r.w + 8, h: r.h + 8 };
        if (!avoid.some((b) => overlaps(room, b))) return r;
      }
      return null;
    };
    for (const [button, wanted] of /** @type {[HTMLElement, boolean][]} */ ([[full, fullOffered], [closeUpButton, closeUpOffered]])) {
      const spot = wanted ? free([picture, ...rects, ...placed]) || free([keep, ...rects, ...placed]) : null;
      button.hidden = !spot;
      if (spot) {
        place(button, spot);
        placed.push(spot);
      }
    }
    const on = Boolean(document.fullscreenElement);
    full.setAttribute("aria-label", on ? "Leave fullscreen" : "Fullscreen");
    full.classList.toggle("on", on);
  }

  // A mouse that moves shows the fullscreen button for a while, where there is room for it.
  let fullWanted = false;
  let fullTimer = 0;
  function wantFullscreen() {
    fullWanted = true;
    clearTimeout(fullTimer);
    fullTimer = window.setTimeout(() => {
      fullWanted = false;
      layout();
    }, 3000);
    if (full.hidden) layout();
  }

  function showControls() {
    if (!controls.hidden) return;
    controls.hidden = false;
    layout();
  }

  document.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "touch") showControls();
    const c = controlAt(e.clientX, e.clientY);
    if (c < 0) return;
    // The game keeps the focus, and the button gives no mouse events of its own.
    e.preventDefault();
    pointers.set(e.pointerId, c);
    update();
  });
  // A finger that slides from one button to another holds the one it is on. WebKit tells of a
  // mouse that stayed where it was (as the page leaves fullscreen) with a pointermove at the
  // same spot: only a mouse that moves shows the fullscreen button.
  let mouseAt = "";
  document.addEventListener("pointermove", (e) => {
    const at = e.clientX + " " + e.clientY;
    if (e.pointerType === "mouse" && !e.buttons && at !== mouseAt) wantFullscreen();
    if (e.pointerType === "mouse") mouseAt = at;
    if (!pointers.has(e.pointerId)) return;
    pointers.set(e.pointerId, controlAt(e.clientX, e.clientY));
    update();
  });
  for (const type of ["pointerup", "pointercancel"]) {
    document.addEventListener(type, (e) => {
      if (pointers.delete(/** @type {PointerEvent} */ (e).pointerId)) update();
    });
  }
  // A cancelled touch, a page that loses the focus or is hidden lets go of everything.
  document.addEventListener("touchcancel", releaseAll);
  window.addEventListener("blur", releaseAll);
  document.addEventListener("visibilitychange", () => { if (document.hidden) releaseAll(); });
  // No touch on the controls becomes a click, a selection, a menu or a zoom; nor does a pinch
  // or a double tap anywhere on the page, which touch-action alone does not stop everywhere.
  controls.addEventListener("touchstart", (e) => e.preventDefault(), { passive: false });
  document.addEventListener("touchmove", (e) => { if (e.touches.length > 1) e.preventDefault(); },
                            { passive: false });
  document.addEventListener("dblclick", (e) => e.preventDefault());
  for (const type of ["gesturestart", "gesturechange"]) {
    document.addEventListener(type, (e) => e.preventDefault());
  }
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  // Activated without a pointer (the keyboard, a screen reader), a button is a tap.
  buttons.forEach((b, c) => {
    b.addEventListener("click", (e) => {
      if (e.detail !== 0 || held[c]) return;
      hold(c, true);
      hold(c, false);
    });
  });

  full.addEventListener("click", () => {
    const done = document.fullscreenElement ? document.exitFullscreen()
                                            : document.documentElement.requestFullscreen({ navigationUI: "hide" });
    if (done && done.catch) done.catch((e) => console.warn(e));
    canvas.focus();
  });
  closeUpButton.addEventListener("click", () => {
    wholeChosen = !wholeChosen;
    layout();
    canvas.focus();
  });
  document.addEventListener("fullscreenchange", layout);

  const coarse = matchMedia("(pointer: coarse)");
  if (coarse.matches) controls.hidden = false;
  coarse.addEventListener("change", () => { if (coarse.matches) showControls(); });
  window.addEventListener("resize", layout);
  layout();
})();
