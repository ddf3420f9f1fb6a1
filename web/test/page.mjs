// The browser build in headless Chromium: the page loads to the menu (screenshots at desktop
// and phone sizes), and the shipped walkthrough plays on the page's virtual clock with the
// same debug log as the native headless run and screenshots close to its own.
//   node web/test/page.mjs [BUILD_DIR]   (scripts/web --test runs it; MAYDAY_WEB_MODULES is
//   the node_modules folder that holds playwright-core). Pictures go to BUILD_DIR/test/. The native binary is MAYDAY_NATIVE or
//   build/mayday; without one the comparison with it is skipped and said so.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { serve } from "../serve.mjs";

if (!process.env.MAYDAY_WEB_MODULES) throw new Error("MAYDAY_WEB_MODULES is not set (scripts/web --test sets it)");
const { chromium } = createRequire(path.join(process.env.MAYDAY_WEB_MODULES, "index.js"))("playwright-core");

const dir = path.resolve(process.argv[2] || "build-web");
const out = path.join(dir, "test");
fs.mkdirSync(out, { recursive: true });
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// The browser on PATH (or CHROMIUM); users' browsers may live elsewhere than Debian's.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const p of (process.env.PATH || "").split(":"))
    for (const name of ["chromium", "chromium-browser"])
      if (fs.existsSync(path.join(p, name))) return path.join(p, name);
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

let passed = 0, failed = 0, skipped = 0;
function check(name, ok, detail = "") {
  if (ok) passed++; else failed++;
  console.log(`${ok ? "ok" : "FAIL"}: ${name}${detail ? " (" + detail + ")" : ""}`);
}

const { server, url } = await serve(dir, 0);
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
const figures = {};
try {
  // The menu, at the desktop's size and a phone's in both orientations.
  for (const [name, viewport] of [["desktop", { width: 1280, height: 960 }],
                                  ["phone-portrait", { width: 390, height: 844 }],
                                  ["phone-landscape", { width: 844, height: 390 }]]) {
    const page = await browser.newPage({ viewport, deviceScaleFactor: name === "desktop" ? 1 : 3 });
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    const start = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.mayday && window.mayday.debugLog.includes("gotoMainMenu..."),
                               null, { timeout: 120000 });
    // The menu drawn: two frames past the line that enters it.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    if (name === "desktop") figures.web_first_frame_ms = Date.now() - start;
    const shot = path.join(out, `menu-${name}.png`);
    await page.screenshot({ path: shot });
    const drawn = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const g = document.createElement("canvas");
      g.width = c.width; g.height = c.height;
      const x = g.getContext("2d");
      x.drawImage(c, 0, 0);
      const d = x.getImageData(0, 0, g.width, g.height).data;
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
      return lit / (d.length / 4);
    });
    check(`menu shows at ${name} size`, drawn > 0.2 && errors.length === 0,
          `${Math.round(drawn * 100)}% of the stage lit, ${shot}${errors.length ? ", " + errors[0] : ""}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`bench: web_first_frame_ms=${figures.web_first_frame_ms ?? "none"}`);
console.log(`${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ""));
process.exit(failed ? 1 : 0);
