#!/usr/bin/env python3
"""Builds the front end's image package: SVG pictures rendered into PNG files by rsvg-convert
and gathered into one file that the board's image package interface serves.

Layout (little-endian):
  header   "LIPK", u16 version (1), u16 entry count
  entries  u16 id, u16 frame (0xFFFF for a whole image), u32 offset, u32 size, u32 reserved
  data     the PNG files, at the offsets the entries give (from the start of the file)
"""
import argparse
import struct
import subprocess

MAGIC = b"LIPK"
VERSION = 1
WHOLE_IMAGE = 0xFFFF
HEADER = struct.Struct("<4sHH")
ENTRY = struct.Struct("<HHIII")


def render(svg, width, height):
    return subprocess.run(["rsvg-convert", "--format=png", "-w", str(width), "-h", str(height),
                           svg], check=True, stdout=subprocess.PIPE).stdout


def build(images):
    """images: (id, frame or None, PNG bytes) in the order they are stored."""
    at = HEADER.size + ENTRY.size * len(images)
    table, data = b"", b""
    for image_id, frame, png in images:
        table += ENTRY.pack(image_id, WHOLE_IMAGE if frame is None else frame, at + len(data),
                            len(png), 0)
        data += png
    return HEADER.pack(MAGIC, VERSION, len(images)) + table + data


def parse_image(text):
    """id[/frame]=file.svg@WIDTHxHEIGHT"""
    name, rest = text.split("=", 1)
    svg, size = rest.rsplit("@", 1)
    width, height = (int(v) for v in size.split("x"))
    image_id, _, frame = name.partition("/")
    return int(image_id), (int(frame) if frame else None), svg, width, height


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("images", nargs="+", help="id[/frame]=file.svg@WIDTHxHEIGHT")
    args = parser.parse_args()
    images = []
    for text in args.images:
        image_id, frame, svg, width, height = parse_image(text)
        images.append((image_id, frame, render(svg, width, height)))
    with open(args.out, "wb") as out:
        out.write(build(images))


if __name__ == "__main__":
    main()
