// The firmware archive's first member: its local header, the raw inflate and the CRC check.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/firmware/FakeFirmware.h"
#include "tests/update/ZipFixture.h"
#include "update/zip/UnzipRom.h"
#include "update/zip/ZipMember.h"

namespace {

using update_test::Archive;
using update_test::ArchiveOf;
using update_test::Image;

TEST(ZipMember, InflatesTheFirstMemberAndChecksItsCrc) {
  std::vector<uint8_t> image = Image();
  std::vector<uint8_t> bytes = ArchiveOf(image).Bytes();
  bytes.insert(bytes.end(), {'P', 'K', 1, 2});  // the central directory is not read
  auto member = update::ReadFirstZipMember(bytes);
  ASSERT_TRUE(member);
  EXPECT_EQ(member->name, "bios/K17VQ.ROM");
  std::vector<uint8_t> out(member->unpackedSize);
  EXPECT_EQ(update::InflateZipMember(*member, out), EFI_SUCCESS);
  EXPECT_EQ(out, image);
}

TEST(ZipMember, RefusesHeadersThatReachPastTheArchive) {
  std::vector<uint8_t> image = Image();
  struct Case {
    const char* what;
    void (*spoil)(Archive&);
  };
  const Case cases[] = {
      {"signature", [](Archive& a) { a.header.Signature = 0x06054B50; }},
      {"stored, not deflated", [](Archive& a) { a.header.Method = 0; }},
      {"sizes deferred", [](Archive& a) { a.header.Flags = 1u << 3; }},
      {"empty name", [](Archive& a) { a.name.clear(), a.header.NameLength = 0; }},
      {"name length", [](Archive& a) { a.header.NameLength = 0xFFFF; }},
      {"extra length", [](Archive& a) { a.header.ExtraLength = 0xFFFF; }},
      {"compressed size", [](Archive& a) { ++a.header.CompressedSize; }},
      {"unpacked size", [](Archive& a) { a.header.UncompressedSize = 0xFFFFFFFF; }},
  };
  for (const Case& c : cases) {
    Archive archive = ArchiveOf(image);
    c.spoil(archive);
    EXPECT_FALSE(update::ReadFirstZipMember(archive.Bytes())) << c.what;
  }
  std::vector<uint8_t> bytes = ArchiveOf(image).Bytes();
  for (size_t cut : {size_t{0}, size_t{29}, size_t{40}, bytes.size() - 1})
    EXPECT_FALSE(update::ReadFirstZipMember(std::span(bytes).first(cut))) << cut;
}

TEST(ZipMember, CorruptOrMislabelledDataFailsWithoutASuccess) {
  std::vector<uint8_t> image = Image();
  struct Case {
    const char* what;
    void (*spoil)(Archive&);
    EFI_STATUS status;
  };
  const Case cases[] = {
      {"crc", [](Archive& a) { a.header.Crc32 ^= 1; }, EFI_CRC_ERROR},
      {"bad block type", [](Archive& a) { a.packed[0] |= 6; }, EFI_VOLUME_CORRUPTED},
      {"truncated data",
       [](Archive& a) { a.packed.resize(a.packed.size() / 2), a.header.CompressedSize /= 2; },
       EFI_VOLUME_CORRUPTED},
      {"inflates to more", [](Archive& a) { a.header.UncompressedSize -= 1; },
       EFI_VOLUME_CORRUPTED},
      {"inflates to less", [](Archive& a) { a.header.UncompressedSize += 1; },
       EFI_VOLUME_CORRUPTED},
  };
  for (const Case& c : cases) {
    Archive archive = ArchiveOf(image);
    c.spoil(archive);
    std::vector<uint8_t> bytes = archive.Bytes();
    auto member = update::ReadFirstZipMember(bytes);
    ASSERT_TRUE(member) << c.what;
    std::vector<uint8_t> out(member->unpackedSize);
    EXPECT_EQ(update::InflateZipMember(*member, out), c.status) << c.what;
  }
}

TEST(ZipMember, CopiesAreNamedByTheLastNamePartOnly) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"K17VQ.ROM", "K17VQ.ROM"},
      {"bios/K17VQ.ROM", "K17VQ.ROM"},
      {"..\\..\\EFI\\BOOT\\X.EFI", "X.EFI"},
      {"dir/", ""},
      {"a/..", ""},
      {"bad\nname", ""},
      {"C:evil", ""},
  };
  for (auto [name, file] : cases) EXPECT_EQ(update::MemberFileName(name), file) << name;
}

TEST(UnzipRom, UnpacksIntoPoolMemoryUnderTheLastNamePart) {
  fake::FakeFirmware fw;
  std::vector<uint8_t> image = Image();
  std::vector<uint8_t> bytes = ArchiveOf(image, "../bios/K17VQ.ROM").Bytes();
  update::UnzippedRom rom;
  ASSERT_EQ(update::Unzip_ROM(bytes, rom), EFI_SUCCESS);
  ASSERT_EQ(rom.size, image.size());
  EXPECT_TRUE(std::equal(image.begin(), image.end(), rom.image.get()));
  EXPECT_EQ(std::u16string(rom.fileName), u"K17VQ.ROM");
}

TEST(UnzipRom, FailuresLeaveNothingBehind) {
  fake::FakeFirmware fw;
  std::vector<uint8_t> image = Image();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    EFI_STATUS status;
  };
  Archive badCrc = ArchiveOf(image);
  badCrc.header.Crc32 ^= 0x80000000u;
  std::vector<uint8_t> truncated = ArchiveOf(image).Bytes();
  truncated.resize(truncated.size() - 10);
  const Case cases[] = {
      {"crc", badCrc.Bytes(), EFI_CRC_ERROR},
      {"truncated", truncated, EFI_VOLUME_CORRUPTED},
      {"directory only", ArchiveOf(image, "bios/").Bytes(), EFI_VOLUME_CORRUPTED},
      {"name too long", ArchiveOf(image, std::string(200, 'n')).Bytes(), EFI_VOLUME_CORRUPTED},
  };
  for (const Case& c : cases) {
    update::UnzippedRom rom;
    EXPECT_EQ(update::Unzip_ROM(c.bytes, rom), c.status) << c.what;
    EXPECT_EQ(rom.image, nullptr) << c.what;
    EXPECT_EQ(fw.LivePoolAllocations(), 0u) << c.what;
  }
  update::UnzippedRom rom;
  fw.FailPoolAfter(0);
  EXPECT_EQ(update::Unzip_ROM(ArchiveOf(image).Bytes(), rom), EFI_OUT_OF_RESOURCES);
}

}  // namespace
