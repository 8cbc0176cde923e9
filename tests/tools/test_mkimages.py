"""The image package: a table of (id, frame, offset, size) rows in front of the PNG files, with
the offsets counted from the start of the file, as the board's image package driver reads it."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "art"))
import mkimages  # noqa: E402


class ImagePackageTest(unittest.TestCase):
    def test_rows_point_at_their_files(self):
        images = [(2560, None, b"\x89PNGarrow"), (2385, 3, b"\x89PNGframe-three")]
        package = mkimages.build(images)
        magic, version, count = struct.unpack_from("<4sHH", package, 0)
        self.assertEqual((magic, version, count), (b"LIPK", 1, 2))
        for row, (image_id, frame, data) in enumerate(images):
            got_id, got_frame, offset, size, reserved = struct.unpack_from("<HHIII", package,
                                                                          8 + 16 * row)
            self.assertEqual(got_id, image_id)
            self.assertEqual(got_frame, 0xFFFF if frame is None else frame)
            self.assertEqual(package[offset:offset + size], data)
            self.assertEqual(reserved, 0)

    def test_image_arguments(self):
        self.assertEqual(mkimages.parse_image("2561=art/hand.svg@32x32"),
                         (2561, None, "art/hand.svg", 32, 32))
        self.assertEqual(mkimages.parse_image("2390/5=frame.svg@64x48"),
                         (2390, 5, "frame.svg", 64, 48))

    def test_animation_arguments_and_frames(self):
        self.assertEqual(mkimages.parse_animation("2385+28=corner.svg@370x80"),
                         (2385, 28, "corner.svg", 370, 80))
        self.assertIsNone(mkimages.parse_animation("2390/5=frame.svg@64x48"))
        template = '<path stroke-dashoffset="{{lerp 60 -420}}" x="{{lerp 0 10}}"/>'
        self.assertEqual(mkimages.frame_text(template, 0, 4),
                         '<path stroke-dashoffset="60.000" x="0.000"/>')
        self.assertEqual(mkimages.frame_text(template, 2, 4),
                         '<path stroke-dashoffset="-180.000" x="5.000"/>')


if __name__ == "__main__":
    unittest.main()
