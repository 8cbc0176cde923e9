"""The setup-data tool's handling of its source. The engine's host tests read the section that
the tool writes from the board's source, so the layout is checked there."""
import contextlib
import copy
import io
import json
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "setupdata"))
import mksetupdata  # noqa: E402

MINIMAL = {
    "rootFormSet": {"guid": "CE2777A5-DD1A-4FF9-A684-413DB79D8360"},
    "vendors": {"global": "8BE4DF61-93CA-11D2-AA0D-00E098032B8C"},
    "variableCount": 4,
    "padding": {"flags": ["read-only", "cache-only"]},
    "variables": [{"index": 1, "name": "PlatformLang", "vendor": "global"}],
    "formSets": [{"guid": "7B59104A-C00D-4158-87FF-F04D6396A915", "class": 1}],
    "pages": [{"formSet": 0}, {"formSet": 1, "formId": 10001}],
}

HEADER_OFFSETS = struct.Struct("<40x7I")  # screen strings, pages, controls, variables, ...


def variable_flags(section, index):
    variables = HEADER_OFFSETS.unpack_from(section)[3]
    offset = struct.unpack_from("<I", section, variables + 4 + 4 * index)[0]
    return struct.unpack_from("<I", section, variables + offset + 104)[0]


class Run:
    """Runs the tool's main on a source and keeps what it printed and wrote."""

    def __init__(self, source, *flags):
        with tempfile.TemporaryDirectory() as directory:
            source_path = os.path.join(directory, "source.json")
            with open(source_path, "w", encoding="utf-8") as f:
                json.dump(source, f)
            out = os.path.join(directory, "section.bin")
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                self.status = mksetupdata.main([*flags, "--out", out, source_path])
            self.errors = errors.getvalue()
            self.output = None
            if os.path.exists(out):
                with open(out, "rb") as f:
                    self.output = f.read()


def damaged(change):
    source = copy.deepcopy(MINIMAL)
    change(source)
    return source


class SourceErrors(unittest.TestCase):
    def test_a_bad_source_is_named_and_nothing_is_written(self):
        cases = {
            "given twice": lambda s: s["variables"].append({"index": 1, "name": "Again"}),
            "unknown field": lambda s: s["variables"][0].update(atributes=[]),
            "unknown name 'volatile'": lambda s: s["variables"][0].update(attributes=["volatile"]),
            "longer than 39": lambda s: s["variables"][0].update(name="N" * 40),
            "is not a GUID": lambda s: s["variables"][0].update(vendor="nobody"),
            "form set 2 does not exist": lambda s: s["pages"][1].update(formSet=2),
            "root page": lambda s: s.update(pages=[]),
            "does not fit in 16 bits": lambda s: s["variables"][0].update(size=70000),
            "does not fit in 24 bits": lambda s: s["formSets"][0].update(packageLength=1 << 24),
            "expected a number": lambda s: s["pages"][1].update(formId="10001"),
        }
        for message, change in cases.items():
            with self.subTest(message):
                run = Run(damaged(change))
                self.assertEqual(run.status, 1)
                self.assertIn(message, run.errors)
                self.assertIsNone(run.output)

    def test_numbers_may_be_hexadecimal_strings(self):
        run = Run(damaged(lambda s: s["variables"][0].update(varStoreId="0xF017")))
        self.assertEqual(run.status, 0, run.errors)


class Variants(unittest.TestCase):
    def test_unlisted_indexes_up_to_the_count_are_padding(self):
        section = Run(damaged(lambda s: s["variables"].append({"index": 5, "name": "Late"}))).output
        variables = HEADER_OFFSETS.unpack_from(section)[3]
        self.assertEqual(struct.unpack_from("<I", section, variables)[0], 6)
        self.assertEqual(variable_flags(section, 0), 0x0006)
        self.assertEqual(variable_flags(section, 1), 0)
        self.assertEqual(variable_flags(section, 4), 0x0006)

    def test_the_corrupt_variant_points_its_lists_past_the_end(self):
        good = Run(MINIMAL).output
        bad = Run(MINIMAL, "--corrupt").output
        self.assertEqual(len(bad), len(good))
        offsets = HEADER_OFFSETS.unpack_from(bad)
        self.assertGreater(offsets[1], len(bad))  # page list
        self.assertGreater(offsets[3], len(bad))  # variable list
        self.assertEqual(bad[:44], good[:44])
        self.assertEqual(bad[56:], good[56:])


if __name__ == "__main__":
    unittest.main()
