#!/usr/bin/env python3
"""Writes the setup-data section of the Lumo driver from the board's readable source.

The section (without the sub-type GUID that the volume builder puts in front of it) holds the
header, the screen strings, the page list and pages, the control area, the variable list and
records, the form-package table, the var-store list and the form-set list and records, in that
order, each part 8-byte aligned. The source format is described in board/setupdata/README.md.

--corrupt writes the same section with its page-list and variable-list offsets past its end,
for the machine test of a bad section.
"""
import argparse
import json
import os
import re
import struct
import sys
import tempfile
import uuid

HEADER_SIZE = 68
SCREEN_STRINGS_SIZE = 14
PAGE_HEADER_SIZE = 32
CONTROL_HEADER_SIZE = 64
VARIABLE_RECORD_SIZE = 128
FORM_SET_INFO_SIZE = 20
FORM_PACKAGE_ENTRY_SIZE = 8
NAME_CAPACITY = 40  # UTF-16 characters, the NUL included
ALIGNMENT = 8

ATTRIBUTES = {"non-volatile": 0x1, "boot-service": 0x2, "runtime": 0x4}
STORE_FLAGS = {"read-only": 0x0002, "cache-only": 0x0004, "efi-variable": 0x1000,
               "name-value": 0x2000}
# Special var stores: a list kind (by var-store id), or a firmware file or file paths to start.
SPECIAL_FLAGS = {"list": 0x1, "firmware-file": 0x2, "file-paths": 0x4}

VARIABLE_KEYS = {"index", "name", "vendor", "size", "attributes", "varStoreId", "flags"}
FORM_SET_KEYS = {"guid", "class", "subclass", "packageLength"}
PAGE_KEYS = {"formSet", "formId", "title", "screenTitle", "parent"}
TOP_KEYS = {"rootFormSet", "screenStrings", "vendors", "variableCount", "padding", "variables",
            "formSets", "pages", "specialStores"}


class SourceError(Exception):
    pass


def number(value, where, bits):
    if isinstance(value, str) and re.fullmatch(r"0[xX][0-9a-fA-F]+", value):
        value = int(value, 16)
    if isinstance(value, bool) or not isinstance(value, int):
        raise SourceError(f"{where}: expected a number, got {value!r}")
    if not 0 <= value < (1 << bits):
        raise SourceError(f"{where}: {value} does not fit in {bits} bits")
    return value


def guid(value, where):
    try:
        return uuid.UUID(value).bytes_le
    except (ValueError, AttributeError, TypeError):
        raise SourceError(f"{where}: {value!r} is not a GUID") from None


def check_keys(entry, allowed, where):
    if not isinstance(entry, dict):
        raise SourceError(f"{where}: expected an object")
    unknown = set(entry) - allowed
    if unknown:
        raise SourceError(f"{where}: unknown field(s) {', '.join(sorted(unknown))}")


def bits_of(names, table, where):
    value = 0
    for name in names:
        if name not in table:
            raise SourceError(f"{where}: unknown name {name!r} (known: {', '.join(table)})")
        value |= table[name]
    return value


def variable_record(entry, vendors, where, flag_names=STORE_FLAGS):
    name = entry.get("name", "")
    if len(name) >= NAME_CAPACITY:
        raise SourceError(f"{where}: name {name!r} is longer than {NAME_CAPACITY - 1} characters")
    vendor = entry.get("vendor")
    vendor_guid = bytes(16) if vendor is None else vendors.get(vendor) or guid(vendor, where)
    encoded = name.encode("utf-16-le")
    if len(encoded) != 2 * len(name):
        raise SourceError(f"{where}: name {name!r} needs characters beyond UTF-16 code units")
    return struct.pack(
        "<16s80sIIIHHQH6s",
        vendor_guid,
        encoded,  # struct pads with NULs to 80 bytes
        bits_of(entry.get("attributes", []), ATTRIBUTES, where),
        number(entry.get("varStoreId", 0), f"{where}.varStoreId", 32),
        bits_of(entry.get("flags", []), flag_names, where),
        0, 0, 0,  # var-store info, reserved, HII handle (bound at run time)
        number(entry.get("size", 0), f"{where}.size", 16),
        bytes(6))


def variable_records(source, vendors):
    """The variable list in index order, padded with padding records."""
    padding = {"flags": source.get("padding", {}).get("flags", [])}
    by_index = {}
    for i, entry in enumerate(source.get("variables", [])):
        where = f"variables[{i}]"
        check_keys(entry, VARIABLE_KEYS, where)
        if "index" not in entry:
            raise SourceError(f"{where}: no index")
        index = number(entry["index"], f"{where}.index", 16)
        if index in by_index:
            raise SourceError(f"{where}: index {index} is given twice")
        by_index[index] = variable_record(entry, vendors, f"{where} ({entry.get('name', '')!r})")
    count = max([number(source.get("variableCount", 0), "variableCount", 16)] +
                [i + 1 for i in by_index])
    pad = variable_record(padding, vendors, "padding")
    return [by_index.get(i, pad) for i in range(count)]


def special_store_records(source, vendors):
    """The var-store list: records that tell the engine which stores' questions stand for the
    entries of its lists and actions, matched by vendor GUID."""
    records = []
    for i, entry in enumerate(source.get("specialStores", [])):
        where = f"specialStores[{i}]"
        check_keys(entry, {"name", "vendor", "varStoreId", "flags"}, where)
        if "vendor" not in entry:
            raise SourceError(f"{where}: no vendor")
        records.append(variable_record(entry, vendors, where, SPECIAL_FLAGS))
    return records


