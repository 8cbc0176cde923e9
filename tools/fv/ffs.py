"""Firmware-volume, firmware-file and section images, as the platform standard lays them out.

Used by the image build (mkfv.py) and by tests that need volumes with particular faults.
"""
import struct
import uuid

FFS2_GUID = uuid.UUID("8C8CE578-8A3D-4F1C-9935-896185C32DD3")
FVH_SIGNATURE = b"_FVH"

SECTION_PE32 = 0x10
SECTION_DXE_DEPEX = 0x13
SECTION_USER_INTERFACE = 0x15
SECTION_FREEFORM_SUBTYPE_GUID = 0x18
SECTION_RAW = 0x19

FILETYPE_RAW = 0x01
FILETYPE_FREEFORM = 0x02
FILETYPE_DRIVER = 0x07
FILETYPE_APPLICATION = 0x09
FILETYPE_PAD = 0xF0

DEPEX_TRUE = 0x06
DEPEX_END = 0x08

# File state bits as stored on a volume whose erased bytes read as ones.
FILE_STATE_VALID = 0xF8
FILE_CHECKSUM_UNUSED = 0xAA
FFS_ATTRIB_CHECKSUM = 0x40

# Volume attributes: readable, writable status bits set, 8-byte alignment, erase polarity 1.
FV_ATTRIBUTES = 0x0004FEFF


def guid_bytes(value):
    return uuid.UUID(str(value)).bytes_le


def align(data, boundary):
    return data + b"\x00" * (-len(data) % boundary)


def section(section_type, payload):
    size = 4 + len(payload)
    if size >= 0xFFFFFF:
        raise ValueError("section too large for a 24-bit size")
    return struct.pack("<I", size | (section_type << 24)) + payload


def freeform_guid_section(subtype_guid, payload):
    return section(SECTION_FREEFORM_SUBTYPE_GUID, guid_bytes(subtype_guid) + payload)


def ui_section(name):
    return section(SECTION_USER_INTERFACE, (name + "\0").encode("utf-16-le"))


def depex_true_section():
    return section(SECTION_DXE_DEPEX, bytes([DEPEX_TRUE, DEPEX_END]))


def ffs_file(name_guid, file_type, sections):
    """A file of 4-byte aligned sections with a valid header checksum."""
    body = b""
    for s in sections:
        body = align(body, 4) + s
    size = 24 + len(body)
    if size >= 0xFFFFFF:
        raise ValueError("file too large for a 24-bit size")
    header = bytearray(
        guid_bytes(name_guid)
        + bytes([0, 0, file_type, 0])
        + struct.pack("<I", size)[:3]
        + bytes([0])
    )
    # The header checksum makes the header bytes sum to zero with State and FileChecksum as 0.
    header[16] = (-sum(header)) & 0xFF
    header[17] = FILE_CHECKSUM_UNUSED
    header[23] = FILE_STATE_VALID
    return bytes(header) + body


def volume(files, block_size=0x1000, minimum_size=0):
    """A volume image holding the files back to back, 8-byte aligned, padded with erased bytes."""
    header_length = 56 + 16  # header with one block-map entry and the terminating entry
    body = b""
    for f in files:
        pad = -(header_length + len(body)) % 8
        body += b"\xff" * pad + f
    total = header_length + len(body)
    total = max(total, minimum_size)
    total += -total % block_size
    header = bytearray(
        bytes(16)
        + FFS2_GUID.bytes_le
        + struct.pack("<Q", total)
        + FVH_SIGNATURE
        + struct.pack("<IHHHBB", FV_ATTRIBUTES, header_length, 0, 0, 0, 2)
        + struct.pack("<II", total // block_size, block_size)
        + struct.pack("<II", 0, 0)
    )
    checksum = (-sum(struct.unpack("<%dH" % (header_length // 2), header))) & 0xFFFF
    struct.pack_into("<H", header, 50, checksum)
    image = bytes(header) + body
    return image + b"\xff" * (total - len(image))
