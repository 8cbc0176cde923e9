#!/usr/bin/env python3
"""Compiles a readable form-set source into an HII package list: a forms package in the IFR
encoding of the UEFI standard and the string package its string ids refer to.

The source format is described in board/forms/README.md. Outputs: the package list, and
optionally a resource script that puts it into an image as its HII resource.
"""
import argparse
import json
import os
import re
import struct
import sys
import uuid

PACKAGE_FORMS = 0x02
PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF
SIBT_STRING_UCS2 = 0x14
SIBT_END = 0x00

# Opcodes.
FORM, SUBTITLE, TEXT, ONE_OF, CHECKBOX, NUMERIC, PASSWORD = 0x01, 0x02, 0x03, 0x05, 0x06, 0x07, 0x08
ONE_OF_OPTION, SUPPRESS_IF, ACTION, REF, NO_SUBMIT_IF = 0x09, 0x0A, 0x0C, 0x0F, 0x10
INCONSISTENT_IF, EQ_ID_VAL, EQ_ID_ID, EQ_ID_VAL_LIST = 0x11, 0x12, 0x13, 0x14
AND, OR, NOT, FORM_SET, GRAYOUT_IF, DATE, TIME, STRING = 0x15, 0x16, 0x17, 0x0E, 0x19, 0x1A, 0x1B, 0x1C
DISABLE_IF, VARSTORE, VARSTORE_NAME_VALUE, VARSTORE_EFI, END = 0x1E, 0x24, 0x25, 0x26, 0x29
TRUE, FALSE, DEFAULT, DEFAULTSTORE, GUID = 0x46, 0x47, 0x5B, 0x5C, 0x5F
RESET_BUTTON, ORDERED_LIST = 0x0D, 0x23

# Value types and the bytes each takes.
TYPE_SIZES = {0: 1, 1: 2, 2: 4, 3: 8, 4: 1}
SIZE_TYPES = {1: 0, 2: 1, 4: 2, 8: 3}

PLATFORM_SETUP_CLASS = "93039971-8545-4B04-B45E-32EB8326040E"
# Our GUID for the class and subclass extension opcodes; readers go by the extension code.
CLASS_EXTENSION_GUID = "6A6C2C3E-3F4B-4C2B-9D0A-1E55C1A55E01"
EXTENSION_CLASS, EXTENSION_SUBCLASS = 3, 4

QUESTION_FLAGS = {"read-only": 0x01, "callback": 0x04, "reset-required": 0x10}
ATTRIBUTES = {"non-volatile": 0x1, "boot-service": 0x2, "runtime": 0x4}
DATE_TIME_STORAGE = {"normal": 0x00, "clock": 0x10, "wait": 0x20}
DEFAULT_IDS = {"standard": 0x0000, "manufacturing": 0x0001}
CONDITIONS = {"suppressIf": SUPPRESS_IF, "grayoutIf": GRAYOUT_IF, "disableIf": DISABLE_IF}
FIRST_AUTO_QUESTION_ID = 0x1000
# The keys whose text is a question's prompt, by kind of question.
PROMPT_KEYS = ("oneOf", "checkbox", "numeric", "string", "password", "action", "date", "time",
               "orderedList", "prompt")


class SourceError(Exception):
    pass


def op(code, body=b"", scope=False):
    length = 2 + len(body)
    if length > 0x7F:
        raise SourceError(f"opcode 0x{code:02X} is {length} bytes, more than an opcode may hold")
    return bytes([code, length | (0x80 if scope else 0)]) + body


def end():
    return op(END)


def guid_bytes(text, where):
    try:
        return uuid.UUID(text).bytes_le
    except (ValueError, AttributeError, TypeError):
        raise SourceError(f"{where}: {text!r} is not a GUID") from None


