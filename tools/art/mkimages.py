#!/usr/bin/env python3
"""Builds the front end's image package: SVG pictures rendered into PNG files by rsvg-convert
and gathered into one file that the board's image package interface serves.

Layout (little-endian):
  header   "LIPK", u16 version (1), u16 entry count
  entries  u16 id, u16 frame (0xFFFF for a whole image), u32 offset, u32 size, u32 reserved
  data     the PNG files, at the offsets the entries give (from the start of the file)

An animation is one SVG drawn N times: "ID+N=file.svg@WxH" stores frame i under id ID + i and
frame number i. In the SVG, "{{lerp A B}}" stands for A + (B - A) * i / N, so a frame's
positions, offsets or angles follow its number.
"""
import re
import argparse
import struct
import subprocess

MAGIC = b"LIPK"
VERSION = 1
WHOLE_IMAGE = 0xFFFF
HEADER = struct.Struct("<4sHH")
ENTRY = struct.Struct("<HHIII")


def render(svg, width, height, text=None):
    """The SVG file, or the given SVG text in its place, as PNG bytes."""
    command = ["rsvg-convert", "--format=png", "-w", str(width), "-h", str(height)]
    if text is None:
        return subprocess.run(command + [svg], check=True, stdout=subprocess.PIPE).stdout
    return subprocess.run(command, input=text.encode(), check=True,
                          stdout=subprocess.PIPE).stdout


LERP = re.compile(r"\{\{lerp\s+(-?[0-9.]+)\s+(-?[0-9.]+)\}\}")


def frame_text(template, index, count):
    """The template with every {{lerp A B}} replaced by its value for frame `index` of `count`."""
    t = index / count

    def value(match):
        a, b = float(match.group(1)), float(match.group(2))
        return f"{a + (b - a) * t:.3f}"

    return LERP.sub(value, template)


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


def parse_animation(text):
    """id+frames=file.svg@WIDTHxHEIGHT, or None for a single image."""
    name, _, rest = text.partition("=")
    if "+" not in name:
        return None
    first, count = name.split("+", 1)
    svg, size = rest.rsplit("@", 1)
    width, height = (int(v) for v in size.split("x"))
    return int(first), int(count), svg, width, height


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("images", nargs="+",
                        help="id[/frame]=file.svg@WIDTHxHEIGHT or id+frames=file.svg@WIDTHxHEIGHT")
    args = parser.parse_args()
    images = []
    for text in args.images:
        animation = parse_animation(text)
        if animation is not None:
            first, count, svg, width, height = animation
            template = open(svg, encoding="utf-8").read()
            for i in range(count):
                images.append((first + i, i, render(svg, width, height,
                                                    frame_text(template, i, count))))
            continue
        image_id, frame, svg, width, height = parse_image(text)
        images.append((image_id, frame, render(svg, width, height)))
    with open(args.out, "wb") as out:
        out.write(build(images))


if __name__ == "__main__":
    main()
