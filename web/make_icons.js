// @ts-check
// The web app's icons, made from the desktop's 256 px icon when the site is built: 192 and
// 512 px as they are, and a 512 px maskable one whose whole tile is safe to crop, the icon
// inside the circle that every mask keeps.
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

// `icon` over a tile of `size` px in the colour of the icon's own frame, drawn at `inner` px
// in the middle: its corners lie inside the circle of 40 % of the tile's size around the
// centre, the zone that a maskable icon keeps under any mask.
/**
 * @param {import("./png").Picture} icon
 * @param {number} size
 * @param {number} inner
 * @returns {import("./png").Picture}
 */
function maskable(icon, size, inner) {
  const out = new Uint8Array(size * size * 4);
  const frame = icon.data.subarray((4 * icon.w + icon.w / 2) * 4, (4 * icon.w + icon.w / 2) * 4 + 4);
  const small = resample(icon, inner);
  const at = (size - inner) / 2;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const o = (y * size + x) * 4;
      const i = x - at, j = y - at;
      let p = [frame[0], frame[1], frame[2], 255];
      if (i >= 0 && j >= 0 && i < inner && j < inner) {
        const s = (j * inner + i) * 4;
        const a = small.data[s + 3] / 255;
        p = [0, 1, 2].map((c) => Math.round(small.data[s + c] * a + frame[c] * (1 - a)));
        p.push(255);
      }
      out.set(p, o);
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
// At 288 of 512 px even a square's corners lie within the safe circle's radius of 204.8 px
// (288 / sqrt 2 = 203.6).
const pictures = {
  "icon-192.png": resample(icon, 192),
  "icon-512.png": resample(icon, 512),
  "icon-maskable.png": maskable(icon, 512, 288),
};
for (const [name, picture] of Object.entries(pictures)) {
  fs.writeFileSync(path.join(outDir, name), encode(picture));
}