def number(value, where, bits=64):
    if isinstance(value, str) and re.fullmatch(r"0[xX][0-9a-fA-F]+|\d+", value):
        value = int(value, 0) if value[:2] in ("0x", "0X") else int(value, 10)
    if isinstance(value, bool):
        value = int(value)
    if not isinstance(value, int):
        raise SourceError(f"{where}: expected a number, got {value!r}")
    if not 0 <= value < (1 << bits):
        raise SourceError(f"{where}: {value} does not fit in {bits} bits")
    return value


class Strings:
    """The string package's texts; id 1 is the language's own name. A text may be given a fixed
    id (before any other text is given one); the others take the free ids in order."""

    def __init__(self, language_name):
        self.by_id = {1: language_name}
        self.ids = {}
        self.fixed_ids = set()
        self.next_free = 2

    @staticmethod
    def check(text):
        if any(ord(ch) > 0xFFFF for ch in text):
            raise SourceError(f"{text!r} has a character outside UCS-2")

    def fix(self, text, string_id, where):
        self.check(text)
        if not 2 <= string_id <= 0xFFFF:
            raise SourceError(f"{where}: string id {string_id} is outside 2..65535")
        if self.by_id.get(string_id, text) != text:
            raise SourceError(f"{where}: string id {string_id} is given to two texts")
        self.by_id[string_id] = text
        self.fixed_ids.add(string_id)

    def id(self, text):
        if text is None:
            return 0
        self.check(text)
        if text not in self.ids:
            while self.next_free in self.by_id:
                self.next_free += 1
            self.by_id[self.next_free] = text
            self.ids[text] = self.next_free
        return self.ids[text]

    def fixed_id(self, text, string_id):
        return string_id if self.by_id.get(string_id) == text else self.id(text)

    def package(self, code):
        # Ids below a fixed one that no text takes hold empty texts: some string services of
        # the platform lose their way in packages that skip ids.
        last = max(self.by_id)
        blocks = b"".join(bytes([SIBT_STRING_UCS2]) + (self.by_id.get(i, "") + "\0").encode(
            "utf-16-le") for i in range(1, last + 1)) + bytes([SIBT_END])
        language = code.encode("ascii") + b"\0"
        header_size = 4 + 4 + 4 + 32 + 2 + len(language)
        length = header_size + len(blocks)
        return (struct.pack("<I", length | (PACKAGE_STRINGS << 24))
                + struct.pack("<II", header_size, header_size) + bytes(32)
                + struct.pack("<H", 1) + language + blocks)


class Expression:
    """Conditions: `A == 1`, `A != 1`, `A in [1, 2]`, `A == B`, `true`, `false`, joined by
    `and`, `or`, `not` and parentheses. Names are the questions' names."""

    TOKEN = re.compile(r"\s*(==|!=|\(|\)|\[|\]|,|[A-Za-z_][A-Za-z0-9_]*|0[xX][0-9a-fA-F]+|\d+)")

    def __init__(self, text, questions, where):
        self.where, self.questions = where, questions
        self.tokens, pos = [], 0
        text = text.rstrip()
        while pos < len(text):
            match = self.TOKEN.match(text, pos)
            if not match:
                raise SourceError(f"{where}: cannot read {text[pos:]!r}")
            self.tokens.append(match.group(1))
            pos = match.end()
        self.pos = 0

    def compile(self):
        code = self.disjunction()
        if self.pos != len(self.tokens):
            raise SourceError(f"{self.where}: unexpected {self.tokens[self.pos]!r}")
        return code

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None or (expected is not None and token != expected):
            raise SourceError(f"{self.where}: expected {expected or 'more'}, got {token!r}")
        self.pos += 1
        return token

    def disjunction(self):
        code = self.conjunction()
        while self.peek() == "or":
            self.take()
            code += self.conjunction() + op(OR)
        return code

    def conjunction(self):
        code = self.unary()
        while self.peek() == "and":
            self.take()
            code += self.unary() + op(AND)
        return code

    def unary(self):
        if self.peek() == "not":
            self.take()
            return self.unary() + op(NOT)
        if self.peek() == "(":
            self.take()
            code = self.disjunction()
            self.take(")")
            return code
        token = self.take()
        if token == "true":
            return op(TRUE)
        if token == "false":
            return op(FALSE)
        question = self.question(token)
        relation = self.take()
        if relation == "in":
            self.take("[")
            values = [number(self.take(), self.where, 16)]
            while self.peek() == ",":
                self.take()
                values.append(number(self.take(), self.where, 16))
            self.take("]")
            return op(EQ_ID_VAL_LIST, struct.pack(f"<HH{len(values)}H", question, len(values),
                                                  *values))
        if relation not in ("==", "!="):
            raise SourceError(f"{self.where}: expected ==, != or in, got {relation!r}")
        other = self.take()
        if re.fullmatch(r"0[xX][0-9a-fA-F]+|\d+", other):
            code = op(EQ_ID_VAL, struct.pack("<HH", question, number(other, self.where, 16)))
        else:
            code = op(EQ_ID_ID, struct.pack("<HH", question, self.question(other)))
        return code + op(NOT) if relation == "!=" else code

    def question(self, name):
        if name not in self.questions:
            raise SourceError(f"{self.where}: no question named {name!r}")
        return self.questions[name]


