#!/usr/bin/env python3
"""Renders an SVG picture to PNG and writes it as a C++ byte array, for pictures that the driver
carries inside itself.

usage: embed_png.py PICTURE.svg WIDTHxHEIGHT SYMBOL OUTPUT.cpp
"""
import subprocess
import sys


def main(svg, size, symbol, output):
    width, height = size.split("x")
    data = subprocess.run(["rsvg-convert", "--format=png", "-w", width, "-h", height, svg],
                          check=True, stdout=subprocess.PIPE).stdout
    lines = [", ".join(f"0x{b:02x}" for b in data[i:i + 16]) for i in range(0, len(data), 16)]
    with open(output, "w") as out:
        out.write("// Generated from the artwork; do not edit.\n")
        out.write("#include <cstddef>\n#include <cstdint>\n\n")
        out.write(f"extern const uint8_t {symbol}Data[];\nextern const size_t {symbol}Size;\n")
        out.write(f"alignas(8) const uint8_t {symbol}Data[] = {{\n")
        out.write(",\n".join("    " + line for line in lines))
        out.write("\n};\n")
        out.write(f"const size_t {symbol}Size = {len(data)};\n")


if __name__ == "__main__":
    main(*sys.argv[1:5])
