// The page's own controls on a touch screen: Left, Right and Start as buttons in the room the
// device leaves free, and a button for fullscreen. A finger on a button holds that control's
// key in the game, through Module._pomalune_hold, for as long as it stays there: the game's
// own repeat steers, and two fingers hold two keys. The page takes no gesture of its own.
"use strict";

(function () {
  var screenW = 1200, screenH = 896;  // the game's logical screen, whose proportions it keeps
  var margin = 12;     // CSS px between a button and the edges around it
  var band = 88;       // the least room for the controls, CSS px across: 64 px buttons
  var largest = 112;   // the largest Left and Right buttons, CSS px
  var smallest = 48;   // the smallest button a finger can be sure of, CSS px
  var fullSize = 48;   // the fullscreen button's side, CSS px

  var canvas = document.getElementById("screen");
  var buttons = [0, 1, 2].map(function (c) {
    return document.querySelector('[data-control="' + c + '"]');
  });
  var controls = document.getElementById("controls");
  var full = document.getElementById("fullscreen");

  // What the page holds of each control, and the control under each pointer on one.
  var held = [false, false, false];
  var pointers = new Map();

  function hold(c, on) {
    if (held[c] === on) return;
    held[c] = on;
    buttons[c].classList.toggle("held", on);
    if (window.running && Module._pomalune_hold) Module._pomalune_hold(c, on ? 1 : 0);
  }
  function update() {
    var want = [false, false, false];
    pointers.forEach(function (c) { if (c >= 0) want[c] = true; });
    want.forEach(function (on, c) { hold(c, on); });
  }
  function controlAt(x, y) {
    var e = document.elementFromPoint(x, y);
    var b = e && e.closest ? e.closest("[data-control]") : null;
    return b && !controls.hidden ? Number(b.dataset.control) : -1;
  }
  function releaseAll() {
    pointers.clear();
    update();
  }

  // Gives `e` the box (x, y, w, h) in CSS px, its edges on whole device pixels so that they
  // stay sharp at any pixel ratio.
  var box = function (e, x, y, w, h) {
    var r = window.devicePixelRatio || 1;
    var snap = function (v) { return Math.round(v * r) / r; };
    e.style.left = snap(x) + "px";
    e.style.top = snap(y) + "px";
    e.style.width = snap(x + w) - snap(x) + "px";
    e.style.height = snap(y + h) - snap(y) + "px";
  };
  var overlaps = function (a, b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };

  // Where the device shows when the canvas has the box (x, y, w, h): fitted and centred.
  function device(x, y, w, h) {
    var s = Math.min(w / screenW, h / screenH);
    return { x: x + (w - screenW * s) / 2, y: y + (h - screenH * s) / 2, w: screenW * s, h: screenH * s };
  }

  // Lays the page out for its viewport of vw x vh CSS px. With the controls, the canvas keeps
  // either side bands or a band below it, whichever leaves the device larger; where the device
  // leaves that room free anyway, the canvas's box gives it the same size and place as the
  // whole page would.
  function layout() {
    var vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    var rects = [];
    var canvasBox = { x: 0, y: 0, w: vw, h: vh };
    if (!controls.hidden) {
      var side = Math.floor(Math.max(band, (vw - vh * screenW / screenH) / 2));
      var below = Math.floor(Math.max(band, (vh - vw * screenH / screenW) / 2));
      var sideScale = Math.min((vw - 2 * side) / screenW, vh / screenH);
      var belowScale = Math.min(vw / screenW, (vh - below) / screenH);
      var s, start;
      if (sideScale >= belowScale) {
        // Landscape: Left in the left band and Right in the right one, low, where the thumbs
        // rest; Start high in the right band.
        canvasBox = { x: side, y: 0, w: vw - 2 * side, h: vh };
        s = Math.max(smallest, Math.min(largest, side - 2 * margin, Math.floor((vh - 3 * margin) / 2)));
        var low = Math.min(vh - margin - s, Math.round(vh * 0.62 - s / 2));
        rects[0] = { x: Math.round((side - s) / 2), y: low, w: s, h: s };
        rects[1] = { x: vw - side + Math.round((side - s) / 2), y: low, w: s, h: s };
        start = { w: s, h: Math.max(smallest, Math.round(s / 2)) };
        start.x = rects[1].x;
        start.y = Math.max(margin, Math.min(low - margin - start.h, Math.round(vh * 0.22 - start.h / 2)));
      } else {
        // Portrait, or a screen as wide as the device: a band below it, Left at its left end,
        // Right at its right end and Start between them.
        canvasBox = { x: 0, y: 0, w: vw, h: vh - below };
        s = Math.max(smallest, Math.min(largest, below - 2 * margin, Math.floor((vw - 4 * margin) / 3.5)));
        var top = vh - below + Math.round((below - s) / 2);
        rects[0] = { x: margin, y: top, w: s, h: s };
        rects[1] = { x: vw - margin - s, y: top, w: s, h: s };
        start = { w: Math.round(s * 1.25), h: Math.max(smallest, Math.round(s / 2)) };
        start.x = Math.round((vw - start.w) / 2);
        start.y = vh - below + Math.round((below - start.h) / 2);
      }
      rects[2] = start;
      buttons.forEach(function (b, c) { box(b, rects[c].x, rects[c].y, rects[c].w, rects[c].h); });
      // The engine measures the canvas in device pixels itself.
      canvas.style.left = canvasBox.x + "px";
      canvas.style.top = canvasBox.y + "px";
      canvas.style.width = canvasBox.w + "px";
      canvas.style.height = canvasBox.h + "px";
      canvas.classList.add("fitted");
    } else {
      canvas.classList.remove("fitted");
      canvas.removeAttribute("style");
    }
    placeFullscreen(vw, vh, device(canvasBox.x, canvasBox.y, canvasBox.w, canvasBox.h), rects);
  }

  // The fullscreen button goes to the first corner where it covers neither the device nor
  // another button, else between Start and Right; where none is free it stays hidden.
  function placeFullscreen(vw, vh, dev, rects) {
    // An app installed to show fullscreen needs no button; a page that the button took there
    // needs it to come back.
    var alreadyFull = matchMedia("(display-mode: fullscreen)").matches && !document.fullscreenElement;
    var offered = document.fullscreenEnabled && !alreadyFull && (!controls.hidden || fullWanted);
    var spots = [
      { x: vw - margin - fullSize, y: margin }, { x: margin, y: margin },
      { x: vw - margin - fullSize, y: vh - margin - fullSize }, { x: margin, y: vh - margin - fullSize },
    ];
    if (rects.length) {
      spots.push({ x: Math.round((rects[2].x + rects[2].w + rects[1].x - fullSize) / 2),
                   y: rects[2].y + Math.round((rects[2].h - fullSize) / 2) });
    }
    var spot = null;
    for (var i = 0; offered && i < spots.length && !spot; i++) {
      var r = { x: spots[i].x, y: spots[i].y, w: fullSize, h: fullSize };
      var room = { x: r.x - 4, y: r.y - 4, w: r.w + 8, h: r.h + 8 };
      if (!overlaps(room, dev) && !rects.some(function (b) { return overlaps(room, b); })) spot = r;
    }
    full.hidden = !spot;
    if (spot) box(full, spot.x, spot.y, spot.w, spot.h);
    var on = Boolean(document.fullscreenElement);
    full.setAttribute("aria-label", on ? "Leave fullscreen" : "Fullscreen");
    full.classList.toggle("on", on);
  }

  // A mouse that moves shows the fullscreen button for a while, where there is room for it.
  var fullWanted = false, fullTimer = 0;
  function wantFullscreen() {
    fullWanted = true;
    clearTimeout(fullTimer);
    fullTimer = setTimeout(function () {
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

  document.addEventListener("pointerdown", function (e) {
    if (e.pointerType === "touch") showControls();
    var c = controlAt(e.clientX, e.clientY);
    if (c < 0) return;
    // The game keeps the focus, and the button gives no mouse events of its own.
    e.preventDefault();
    pointers.set(e.pointerId, c);
    update();
  });
  // A finger that slides from one button to another holds the one it is on. WebKit tells of a
  // mouse that stayed where it was (as the page leaves fullscreen) with a pointermove at the
  // same spot: only a mouse that moves shows the fullscreen button.
  var mouseAt = "";
  document.addEventListener("pointermove", function (e) {
    var at = e.clientX + " " + e.clientY;
    if (e.pointerType === "mouse" && !e.buttons && at !== mouseAt) wantFullscreen();
    if (e.pointerType === "mouse") mouseAt = at;
    if (!pointers.has(e.pointerId)) return;
    pointers.set(e.pointerId, controlAt(e.clientX, e.clientY));
    update();
  });
  ["pointerup", "pointercancel"].forEach(function (type) {
    document.addEventListener(type, function (e) {
      if (pointers.delete(e.pointerId)) update();
    });
  });
  // A cancelled touch, a page that loses the focus or is hidden lets go of everything.
  document.addEventListener("touchcancel", releaseAll);
  window.addEventListener("blur", releaseAll);
  document.addEventListener("visibilitychange", function () { if (document.hidden) releaseAll(); });
  // No touch on the controls becomes a click, a selection, a menu or a zoom.
  controls.addEventListener("touchstart", function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  // Activated without a pointer (the keyboard, a screen reader), a button is a tap.
  buttons.forEach(function (b, c) {
    b.addEventListener("click", function (e) {
      if (e.detail !== 0 || held[c]) return;
      hold(c, true);
      hold(c, false);
    });
  });

  full.addEventListener("click", function () {
    var done = document.fullscreenElement ? document.exitFullscreen()
                                          : document.documentElement.requestFullscreen({ navigationUI: "hide" });
    if (done && done.catch) done.catch(function (e) { console.warn(e); });
    canvas.focus();
  });
  document.addEventListener("fullscreenchange", layout);

  var coarse = matchMedia("(pointer: coarse)");
  if (coarse.matches) controls.hidden = false;
  if (coarse.addEventListener) coarse.addEventListener("change", function () { if (coarse.matches) showControls(); });
  window.addEventListener("resize", layout);
  layout();
})();
