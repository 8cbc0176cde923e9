import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "tools"))
from machine import media  # noqa: E402

MTOOLS_ENV = {**os.environ, "MTOOLS_SKIP_CHECK": "1"}


def partitions(image):
    table = subprocess.run(["sfdisk", "--json", str(image)], check=True, capture_output=True)
    return json.loads(table.stdout)["partitiontable"]


def fat_info(image, offset):
    return subprocess.run(["minfo", "-i", f"{image}@@{offset}", "::"], check=True,
                          capture_output=True, env=MTOOLS_ENV).stdout.decode()


class Media(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def test_disk_is_gpt_with_an_empty_system_partition(self):
        disk = self.dir / "disk.img"
        media.make_disk(disk)
        self.assertEqual(disk.stat().st_size, media.DISK_SIZE)
        table = partitions(disk)
        self.assertEqual(table["label"], "gpt")
        (esp,) = table["partitions"]
        self.assertEqual(esp["type"], media.ESP_TYPE)
        self.assertEqual((esp["start"], esp["size"]),
                         (media.PARTITION_START, media.ESP_SIZE // media.SECTOR))
        info = fat_info(disk, media.PARTITION_START * media.SECTOR)
        self.assertIn("disk type=\"FAT32   \"", info)
        self.assertIn(f"hidden sectors: {media.PARTITION_START}", info)

    def test_stick_files_written_by_others_read_back(self):
        stick = self.dir / "stick.img"
        media.make_stick(stick)
        (part,) = partitions(stick)["partitions"]
        self.assertEqual(part["type"], media.FAT32_LBA_TYPE)
        self.assertEqual(media.first_mbr_partition_offset(stick),
                         media.PARTITION_START * media.SECTOR)
        self.assertEqual(media.list_stick_files(stick), [])

        target = f"{stick}@@{media.PARTITION_START * media.SECTOR}"
        payload = self.dir / "shot"
        payload.write_bytes(bytes(range(256)) * 9)
        subprocess.run(["mmd", "-i", target, "::/LUMO"], check=True, env=MTOOLS_ENV)
        subprocess.run(["mcopy", "-i", target, str(payload), "::/LUMO/SHOT.BMP"], check=True,
                       env=MTOOLS_ENV)
        self.assertEqual(media.list_stick_files(stick), ["/LUMO/", "/LUMO/SHOT.BMP"])
        for path in ("/LUMO/SHOT.BMP", "\\LUMO\\SHOT.BMP", "LUMO/SHOT.BMP"):
            with self.subTest(path=path):
                self.assertEqual(media.read_stick_file(stick, path), payload.read_bytes())
        with self.assertRaises(media.MediaError):
            media.read_stick_file(stick, "/LUMO/MISSING.BMP")

    def test_flash_is_the_volume_then_erased_bytes(self):
        volume, flash = self.dir / "v.fv", self.dir / "flash.img"
        volume.write_bytes(b"\x00\x11" * 100)
        media.write_flash(volume, flash)
        image = flash.read_bytes()
        self.assertEqual(len(image), media.FLASH_SIZE)
        self.assertEqual(image[:200], volume.read_bytes())
        self.assertEqual(image[200:], b"\xff" * (media.FLASH_SIZE - 200))
        volume.write_bytes(b"\x00" * (media.FLASH_SIZE + 1))
        with self.assertRaises(media.MediaError):
            media.write_flash(volume, flash)


    def test_files_land_in_their_folders_on_the_stick(self):
        stick = self.dir / "stick.img"
        media.make_stick(stick)
        loader = self.dir / "loader.efi"
        loader.write_bytes(b"MZ loader")
        entry = self.dir / "entry.conf"
        entry.write_bytes(b"title x\n")
        media.install_files(stick, {"/EFI/BOOT/BOOTX64.EFI": loader,
                                    "/loader/entries/entry.conf": entry},
                            media.stick_partition_offset(stick))
        self.assertEqual(media.read_stick_file(stick, "\\EFI\\BOOT\\BOOTX64.EFI"), b"MZ loader")
        self.assertEqual(media.read_stick_file(stick, "/loader/entries/entry.conf"), b"title x\n")


if __name__ == "__main__":
    unittest.main()
