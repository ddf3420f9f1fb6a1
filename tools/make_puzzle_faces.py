#!/usr/bin/env python3
"""Write the faces of the two code puzzles into assets/art/puzzles/.

The dial wheel of the radio (one symbol, ten frames: frame f shows the digit f - 1) and the
ten keys of the safe keypad (one symbol per face, SafeKey1 ... SafeKey10, two frames: 1
released, 2 pressed) repeat one drawing with a different number, so they are written from
here rather than by hand. Run it again after changing the drawing:

  tools/make_puzzle_faces.py
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "art", "puzzles")

HEAD = '''<?xml version="1.0" encoding="UTF-8"?>
<!-- Mayday: %s
     Written by tools/make_puzzle_faces.py. -->
<svg xmlns="http://www.w3.org/2000/svg"
     xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     width="%d" height="%d" viewBox="0 0 %d %d" data-frames="%d">
'''

FACES = 10  # the wheel's digits 0 .. 9


def wheel():
    w, h = 64, 104
    s = [HEAD % ("one number wheel of the radio's tuning dial, 64 x 104 from the origin. "
                 "Frame f shows the digit f - 1 (0 to 9) in the reading window, with its "
                 "neighbours on the drum above and below.", w, h, w, h, FACES)]
    s.append('''  <defs>
    <linearGradient id="drum" x1="0" y1="0" x2="0" y2="104" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#3a342a"/>
      <stop offset="0.22" stop-color="#b8ab8c"/>
      <stop offset="0.5" stop-color="#f4ead2"/>
      <stop offset="0.78" stop-color="#b8ab8c"/>
      <stop offset="1" stop-color="#3a342a"/>
    </linearGradient>
  </defs>
  <rect x="0" y="0" width="64" height="104" rx="6" fill="#1b1420"/>
  <rect x="3" y="2" width="58" height="100" rx="4" fill="url(#drum)"/>
  <g stroke="#1b1420" stroke-width="1" opacity="0.35">
    <path d="M3,22 H61 M3,82 H61"/>
  </g>
  <!-- the knurled rims the thumb turns -->
  <g stroke="#5a4a30" stroke-width="1.5">
    <path d="M6,8 V96 M58,8 V96"/>
  </g>
''')
    for f in range(1, FACES + 1):
        d = f - 1
        up, down = (d - 1) % FACES, (d + 1) % FACES
        s.append('''  <g data-on="%d" font-family="Liberation Sans" font-weight="bold" text-anchor="middle">
    <text x="32" y="17" font-size="13" fill="#1b1420" opacity="0.45">%d</text>
    <text x="32" y="66" font-size="44" fill="#1b1420">%d</text>
    <text x="32" y="97" font-size="13" fill="#1b1420" opacity="0.45">%d</text>
  </g>
''' % (f, up, d, down))
    s.append('</svg>\n')
    return ''.join(s)


def key(value):
    w, h = 56, 48
    s = [HEAD % ("the safe keypad's key for the value %d, 56 x 48 from the origin. Frame 1 "
                 "released, frame 2 pressed (sunk and lit)." % value, w, h, w, h, 2)]
    size = 24 if value < 10 else 21
    s.append('''  <rect x="0" y="0" width="56" height="48" rx="7" fill="#1b1420"/>
  <g data-on="1">
    <rect x="2" y="2" width="52" height="40" rx="6" fill="#c9c0a8"/>
    <rect x="2" y="36" width="52" height="8" rx="3" fill="#6a6250"/>
    <rect x="4" y="3.5" width="48" height="3" rx="1.5" fill="#fffaf0" opacity="0.7"/>
    <text x="28" y="%d" text-anchor="middle" font-family="Liberation Sans" font-weight="bold" font-size="%d" fill="#1b1420">%d</text>
  </g>
  <g data-on="2">
    <rect x="2" y="5" width="52" height="41" rx="6" fill="#f2b04a"/>
    <rect x="2" y="5" width="52" height="4" rx="2" fill="#7a5020"/>
    <rect x="6" y="12" width="44" height="28" rx="5" fill="#ffd27a" opacity="0.7"/>
    <text x="28" y="%d" text-anchor="middle" font-family="Liberation Sans" font-weight="bold" font-size="%d" fill="#3a1a08">%d</text>
  </g>
''' % (29 if value < 10 else 28, size, value, 34 if value < 10 else 33, size, value))
    s.append('</svg>\n')
    return ''.join(s)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "wheel.svg"), "w", encoding="utf-8") as fh:
        fh.write(wheel())
    for v in range(1, 11):
        with open(os.path.join(OUT, "key_%02d.svg" % v), "w", encoding="utf-8") as fh:
            fh.write(key(v))


if __name__ == "__main__":
    main()
