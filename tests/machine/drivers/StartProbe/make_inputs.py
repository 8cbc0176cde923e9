#!/usr/bin/env python3
"""Writes the start-up probe's inputs: for each library a good input, a corrupt one and a
truncated one, plus what decoding the good one must give.

Outputs in --out: one .bin per input, ProbeInputs.S (embeds them in the probe's read-only data)
and ProbeInputs.h (declares them, with the numbers the probe checks against).

The corruptions are chosen so that a sound decoder must fail deterministically, whatever
version of Python's zlib or lzma made the good input:
  font   'A' claims 32767 contours in a glyph a few dozen bytes long; cut inside the table directory
  png    the image data's zlib header fails its check (the chunk's CRC is right); cut inside IDAT
  zlib   one byte of the compressed data flipped (the stream's Adler-32 catches any survivor);
         cut in half
  lzma   the header asks for a 4 GiB dictionary (past any memory limit); cut in half
"""
import argparse
import lzma
import random
import struct
import zlib
from pathlib import Path

GLYPH_CHAR = "A"
PNG_WIDTH, PNG_HEIGHT = 16, 8


# ---- the font --------------------------------------------------------------------------------

def sfnt_tables(font):
    """{tag: (offset, length)} from the table directory."""
    (count,) = struct.unpack_from(">H", font, 4)
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack_from(">4sIII", font, 12 + 16 * i)
        tables[tag.decode("latin-1")] = (offset, length)
    return tables


def cmap_glyph_index(font, cmap_offset, code):
    """The glyph of a BMP character through the Windows Unicode (3,1) format 4 subtable."""
    (count,) = struct.unpack_from(">H", font, cmap_offset + 2)
    for i in range(count):
        platform, encoding, sub = struct.unpack_from(">HHI", font, cmap_offset + 4 + 8 * i)
        at = cmap_offset + sub
        if (platform, encoding) != (3, 1) or struct.unpack_from(">H", font, at)[0] != 4:
            continue
        segments = struct.unpack_from(">H", font, at + 6)[0] // 2
        ends = at + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        for s in range(segments):
            end, start = (struct.unpack_from(">H", font, p + 2 * s)[0] for p in (ends, starts))
            if not start <= code <= end:
                continue
            delta = struct.unpack_from(">h", font, deltas + 2 * s)[0]
            range_offset = struct.unpack_from(">H", font, ranges + 2 * s)[0]
            if range_offset == 0:
                return (code + delta) & 0xFFFF
            at_glyph = ranges + 2 * s + range_offset + 2 * (code - start)
            glyph = struct.unpack_from(">H", font, at_glyph)[0]
            return (glyph + delta) & 0xFFFF if glyph else 0
    raise SystemExit("make_inputs: the font has no Unicode cmap entry for the probe's glyph")


def glyph_record(font, tables, glyph):
    """Offset of the glyph's record in the file, and the font's units per em."""
    head, _ = tables["head"]
    units_per_em = struct.unpack_from(">H", font, head + 18)[0]
    long_offsets = struct.unpack_from(">h", font, head + 50)[0] == 1
    loca, _ = tables["loca"]
    if long_offsets:
        start = struct.unpack_from(">I", font, loca + 4 * glyph)[0]
    else:
        start = 2 * struct.unpack_from(">H", font, loca + 2 * glyph)[0]
    return tables["glyf"][0] + start, units_per_em


def font_inputs(font):
    tables = sfnt_tables(font)
    glyph = cmap_glyph_index(font, tables["cmap"][0], ord(GLYPH_CHAR))
    record, units_per_em = glyph_record(font, tables, glyph)
    contours, x_min, y_min, x_max, y_max = struct.unpack_from(">hhhhh", font, record)
    if contours <= 0:
        raise SystemExit("make_inputs: the probe's glyph is not a simple outline")
    corrupt = bytearray(font)
    struct.pack_into(">h", corrupt, record, 0x7FFF)
    directory_half = 12 + 16 * (len(tables) // 2)
    facts = {"kGlyphUnitsPerEm": units_per_em, "kGlyphWidthUnits": x_max - x_min,
             "kGlyphHeightUnits": y_max - y_min}
    return font, bytes(corrupt), font[:directory_half], facts


# ---- the PNG ---------------------------------------------------------------------------------

def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, previous, bpp):
    """One scanline with filter type `kind` (0 none, 1 sub, 2 up, 3 average, 4 paeth)."""
    out = bytearray([kind])
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = previous[i]
        c = previous[i - bpp] if i >= bpp else 0
        predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((x - predictor) & 0xFF)
    return out


def rgba_pixels():
    pixels = bytearray()
    for y in range(PNG_HEIGHT):
        for x in range(PNG_WIDTH):
            pixels += bytes([x * 16, y * 32, (x * y * 7) & 0xFF, 255 - x * 8])
    return bytes(pixels)


