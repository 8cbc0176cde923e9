#!/usr/bin/env python3
"""Cuts the firmware's fonts down to the characters it can show.

Each output font keeps the printable ASCII and Latin-1 ranges, Latin Extended-A (the accents of
the European languages), general punctuation, and every character that appears in the string
files, so the nine languages always have their glyphs. The CJK face (--cjk) keeps the texts'
ideographs with the kana and the CJK punctuation; the Korean face (--hangul) the texts' Hangul.
Hinting instructions stay: the glyphs are rasterised at small sizes.

usage: subset_fonts.py --strings FILE... --font SOURCE OUTPUT... [--cjk SOURCE OUTPUT]
                       [--hangul SOURCE OUTPUT]
"""
import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

LATIN = [*range(0x20, 0x7F), *range(0xA0, 0x180), *range(0x2010, 0x2027), 0x20AC, 0x2122]
HANGUL = [*range(0x1100, 0x1200), *range(0x3130, 0x3190), *range(0xAC00, 0xD7B0)]
CJK_EXTRA = [*range(0x3000, 0x3040), *range(0x3040, 0x3100), *range(0xFF00, 0xFFF0)]


def characters_of(strings_files):
    chars = set()
    for path in strings_files:
        with open(path, encoding="utf-8") as f:
            for line in f:
                chars.update(ord(c) for c in line if ord(c) >= 0x20)
    return chars


def subset_font(source, output, codepoints):
    font = TTFont(source, lazy=False)
    cmap = font.getBestCmap()
    wanted = sorted(c for c in codepoints if c in cmap)
    options = subset.Options()
    options.hinting = True
    options.layout_features = []
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "kern"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)
    os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
    font.save(output)
    return len(wanted)


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--strings", nargs="+", required=True)
    parser.add_argument("--font", nargs=2, action="append", metavar=("SOURCE", "OUTPUT"), required=True)
    parser.add_argument("--cjk", nargs=2, action="append", metavar=("SOURCE", "OUTPUT"), default=[])
    parser.add_argument("--hangul", nargs=2, action="append", metavar=("SOURCE", "OUTPUT"), default=[])
    args = parser.parse_args(argv)
    texts = characters_of(args.strings)
    for source, output in args.font:
        subset_font(source, output, set(LATIN) | texts)
    for source, output in args.cjk:
        subset_font(source, output, set(CJK_EXTRA) | {c for c in texts if c >= 0x2E80})
    hangul = set(HANGUL)
    for source, output in args.hangul:
        subset_font(source, output, {c for c in texts if c in hangul} | {0x20})
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
