// @ts-check
// The web app's icons, made from the desktop's 256 px icon when the site is built: 192 and
// 512 px as they are, and a 512 px maskable one whose artwork fills the circle that every
// mask keeps.
//   node make_icons.js ICON.png OUTDIR
"use strict";

const fs = require("fs");
const path = require("path");
const { decode, encode } = require("./png");

// The share of the source span [a, b) that source pixel i covers.
/** @type {(i: number, a: number, b: number) => number} */
const cover = (i, a, b) => Math.max(0, Math.min(i + 1, b) - Math.max(i, a));

// `src` resampled to `size` x `size` by the area each target pixel covers, in premultiplied
// alpha so that the transparent corners do not darken the edge. At a whole scale up it is
// plain pixel doubling, so the icon's pixel art stays sharp.
/**
 * @param {import("./png").Picture} src
 * @param {number} size
 * @returns {import("./png").Picture}
 */
function resample(src, size) {
  const out = new Uint8Array(size * size * 4);
  const kx = src.w / size, ky = src.h / size;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const x0 = x * kx, x1 = x0 + kx, y0 = y * ky, y1 = y0 + ky;
      const sum = [0, 0, 0, 0];
      for (let j = Math.floor(y0); j < Math.ceil(y1); j++) {
        for (let i = Math.floor(x0); i < Math.ceil(x1); i++) {
          const wgt = cover(i, x0, x1) * cover(j, y0, y1);
          const p = (j * src.w + i) * 4;
          const a = src.data[p + 3] * wgt;
          sum[0] += src.data[p] * a;
          sum[1] += src.data[p + 1] * a;
          sum[2] += src.data[p + 2] * a;
          sum[3] += a;
        }
      }
      const o = (y * size + x) * 4;
      const area = kx * ky;
      if (sum[3] > 0) for (let c = 0; c < 3; c++) out[o + c] = Math.round(sum[c] / sum[3]);
      out[o + 3] = Math.round(sum[3] / area);
    }
  }
  return { w: size, h: size, data: out };
}

// The icon's artwork, its ink on the LCD's colour without the icon's frame, filling a tile
// of `size` px as a maskable icon's safe zone allows: the ink centred and as large as keeps
// its every pixel inside the circle of 40 % of the tile's size around the centre, which any
// mask keeps. The LCD's colour is the icon's own, inside its frame; ink is what is dark in
// every channel (the frame's red is not).
/**
 * @param {import("./png").Picture} icon
 * @param {number} size
 * @returns {import("./png").Picture}
 */
function maskable(icon, size) {
  const lcd = icon.data.subarray((Math.round(icon.h * 0.12) * icon.w + Math.round(icon.w * 0.12)) * 4);
  /** @type {(i: number, j: number) => boolean} */
  const inkAt = (i, j) => {
    const p = (j * icon.w + i) * 4;
    return icon.data[p + 3] > 128 && Math.max(icon.data[p], icon.data[p + 1], icon.data[p + 2]) < 70;
  };
  let x0 = icon.w, y0 = icon.h, x1 = 0, y1 = 0;
  let inkColour = [0, 0, 0];
  for (let j = 0; j < icon.h; j++) {
    for (let i = 0; i < icon.w; i++) {
      if (!inkAt(i, j)) continue;
      if (x1 === 0) inkColour = [...icon.data.subarray((j * icon.w + i) * 4, (j * icon.w + i) * 4 + 3)];
      x0 = Math.min(x0, i), y0 = Math.min(y0, j), x1 = Math.max(x1, i + 1), y1 = Math.max(y1, j + 1);
    }
  }
  const cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  let far = 0;
  for (let j = y0; j < y1; j++) {
    for (let i = x0; i < x1; i++) {
      // The pixel's corner farthest from the centre.
      if (inkAt(i, j)) far = Math.max(far, Math.hypot(Math.max(Math.abs(i - cx), Math.abs(i + 1 - cx)),
                                                      Math.max(Math.abs(j - cy), Math.abs(j + 1 - cy))));
    }
  }
  // Source pixels a tile pixel spans, with a pixel's margin inside the circle.
  const k = far / (0.4 * size - 2);
  const out = new Uint8Array(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const sx0 = cx + (x - size / 2) * k, sy0 = cy + (y - size / 2) * k;
      let ink = 0;
      for (let j = Math.floor(sy0); j < Math.ceil(sy0 + k); j++) {
        for (let i = Math.floor(sx0); i < Math.ceil(sx0 + k); i++) {
          if (i >= 0 && j >= 0 && i < icon.w && j < icon.h && inkAt(i, j)) {
            ink += cover(i, sx0, sx0 + k) * cover(j, sy0, sy0 + k);
          }
        }
      }
      const share = ink / (k * k);
      const o = (y * size + x) * 4;
      for (let c = 0; c < 3; c++) out[o + c] = Math.round(inkColour[c] * share + lcd[c] * (1 - share));
      out[o + 3] = 255;
    }
  }
  return { w: size, h: size, data: out };
}

const [iconFile, outDir] = process.argv.slice(2);
if (!iconFile || !outDir) {
  console.error("usage: node make_icons.js ICON.png OUTDIR");
  process.exit(2);
}
const icon = decode(fs.readFileSync(iconFile));
const pictures = {
  "icon-192.png": resample(icon, 192),
  "icon-512.png": resample(icon, 512),
  "icon-maskable.png": maskable(icon, 512),
};
for (const [name, picture] of Object.entries(pictures)) {
  fs.writeFileSync(path.join(outDir, name), encode(picture));
}
