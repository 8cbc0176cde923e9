"""The form tool: its packages walk cleanly as IFR, and bad sources are refused."""
import json
import os
import struct
import sys
import unittest
import uuid

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "ifr"))
import mkifr  # noqa: E402

BOARD_SOURCE = os.path.join(ROOT, "board", "forms", "board-forms.json")


def packages(data):
    total = struct.unpack_from("<I", data, 16)[0]
    assert total == len(data), "package list length"
    pos, found = 20, []
    while pos < total:
        header = struct.unpack_from("<I", data, pos)[0]
        length, kind = header & 0xFFFFFF, header >> 24
        found.append((kind, data[pos:pos + length]))
        pos += length
    return found


def opcodes(forms):
    """(opcode, bytes, depth) of every opcode; checks lengths and that scopes balance."""
    pos, depth, out = 4, 0, []
    while pos < len(forms):
        code, length = forms[pos], forms[pos + 1] & 0x7F
        assert length >= 2 and pos + length <= len(forms), f"length at {pos}"
        out.append((code, forms[pos:pos + length], depth))
        if code == mkifr.END:
            depth -= 1
        elif forms[pos + 1] & 0x80:
            depth += 1
        pos += length
    assert depth == 0, "scopes balance"
    return out


def strings(package):
    header_size = struct.unpack_from("<I", package, 4)[0]
    pos, texts = header_size, [None]
    while package[pos] != mkifr.SIBT_END:
        assert package[pos] == mkifr.SIBT_STRING_UCS2, f"block at {pos}"
        end = pos + 1
        while package[end:end + 2] != b"\0\0":
            end += 2
        texts.append(package[pos + 1:end].decode("utf-16-le"))
        pos = end + 2
    return texts


def small_source(items, stores=None):
    return {"packageList": "11111111-2222-3333-4444-555555555555",
            "formSet": {"guid": "7B59104A-C00D-4158-87FF-F04D6396A915", "title": "T"},
            "stores": stores or [{"kind": "buffer", "id": 1, "name": "Cfg",
                                  "guid": "AAAAAAAA-2222-3333-4444-555555555555", "size": 8}],
            "forms": [{"id": 1, "title": "F", "items": items}]}


class BoardFormSet(unittest.TestCase):
    def setUp(self):
        with open(BOARD_SOURCE, encoding="utf-8") as f:
            self.data = mkifr.compile_source(json.load(f))
        self.packages = packages(self.data)
        self.ops = opcodes(self.packages[0][1])
        self.texts = strings(self.packages[1][1])

    def test_forms_then_strings_then_end(self):
        self.assertEqual([kind for kind, _ in self.packages],
                         [mkifr.PACKAGE_FORMS, mkifr.PACKAGE_STRINGS, mkifr.PACKAGE_END])

    def test_form_set_identity_and_class(self):
        code, body, _ = self.ops[0]
        self.assertEqual(code, mkifr.FORM_SET)
        self.assertEqual(uuid.UUID(bytes_le=bytes(body[2:18])),
                         uuid.UUID("7B59104A-C00D-4158-87FF-F04D6396A915"))
        self.assertEqual(uuid.UUID(bytes_le=bytes(body[23:39])),
                         uuid.UUID(mkifr.PLATFORM_SETUP_CLASS))
        extensions = {op[18]: struct.unpack_from("<H", op, 19)[0]
                      for code, op, _ in self.ops if code == mkifr.GUID}
        self.assertEqual(extensions, {mkifr.EXTENSION_CLASS: 1, mkifr.EXTENSION_SUBCLASS: 0})

    def test_first_form_links_every_tab(self):
        forms = [struct.unpack_from("<H", op, 2)[0] for code, op, _ in self.ops
                 if code == mkifr.FORM]
        self.assertEqual(forms[0], 10001)
        tabs = [10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018]
        self.assertTrue(set(tabs) <= set(forms))
        first_form_refs, in_first = [], False
        for code, op, depth in self.ops:
            if code == mkifr.FORM:
                in_first = struct.unpack_from("<H", op, 2)[0] == 10001
            elif code == mkifr.REF and in_first:
                first_form_refs.append(struct.unpack_from("<H", op, 13)[0])
        self.assertEqual(first_form_refs, tabs)

    def test_every_string_id_names_a_text(self):
        for code, op, _ in self.ops:
            if code in (mkifr.ONE_OF, mkifr.CHECKBOX, mkifr.NUMERIC, mkifr.REF, mkifr.TEXT):
                prompt, help_id = struct.unpack_from("<HH", op, 2)
                self.assertLess(prompt, len(self.texts))
                self.assertLess(help_id, len(self.texts))
                self.assertTrue(self.texts[prompt])


