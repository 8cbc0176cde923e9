#!/usr/bin/env python3
"""Turns the build settings (an INI file) into a C++ header of constants."""
import configparser
import sys


# Settings that only the build's tools read; none of them enters the firmware.
BUILD_ONLY_SECTIONS = {"signing"}


def cxx_value(text):
    try:
        number = int(text, 0)
        return "inline constexpr uint32_t", str(number)
    except ValueError:
        escaped = text.replace("\\", "\\\\").replace('"', '\\"')
        return "inline constexpr std::u16string_view", f'u"{escaped}"'


def constant_name(section, key):
    words = [section] + key.split("_")
    return "k" + "".join(w[:1].upper() + w[1:] for w in words)


def main(source, target):
    settings = configparser.ConfigParser()
    settings.read(source, encoding="utf-8")
    lines = [
        "// Generated from the build settings; edit those, not this file.",
        "#pragma once",
        "#include <cstdint>",
        "#include <string_view>",
        "namespace build {",
    ]
    for section in settings.sections():
        if section in BUILD_ONLY_SECTIONS:
            continue
        for key, value in settings.items(section):
            kind, literal = cxx_value(value)
            lines.append(f"{kind} {constant_name(section, key)} = {literal};")
    lines.append("}  // namespace build")
    text = "\n".join(lines) + "\n"
    with open(target, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