class FormSetCompiler:
    def __init__(self, source):
        self.source = source
        self.strings = Strings(source.get("languageName", "English"))
        self.stores = {}
        self.questions = {}
        self.next_question = FIRST_AUTO_QUESTION_ID

    # Question ids are given out before any opcode is written, so that a condition may name a
    # question that comes later in the form set.
    def assign_question_ids(self, items, where):
        for n, item in enumerate(items):
            here = f"{where}[{n}]"
            if "items" in item:
                self.assign_question_ids(item["items"], here)
            if "promptId" in item:
                prompt = next((item[k] for k in PROMPT_KEYS if k in item), None)
                if not isinstance(prompt, str):
                    raise SourceError(f"{here}: a promptId needs a question's prompt")
                self.strings.fix(prompt, number(item["promptId"], f"{here}.promptId", 16), here)
            name = item.get("name")
            if name is None:
                continue
            if name in self.questions:
                raise SourceError(f"{here}: question {name!r} named twice")
            if "questionId" in item:
                self.questions[name] = number(item["questionId"], here, 16)
            else:
                self.questions[name] = self.next_question
                self.next_question += 1

    def question_id(self, item, where):
        if "name" in item:
            return self.questions[item["name"]]
        if "questionId" in item:
            return number(item["questionId"], where, 16)
        self.next_question += 1
        return self.next_question - 1

    def link_target(self, item, where):
        """What a link names beyond a form of its own form set: a question ("question"), a form
        set ("formSet") and its driver's device path ("devicePath", null for none)."""
        far = "formSet" in item or "devicePath" in item
        if not far and "question" not in item:
            return b""
        code = struct.pack("<H", number(item.get("question", 0), f"{where}.question", 16))
        if far:
            code += guid_bytes(item.get("formSet", str(uuid.UUID(int=0))), f"{where}.formSet")
        if "devicePath" in item:
            code += struct.pack("<H", self.strings.id(item["devicePath"]))
        return code

    def question_header(self, item, where, prompt_key):
        store = item.get("store")
        store_id, info = 0, 0
        if store is not None:
            if store not in self.stores:
                raise SourceError(f"{where}: no store named {store!r}")
            store_id = self.stores[store]["id"]
            if self.stores[store]["kind"] == "name-value":
                info = self.strings.id(item.get("valueName", item.get("name")))
            else:
                info = number(item.get("offset", 0), f"{where}.offset", 16)
        flags = 0
        for flag in item.get("flags", []):
            if flag not in QUESTION_FLAGS:
                raise SourceError(f"{where}: unknown question flag {flag!r}")
            flags |= QUESTION_FLAGS[flag]
        prompt = self.strings.id(item[prompt_key])
        if "promptId" in item:
            prompt = self.strings.fixed_id(item[prompt_key], number(item["promptId"], where, 16))
        return struct.pack("<HHHHHB", prompt,
                           self.strings.id(item.get("help", "")), self.question_id(item, where),
                           store_id, info, flags)

    def defaults(self, item, size, where):
        value_type = SIZE_TYPES[size]
        code = b""
        for key, default_id in DEFAULT_IDS.items():
            if key in item:
                value = number(item[key], f"{where}.{key}", size * 8)
                code += op(DEFAULT, struct.pack("<HB", default_id, value_type)
                           + value.to_bytes(size, "little"))
        return code

    def checks(self, item, where):
        code = b""
        for key, opcode in (("inconsistentIf", INCONSISTENT_IF), ("noSubmitIf", NO_SUBMIT_IF)):
            for n, check in enumerate(item.get(key, [])):
                expression = Expression(check["when"], self.questions, f"{where}.{key}[{n}]")
                code += op(opcode, struct.pack("<H", self.strings.id(check["message"])), True)
                code += expression.compile() + end()
        return code

    def item(self, item, where):
        for key, opcode in CONDITIONS.items():
            if key in item:
                expression = Expression(item[key], self.questions, f"{where}.{key}")
                return (op(opcode, scope=True) + expression.compile()
                        + self.items(item["items"], where) + end())
        if "subtitle" in item:
            return op(SUBTITLE, struct.pack("<HHB", self.strings.id(item["subtitle"]), 0, 0),
                      True) + self.items(item.get("items", []), where) + end()
        if "text" in item:
            return op(TEXT, struct.pack("<HHH", self.strings.id(item["text"]),
                                        self.strings.id(item.get("help", "")),
                                        self.strings.id(item.get("value", ""))))
        if "goto" in item:
            return op(REF, self.question_header(item, where, "prompt")
                      + struct.pack("<H", number(item["goto"], f"{where}.goto", 16))
                      + self.link_target(item, where))
        if "oneOf" in item:
            return self.one_of(item, where)
        if "checkbox" in item:
            flags = (0x01 if item.get("standard") else 0) | (
                0x02 if item.get("manufacturing") else 0)
            return (op(CHECKBOX, self.question_header(item, where, "checkbox")
                       + bytes([flags]), True) + self.checks(item, where) + end())
        if "numeric" in item:
            return self.numeric(item, where)
        if "string" in item or "password" in item:
            return self.text_question(item, where)
        if "action" in item:
            return op(ACTION, self.question_header(item, where, "action")
                      + struct.pack("<H", self.strings.id(item.get("config", ""))))
        if "orderedList" in item:
            return self.ordered_list(item, where)
        if "resetButton" in item:
            default_id = DEFAULT_IDS[item.get("defaults", "standard")]
            return op(RESET_BUTTON, struct.pack("<HHH", self.strings.id(item["resetButton"]),
                                                self.strings.id(item.get("help", "")),
                                                default_id), True) + end()
        if "date" in item or "time" in item:
            key = "date" if "date" in item else "time"
            storage = DATE_TIME_STORAGE[item.get("storage", "clock")]
            return op(DATE if key == "date" else TIME,
                      self.question_header(item, where, key) + bytes([storage]), True) + end()
        raise SourceError(f"{where}: unknown item {sorted(item)}")

    def one_of(self, item, where):
        size = number(item.get("size", 1), f"{where}.size", 8)
        if size not in SIZE_TYPES:
            raise SourceError(f"{where}: size must be 1, 2, 4 or 8")
        value_type = SIZE_TYPES[size]
        values = [number(option[1], where, size * 8) for option in item["options"]]
        limits = b"".join(v.to_bytes(size, "little") for v in (min(values), max(values), 0))
        code = op(ONE_OF, self.question_header(item, where, "oneOf") + bytes([value_type])
                  + limits, True)
        for n, (text, value, *condition) in enumerate(item["options"]):
            value = number(value, where, size * 8)
            flags = (0x10 if item.get("standard") == value else 0) | (
                0x20 if item.get("manufacturing") == value else 0)
            option = op(ONE_OF_OPTION, struct.pack("<HBB", self.strings.id(text), flags,
                                                   value_type) + value.to_bytes(size, "little"))
            if condition:  # [text, value, condition]: the option is suppressed while it holds
                expression = Expression(condition[0], self.questions, f"{where}.options[{n}]")
                option = op(SUPPRESS_IF, scope=True) + expression.compile() + option + end()
            code += option
        return code + self.checks(item, where) + end()

    def ordered_list(self, item, where):
        size = number(item.get("size", 1), f"{where}.size", 8)
        if size not in SIZE_TYPES:
            raise SourceError(f"{where}: size must be 1, 2, 4 or 8")
        value_type = SIZE_TYPES[size]
        containers = number(item.get("maxContainers", len(item["options"])),
                            f"{where}.maxContainers", 8)
        code = op(ORDERED_LIST, self.question_header(item, where, "orderedList")
                  + bytes([containers, 0]), True)
        for text, value in item["options"]:
            code += op(ONE_OF_OPTION, struct.pack("<HBB", self.strings.id(text), 0, value_type)
                       + number(value, where, size * 8).to_bytes(size, "little"))
        return code + self.checks(item, where) + end()

    def numeric(self, item, where):
        size = number(item.get("size", 1), f"{where}.size", 8)
        if size not in SIZE_TYPES:
            raise SourceError(f"{where}: size must be 1, 2, 4 or 8")
        limits = b"".join(number(item.get(k, d), f"{where}.{k}", size * 8).to_bytes(size, "little")
                          for k, d in (("minimum", 0), ("maximum", (1 << (size * 8)) - 1),
                                       ("step", 1)))
        return (op(NUMERIC, self.question_header(item, where, "numeric")
                   + bytes([SIZE_TYPES[size]]) + limits, True)
                + self.defaults(item, size, where) + self.checks(item, where) + end())

    def text_question(self, item, where):
        key = "string" if "string" in item else "password"
        minimum = number(item.get("minSize", 0), f"{where}.minSize", 8)
        maximum = number(item.get("maxSize", 20), f"{where}.maxSize", 8)
        if key == "string":
            body = struct.pack("<BBB", minimum, maximum, 0)
            return (op(STRING, self.question_header(item, where, key) + body, True)
                    + self.checks(item, where) + end())
        body = struct.pack("<HH", minimum, maximum)
        return (op(PASSWORD, self.question_header(item, where, key) + body, True)
                + self.checks(item, where) + end())

    def items(self, items, where):
        return b"".join(self.item(item, f"{where}[{n}]") for n, item in enumerate(items))

    def store(self, store, where):
        kind, store_id = store["kind"], number(store["id"], f"{where}.id", 16)
        vendor = guid_bytes(store["guid"], f"{where}.guid")
        name = store.get("name", "")
        if not name.isascii() or len(name) > 39:
            raise SourceError(f"{where}: a store name is ASCII of at most 39 characters")
        self.stores[name if kind != "name-value" else store["label"]] = {"id": store_id,
                                                                          "kind": kind}
        if kind == "buffer":
            size = number(store["size"], f"{where}.size", 16)
            return op(VARSTORE, vendor + struct.pack("<HH", store_id, size)
                      + name.encode("ascii") + b"\0")
        if kind == "efi":
            attributes = 0
            for attribute in store.get("attributes", []):
                attributes |= ATTRIBUTES[attribute]
            size = number(store["size"], f"{where}.size", 16)
            return op(VARSTORE_EFI, struct.pack("<H", store_id) + vendor
                      + struct.pack("<IH", attributes, size) + name.encode("ascii") + b"\0")
        if kind == "name-value":
            return op(VARSTORE_NAME_VALUE, struct.pack("<H", store_id) + vendor)
        raise SourceError(f"{where}: unknown store kind {kind!r}")

    def forms_package(self):
        source = self.source
        where = "formSet"
        info = source["formSet"]
        for n, form in enumerate(source["forms"]):
            self.assign_question_ids(form["items"], f"forms[{n}]")
        classes = info.get("classGuids", [PLATFORM_SETUP_CLASS])
        if not 1 <= len(classes) <= 3:
            raise SourceError(f"{where}: a form set lists one to three class GUIDs")
        body = guid_bytes(info["guid"], f"{where}.guid") + struct.pack(
            "<HHB", self.strings.id(info["title"]), self.strings.id(info.get("help", "")),
            len(classes)) + b"".join(guid_bytes(g, f"{where}.classGuids") for g in classes)
        code = op(FORM_SET, body, True)
        extension = guid_bytes(CLASS_EXTENSION_GUID, where)
        code += op(GUID, extension + struct.pack("<BH", EXTENSION_CLASS,
                                                 number(info.get("class", 0), where, 16)))
        code += op(GUID, extension + struct.pack("<BH", EXTENSION_SUBCLASS,
                                                 number(info.get("subclass", 0), where, 16)))
        for key, default_id in DEFAULT_IDS.items():
            code += op(DEFAULTSTORE, struct.pack("<HH", self.strings.id(key.capitalize()),
                                                 default_id))
        for n, store in enumerate(source.get("stores", [])):
            code += self.store(store, f"stores[{n}]")
        form_ids = set()
        for n, form in enumerate(source["forms"]):
            form_id = number(form["id"], f"forms[{n}].id", 16)
            if form_id in form_ids:
                raise SourceError(f"forms[{n}]: form {form_id} defined twice")
            form_ids.add(form_id)
            code += op(FORM, struct.pack("<HH", form_id, self.strings.id(form["title"])), True)
            code += self.items(form["items"], f"forms[{n}]") + end()
        code += end()
        length = 4 + len(code)
        if length >= 1 << 24:
            raise SourceError("the forms package is larger than a package may be")
        return struct.pack("<I", length | (PACKAGE_FORMS << 24)) + code

    def package_list(self):
        forms = self.forms_package()
        packages = forms + self.strings.package(self.source.get("language", "en-US"))
        packages += struct.pack("<I", 4 | (PACKAGE_END << 24))
        list_guid = guid_bytes(self.source["packageList"], "packageList")
        return list_guid + struct.pack("<I", 20 + len(packages)) + packages


