#!/usr/bin/env python3
"""Builds a firmware volume of driver files.

Each --driver is NAME_GUID:PE32_PATH[:UI_NAME]; each --section adds a sub-type GUID section to
the driver listed before it, as SUBTYPE_GUID:PATH. Each --raw is NAME_GUID:PATH, a free-form
file holding the file's bytes as its raw section (pictures and other data the drivers read).
"""
import argparse
import sys

import ffs


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    parser.add_argument("--driver", action="append", default=[], help="GUID:PE32[:UI name]")
    parser.add_argument("--section", action="append", default=[],
                        help="GUID:file, added to the last driver given before it")
    parser.add_argument("--raw", action="append", default=[], help="GUID:file, a raw data file")
    args = parser.parse_args(argv)

    # argparse loses the interleaving of --driver and --section; recover it from argv.
    drivers = []
    words = list(argv)
    for i, word in enumerate(words):
        value = words[i + 1] if i + 1 < len(words) else None
        if word == "--driver":
            guid, path, *ui = value.split(":")
            drivers.append({"guid": guid, "pe32": path, "ui": ui[0] if ui else None, "extra": []})
        elif word == "--section":
            if not drivers:
                parser.error("--section before any --driver")
            guid, path = value.split(":", 1)
            drivers[-1]["extra"].append((guid, path))

    files = []
    for d in drivers:
        with open(d["pe32"], "rb") as f:
            sections = [ffs.depex_true_section(), ffs.section(ffs.SECTION_PE32, f.read())]
        for guid, path in d["extra"]:
            with open(path, "rb") as f:
                sections.append(ffs.freeform_guid_section(guid, f.read()))
        if d["ui"]:
            sections.append(ffs.ui_section(d["ui"]))
        files.append(ffs.ffs_file(d["guid"], ffs.FILETYPE_DRIVER, sections))

    for value in args.raw:
        guid, path = value.split(":", 1)
        with open(path, "rb") as f:
            files.append(ffs.ffs_file(guid, ffs.FILETYPE_FREEFORM,
                                      [ffs.section(ffs.SECTION_RAW, f.read())]))

    with open(args.out, "wb") as out:
        out.write(ffs.volume(files))


if __name__ == "__main__":
    main(sys.argv[1:])