def form_set_info(entry, where):
    return guid(entry.get("guid"), f"{where}.guid") + struct.pack(
        "<HH", number(entry.get("class", 0), f"{where}.class", 16),
        number(entry.get("subclass", 0), f"{where}.subclass", 16))


def page_record(entry, page_id, form_set_count, where):
    check_keys(entry, PAGE_KEYS, where)
    form_set = number(entry.get("formSet", 0), f"{where}.formSet", 16)
    if form_set >= form_set_count:
        raise SourceError(f"{where}: form set {form_set} does not exist")
    return struct.pack(
        "<QHHHHHHIII", 0, form_set, number(entry.get("formId", 0), f"{where}.formId", 16),
        number(entry.get("screenTitle", 0), f"{where}.screenTitle", 16),
        number(entry.get("title", 0), f"{where}.title", 16), page_id,
        number(entry.get("parent", 0), f"{where}.parent", 16), 0, 0, 0)


def read_source(source):
    """Checks the source and gives the records of every part."""
    check_keys(source, TOP_KEYS, "source")
    vendors = {name: guid(value, f"vendors.{name}")
               for name, value in source.get("vendors", {}).items()}
    root = source.get("rootFormSet")
    check_keys(root, FORM_SET_KEYS - {"packageLength"}, "rootFormSet")
    form_sets = [form_set_info(root, "rootFormSet")]
    package_lengths = []
    for i, entry in enumerate(source.get("formSets", [])):
        where = f"formSets[{i}]"
        check_keys(entry, FORM_SET_KEYS, where)
        form_sets.append(form_set_info(entry, where))
        package_lengths.append(number(entry.get("packageLength", 0), f"{where}.packageLength", 24))
    pages = [page_record(entry, i, len(form_sets), f"pages[{i}]")
             for i, entry in enumerate(source.get("pages", []))]
    if not pages:
        raise SourceError("pages: the root page (page 0) is missing")
    strings = source.get("screenStrings", {})
    check_keys(strings, {"defaultTitle", "defaultSecondLine", "thirdLine"}, "screenStrings")
    screen = bytes(8) + struct.pack(
        "<HHH", *(number(strings.get(k, 0), f"screenStrings.{k}", 16)
                  for k in ("defaultTitle", "defaultSecondLine", "thirdLine")))
    return {
        "root": guid(root.get("guid"), "rootFormSet.guid"),
        "screen": screen,
        "pages": pages,
        "variables": variable_records(source, vendors),
        "specialStores": special_store_records(source, vendors),
        "formSets": form_sets,
        "packageLengths": package_lengths,
    }


class Layout:
    """Appends parts at 8-byte boundaries and remembers where they went."""

    def __init__(self):
        self.data = bytearray(HEADER_SIZE)

    def part(self, payload=b""):
        self.data += bytes(-len(self.data) % ALIGNMENT)
        offset = len(self.data)
        self.data += payload
        return offset

    def listed(self, records, base=None):
        """A list of the records; their offsets count from `base`, or from the list itself."""
        list_offset = self.part(bytes(4 + 4 * len(records)))
        base = list_offset if base is None else base
        offsets = [self.part(record) - base for record in records]
        struct.pack_into(f"<I{len(records)}I", self.data, list_offset, len(records), *offsets)
        return list_offset


def build_section(parts):
    layout = Layout()
    screen = layout.part(parts["screen"])
    pages = layout.listed(parts["pages"], base=0)  # page offsets count from the header
    controls = layout.part(bytes(CONTROL_HEADER_SIZE))  # the empty record
    variables = layout.listed(parts["variables"])
    package_table = layout.part(b"".join(struct.pack("<II", length, 0)
                                         for length in parts["packageLengths"]))
    var_stores = layout.listed(parts["specialStores"])
    # Form-set records lie back to back from the first one.
    form_sets = layout.part(bytes(4 + 4 * len(parts["formSets"])))
    first = layout.part(b"".join(parts["formSets"]))
    struct.pack_into(f"<I{len(parts['formSets'])}I", layout.data, form_sets,
                     len(parts["formSets"]),
                     *(first - form_sets + FORM_SET_INFO_SIZE * i
                       for i in range(len(parts["formSets"]))))
    struct.pack_into("<20x16s4xIIIIIII", layout.data, 0, parts["root"], screen, pages, controls,
                     variables, package_table, var_stores, form_sets)
    return bytes(layout.data)


def corrupt(section):
    """The same section with the page-list and variable-list offsets past its end."""
    damaged = bytearray(section)
    struct.pack_into("<I", damaged, 44, len(section) + 0x1000)
    struct.pack_into("<I", damaged, 52, len(section) + 0x2000)
    return bytes(damaged)


def write_atomically(path, data):
    directory = os.path.dirname(os.path.abspath(path))
    with tempfile.NamedTemporaryFile(dir=directory, delete=False) as out:
        out.write(data)
    os.chmod(out.name, 0o644)
    os.replace(out.name, path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True)
    parser.add_argument("--corrupt", action="store_true",
                        help="write offsets past the section's end (a test variant)")
    parser.add_argument("source")
    args = parser.parse_args(argv)
    try:
        with open(args.source, encoding="utf-8") as f:
            source = json.load(f)
        section = build_section(read_source(source))
    except (OSError, json.JSONDecodeError) as error:
        print(f"mksetupdata: {args.source}: {error}", file=sys.stderr)
        return 1
    except SourceError as error:
        print(f"mksetupdata: {args.source}: {error}", file=sys.stderr)
        return 1
    write_atomically(args.out, corrupt(section) if args.corrupt else section)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
