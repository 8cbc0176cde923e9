"""The machine's variable store file: a firmware volume that holds a store of authenticated
variable records, read back after the machine is off.

Layout, from the platform standard and the public variable-store format:
  volume header   "_FVH" at offset 40, header length (u16) at offset 48
  store header    format GUID, size (u32, header included), format byte, state byte, 6 reserved
  records         each 4-byte aligned: start id 0x55AA, state, attributes, monotonic count, time,
                  public-key index, name size, data size, vendor GUID, UTF-16 name, data
A record's state byte loses bits as it moves on: header written, added, being deleted, deleted.
"""
import struct
import uuid
from dataclasses import dataclass

AUTHENTICATED_STORE_GUID = uuid.UUID("AAF32C78-947B-439A-A180-2E144EC37792")

_VOLUME_SIGNATURE = b"_FVH"
_VOLUME_SIGNATURE_OFFSET = 40
_VOLUME_HEADER_LENGTH = struct.Struct("<H")
_VOLUME_HEADER_LENGTH_OFFSET = 48

_STORE_HEADER = struct.Struct("<16sIBBHI")
_STORE_FORMATTED = 0x5A
_STORE_HEALTHY = 0xFE

# start id, state, reserved, attributes, monotonic count, time, public-key index, name size,
# data size, vendor GUID
_RECORD_HEADER = struct.Struct("<HBBIQ16sIII16s")
_RECORD_START_ID = 0x55AA
_RECORD_ALIGNMENT = 4

STATE_ADDED = 0x3F
STATE_ADDED_BEING_DELETED = 0x3E  # still the live copy unless a newer added copy exists


@dataclass(frozen=True)
class Variable:
    name: str
    guid: uuid.UUID
    attributes: int
    data: bytes


def parse_store(image):
    """The valid variables of a variable store volume image, in store order."""
    store_start, store_end = _store_bounds(image)
    records = list(_records(image, store_start, store_end))
    live = {(v.name, v.guid) for state, v in records if state == STATE_ADDED}
    return [v for state, v in records
            if state == STATE_ADDED
            or (state == STATE_ADDED_BEING_DELETED and (v.name, v.guid) not in live)]


def read_store(path):
    with open(path, "rb") as f:
        return parse_store(f.read())


def _store_bounds(image):
    signature_end = _VOLUME_SIGNATURE_OFFSET + len(_VOLUME_SIGNATURE)
    if image[_VOLUME_SIGNATURE_OFFSET:signature_end] != _VOLUME_SIGNATURE:
        raise ValueError("not a firmware volume (no _FVH signature)")
    (header_length,) = _VOLUME_HEADER_LENGTH.unpack_from(image, _VOLUME_HEADER_LENGTH_OFFSET)
    if header_length + _STORE_HEADER.size > len(image):
        raise ValueError("firmware volume too short for a variable store header")
    guid, size, store_format, state, _, _ = _STORE_HEADER.unpack_from(image, header_length)
    if uuid.UUID(bytes_le=guid) != AUTHENTICATED_STORE_GUID:
        raise ValueError(f"variable store format {uuid.UUID(bytes_le=guid)} is not the "
                         "authenticated one")
    if store_format != _STORE_FORMATTED or state != _STORE_HEALTHY:
        raise ValueError(f"variable store not formatted and healthy (format {store_format:#x}, "
                         f"state {state:#x})")
    if size < _STORE_HEADER.size or header_length + size > len(image):
        raise ValueError(f"variable store size {size:#x} does not fit the volume")
    return header_length + _STORE_HEADER.size, header_length + size


def _records(image, at, end):
    """(state, Variable) for every record up to the first position without a start id."""
    at = _align(at)
    while at + _RECORD_HEADER.size <= end:
        (start_id, state, _, attributes, _, _, _, name_size, data_size,
         guid) = _RECORD_HEADER.unpack_from(image, at)
        if start_id != _RECORD_START_ID:
            return
        name_at = at + _RECORD_HEADER.size
        data_at = name_at + name_size
        record_end = data_at + data_size
        if record_end > end:
            raise ValueError(f"variable record at {at:#x} runs past the end of the store")
        name = image[name_at:data_at].decode("utf-16-le", errors="replace").split("\0", 1)[0]
        yield state, Variable(name, uuid.UUID(bytes_le=guid), attributes,
                              bytes(image[data_at:record_end]))
        at = _align(record_end)


def _align(offset):
    return offset + (-offset % _RECORD_ALIGNMENT)


STATE_DELETED = 0x3D  # added, then deleted


def delete_variable(path, name, guid):
    """Deletes a variable from a store file of a machine that is off: every copy of it is
    marked deleted."""
    with open(path, "rb") as f:
        image = bytearray(f.read())
    _mark_deleted(image, name, guid)
    with open(path, "wb") as f:
        f.write(image)


def _mark_deleted(image, name, guid):
    """Marks the copies of a variable deleted; returns where the free space starts."""
    store_start, store_end = _store_bounds(image)
    at = _align(store_start)
    while at + _RECORD_HEADER.size <= store_end:
        (start_id, state, _, _, _, _, _, name_size, data_size,
         record_guid) = _RECORD_HEADER.unpack_from(image, at)
        if start_id != _RECORD_START_ID:
            break
        name_at = at + _RECORD_HEADER.size
        record_name = image[name_at:name_at + name_size].decode("utf-16-le").split("\0", 1)[0]
        if (record_name == name and uuid.UUID(bytes_le=bytes(record_guid)) == guid
                and state in (STATE_ADDED, STATE_ADDED_BEING_DELETED)):
            image[at + 2] = STATE_DELETED
        at = _align(name_at + name_size + data_size)
    return at


def write_variable(path, name, guid, attributes, data):
    """Sets a variable in a store file of a machine that is off: earlier copies of it are marked
    deleted and a new record goes into the free space after the last one."""
    with open(path, "rb") as f:
        image = bytearray(f.read())
    _, store_end = _store_bounds(image)
    at = _mark_deleted(image, name, guid)
    encoded = (name + "\0").encode("utf-16-le")
    record = _RECORD_HEADER.pack(_RECORD_START_ID, STATE_ADDED, 0, attributes, 0, bytes(16), 0,
                                 len(encoded), len(data), guid.bytes_le) + encoded + bytes(data)
    if at + len(record) > store_end or any(b != 0xFF for b in image[at:at + len(record)]):
        raise ValueError("no free space in the variable store")
    image[at:at + len(record)] = record
    with open(path, "wb") as f:
        f.write(image)
