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
import zlib from "node:zlib";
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

// What the test measures in a page: PSNR over the colour channels of two PNGs (base64),
// decoded by the browser itself (with `overWhite` each is first laid on white), and a PNG's
// sharpness, the mean step between neighbouring pixels' green values (a picture drawn at
// fewer pixels and scaled up has smaller steps).
function testHelpers() {
  const pixels = async (b64, overWhite = false) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const img = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = new OffscreenCanvas(img.width, img.height);
    const x = c.getContext("2d");
    if (overWhite) {
      x.fillStyle = "#fff";
      x.fillRect(0, 0, img.width, img.height);
    }
    x.drawImage(img, 0, 0);
    return x.getImageData(0, 0, img.width, img.height);
  };
  window.maydayTest = {
    async psnr(a, b, overWhite = false) {
      const [p, q] = [await pixels(a, overWhite), await pixels(b, overWhite)];
      if (p.width !== q.width || p.height !== q.height)
        return `sizes differ: ${p.width} x ${p.height} against ${q.width} x ${q.height}`;
      let sum = 0;
      for (let i = 0; i < p.data.length; i += 4)
        for (let k = 0; k < 3; k++) sum += (p.data[i + k] - q.data[i + k]) ** 2;
      const mse = sum / (p.width * p.height * 3);
      return mse === 0 ? 99 : 10 * Math.log10(255 * 255 / mse);
    },
    async sharpness(b64) {
      const p = await pixels(b64);
      const row = p.width * 4;
      let sum = 0;
      for (let y = 0; y + 1 < p.height; y++)
        for (let x = 0; x + 1 < p.width; x++) {
          const i = y * row + x * 4 + 1;
          sum += Math.abs(p.data[i + 4] - p.data[i]) + Math.abs(p.data[i + row] - p.data[i]);
        }
      return sum / ((p.width - 1) * (p.height - 1));
    },
  };
}

// The page's sound (window.mayday.audio): the music's playback, or null.
const music = (page) => page.evaluate(() => {
  const a = window.mayday.audio;
  return a && a.voices.find((v) => /GameMusic\.ogg$/.test(v.path || "")) || null;
});
// A small grey picture of the canvas, to tell when the drawing changes.
const canvasPicture = () => {
  const c = document.getElementById("canvas");
  const g = new OffscreenCanvas(64, 48).getContext("2d");
  g.drawImage(c, 0, 0, 64, 48);
  return Array.from(g.getImageData(0, 0, 64, 48).data.filter((_, i) => i % 4 === 1)).join();
};
const picture = (page) => page.evaluate(canvasPicture);
// Waits until the canvas no longer shows `still`; false when it still does after 10 s.
const pictureChanges = (page, still) =>
  page.waitForFunction(`(${canvasPicture})() !== ${JSON.stringify(still)}`, null, { timeout: 10000 })
    .then(() => true, () => false);
// Waits until `test(audio)` holds in the page; false when it does not within 10 s.
const audioComes = (page, test) => page.waitForFunction(`(${test})(window.mayday.audio)`, null,
                                                        { timeout: 10000 }).then(() => true, () => false);
const heard = (a) => a && a.voices.some((v) => /GameMusic\.ogg$/.test(v.path || "") && v.sounding && v.gain > 0);
const muted = (a) => a && a.voices.some((v) => /GameMusic\.ogg$/.test(v.path || "") && !v.sounding && v.gain === 0);

const figures = {};
// What a phone downloads, compressed as a server would send it.
{
  const files = ["index.html", "index.js", "index.wasm", "index.data", "bridge.js", "audio.js",
                 "resvg/index.mjs", "resvg/index_bg.wasm"];
  let bytes = 0;
  for (const f of files) bytes += zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
  figures.web_download_mb = Math.round(bytes / 1e4) / 100;
}

