#!/usr/bin/env python3
"""Builds the firmware's HII package list of strings from one source file per language.

A source file holds lines `NAME = "text"` (with \\n, \\r, \\t, \\" and \\\\ escapes) and comments
starting with '#'. The first language given defines the string ids: a line `NAME @18 = "text"`
pins its string to id 18, which other drivers and stored records know by number; every other
name takes the lowest id still free, in the file's order. Every other language must define
exactly the same names, so no text is ever missing; pins there are ignored.

Outputs: the binary package list, a C++ header of the ids, and a resource script that puts the
package list into the image as its HII resource.
"""
import argparse
import os
import re
import struct
import sys
import uuid

PACKAGE_LIST_GUID = uuid.UUID("1E9538C9-2932-492A-B0AB-53E2C65EDFCF")
PACKAGE_STRINGS = 0x04
PACKAGE_END = 0xDF
SIBT_STRING_UCS2 = 0x14
SIBT_END = 0x00
LINE = re.compile(r'^([A-Z][A-Z0-9_]*)\s*(?:@(\d+)\s*)?=\s*"((?:[^"\\]|\\.)*)"\s*$')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


class SourceError(Exception):
    pass


def unescape(text, where):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 >= len(text) or text[i + 1] not in ESCAPES:
                raise SourceError(f"{where}: unknown escape")
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_language(path, pins=None):
    strings = {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            match = LINE.match(line)
            where = f"{path}:{number}"
            if not match:
                raise SourceError(f"{where}: expected NAME = \"text\"")
            name, text = match.group(1), unescape(match.group(3), where)
            if name in strings:
                raise SourceError(f"{where}: {name} defined twice")
            if match.group(2) is not None and pins is not None:
                pin = int(match.group(2))
                if not 1 <= pin <= 0xFFFE or pin in pins.values():
                    raise SourceError(f"{where}: {name} pinned to a bad or taken id {pin}")
                pins[name] = pin
            if any(ord(ch) > 0xFFFF for ch in text):
                raise SourceError(f"{where}: {name} has a character outside UCS-2")
            strings[name] = text
    return strings


def language_code(path):
    return os.path.basename(path).rsplit(".", 1)[0]


def assign_ids(names, pins):
    """Every name's id: its pin, else the lowest id no pin and no earlier name took."""
    taken = set(pins.values())
    ids, next_free = {}, 1
    for name in names:
        if name in pins:
            ids[name] = pins[name]
            continue
        while next_free in taken:
            next_free += 1
        ids[name] = next_free
        taken.add(next_free)
    return ids


def string_package(code, ids, strings):
    blocks, expected = b"", 1
    for name, sid in sorted(ids.items(), key=lambda item: item[1]):
        # Ids nobody defines hold empty strings, not a skip: the platform's HII numbers new
        # strings by the strings it counts, so a skip would make it hand out ids inside the gap.
        blocks += (bytes([SIBT_STRING_UCS2]) + "\0".encode("utf-16-le")) * (sid - expected)
        blocks += bytes([SIBT_STRING_UCS2]) + (strings[name] + "\0").encode("utf-16-le")
        expected = sid + 1
    blocks += bytes([SIBT_END])
    language = code.encode("ascii") + b"\0"
    header_size = 4 + 4 + 4 + 32 + 2 + len(language)
    length = header_size + len(blocks)
    header = (
        struct.pack("<I", length | (PACKAGE_STRINGS << 24))
        + struct.pack("<II", header_size, header_size)
        + bytes(32)
        + struct.pack("<H", 1)  # the language's own name is string 1
        + language
    )
    return header + blocks


def package_list(languages, ids):
    packages = b"".join(string_package(code, ids, strings) for code, strings in languages)
    packages += struct.pack("<I", 4 | (PACKAGE_END << 24))
    return PACKAGE_LIST_GUID.bytes_le + struct.pack("<I", 20 + len(packages)) + packages


def header_text(ids):
    lines = [
        "// Generated from the string sources; edit those, not this file.",
        "#pragma once",
        "#include <cstdint>",
        "namespace strings {",
        "enum StringId : uint16_t {",
    ]
    lines += [f"  STR_{name} = {sid}," for name, sid in ids.items()]
    lines += ["};", f"inline constexpr uint16_t kStringCount = {max(ids.values(), default=0)};",
              "}  // namespace strings", ""]
    return "\n".join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--package", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--resource", required=True)
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args(argv)
    try:
        pins = {}
        languages = [(language_code(args.sources[0]), read_language(args.sources[0], pins))]
        languages += [(language_code(p), read_language(p)) for p in args.sources[1:]]
        names = list(languages[0][1])
        ids = assign_ids(names, pins)
        for code, strings in languages[1:]:
            missing = [n for n in names if n not in strings]
            extra = [n for n in strings if n not in languages[0][1]]
            if missing or extra:
                raise SourceError(f"{code}: missing {missing} extra {extra}")
    except SourceError as error:
        print(f"mkstrings: {error}", file=sys.stderr)
        return 1
    with open(args.package, "wb") as f:
        f.write(package_list(languages, ids))
    with open(args.header, "w", encoding="utf-8") as f:
        f.write(header_text(ids))
    with open(args.resource, "w", encoding="utf-8") as f:
        package = os.path.abspath(args.package).replace("\\", "/")
        f.write(f'HII HII "{package}"\n')
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
