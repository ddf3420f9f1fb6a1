#!/usr/bin/env python3
"""Flatten one frame of a Mayday art symbol into plain SVG for rsvg-convert.

rsvg-convert draws every element of a symbol file at once and knows nothing of
the timeline attributes (data-frames, data-on, data-keys, data-symbol,
data-visible).  This tool resolves them for one frame:

  * elements whose data-on does not include the frame are dropped;
  * data-keys are evaluated at the frame (linear between keys, held before the
    first and after the last key) and applied: x, y as a translate, rotation,
    scale / scaleX / scaleY, alpha as opacity;
  * data-visible="0" elements are dropped (unless --show-hidden);
  * data-symbol instances are replaced by the placed symbol's art, looked up in
    manifest.toml and flattened recursively at its frame 1 (or at the frame
    given with --at NAME=FRAME).

Usage:
  tools/preview_frame.py assets/art/menu.svg 1 -o /tmp/menu.svg
  tools/preview_frame.py assets/art/intro.svg 90 --png /tmp/intro90.png
  tools/preview_frame.py assets/art/cursor.svg 5 --png /tmp/c.png --bg "#808080" --zoom 4
  tools/preview_frame.py assets/art/menu.svg 1 --at PlayButton=2 --png /tmp/menu_over.png
  tools/preview_frame.py assets/art/intro.svg 40 --view "0 0 640 480" --png /tmp/intro40.png
  tools/preview_frame.py assets/art/views/view_07.svg 1 --hide fixedPump --hide activatedPump \
      --png /tmp/v07.png

Only the Python standard library is used; --png needs rsvg-convert on PATH.
"""

import argparse
import copy
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
INK = "http://www.inkscape.org/namespaces/inkscape"
XLINK = "http://www.w3.org/1999/xlink"
LABEL = "{%s}label" % INK

ET.register_namespace("", SVG)
ET.register_namespace("inkscape", INK)
ET.register_namespace("xlink", XLINK)

KEY_PROPS = ("x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha")


def warn(msg):
    sys.stderr.write("preview_frame: " + msg + "\n")


# ----------------------------------------------------------------- manifest

def find_manifest(start):
    d = os.path.dirname(os.path.abspath(start))
    while True:
        cand = os.path.join(d, "manifest.toml")
        if os.path.isfile(cand):
            return cand
        cand = os.path.join(d, "assets", "art", "manifest.toml")
        if os.path.isfile(cand):
            return cand
        parent = os.path.dirname(d)
        if parent == d:
            return None
        d = parent


def read_manifest(path):
    """Reads the [symbols] table: Name = { kind = "...", file = "..." }."""
    symbols = {}
    section = None
    line_re = re.compile(r'^\s*([A-Za-z_][A-Za-z0-9_]*)\s*=\s*\{(.*)\}\s*(#.*)?$')
    field_re = re.compile(r'([A-Za-z_]+)\s*=\s*"([^"]*)"')
    with open(path, encoding="utf-8") as fh:
        for raw in fh:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                section = line.strip("[] ")
                continue
            if section != "symbols":
                continue
            m = line_re.match(line)
            if not m:
                warn("manifest line not understood: " + line)
                continue
            fields = dict(field_re.findall(m.group(2)))
            symbols[m.group(1)] = fields
    return symbols


# ----------------------------------------------------------------- timeline

def parse_ranges(text):
    out = []
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        if "-" in part:
            a, b = part.split("-", 1)
            out.append((int(a), int(b)))
        else:
            out.append((int(part), int(part)))
    return out


def on_frame(elem, frame):
    frames = elem.get("data-on")
    if frames is None:
        return True
    return any(a <= frame <= b for a, b in parse_ranges(frames))


def parse_keys(text):
    tracks = {}
    for chunk in text.split(";"):
        chunk = chunk.strip()
        if not chunk:
            continue
        fr, _, props = chunk.partition(":")
        fr = int(fr.strip())
        for tok in props.split():
            name, _, val = tok.partition("=")
            if name not in KEY_PROPS:
                raise ValueError("unknown key property %r" % name)
            tracks.setdefault(name, []).append((fr, float(val)))
    for name in tracks:
        tracks[name].sort()
    return tracks


