"""Screen images: the emulator's binary PPM dumps in, PNG files out."""
import struct
import zlib

_PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_PNG_RGB8 = (8, 2, 0, 0, 0)  # bit depth, colour type RGB, deflate, adaptive filtering, no interlace


class Image:
    """An RGB image with 8 bits a channel, rows top to bottom."""

    def __init__(self, width, height, rgb):
        if width <= 0 or height <= 0 or len(rgb) != width * height * 3:
            raise ValueError(f"{len(rgb)} bytes do not make a {width}x{height} RGB image")
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"({x}, {y}) lies outside the {self.width}x{self.height} image")
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def png(self):
        stride = self.width * 3
        # Filter type 0 (none) before each row.
        rows = b"".join(b"\x00" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, *_PNG_RGB8)
        return (_PNG_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(rows, 6))
                + _chunk(b"IEND", b""))

    def save_png(self, path):
        with open(path, "wb") as f:
            f.write(self.png())


def _chunk(kind, payload):
    return (struct.pack(">I", len(payload)) + kind + payload
            + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))


def parse_ppm(data):
    """An Image from a binary (P6) PPM file with a maximum sample value of 255."""
    fields, at = _ppm_header(data)
    width, height, maxval = fields
    if maxval != 255:
        raise ValueError(f"PPM maximum value {maxval} is not supported, only 255")
    pixels = data[at:at + width * height * 3]
    if len(pixels) != width * height * 3:
        raise ValueError(f"PPM holds {len(pixels)} pixel bytes, {width}x{height} needs "
                         f"{width * height * 3}")
    return Image(width, height, pixels)


def _ppm_header(data):
    """The width, height and maximum value, and the offset of the first pixel byte."""
    if data[:2] != b"P6":
        raise ValueError("not a binary PPM file (no P6 magic)")
    at = 2
    fields = []
    while len(fields) < 3:
        while at < len(data) and data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            while at < len(data) and data[at:at + 1] not in (b"\n", b"\r"):
                at += 1
            continue
        start = at
        while at < len(data) and data[at:at + 1].isdigit():
            at += 1
        if start == at:
            raise ValueError("PPM header is cut short or malformed")
        fields.append(int(data[start:at]))
    # Exactly one whitespace byte separates the maximum value from the pixels.
    if not data[at:at + 1].isspace():
        raise ValueError("PPM header does not end in whitespace")
    return fields, at + 1
