#!/usr/bin/env python3
"""Writes platform/bgi_font8x8.inc: the 8 x 8 glyphs of ASCII 32..126 for the
graphics layer's default font, taken from the Debian console font
Uni2-VGA8.psf.gz (console-setup-linux; console fonts are public domain).

Run once by hand; the result is kept in the tree so that the build needs no
font package:  tools/scripts/make_bgi_font8x8.py > platform/bgi_font8x8.inc
"""
import gzip
import struct
import sys

PSF = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"


def load_psf1(path):
    data = gzip.open(path).read()
    magic, mode, height = struct.unpack_from("<HBB", data, 0)
    if magic != 0x0436:
        sys.exit("not a PSF1 font: " + path)
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    table = {}
    if mode & 2:
        pos = 4 + count * height
        glyph = 0
        in_sequence = False
        while glyph < count and pos + 1 < len(data):
            (u,) = struct.unpack_from("<H", data, pos)
            pos += 2
            if u == 0xFFFF:
                glyph += 1
                in_sequence = False
            elif u == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                table.setdefault(u, glyph)
    else:
        table = {c: c for c in range(count)}
    return height, glyphs, table


def main():
    height, glyphs, table = load_psf1(PSF)
    if height != 8:
        sys.exit("expected an 8-row font")
    print("// The 8 x 8 default font of the graphics layer, ASCII 32..126, one byte per")
    print("// pixel row, top row first, bit 7 leftmost. Taken from the Debian console font")
    print("// Uni2-VGA8.psf.gz (console-setup-linux, public domain) by")
    print("// tools/scripts/make_bgi_font8x8.py; regenerate with that script.")
    print("// clang-format off")
    for code in range(32, 127):
        rows = glyphs[table[code]]
        text = ", ".join("0x%02X" % b for b in rows)
        shown = {32: "space", 92: "backslash"}.get(code, chr(code))
        print("    {%s},  // %d %s" % (text, code, shown))
    print("// clang-format on")


main()
