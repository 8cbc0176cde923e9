#!/usr/bin/env python3
"""The board's firmware update capsules: signing keys, the public key the board checks with,
and signed capsule files.

  mkcapsule.py key OUT.pem                  a new RSA-2048 signing key (development use)
  mkcapsule.py public KEY.pem OUT.h         the key's modulus and exponent as a C++ header
  mkcapsule.py sign KEY.pem IMAGE OUT.cap   a capsule of IMAGE signed by KEY
  mkcapsule.py setting INI SECTION NAME     prints one build setting

A capsule is the 32-byte capsule header (GUID, header size, flags, file size, image offset),
the signature block ("LSIG", format 1, signature length, signature), zeros up to the image
offset (a multiple of 4096, so the image's volumes stay aligned in the file) and the image.
The signature (PKCS#1 v1.5, SHA-256) covers the whole file except the signature bytes.
"""
import configparser
import os
import re
import struct
import subprocess
import sys
import tempfile
import uuid

CAPSULE_GUID = uuid.UUID("4A3CA68B-7723-48FB-803D-578CC1FEC44D")
HEADER_SIZE = 32
BLOCK_MAGIC = b"LSIG"
BLOCK_FORMAT = 1
ALIGNMENT = 4096


def openssl(*args, data=None):
    return subprocess.run(["openssl", *args], input=data, check=True,
                          capture_output=True).stdout


def new_key(out):
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", out)
    os.chmod(out, 0o600)


def public_numbers(key):
    text = openssl("pkey", "-in", key, "-noout", "-text_pub").decode()
    modulus = re.search(r"Modulus:\s*((?:[0-9a-f]{2}:?\s*)+)", text)
    exponent = re.search(r"Exponent:\s*(\d+)", text)
    if not modulus or not exponent:
        raise SystemExit(f"{key}: not an RSA key")
    n = bytes.fromhex(re.sub(r"[^0-9a-f]", "", modulus.group(1))).lstrip(b"\0")
    e = int(exponent.group(1))
    return n, e.to_bytes((e.bit_length() + 7) // 8, "big")


def c_array(data):
    rows = [", ".join(f"0x{b:02X}" for b in data[i:i + 12]) for i in range(0, len(data), 12)]
    return "{\n    " + ",\n    ".join(rows) + "}"


def write_public(key, out):
    n, e = public_numbers(key)
    text = ("// Generated from the signing key's public half; the key is a build setting.\n"
            "#pragma once\n#include <cstdint>\n"
            "namespace board::signing {\n"
            f"inline constexpr uint8_t kModulus[{len(n)}] = {c_array(n)};\n"
            f"inline constexpr uint8_t kExponent[{len(e)}] = {c_array(e)};\n"
            "}  // namespace board::signing\n")
    with open(out, "w") as f:
        f.write(text)


def sign(key, image_path, out):
    with open(image_path, "rb") as f:
        image = f.read()
    n, _ = public_numbers(key)
    signature_length = len(n)
    block_end = HEADER_SIZE + 8 + signature_length
    offset = (block_end + ALIGNMENT - 1) // ALIGNMENT * ALIGNMENT
    if offset > 0xFFFF:
        raise SystemExit("the signature block does not fit before a 16-bit image offset")
    size = offset + len(image)
    header = CAPSULE_GUID.bytes_le + struct.pack("<IIIHH", HEADER_SIZE, 0, size, offset, 0)
    fields = BLOCK_MAGIC + struct.pack("<HH", BLOCK_FORMAT, signature_length)
    padding = bytes(offset - block_end)
    signed = header + fields + padding + image
    with tempfile.TemporaryDirectory() as folder:
        content = os.path.join(folder, "content")
        with open(content, "wb") as f:
            f.write(signed)
        signature = openssl("dgst", "-sha256", "-sign", key, content)
    if len(signature) != signature_length:
        raise SystemExit("unexpected signature length")
    with open(out, "wb") as f:
        f.write(header + fields + signature + padding + image)


def setting(ini, section, name):
    settings = configparser.ConfigParser()
    settings.read(ini, encoding="utf-8")
    print(settings.get(section, name, fallback="").strip(), end="")


def main(argv):
    if len(argv) >= 2 and argv[0] == "key" and len(argv) == 2:
        new_key(argv[1])
    elif len(argv) == 3 and argv[0] == "public":
        write_public(argv[1], argv[2])
    elif len(argv) == 4 and argv[0] == "sign":
        sign(argv[1], argv[2], argv[3])
    elif len(argv) == 4 and argv[0] == "setting":
        setting(argv[1], argv[2], argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
