// The page's side of the game: the command line from the address, the SVG rasteriser the
// art library calls, the download's progress, and what a test reads back (window.mayday).
(function () {
  "use strict";
  const params = new URLSearchParams(location.search);
  const script = params.get("script");
  const args = ["--assets", "/assets", "--config", "/config/mayday.toml",
                "--device", params.get("device") || "desktop"];
  for (const name of ["lang", "date", "seed", "fps"])
    if (params.get(name)) args.push("--" + name, params.get(name));
  if (script) {
    // A script runs on the virtual clock; what it writes stays in the page's files.
    if (!params.get("seed")) args.push("--seed", "1");
    args.push("--script", "/assets/" + script, "--console", "/out/console", "--trace",
              "/out/trace", "--screenshot-dir", "/out/shots");
  } else {
    // The window is the viewport in device pixels: the game letterboxes its stage in it and
    // draws it crisp at the device's pixel ratio.
    const ratio = window.devicePixelRatio || 1;
    const side = (css) => Math.max(1, Math.min(4096, Math.round(css * ratio)));
    args.push("--window", side(window.innerWidth) + "x" + side(window.innerHeight));
  }

  // What a test reads: the debug log (standard output), the warnings, and the run's files.
  const state = window.mayday = {
    arguments: args, debugLog: [], warnings: [], started: false, finished: false, status: null,
    file(path) {
      try { return Module.FS.readFile(path, { encoding: "utf8" }); } catch (e) { return null; }
    },
    screenshots() {
      try {
        return Module.FS.readdir("/out/shots").filter((n) => n.endsWith(".png")).sort();
      } catch (e) { return []; }
    },
    // An SVG document drawn whole by the page's rasteriser at `zoom`, as a PNG in base64.
    rasterise(text, zoom) {
      const r = new Resvg(text, { ...svg.options(text), fitTo: { mode: "zoom", value: zoom } });
      const png = r.render().asPng();
      r.free();
      let s = "";
      for (let i = 0; i < png.length; i += 0x8000)
        s += String.fromCharCode.apply(null, png.subarray(i, i + 0x8000));
      return btoa(s);
    },
    // The page's sound: the audio's state and the playbacks (web/audio.js).
    get audio() { return Module.maydayAudio ? Module.maydayAudio.report() : null; },
    screenshot(name) {
      const bytes = Module.FS.readFile("/out/shots/" + name);
      let s = "";
      for (let i = 0; i < bytes.length; i += 0x8000)
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(s);
    },
  };

  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const bar = document.querySelector("#bar > div");

  // The SVG rasteriser (resvg in wasm) and the fonts it draws text with, read from the
  // page's files (index.data brings them) when first needed.
  let Resvg = null;
  const fonts = {};
  const fontFile = (name) => fonts[name] || (fonts[name] = Module.FS.readFile("/fonts/" + name));
  const svg = {
    lastError: "",
    options(text) {
      const font = { loadSystemFonts: false, defaultFontFamily: "Liberation Sans",
                     sansSerifFamily: "Liberation Sans" };
      // Fonts are parsed for each document: only for those with text, and the Chinese one
      // only where there is more than ASCII.
      if (text.indexOf("<text") >= 0) {
        font.fontBuffers = [fontFile("LiberationSans-Regular.ttf"),
                            fontFile("LiberationSans-Bold.ttf")];
        if (/[^\x00-\x7f]/.test(text)) font.fontBuffers.push(fontFile("wqy-microhei.ttc"));
      }
      return { font, fitTo: { mode: "original" }, imageRendering: 0, shapeRendering: 2,
               textRendering: 1 };
    },
    render(text, width, height, into) {
      let r = null, img = null;
      try {
        r = new Resvg(text, svg.options(text));
        img = r.render();
        if (img.width !== width || img.height !== height)
          throw new Error("drawn " + img.width + " x " + img.height + ", not " + width + " x " +
                          height);
        Module.HEAPU8.set(img.pixels, into);
        return true;
      } catch (e) {
        svg.lastError = String(e && e.message || e);
        return false;
      } finally {
        if (img) img.free();
        if (r) r.free();
      }
    },
    box(text, into) {
      let r = null;
      try {
        r = new Resvg(text, svg.options(text));
        const ink = r.getBBox(), inner = r.innerBBox();
        if (!ink) return false;
        const logical = inner || ink;
        Module.HEAPF64.set([ink.x, ink.y, ink.width, ink.height, logical.x, logical.y,
                            logical.width, logical.height], into >> 3);
        return true;
      } catch (e) {
        svg.lastError = String(e && e.message || e);
        return false;
      } finally {
        if (r) r.free();
      }
    },
  };

  window.Module = {
    arguments: args,
    canvas,
    maydaySvg: svg,
    print(line) { state.debugLog.push(line); console.log(line); },
    printErr(line) { state.warnings.push(line); console.warn(line); },
    // "Downloading data... (12/34)" while the game's files arrive.
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) {
        const done = Number(m[1]), all = Number(m[2]);
        bar.style.width = (all ? 100 * done / all : 0) + "%";
        status.textContent = "Loading " + Math.round(all ? 100 * done / all : 0) + "%";
      } else if (text) {
        status.textContent = text.replace(/\.\.\.$/, "");
      }
    },
    preRun: [function () {
      Module.ENV.SDL_VIDEODRIVER = "emscripten";
      Module.FS.mkdirTree("/out/shots");
      Module.addRunDependency("rasteriser");
      (async function () {
        const mod = await import("./resvg/index.mjs");
        await mod.initWasm(fetch("resvg/index_bg.wasm"));
        Resvg = mod.Resvg;
      })().then(() => Module.removeRunDependency("rasteriser"), (e) => {
        status.textContent = "The rasteriser did not load: " + e;
        state.warnings.push(String(e));
      });
    }],
    onRuntimeInitialized() {
      state.started = true;
      document.getElementById("loading").style.display = "none";
    },
    postRun: [function () { if (script) state.finished = true; }],
    onExit(code) { state.status = code; state.finished = true; },
    quit(code) { state.status = code; state.finished = true; },
  };
})();