class Encoding(unittest.TestCase):
    def compile(self, items, stores=None):
        return opcodes(packages(mkifr.compile_source(small_source(items, stores)))[0][1])

    def test_conditions_and_question_header(self):
        ops = self.compile([
            {"checkbox": "A", "name": "A", "store": "Cfg", "offset": 3, "standard": True,
             "flags": ["callback"]},
            {"suppressIf": "A != 1 or A in [2, 3]", "items": [
                {"numeric": "N", "name": "N", "store": "Cfg", "offset": 4, "size": 2,
                 "minimum": 1, "maximum": 9, "standard": 5, "manufacturing": 7}]}])
        codes = [code for code, _, _ in ops]
        suppress = codes.index(mkifr.SUPPRESS_IF)
        self.assertEqual(codes[suppress + 1:suppress + 5],
                         [mkifr.EQ_ID_VAL, mkifr.NOT, mkifr.EQ_ID_VAL_LIST, mkifr.OR])
        checkbox = next(op for code, op, _ in ops if code == mkifr.CHECKBOX)
        question, store, offset, flags = struct.unpack_from("<HHHB", checkbox, 6)
        self.assertEqual((store, offset, flags, checkbox[13]), (1, 3, 0x04, 0x01))
        value_list = next(op for code, op, _ in ops if code == mkifr.EQ_ID_VAL_LIST)
        self.assertEqual(struct.unpack_from("<HHHH", value_list, 2), (question, 2, 2, 3))
        defaults = [struct.unpack_from("<HBH", op, 2) for code, op, _ in ops
                    if code == mkifr.DEFAULT]
        self.assertEqual(defaults, [(0, 1, 5), (1, 1, 7)])

    def test_condition_may_name_a_later_question(self):
        ops = self.compile([{"grayoutIf": "B == 2", "items": [{"text": "t"}]},
                            {"oneOf": "B", "name": "B", "store": "Cfg",
                             "options": [["x", 1], ["y", 2]]}])
        one_of = next(op for code, op, _ in ops if code == mkifr.ONE_OF)
        eq = next(op for code, op, _ in ops if code == mkifr.EQ_ID_VAL)
        self.assertEqual(eq[2:4], one_of[6:8])

    def test_ordered_list_and_reset_button(self):
        ops = self.compile([
            {"orderedList": "L", "store": "Cfg", "offset": 2, "maxContainers": 4,
             "options": [["a", 3], ["b", 1], ["c", 2]]},
            {"resetButton": "R", "help": "h", "defaults": "manufacturing"}])
        ordered = next((op, depth) for code, op, depth in ops if code == mkifr.ORDERED_LIST)
        self.assertEqual(ordered[0][13], 4)   # the maximum containers
        options = [op for code, op, depth in ops
                   if code == mkifr.ONE_OF_OPTION and depth == ordered[1] + 1]
        self.assertEqual([op[6] for op in options], [3, 1, 2])
        reset = next(op for code, op, _ in ops if code == mkifr.RESET_BUTTON)
        self.assertEqual(struct.unpack_from("<H", reset, 6)[0], 1)

    def test_fixed_prompt_ids_skip_over_the_free_ones(self):
        source = small_source([{"checkbox": "Fixed", "promptId": 40},
                               {"checkbox": "Free", "help": "Fixed"}])
        package_list = packages(mkifr.compile_source(source))
        ops = opcodes(package_list[0][1])
        texts = strings(package_list[1][1])
        prompts = [struct.unpack_from("<HH", op, 2) for code, op, _ in ops
                   if code == mkifr.CHECKBOX]
        self.assertEqual(prompts[0][0], 40)
        self.assertEqual(texts[40], "Fixed")
        self.assertEqual(texts[prompts[1][0]], "Free")
        self.assertLess(prompts[1][0], 40)
        self.assertEqual(texts[39], "")
        self.assertEqual(texts[prompts[1][1]], "Fixed")
        with self.assertRaises(mkifr.SourceError):
            mkifr.compile_source(small_source([{"checkbox": "A", "promptId": 40},
                                               {"checkbox": "B", "promptId": 40}]))

    def test_bad_sources_are_refused(self):
        cases = [
            ("unknown question", [{"suppressIf": "Nobody == 1", "items": []}], None),
            ("unknown store", [{"checkbox": "A", "store": "None"}], None),
            ("bad expression", [{"suppressIf": "A ==", "items": []},
                                {"checkbox": "A", "name": "A"}], None),
            ("name too long", [], [{"kind": "buffer", "id": 1, "name": "N" * 40,
                                    "guid": "AAAAAAAA-2222-3333-4444-555555555555",
                                    "size": 1}]),
            ("value too wide", [{"oneOf": "O", "options": [["x", 256]]}], None),
            ("opcode too long", [{"suppressIf": "A in [" + ",".join(["1"] * 70) + "]",
                                  "items": []}, {"checkbox": "A", "name": "A"}], None),
        ]
        for label, items, stores in cases:
            with self.subTest(label), self.assertRaises(mkifr.SourceError):
                mkifr.compile_source(small_source(items, stores))


if __name__ == "__main__":
    unittest.main()
