#!/usr/bin/env python3
"""Writes the scene-look textures into content/textures/ (Python standard library only).

  ColorGradeNeutral.png  identity colour-grading lookup, 32 steps per channel
  ColorGradeWarm.png     a warm, slightly contrasted grade in the same layout
  Vignette.png           the vignette band: white, opaque at the screen's edge (u = 1), clear inside (u = 0)

Lookup layout (what the Standard shader samples): a strip of N slices of N x N texels, N^2 wide and
N high; blue picks the slice, red runs along x inside a slice, green up the image (v = 0 at the
bottom row, the last row of the PNG).

Run from anywhere: python3 tools/make_look_textures.py [output folder]
"""

import os
import struct
import sys
import zlib

LUT_STEPS = 32


def write_png(path, width, height, rows):
    """rows: top row first, each a bytes object of width * 4 RGBA bytes."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def to_byte(value):
    return max(0, min(255, int(round(value * 255.0))))


def identity(r, g, b):
    return r, g, b


def warm(r, g, b):
    def contrast(x):
        # a gentle S-curve around mid grey
        return x + 0.12 * (x - 0.5) * (1.0 - abs(2.0 * x - 1.0))

    return contrast(r * 1.06 + 0.03), contrast(g * 1.01 + 0.01), contrast(b * 0.86)


def lut_rows(grade, steps=LUT_STEPS):
    rows = []
    for png_row in range(steps):
        green = (steps - 1 - png_row) / (steps - 1)
        row = bytearray()
        for x in range(steps * steps):
            blue = (x // steps) / (steps - 1)
            red = (x % steps) / (steps - 1)
            row += bytes(to_byte(c) for c in grade(red, green, blue)) + b"\xff"
        rows.append(bytes(row))
    return rows


def vignette_rows(width=128, height=4):
    row = bytearray()
    for x in range(width):
        u = x / (width - 1)
        alpha = u * u * (3.0 - 2.0 * u)  # smoothstep: soft inner edge, full at the screen's edge
        row += b"\xff\xff\xff" + bytes([to_byte(alpha)])
    return [bytes(row)] * height


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "textures")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "ColorGradeNeutral.png"), LUT_STEPS * LUT_STEPS, LUT_STEPS, lut_rows(identity))
    write_png(os.path.join(out, "ColorGradeWarm.png"), LUT_STEPS * LUT_STEPS, LUT_STEPS, lut_rows(warm))
    write_png(os.path.join(out, "Vignette.png"), 128, 4, vignette_rows())
    print("wrote ColorGradeNeutral.png, ColorGradeWarm.png, Vignette.png to " + os.path.normpath(out))


if __name__ == "__main__":
    main()
