#!/usr/bin/env python3
"""Writes a font file as a C++ byte array, for the driver's built-in font.

usage: embed_font.py FONT OUTPUT.cpp
"""
import sys


def main(font, output):
    data = open(font, "rb").read()
    lines = [", ".join(f"0x{b:02x}" for b in data[i:i + 16]) for i in range(0, len(data), 16)]
    with open(output, "w") as out:
        out.write("// Generated from the subset Latin font; do not edit.\n")
        out.write("#include <cstddef>\n#include <cstdint>\n\n")
        out.write("extern const uint8_t kBuiltinFontData[];\nextern const size_t kBuiltinFontSize;\n")
        out.write("alignas(8) const uint8_t kBuiltinFontData[] = {\n")
        out.write(",\n".join("    " + line for line in lines))
        out.write("\n};\n")
        out.write(f"const size_t kBuiltinFontSize = {len(data)};\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