const { server, url } = await serve(dir, 0);
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});
try {
  // The menu, at the desktop's size and a phone's in both orientations, drawn at the device's
  // pixels; the phone turned to landscape draws as sharp as one loaded so.
  const canvasSize = (page) => page.evaluate(() => {
    const c = document.getElementById("canvas");
    return [c.width, c.height];
  });
  let turned = null;
  for (const [name, viewport] of [["desktop", { width: 1280, height: 960 }],
                                  ["phone-portrait", { width: 390, height: 844 }],
                                  ["phone-landscape", { width: 844, height: 390 }]]) {
    const scale = name === "desktop" ? 1 : 3;
    const page = await browser.newPage({ viewport, deviceScaleFactor: scale, hasTouch: scale > 1 });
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
    const size = await canvasSize(page);
    check(`the canvas has the device's pixels at ${name} size`,
          size[0] === viewport.width * scale && size[1] === viewport.height * scale,
          `${size[0]} x ${size[1]} for ${viewport.width} x ${viewport.height} at ${scale}x`);
    if (name === "phone-portrait") {
      // Turned to landscape: the window follows the viewport, at the device's pixels, and the
      // stage stays letterboxed.
      await page.setViewportSize({ width: 844, height: 390 });
      const followed = await page.waitForFunction(() => {
        const c = document.getElementById("canvas");
        return c.width === 844 * 3 && c.height === 390 * 3;
      }, null, { timeout: 10000 }).then(() => true, () => false);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const rotated = path.join(out, "menu-phone-turned.png");
      turned = { png: (await page.screenshot({ path: rotated })).toString("base64"),
                 size: await canvasSize(page) };
      check("the window follows the phone turned to landscape, at the device's pixels", followed,
            `${turned.size[0]} x ${turned.size[1]}, ${rotated}`);
      // Taps on the turned phone land where they are drawn: Play, then Skip until the game
      // screen comes (the stage letterboxed 390 / 480 of its size in the middle of 844 x 390).
      const k = 390 / 480, left = (844 - 640 * k) / 2;
      const at = (x, y) => [left + x * k, y * k];
      await page.touchscreen.tap(...at(159, 212));
      let inGame = false;
      for (let tries = 0; tries < 100 && !inGame; tries++) {
        await page.touchscreen.tap(...at(572, 447));
        inGame = await page.waitForFunction(() => window.mayday.debugLog.some((l) => l.includes("MAIN GAME")),
                                            null, { timeout: 500 }).then(() => true, () => false);
      }
      check("taps on the turned phone reach the game", inGame);
    }
    if (name === "phone-landscape" && turned) {
      await page.evaluate(testHelpers);
      const fresh = (await page.screenshot()).toString("base64");
      const [mine, theirs] = await page.evaluate(([a, b]) =>
        Promise.all([window.maydayTest.sharpness(a), window.maydayTest.sharpness(b)]), [turned.png, fresh]);
      const db = await page.evaluate(([a, b]) => window.maydayTest.psnr(a, b), [turned.png, fresh]);
      check("the turned phone draws the menu as a fresh load in landscape does",
            turned.size.join() === size.join() && mine >= 0.95 * theirs && db >= 30,
            `canvas ${turned.size.join(" x ")} against ${size.join(" x ")}, sharpness ` +
            `${mine.toFixed(2)} against ${theirs.toFixed(2)}, ` +
            (typeof db === "string" ? db : `${db.toFixed(1)} dB PSNR`));
    }
    await page.close();
  }

  // Play by hand: a tap on Play, a click on Skip, then two fingers show the hotspots.
  {
    const page = await browser.newPage({ viewport: { width: 1280, height: 960 }, hasTouch: true });
    await page.goto(url);
    await page.waitForFunction(() => window.mayday && window.mayday.debugLog.includes("gotoMainMenu..."),
                               null, { timeout: 120000 });
    // The stage is 640 x 480 at twice its size here: a stage point is twice as far in the page.
    const at = (x, y) => [x * 2, y * 2];
    // No sound before the player's first gesture; the tap starts it.
    const before = await page.evaluate(() => window.mayday.audio && window.mayday.audio.context);
    await page.touchscreen.tap(...at(159, 212));
    const started = await audioComes(page, (a) => a && a.context === "running");
    check("the first tap starts the page's audio", before === "none" && started,
          `${before} before the tap, ${(await page.evaluate(() => window.mayday.audio)).context} after`);
    // The prologue's pace in the page: the mean time between new pictures on the canvas over
    // two seconds of it (a figure only; nothing is asserted of it).
    figures.web_anim_frame_ms = await page.evaluate(() => new Promise((resolve) => {
      const c = document.getElementById("canvas");
      const g = new OffscreenCanvas(32, 24).getContext("2d", { willReadFrequently: true });
      let last = "", changes = 0;
      const start = performance.now();
      const look = () => {
        g.drawImage(c, 0, 0, 32, 24);
        const now = g.getImageData(0, 0, 32, 24).data.join();
        if (now !== last) { changes++; last = now; }
        const spent = performance.now() - start;
        if (spent < 2000) requestAnimationFrame(look);
        else resolve(changes > 1 ? Math.round(spent / (changes - 1) * 10) / 10 : "none");
      };
      requestAnimationFrame(look);
    }));
    // Skip shows once the prologue runs: clicked until the game screen comes.
    let tries = 0;
    while (tries++ < 100 && !(await page.evaluate(() => window.mayday.debugLog.some((l) => l.includes("MAIN GAME"))))) {
      await page.mouse.click(...at(572, 447));
      await page.waitForFunction(() => window.mayday.debugLog.some((l) => l.includes("MAIN GAME")),
                                 null, { timeout: 500 }).catch(() => {});
    }
    const inGame = await page.evaluate(() => window.mayday.debugLog.some((l) => l.includes("MAIN GAME")));
    check("a tap on Play and a click on Skip reach the game", inGame);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const still = await picture(page);
    const cdp = await page.context().newCDPSession(page);
    const fingers = [{ x: 400, y: 300, id: 1 }, { x: 800, y: 300, id: 2 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers });
    const changed = await pictureChanges(page, still);
    await page.screenshot({ path: path.join(out, "reveal.png") });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    check("two fingers show the hotspots", changed, path.join(out, "reveal.png"));
    // The game's music sounds in the page, the mute control silences it and sounds it again.
    const playing = await audioComes(page, heard);
    check("the game's music plays in the page", playing, JSON.stringify(await music(page)));
    await page.mouse.click(...at(591, 438));
    const silenced = await audioComes(page, muted);
    await page.mouse.click(...at(591, 438));
    const back = await audioComes(page, heard);
    check("the mute control stops the music and starts it again", silenced && back,
          `${silenced ? "muted" : "not muted"}, ${back ? "back" : "not back"}: ${JSON.stringify(await music(page))}`);
    const sound = await page.evaluate(() => window.mayday.audio.errors);
    check("the page decodes the game's sound", sound.length === 0, sound.join("; "));
    await page.close();
  }

  // Keyboard play: Tab moves the focus ring, Enter clicks, Escape skips the prologue, Space held
  // outlines the hotspots; the first key starts the audio.
  {
    const page = await browser.newPage({ viewport: { width: 1280, height: 960 } });
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(url);
    await page.waitForFunction(() => window.mayday && window.mayday.debugLog.includes("gotoMainMenu..."),
                               null, { timeout: 120000 });
    const logged = (text, ms = 500) => page.waitForFunction(
      (t) => window.mayday.debugLog.some((l) => l.includes(t)), text, { timeout: ms })
      .then(() => true, () => false);
    // Tab to Play, Enter; Escape once the prologue runs, until the game screen comes.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    let inGame = false;
    for (let tries = 0; tries < 40 && !inGame; tries++) {
      await page.keyboard.press("Escape");
      inGame = await logged("MAIN GAME");
    }
    check("Tab, Enter and Escape reach the game", inGame);
    const started = await audioComes(page, (a) => a && a.context === "running");
    const playing = started && await audioComes(page, heard);
    // Shift+Tab to the mute control (the last of the ring), Enter mutes.
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Enter");
    const silenced = await audioComes(page, muted);
    check("a key starts the music, and Shift+Tab, Enter mute it", playing && silenced,
          JSON.stringify(await music(page)));
    // Tab round to the ring pump on the deck (the second control from the mute control, as in
    // assets/demo/keyboard.txt), Enter picks it up.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    check("Tab and Enter pick up the ring pump", await logged("Item 'itemRingPump' added.", 5000));
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const still = await picture(page);
    await page.keyboard.down("Space");
    const changed = await pictureChanges(page, still);
    await page.screenshot({ path: path.join(out, "reveal-keyboard.png") });
    await page.keyboard.up("Space");
    check("Space held shows the hotspots", changed && errors.length === 0,
          path.join(out, "reveal-keyboard.png") + (errors.length ? ", " + errors[0] : ""));
    await page.close();
  }

  // The walkthrough on the page's virtual clock, against the native headless run.
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url + "?script=demo/walkthrough.txt");
  await page.evaluate(testHelpers);
  await page.waitForFunction(() => window.mayday && window.mayday.finished, null, { timeout: 240000 });
  const web = await page.evaluate(() => ({
    log: window.mayday.debugLog, warnings: window.mayday.warnings,
    shots: window.mayday.screenshots(),
  }));
  check("the walkthrough plays in the page", errors.length === 0 && web.warnings.length === 0,
        errors.concat(web.warnings).slice(0, 3).join("; "));
  const native = process.env.MAYDAY_NATIVE || path.join(root, "build/mayday");
  if (!fs.existsSync(native)) {
    skipped++;
    console.log(`skip: no native build at ${native} to compare the walkthrough with`);
  } else {
    const shots = fs.mkdtempSync(path.join(out, "native-"));
    const log = execFileSync(native, ["--script", path.join(root, "assets/demo/walkthrough.txt"),
                                      "--seed", "1", "--screenshot-dir", shots],
                             { encoding: "utf8", maxBuffer: 64 << 20 });
    const nativeLog = log.split("\n");
    if (nativeLog[nativeLog.length - 1] === "") nativeLog.pop();
    const first = nativeLog.findIndex((l, i) => l !== web.log[i]);
    check("its debug log is the native run's", first < 0 && nativeLog.length === web.log.length,
          first < 0 ? `${web.log.length} lines` :
            `line ${first + 1}: native ${JSON.stringify(nativeLog[first])}, page ${JSON.stringify(web.log[first])}`);
    const names = fs.readdirSync(shots).filter((n) => n.endsWith(".png")).sort();
    check("it takes the native run's screenshots", names.join() === web.shots.join(),
          `${web.shots.length} in the page, ${names.length} natively`);
    // PSNR over the colour channels, each pair decoded by the browser itself; every shot is
    // held to 35 dB, and the figures go to BUILD_DIR/test/screenshots.txt.
    let worst = Infinity, worstName = "";
    const rows = [];
    for (const name of names.filter((n) => web.shots.includes(n))) {
      const mine = await page.evaluate((n) => window.mayday.screenshot(n), name);
      fs.writeFileSync(path.join(out, "page-" + name), Buffer.from(mine, "base64"));
      const theirs = fs.readFileSync(path.join(shots, name)).toString("base64");
      const db = await page.evaluate(([a, b]) => window.maydayTest.psnr(a, b), [mine, theirs]);
      if (typeof db === "string") {
        check(`${name} has the native size`, false, db);
        continue;
      }
      rows.push(`| ${name} | ${db >= 99 ? "identical" : db.toFixed(1)} |`);
      if (db < worst) {
        worst = db;
        worstName = name;
      }
    }
    fs.writeFileSync(path.join(out, "screenshots.txt"),
                     ["| screenshot | PSNR (dB) |", "|---|---|", ...rows].join("\n") + "\n");
    figures.web_worst_psnr_db = Math.round(worst * 10) / 10;
    check("the screenshots are the native ones within 35 dB PSNR", worst >= 35,
          `worst ${worst.toFixed(1)} dB, ${worstName}`);
    fs.rmSync(shots, { recursive: true, force: true });
  }

  // Every shipped SVG drawn whole by resvg in the page and by librsvg (rsvg-convert), both at
  // twice their size over white: the table goes to BUILD_DIR/test/symbols.txt.
  const rsvg = "/usr/bin/rsvg-convert";
  if (!fs.existsSync(rsvg)) {
    skipped++;
    console.log("skip: no rsvg-convert to draw the symbols with librsvg");
  } else {
    const files = [];
    const walk = (d) => fs.readdirSync(d, { withFileTypes: true }).forEach((e) =>
      e.isDirectory() ? walk(path.join(d, e.name)) : e.name.endsWith(".svg") && files.push(path.join(d, e.name)));
    walk(path.join(root, "assets/art"));
    files.sort();
    const rows = [];
    let refused = [];
    for (const file of files) {
      const text = fs.readFileSync(file, "utf8");
      const theirs = execFileSync(rsvg, ["-z", "2", "-b", "white", file]).toString("base64");
      const db = await page.evaluate(async ([t, b]) => {
        let mine;
        try { mine = window.mayday.rasterise(t, 2); } catch (e) { return String(e); }
        return window.maydayTest.psnr(mine, b, true);
      }, [text, theirs]);
      if (typeof db === "string") refused.push(path.relative(root, file) + ": " + db);
      else rows.push([path.relative(path.join(root, "assets/art"), file), db]);
    }
    rows.sort((a, b) => a[1] - b[1]);
    const table = ["| file | PSNR (dB) |", "|---|---|",
                   ...rows.map(([f, db]) => `| ${f} | ${db >= 99 ? "identical" : db.toFixed(1)} |`)];
    fs.writeFileSync(path.join(out, "symbols.txt"), table.join("\n") + "\n");
    const below = rows.filter(([, db]) => db < 40);
    console.log(`symbols: ${rows.length} files, ${below.length} below 40 dB` +
                (below.length ? ": " + below.map(([f, db]) => `${f} ${db.toFixed(1)}`).join(", ") : "") +
                ` (${path.join(out, "symbols.txt")})`);
    figures.web_symbols_worst_psnr_db = rows.length ? Math.round(rows[0][1] * 10) / 10 : "none";
    check("resvg draws every shipped SVG", refused.length === 0 && rows.length === files.length,
          refused.slice(0, 3).join("; "));
  }
  await page.close();
} finally {
  await browser.close();
  server.close();
}
console.log("bench: " + Object.entries(figures).map(([k, v]) => `${k}=${v}`).join(" "));
console.log(`${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ""));
process.exit(failed ? 1 : 0);
