#!/usr/bin/env python3
"""Renders an SVG picture into a 24-bit bottom-up BMP, as the firmware's logo decoder reads it.

The SVG is drawn by rsvg-convert into a PNG (8-bit RGB or RGBA, not interlaced), which is
unpacked here and laid over black.
"""
import argparse
import struct
import subprocess
import sys
import zlib


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError("expected 8-bit RGB or RGBA without interlacing")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        previous = line
        if channels == 3:
            line = bytearray(b"".join(bytes(line[x * 3:x * 3 + 3]) + b"\xff" for x in range(width)))
        rows.append(line)
    return width, height, rows


def write_bmp(width, height, rows):
    row_bytes = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for line in reversed(rows):
        out = bytearray()
        for x in range(width):
            r, g, b, a = line[x * 4:x * 4 + 4]
            out += bytes((b * a // 255, g * a // 255, r * a // 255))
        pixels += out + bytes(row_bytes - len(out))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("svg")
    parser.add_argument("bmp")
    args = parser.parse_args(argv)
    png = subprocess.run(["rsvg-convert", "--format=png", args.svg], check=True,
                         capture_output=True).stdout
    with open(args.bmp, "wb") as out:
        out.write(write_bmp(*read_png(png)))


if __name__ == "__main__":
    main(sys.argv[1:])
