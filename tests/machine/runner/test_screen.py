import struct
import sys
import unittest
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))
from machine.board import tablet_coordinate  # noqa: E402
from machine.screen import Image, parse_ppm  # noqa: E402


def read_png(data):
    """Width, height and RGB bytes of an 8-bit RGB PNG, checking every chunk's CRC."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG signature"
    at, chunks = 8, []
    while at < len(data):
        (length,) = struct.unpack_from(">I", data, at)
        kind, payload = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        (crc,) = struct.unpack_from(">I", data, at + 8 + length)
        assert crc == zlib.crc32(kind + payload), f"CRC of {kind}"
        chunks.append((kind, payload))
        at += 12 + length
    assert [k for k, _ in chunks][0] == b"IHDR" and chunks[-1] == (b"IEND", b"")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert (depth, colour, interlace) == (8, 2, 0)
    raw = zlib.decompress(b"".join(p for k, p in chunks if k == b"IDAT"))
    stride = width * 3 + 1
    assert len(raw) == stride * height
    assert all(raw[y * stride] == 0 for y in range(height)), "filter type none on every row"
    return width, height, b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(height))


class PpmToPng(unittest.TestCase):
    def test_headers_that_parse(self):
        pixels = bytes(range(2 * 3 * 3))
        for header in (b"P6\n3 2\n255\n", b"P6 3 2 255 ", b"P6\n# made by the emulator\n3\t2\r\n255\n",
                       b"P6\n3 2 # width and height\n255\n"):
            with self.subTest(header=header):
                image = parse_ppm(header + pixels)
                self.assertEqual((image.width, image.height), (3, 2))
                self.assertEqual(image.pixel(0, 0), (0, 1, 2))
                self.assertEqual(image.pixel(2, 1), (15, 16, 17))

    def test_files_that_are_refused(self):
        for data in (b"P3\n1 1\n255\n0 0 0", b"P6\n1 1\n65535\n" + bytes(6), b"P6\n2 2\n255\n" + bytes(11),
                     b"P6\n1\n", b"P6\nx 1\n255\n" + bytes(3), b"P6\n1 1\n255" + bytes(3)):
            with self.subTest(data=data):
                with self.assertRaises(ValueError):
                    parse_ppm(data)

    def test_png_holds_the_same_pixels(self):
        width, height = 7, 5  # odd sizes: rows are not a multiple of any word
        rgb = bytes((x * 31 + y * 7 + c * 90) & 0xFF for y in range(height) for x in range(width)
                    for c in range(3))
        png = parse_ppm(b"P6\n7 5\n255\n" + rgb).png()
        self.assertEqual(read_png(png), (width, height, rgb))

    def test_pixel_outside_the_image(self):
        image = Image(2, 2, bytes(12))
        for x, y in ((2, 0), (0, 2), (-1, 0)):
            with self.subTest(x=x, y=y), self.assertRaises(IndexError):
                image.pixel(x, y)


class TabletCoordinates(unittest.TestCase):
    def test_every_pixel_comes_back_whichever_way_the_guest_scales(self):
        for size in (600, 768, 800, 1024, 1280):
            for pixel in range(size):
                value = tablet_coordinate(pixel, size)
                self.assertLessEqual(value, 0x7FFF)
                self.assertEqual(value * size // 0x8000, pixel, (size, pixel))
                self.assertEqual(round(value * (size - 1) / 0x7FFF), pixel, (size, pixel))


if __name__ == "__main__":
    unittest.main()
