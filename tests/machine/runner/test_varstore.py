import struct
import sys
import unittest
import uuid
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))
from machine.varstore import Variable, parse_store  # noqa: E402

AUTHENTICATED = uuid.UUID("AAF32C78-947B-439A-A180-2E144EC37792")
GLOBAL = uuid.UUID("8BE4DF61-93CA-11D2-AA0D-00E098032B8C")
VENDOR = uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
NV_BS_RT = 0x7

ADDED, BEING_DELETED, DELETED, HEADER_ONLY = 0x3F, 0x3E, 0x3C, 0x7F
VOLUME_HEADER_LENGTH = 0x48


def record(name, data, state=ADDED, guid=GLOBAL, attributes=NV_BS_RT):
    encoded = (name + "\0").encode("utf-16-le")
    header = struct.pack("<HBBIQ16sIII", 0x55AA, state, 0, attributes, 0, bytes(16), 0,
                         len(encoded), len(data)) + guid.bytes_le
    assert len(header) == 60
    body = header + encoded + data
    return body + b"\xff" * (-len(body) % 4)


def store(*records, size=0x1000, store_guid=AUTHENTICATED, volume_size=None):
    """A variable store volume as the machine keeps it: volume header, store header, records,
    then erased bytes."""
    volume_size = volume_size or VOLUME_HEADER_LENGTH + size
    volume = bytearray(b"\x00" * 16 + uuid.UUID("FFF12B8D-7696-4C8B-A985-2747075B4F50").bytes_le
                       + struct.pack("<Q", volume_size) + b"_FVH"
                       + struct.pack("<IHH", 0x0004FEFF, VOLUME_HEADER_LENGTH, 0))
    volume += b"\x00" * (VOLUME_HEADER_LENGTH - len(volume))
    volume += store_guid.bytes_le + struct.pack("<IBBHI", size, 0x5A, 0xFE, 0, 0)
    volume += b"".join(records)
    return bytes(volume + b"\xff" * (volume_size - len(volume)))


class VariableStore(unittest.TestCase):
    def test_records_in_order_with_their_fields(self):
        image = store(record("Lang", b"eng"),  # odd sizes make the next record realign
                      record("Setup", bytes(range(7)), guid=VENDOR, attributes=0x3),
                      record("Timeout", b"\x05\x00"))
        self.assertEqual(parse_store(image), [
            Variable("Lang", GLOBAL, NV_BS_RT, b"eng"),
            Variable("Setup", VENDOR, 0x3, bytes(range(7))),
            Variable("Timeout", GLOBAL, NV_BS_RT, b"\x05\x00"),
        ])

    def test_which_copy_of_a_variable_is_live(self):
        cases = {
            "deleted copies are gone": ([record("A", b"1", DELETED)], []),
            "a copy whose write stopped after the header is not there":
                ([record("A", b"1", HEADER_ONLY)], []),
            "an update cut short keeps the old copy":
                ([record("A", b"old", BEING_DELETED)], [b"old"]),
            "a finished update replaces the old copy":
                ([record("A", b"old", BEING_DELETED), record("A", b"new")], [b"new"]),
            "the same name under another vendor is another variable":
                ([record("A", b"old", BEING_DELETED), record("A", b"new", guid=VENDOR)],
                 [b"old", b"new"]),
        }
        for what, (records, live) in cases.items():
            with self.subTest(what):
                self.assertEqual([v.data for v in parse_store(store(*records))], live)

    def test_reading_stops_at_erased_space(self):
        image = bytearray(store(record("A", b"1"), record("B", b"2")))
        second = VOLUME_HEADER_LENGTH + 28 + len(record("A", b"1"))
        image[second:second + 2] = b"\xff\xff"
        self.assertEqual([v.name for v in parse_store(bytes(image))], ["A"])

    def test_damaged_stores_are_refused(self):
        overrun = bytearray(record("A", b"1"))
        struct.pack_into("<I", overrun, 40, 0x10000)  # a data size past the store's end
        cases = {
            "not a volume": b"\x00" * 0x200,
            "plain (unauthenticated) store": store(store_guid=uuid.uuid4()),
            "store larger than its volume": store(size=0x1000, volume_size=0x800),
            "record past the store's end": store(bytes(overrun)),
        }
        for what, image in cases.items():
            with self.subTest(what), self.assertRaises(ValueError):
                parse_store(image)

    def test_factory_store_of_the_platform_is_understood(self):
        factory = Path("/usr/share/OVMF/OVMF_VARS_4M.fd")
        if not factory.exists():
            self.skipTest("the platform firmware is not installed")
        parse_store(factory.read_bytes())  # raises on any layout it does not understand


if __name__ == "__main__":
    unittest.main()
