"""The artwork renderer's PNG reading and BMP writing: a picture made here with every PNG row
filter comes out as the bottom-up 24-bit bitmap the engine decodes, laid over black."""
import os
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "art"))
import svg_to_bmp  # noqa: E402


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, pixel, colour_type=6):
    """Each row uses the filter of its number modulo 5, so all five are read back."""
    channels = 4 if colour_type == 6 else 3
    raw, previous = b"", bytes(width * channels)
    for y in range(height):
        line = b"".join(bytes(pixel(x, y)[:channels]) for x in range(width))
        kind = y % 5
        filtered = bytearray(line)
        for i in range(len(line)):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            predictor = [0, left, up, (left + up) // 2, 0][kind]
            if kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            filtered[i] = (line[i] - predictor) & 0xFF
        raw += bytes([kind]) + bytes(filtered)
        previous = line
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def pixel(x, y):
    return (x * 40 % 256, y * 30 % 256, (x + y) * 17 % 256, 255 if x % 2 else 128)


class SvgToBmpTest(unittest.TestCase):
    def check(self, colour_type):
        width, height = 7, 6
        bmp = svg_to_bmp.write_bmp(*svg_to_bmp.read_png(png(width, height, pixel, colour_type)))
        signature, size, _, _, offset = struct.unpack_from("<2sIHHI", bmp)
        _, w, h, _, bits, compression = struct.unpack_from("<IiiHHI", bmp, 14)
        self.assertEqual((signature, size, offset), (b"BM", len(bmp), 54))
        self.assertEqual((w, h, bits, compression), (width, height, 24, 0))
        row_bytes = (width * 3 + 3) // 4 * 4
        for y in range(height):
            for x in range(width):
                r, g, b, a = pixel(x, y)
                if colour_type == 2:
                    a = 255
                at = offset + (height - 1 - y) * row_bytes + x * 3
                self.assertEqual(tuple(bmp[at:at + 3]), (b * a // 255, g * a // 255, r * a // 255))

    def test_rgba_over_black(self):
        self.check(6)

    def test_rgb(self):
        self.check(2)

    def test_other_pngs_are_refused(self):
        grey = png(2, 2, pixel)[:24] + b"\x00"  # cut off inside the header
        with self.assertRaises(Exception):
            svg_to_bmp.read_png(grey)


if __name__ == "__main__":
    unittest.main()