def png_inputs():
    """An 8-bit RGBA image whose rows use every filter type in turn."""
    pixels = rgba_pixels()
    stride = PNG_WIDTH * 4
    rows = [pixels[y * stride:(y + 1) * stride] for y in range(PNG_HEIGHT)]
    scanlines = bytearray()
    previous = bytes(stride)
    for y, row in enumerate(rows):
        scanlines += filter_row(y % 5, row, previous, 4)
        previous = row
    header = struct.pack(">IIBBBBB", PNG_WIDTH, PNG_HEIGHT, 8, 6, 0, 0, 0)
    signature = b"\x89PNG\r\n\x1a\n"

    def png(image_data):
        return (signature + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", image_data)
                + png_chunk(b"IEND", b""))

    image_data = zlib.compress(bytes(scanlines), 9)
    broken = bytearray(image_data)
    broken[1] ^= 0x01  # the FCHECK bits: (CMF * 256 + FLG) is no longer a multiple of 31
    good = png(image_data)
    idat_middle = len(signature) + 25 + 8 + len(image_data) // 2
    return good, png(bytes(broken)), good[:idat_middle], pixels


# ---- the packed buffers ----------------------------------------------------------------------

def plain_text():
    """16 KiB of repeated lines and noise, so both matches and literals are coded."""
    noise = random.Random(20240611)
    out = bytearray()
    line = 0
    while len(out) < 16384:
        out += f"Lumo start-up probe, line {line:05d}: the same words again.\n".encode()
        out += bytes(noise.randrange(256) for _ in range(line % 23))
        line += 1
    return bytes(out[:16384])


def zlib_inputs(text):
    packed = zlib.compress(text, 9)
    corrupt = bytearray(packed)
    corrupt[len(packed) // 2] ^= 0x55
    return packed, bytes(corrupt), packed[:len(packed) // 2]


def lzma_inputs(text):
    packed = lzma.compress(text, format=lzma.FORMAT_ALONE)
    corrupt = bytearray(packed)
    struct.pack_into("<I", corrupt, 1, 0xFFFFFFFF)  # the dictionary size after the properties
    return packed, bytes(corrupt), packed[:len(packed) // 2]


# ---- output ----------------------------------------------------------------------------------

def write_outputs(out, blobs, facts):
    asm = ['# Generated by make_inputs.py: the probe\'s inputs in read-only data.',
           '    .section .rdata,"dr"']
    header = ["// Generated by make_inputs.py: the probe's inputs and what decoding them gives.",
              "#pragma once", "", "#include <cstdint>", "#include <span>", "",
              'extern "C" {']
    for name, data in blobs.items():
        path = out / f"{name}.bin"
        path.write_bytes(data)
        asm += [f"    .p2align 4", f"    .globl probe_{name}", f"probe_{name}:",
                f'    .incbin "{path}"', f"probe_{name}_end:",
                f"    .p2align 3", f"    .globl probe_{name}_size", f"probe_{name}_size:",
                f"    .quad probe_{name}_end - probe_{name}"]
        header += [f"extern const uint8_t probe_{name}[];",
                   f"extern const uint64_t probe_{name}_size;"]
    header += ['}  // extern "C"', "", "namespace probe::inputs {", ""]
    for name in blobs:
        function = "".join(word.capitalize() for word in name.split("_"))
        header.append(f"inline std::span<const uint8_t> {function}() "
                      f"{{ return {{probe_{name}, probe_{name}_size}}; }}")
    header.append("")
    for name, value in facts.items():
        header.append(f"inline constexpr uint32_t {name} = {value};")
    header += ["", "}  // namespace probe::inputs", ""]
    (out / "ProbeInputs.S").write_text("\n".join(asm) + "\n")
    (out / "ProbeInputs.h").write_text("\n".join(header))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--font", required=True, type=Path, help="a TrueType font")
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)

    text = plain_text()
    font, font_corrupt, font_truncated, facts = font_inputs(args.font.read_bytes())
    png, png_corrupt, png_truncated, pixels = png_inputs()
    packed_z, z_corrupt, z_truncated = zlib_inputs(text)
    packed_x, x_corrupt, x_truncated = lzma_inputs(text)
    facts.update({"kPngWidth": PNG_WIDTH, "kPngHeight": PNG_HEIGHT})
    blobs = {
        "font": font, "font_corrupt": font_corrupt, "font_truncated": font_truncated,
        "png": png, "png_corrupt": png_corrupt, "png_truncated": png_truncated,
        "png_pixels": pixels,
        "zlib": packed_z, "zlib_corrupt": z_corrupt, "zlib_truncated": z_truncated,
        "lzma": packed_x, "lzma_corrupt": x_corrupt, "lzma_truncated": x_truncated,
        "plain_text": text,
    }
    write_outputs(args.out, blobs, facts)


if __name__ == "__main__":
    main()
