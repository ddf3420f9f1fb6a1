// The page's sound (Web Audio), played as the game's mixer (web/src/WebMixer.cpp) says. The
// audio starts with the player's first tap, click or key, as browsers require; until then,
// while a file decodes, and while a playback's level is 0, that playback has no source, and it
// gets one at the position it has reached once it can be heard.
(function () {
  "use strict";
  let context = null;
  const samples = new Map();  // id -> { path, buffer, error }
  const voices = new Map();   // id -> the playback the game asked for, and its source

  // Made by the player's first tap, click or key: browsers let the audio start only from a
  // gesture of the player's own, and a context made before one would stay suspended.
  function unlock() {
    if (!context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      context = new Context();
      context.onstatechange = syncAll;
      for (const s of samples.values()) decode(s);
    }
    if (context.state !== "running") context.resume().then(syncAll, () => {});
  }
  for (const type of ["pointerdown", "pointerup", "touchend", "mousedown", "click", "keydown"])
    window.addEventListener(type, unlock, { capture: true, passive: true });

  function decode(s) {
    const bytes = s.bytes;
    s.bytes = null;
    context.decodeAudioData(bytes.buffer).then((buffer) => { s.buffer = buffer; later(); },
      (e) => {
        s.error = String(e && e.message || e);
        console.warn("sound: cannot decode \"" + s.path + "\": " + s.error);
      });
  }

  // Seconds into the sound that the playback has reached, or null once it is over.
  function position(v, buffer) {
    const elapsed = (performance.now() - v.began) / 1000;
    const from = Math.min(v.startMs / 1000, buffer.duration);
    const once = buffer.duration - from;
    if (once <= 0) return null;
    if (!v.endless && elapsed >= once * (v.loops + 1)) return null;
    return { at: from + (elapsed % once), left: v.endless ? Infinity : once * (v.loops + 1) - elapsed };
  }

  // Gives the playback a source when it can be heard, and takes it away when it cannot.
  function sync(v) {
    const s = samples.get(v.sample);
    const heard = context && context.state === "running" && s && s.buffer && v.gain > 0 &&
                  !v.over;
    if (!heard) {
      silence(v);
      return;
    }
    if (v.source && v.sourceEndless === v.endless) {
      v.level.gain.value = v.gain;
      v.panner.pan.value = v.pan;
      return;
    }
    silence(v);
    const p = position(v, s.buffer);
    if (!p) {
      v.over = true;
      return;
    }
    const source = context.createBufferSource();
    source.buffer = s.buffer;
    source.loop = v.endless || v.loops > 0;
    source.loopStart = Math.min(v.startMs / 1000, s.buffer.duration);
    source.loopEnd = s.buffer.duration;
    v.level = context.createGain();
    v.level.gain.value = v.gain;
    v.panner = context.createStereoPanner();
    v.panner.pan.value = v.pan;
    source.connect(v.level).connect(v.panner).connect(context.destination);
    source.onended = () => {
      if (v.source !== source) return;
      v.source = null;
      v.over = true;
    };
    source.start(0, p.at);
    if (isFinite(p.left)) source.stop(context.currentTime + p.left);
    v.source = source;
    v.sourceEndless = v.endless;
  }

  function silence(v) {
    if (!v.source) return;
    const source = v.source;
    v.source = null;
    source.onended = null;
    try { source.stop(); } catch (e) { /* never started */ }
    source.disconnect();
    v.level.disconnect();
    v.panner.disconnect();
  }

  function syncAll() { for (const v of voices.values()) sync(v); }

  // What the game's calls of one pass change comes together in one source.
  let queued = false;
  function later() {
    if (queued) return;
    queued = true;
    queueMicrotask(() => { queued = false; syncAll(); });
  }

  Module.maydayAudio = {
    load(id, bytes, path) {
      const s = { path, bytes, buffer: null, error: null };
      samples.set(id, s);
      if (context) decode(s);
    },
    play(id, sample, name, startMs, loops, gain, pan) {
      voices.set(id, { id, sample, name, startMs, loops, gain, pan, endless: false,
                       began: performance.now(), source: null, over: false });
      later();
    },
    endless(id) {
      const v = voices.get(id);
      if (v) { v.endless = true; later(); }
    },
    set(id, gain, pan) {
      const v = voices.get(id);
      if (v) { v.gain = gain; v.pan = pan; later(); }
    },
    stop(id) {
      const v = voices.get(id);
      if (!v) return;
      silence(v);
      voices.delete(id);
    },
    // What a test reads (window.mayday.audio).
    report() {
      return {
        context: context ? context.state : "none",
        voices: Array.from(voices.values(), (v) => ({
          id: v.id, name: v.name, path: (samples.get(v.sample) || {}).path, gain: v.gain, pan: v.pan,
          endless: v.endless, sounding: !!v.source })),
        errors: Array.from(samples.values()).filter((s) => s.error).map((s) => s.path + ": " + s.error),
      };
    },
  };
})();