def compile_source(source):
    try:
        return FormSetCompiler(source).package_list()
    except KeyError as error:
        raise SourceError(f"missing field {error}") from None


def substitute(value, definitions):
    """The source with every {{NAME}} of its texts replaced by the definition's value."""
    if isinstance(value, str):
        def replace(match):
            if match.group(1) not in definitions:
                raise SourceError(f"{{{{{match.group(1)}}}}} has no definition")
            return definitions[match.group(1)]
        return re.sub(r"\{\{([A-Za-z_][A-Za-z0-9_]*)\}\}", replace, value)
    if isinstance(value, list):
        return [substitute(v, definitions) for v in value]
    if isinstance(value, dict):
        return {k: substitute(v, definitions) for k, v in value.items()}
    return value


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--resource")
    parser.add_argument("--forms", help="also write the forms package alone to this file")
    parser.add_argument("--define", action="append", default=[], metavar="NAME=VALUE",
                        help="replaces {{NAME}} in every text of the source (build settings)")
    parser.add_argument("source")
    args = parser.parse_args(argv)
    try:
        with open(args.source, encoding="utf-8") as f:
            source = json.load(f)
        source = substitute(source, dict(d.split("=", 1) for d in args.define))
        data = compile_source(source)
    except (SourceError, json.JSONDecodeError) as error:
        print(f"mkifr: {args.source}: {error}", file=sys.stderr)
        return 1
    with open(args.out, "wb") as f:
        f.write(data)
    if args.forms:
        length = struct.unpack_from("<I", data, 20)[0] & 0xFFFFFF
        with open(args.forms, "wb") as f:
            f.write(data[20:20 + length])
    if args.resource:
        with open(args.resource, "w", encoding="utf-8") as f:
            package = os.path.abspath(args.out).replace("\\", "/")
            f.write(f'HII HII "{package}"\n')
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
