#!/usr/bin/env python3
"""What a player waits for, measured from outside the game in a real window.

The game runs a script in a window with MAYDAY_FRAME_LOG set; the log stamps every script line
and every frame once the server has copied it, on the monotonic clock this process reads too
(docs/automation.md). Each subcommand prints `key=value` figures on one line:

  prologue RUNS       menu_wait_ms, menu_tick, anim_worst_ms, anim_cpu_pct (medians of RUNS)
  views SCRIPT OUT    view_change_ms, rss_mib (also writes each first visit's wait to OUT)
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

GAME = "build/mayday"
SIZE = "1920x1440"
FPS = 24


def run(script, log, extra=(), time_rss=False):
    """Runs `script` in a window with the frame log at `log`; the spawn time and peak RSS."""
    env = dict(os.environ, MAYDAY_FRAME_LOG=log, SDL_AUDIODRIVER="dummy")
    cmd = [GAME, "--script", script, "--window", SIZE, *extra]
    if time_rss:
        cmd = ["/usr/bin/time", "-f", "rss_kib=%M", *cmd]
    start = time.monotonic() * 1000
    done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          text=True)
    if done.returncode != 0:
        sys.exit(f"waits: {' '.join(cmd)} failed ({done.returncode}):\n{done.stderr}")
    rss = re.findall(r"rss_kib=(\d+)", done.stderr)
    return start, (int(rss[-1]) if rss else None)


def records(log):
    """The frame log's lines: ('line', ms, cpu, number, text) and ('frame', woke, shown, cpu,
    clock, screen)."""
    out = []
    for raw in open(log):
        kind, rest = raw.split(" ", 1)
        if kind == "line":
            ms, cpu, number, text = rest.rstrip("\n").split(" ", 3)
            out.append(("line", float(ms), float(cpu), int(number), text))
        elif kind == "frame":
            woke, shown, cpu, clock, screen = rest.split()
            out.append(("frame", float(woke), float(shown), float(cpu), float(clock), screen))
    return out


def prologue(runs):
    """Start to the menu on screen, then Play and the whole prologue, in a fresh process."""
    work = tempfile.mkdtemp()
    script = os.path.join(work, "prologue.txt")
    # The menu comes long before 5.5 s; the prologue's 170 frames fit in 172 ticks.
    with open(script, "w") as f:
        f.write("tick 12\nwait 5500\nclick menu.playBtn\ntick 172\n")
    figures = {"menu_wait_ms": [], "menu_tick": [], "anim_worst_ms": [], "anim_cpu_pct": []}
    for i in range(runs):
        log = os.path.join(work, f"frames{i}.log")
        start, _ = run(script, log)
        rec = records(log)
        menu = next((r for r in rec if r[0] == "frame" and r[5] == "menu"), None)
        if menu is None:
            sys.exit(f"waits: {log}: no frame of the menu was shown")
        figures["menu_wait_ms"].append(menu[2] - start)
        # The frame of the last tick before it ran; a headless run draws that tick's stage.
        figures["menu_tick"].append(round(menu[4] * FPS / 1000))
        click = next(r for r in rec if r[0] == "line" and r[4] == '"click menu.playBtn"')
        intro = [r for r in rec if r[0] == "frame" and r[5] == "intro"]
        if not intro:
            sys.exit(f"waits: {log}: the prologue showed no frame")
        figures["anim_worst_ms"].append(max(r[2] - r[1] for r in intro))
        wall = intro[-1][2] - click[1]
        figures["anim_cpu_pct"].append(100 * (intro[-1][3] - click[2]) / wall)
    med = {k: statistics.median(v) for k, v in figures.items()}
    med["menu_tick"] = max(figures["menu_tick"])
    return med


COMMAND = re.compile(r"^\s*(?!#)\S")


def views(script, out):
    """Every view's first visit in `script`: the click to the new view on screen."""
    lines = open(script).read().splitlines()
    work = tempfile.mkdtemp()
    # Which line shows which view first: the same script headless, the tree dumped after each
    # command line (the current view is the one visible child of game.views).
    probe = os.path.join(work, "probe.txt")
    with open(probe, "w") as f:
        for n, text in enumerate(lines, 1):
            f.write(text + "\n")
            if COMMAND.match(text):
                f.write(f"# after {n}\ndump @root\n")
    trace = os.path.join(work, "probe.trace")
    subprocess.run([GAME, "--script", probe, "--trace", trace, "--seed", "1"], check=True,
                   stdout=subprocess.DEVNULL)
    after = [n for n, text in enumerate(lines, 1) if COMMAND.match(text)]
    current, seen, first = None, set(), {}
    blocks = open(trace).read().split("dump @root ")[1:]
    for n, block in zip(after, blocks):
        shown = re.findall(r"^dump game\.views\.(view_\d+) \S+ visible=1", block, re.M)
        view = shown[0] if len(shown) == 1 else None
        if view and view != current and view not in seen:
            first[n] = view
            seen.add(view)
        current = view
    # The window run: a first visit is on screen at the next frame, which a line that does not
    # move the clock would hold back, so one tick follows each.
    played = os.path.join(work, "played.txt")
    number = {}
    with open(played, "w") as f:
        k = 0
        for n, text in enumerate(lines, 1):
            f.write(text + "\n")
            k += 1
            number[k] = n
            if n in first:
                f.write("tick 1\n")
                k += 1
    log = os.path.join(work, "frames.log")
    _, rss = run(played, log, ["--seed", "1", "--screenshot-dir", work], time_rss=True)
    rec = records(log)
    waits = {}
    for i, r in enumerate(rec):
        if r[0] != "line" or number.get(r[3]) not in first:
            continue
        shown = next((f for f in rec[i + 1:] if f[0] == "frame"), None)
        if shown:
            waits[first[number[r[3]]]] = shown[2] - r[1]
    with open(out, "w") as f:
        for view in sorted(waits):
            f.write(f"{view} {waits[view]:.1f}\n")
    if len(waits) < 9:
        sys.exit(f"waits: {script} reached {len(waits)} of the nine views: {sorted(waits)}")
    return {"view_change_ms": max(waits.values()), "rss_mib": rss / 1024}


def main():
    what = sys.argv[1]
    figures = prologue(int(sys.argv[2])) if what == "prologue" else views(*sys.argv[2:4])
    print(" ".join(f"{k}={v:.3f}" for k, v in figures.items()))


if __name__ == "__main__":
    main()