def value_at(track, frame):
    if frame <= track[0][0]:
        return track[0][1]
    if frame >= track[-1][0]:
        return track[-1][1]
    for (f0, v0), (f1, v1) in zip(track, track[1:]):
        if f0 <= frame <= f1:
            if f1 == f0:
                return v1
            return v0 + (v1 - v0) * (frame - f0) / float(f1 - f0)
    return track[-1][1]


def apply_keys(elem, frame, where):
    text = elem.get("data-keys")
    if not text:
        return
    tracks = parse_keys(text)
    vals = {k: value_at(t, frame) for k, t in tracks.items()}
    geometric = any(k in vals for k in ("x", "y", "rotation", "scale", "scaleX", "scaleY"))
    old = elem.get("transform", "").strip()
    if geometric and old:
        warn("%s: keyed element %r also has transform=%r; keys are applied in front of it"
             % (where, elem.get(LABEL), old))
    parts = []
    if "x" in vals or "y" in vals:
        parts.append("translate(%g,%g)" % (vals.get("x", 0.0), vals.get("y", 0.0)))
    if "rotation" in vals:
        parts.append("rotate(%g)" % vals["rotation"])
    s = vals.get("scale", 1.0)
    sx = vals.get("scaleX", 1.0) * s
    sy = vals.get("scaleY", 1.0) * s
    if sx != 1.0 or sy != 1.0:
        parts.append("scale(%g,%g)" % (sx, sy))
    if old:
        parts.append(old)
    if parts:
        elem.set("transform", " ".join(parts))
    if "alpha" in vals:
        op = float(elem.get("opacity", "1")) * max(0.0, min(1.0, vals["alpha"]))
        elem.set("opacity", "%g" % op)


# ----------------------------------------------------------------- ids

def prefix_ids(root, prefix):
    ids = {}
    for e in root.iter():
        i = e.get("id")
        if i:
            ids[i] = prefix + i
            e.set("id", prefix + i)
    if not ids:
        return
    url_re = re.compile(r"url\(\s*#([^)\s]+)\s*\)")
    for e in root.iter():
        for k, v in list(e.attrib.items()):
            if "url(" in v:
                e.set(k, url_re.sub(lambda m: "url(#%s)" % ids.get(m.group(1), m.group(1)), v))
            if k in ("href", "{%s}href" % XLINK) and v.startswith("#") and v[1:] in ids:
                e.set(k, "#" + ids[v[1:]])


# ----------------------------------------------------------------- flatten

