// Where a phone's first visit spends its main thread up to the first frame: one visit as
// bench/web_phone.js makes it (390 x 844 DPR 3, touch, CPU throttled 4 x, nothing cached) under
// the DevTools sampling profiler, printed as the call tree below `main` (the game's start and
// its first frame, which `main` draws), each line its total and its own time in ms, throttled.
//   cmake --preset web -B build/web-names -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
//   cmake --build build/web-names --target pomalune_page
//   NODE_PATH=build/browser-packages/node_modules node bench/web_profile.js \
//     build/web-names/site [SMALLEST] [PROFILE]
// The WebAssembly keeps its functions' names only when linked with --profiling-funcs, as
// above. Lines under SMALLEST ms (1) are left out; PROFILE, if given, is where the whole
// profile is written, for the DevTools' Performance panel.
"use strict";

const fs = require("fs");
const h = require("../tests/web/harness");
const { firstVisit } = require("./first_visit");

const site = process.argv[2];
const smallest = Number(process.argv[3] || 1);
const saveTo = process.argv[4];
const throttle = 4;

// One first visit, profiled from before the navigation to the first frame.
function profileFirstVisit(browser, url) {
  const phone = { width: 390, height: 844, dpr: 3, touch: true };
  return firstVisit(browser, url, phone, throttle, {
    before: async (page, cdp) => {
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: 100 });  // microseconds
      await cdp.send("Profiler.start");
    },
    after: async (page, cdp) => {
      const { profile } = await cdp.send("Profiler.stop");
      const marks = await page.evaluate(() => performance.getEntriesByType("mark")
          .map((m) => `${m.name} ${m.startTime.toFixed(0)}`).join(", "));
      return { profile, marks };
    },
  });
}

// The profile's nodes with their own and total time in ms: each sample counts for the time
// until the next one.
function timedTree(profile) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, { ...n, self: 0 }]));
  profile.samples.forEach((id, i) => {
    nodes.get(id).self += (profile.timeDeltas[i + 1] ?? 0) / 1000;
  });
  const total = (n) => {
    n.total ??= n.self + (n.children || []).reduce((sum, c) => sum + total(nodes.get(c)), 0);
    return n.total;
  };
  for (const n of nodes.values()) total(n);
  return nodes;
}

function printTree(nodes, n, depth) {
  if (n.total < smallest) return;
  // C++ names without their parameters and the standard library's inline namespace.
  const name = (n.callFrame.functionName || "(anonymous)").replace(/std::__2::/g, "std::")
      .replace(/\(anonymous namespace\)/g, "{anonymous}").replace(/(.)\(.*$/, "$1");
  console.log(`${"  ".repeat(depth)}${n.total.toFixed(1)} ${n.self.toFixed(1)} ${name}`);
  const children = (n.children || []).map((c) => nodes.get(c)).sort((a, b) => b.total - a.total);
  for (const c of children) printTree(nodes, c, depth + 1);
}

(async () => {
  const served = await h.serve(site);
  const browser = await h.launch();
  try {
    const { profile, marks } = await profileFirstVisit(browser, served.url);
    if (saveTo) fs.writeFileSync(saveTo, JSON.stringify(profile));
    const nodes = timedTree(profile);
    const mains = [...nodes.values()].filter((n) => n.callFrame.functionName === "main");
    console.log(`marks (ms from the navigation): ${marks}`);
    console.log(`total and own ms, CPU throttled ${throttle} x, under main:`);
    if (mains.length === 0) console.log("no function named main: was the WebAssembly linked with --profiling-funcs?");
    for (const n of mains) printTree(nodes, n, 0);
  } finally {
    await browser.close();
    await served.close();
  }
})();
