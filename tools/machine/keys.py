"""Key names for the emulator's keyboard: its key codes ("qcodes") and text on a US layout.

A chord is qcodes joined by "-", pressed together: "ret", "f2", "shift-tab", "ctrl-alt-delete".
"""

_UNSHIFTED = {
    " ": "spc", "\n": "ret", "\t": "tab", "-": "minus", "=": "equal", "[": "bracket_left",
    "]": "bracket_right", ";": "semicolon", "'": "apostrophe", "`": "grave_accent",
    "\\": "backslash", ",": "comma", ".": "dot", "/": "slash",
}
_SHIFTED = {
    "!": "1", "@": "2", "#": "3", "$": "4", "%": "5", "^": "6", "&": "7", "*": "8", "(": "9",
    ")": "0", "_": "minus", "+": "equal", "{": "bracket_left", "}": "bracket_right",
    ":": "semicolon", '"': "apostrophe", "~": "grave_accent", "|": "backslash", "<": "comma",
    ">": "dot", "?": "slash",
}


def chord(name):
    """The qcodes of a chord name, in press order."""
    codes = name.split("-")
    if not name or any(not code for code in codes):
        raise ValueError(f"bad key chord {name!r}")
    return codes


def chords_for_text(text):
    """The chord, as a qcode list, that types each character of `text`."""
    chords = []
    for ch in text:
        if "a" <= ch <= "z" or "0" <= ch <= "9":
            chords.append([ch])
        elif "A" <= ch <= "Z":
            chords.append(["shift", ch.lower()])
        elif ch in _UNSHIFTED:
            chords.append([_UNSHIFTED[ch]])
        elif ch in _SHIFTED:
            chords.append(["shift", _SHIFTED[ch]])
        else:
            raise ValueError(f"no key types {ch!r} on a US layout")
    return chords