class Flattener:
    def __init__(self, manifest_path, at, show_hidden, hide=()):
        self.manifest_path = manifest_path
        self.symbols = read_manifest(manifest_path) if manifest_path else {}
        self.base = os.path.dirname(manifest_path) if manifest_path else "."
        self.at = at
        self.show_hidden = show_hidden
        self.hide = set(hide)
        self.counter = 0
        self.defs = []
        self.depth = 0

    def load_symbol(self, name, where):
        info = self.symbols.get(name)
        if info is None:
            raise SystemExit("%s: unknown data-symbol %r" % (where, name))
        path = os.path.join(self.base, info["file"])
        return path

    def flatten_file(self, path, frame):
        tree = ET.parse(path)
        root = tree.getroot()
        nframes = int(root.get("data-frames", "1"))
        if not 1 <= frame <= nframes:
            warn("%s: frame %d outside 1..%d" % (path, frame, nframes))
        self.counter += 1
        prefix_ids(root, "p%d_" % self.counter)
        self.flatten_children(root, frame, os.path.basename(path))
        for d in root.findall("{%s}defs" % SVG):
            self.defs.append(d)
            root.remove(d)
        return root

    def flatten_children(self, parent, frame, where):
        for child in list(parent):
            tag = child.tag.split("}")[-1]
            if tag == "defs":
                continue
            if not on_frame(child, frame):
                parent.remove(child)
                continue
            if child.get(LABEL) in self.hide:
                parent.remove(child)
                continue
            if child.get("data-visible") == "0" and not self.show_hidden:
                parent.remove(child)
                continue
            if child.get("data-visible") == "0":
                child.set("opacity", "0.35")
                child.set("style", "fill:#ff00ff")
            apply_keys(child, frame, where)
            sym = child.get("data-symbol")
            if sym:
                self.inline(child, sym, where)
                continue
            own_frames = child.get("data-frames")
            # a named group with a timeline of its own is shown at the same
            # frame number (clamped), which matches a child created on frame 1
            sub = frame
            if own_frames:
                sub = max(1, min(int(own_frames), frame))
            self.flatten_children(child, sub, where)

    def inline(self, elem, sym, where):
        if self.depth > 20:
            raise SystemExit("symbol nesting too deep at " + sym)
        path = self.load_symbol(sym, where)
        frame = self.at.get(sym, 1)
        self.depth += 1
        sroot = self.flatten_file(path, frame)
        self.depth -= 1
        for c in list(elem):
            elem.remove(c)
        for c in list(sroot):
            elem.append(c)
        # keep transform / opacity of the instance; drop the timeline data
        for k in ("data-symbol", "data-keys", "data-on"):
            if k in elem.attrib:
                del elem.attrib[k]


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("svg")
    ap.add_argument("frame", type=int)
    ap.add_argument("-o", "--out", help="flattened SVG (default: beside --png or stdout)")
    ap.add_argument("--png", help="also render to this PNG with rsvg-convert")
    ap.add_argument("--manifest", help="manifest.toml (default: found upwards)")
    ap.add_argument("--at", action="append", default=[],
                    help="NAME=FRAME: show placed symbol NAME at FRAME instead of 1")
    ap.add_argument("--bg", help="fill the viewBox with this colour first")
    ap.add_argument("--zoom", type=float, default=1.0, help="PNG scale factor")
    ap.add_argument("--view", help='show this area instead of the viewBox, e.g. "0 0 640 480"')
    ap.add_argument("--hide", action="append", default=[], metavar="NAME",
                    help="drop named elements with this instance name (as a script hides them)")
    ap.add_argument("--show-hidden", action="store_true",
                    help="draw data-visible=0 elements as magenta overlays")
    args = ap.parse_args()

    at = {}
    for item in args.at:
        name, _, fr = item.partition("=")
        at[name] = int(fr)

    manifest = args.manifest or find_manifest(args.svg)
    fl = Flattener(manifest, at, args.show_hidden, args.hide)
    root = fl.flatten_file(args.svg, args.frame)
    for k in list(root.attrib):
        if k.startswith("data-"):
            del root.attrib[k]
    if args.view:
        vb = args.view.replace(",", " ").split()
        root.set("viewBox", " ".join(vb))
        root.set("width", vb[2])
        root.set("height", vb[3])
    if fl.defs:
        merged = ET.Element("{%s}defs" % SVG)
        for d in fl.defs:
            for c in list(d):
                merged.append(c)
        root.insert(0, merged)
    if args.bg:
        vb = [float(v) for v in root.get("viewBox", "0 0 %s %s" % (
            root.get("width", "100"), root.get("height", "100"))).replace(",", " ").split()]
        bg = ET.Element("{%s}rect" % SVG, {"x": "%g" % vb[0], "y": "%g" % vb[1],
                                           "width": "%g" % vb[2], "height": "%g" % vb[3],
                                           "fill": args.bg})
        root.insert(1 if fl.defs else 0, bg)

    data = ET.tostring(root, encoding="unicode")
    out = args.out
    if out is None and args.png:
        out = os.path.splitext(args.png)[0] + ".svg"
    if out:
        with open(out, "w", encoding="utf-8") as fh:
            fh.write(data)
    else:
        sys.stdout.write(data)
    if args.png:
        cmd = ["rsvg-convert", "-z", "%g" % args.zoom, "-o", args.png, out]
        subprocess.run(cmd, check=True)


if __name__ == "__main__":
    main()
