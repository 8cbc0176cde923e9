#include <gtest/gtest.h>
#include <lzma.h>

#include <cstring>
#include <vector>

#include "platform/uefi/SectionExtraction.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/update/FirmwareImageBuilder.h"
#include "update/image/FirmwareImageSearch.h"
#include "update/image/LzmaAlone.h"

namespace {

using namespace testimage;

constexpr EFI_GUID kWanted = {0x97AF1D95, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr EFI_GUID kOther = {0x0BADF00D, 0x3333, 0x4444, {8, 7, 6, 5, 4, 3, 2, 1}};
constexpr EFI_GUID kUnknownDefinition = {0x12345678, 0x9ABC, 0xDEF0, {9, 9, 9, 9, 9, 9, 9, 9}};

constexpr uint8_t kPe32 = EFI_SECTION_PE32;
constexpr uint8_t kRaw = EFI_SECTION_RAW;
constexpr uint8_t kVolumeImageSection = EFI_SECTION_FIRMWARE_VOLUME_IMAGE;
constexpr uint8_t kDriverFile = EFI_FV_FILETYPE_DRIVER;
constexpr uint8_t kVolumeImageFile = 0x0B;

Bytes LzmaAlone(const Bytes& plain) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 0);
  lzma_stream stream = LZMA_STREAM_INIT;
  EXPECT_EQ(lzma_alone_encoder(&stream, &options), LZMA_OK);
  Bytes out(plain.size() + 1024);
  stream.next_in = plain.data();
  stream.avail_in = plain.size();
  stream.next_out = out.data();
  stream.avail_out = out.size();
  EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
  out.resize(stream.total_out);
  lzma_end(&stream);
  // The encoder writes "size unknown"; firmware sections carry the real one.
  Put<uint64_t>(out, 5, plain.size());
  return out;
}

Bytes Compression(uint8_t method, const Bytes& data, uint32_t unpackedLength) {
  Bytes payload(5);
  Put<uint32_t>(payload, 0, unpackedLength);
  payload[4] = method;
  Append(payload, data);
  return Section(EFI_SECTION_COMPRESSION, payload);
}

// The platform's services as a test sees them: standard decompression is present but unused by
// these images, and LZMA extraction unpacks with the same decoder the product uses.
struct Services {
  static EFI_STATUS EFIAPI GetInfo(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t, uint32_t*,
                                   uint32_t*) {
    return EFI_UNSUPPORTED;
  }
  static EFI_STATUS EFIAPI Decompress(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t, void*,
                                      uint32_t, void*, uint32_t) {
    return EFI_UNSUPPORTED;
  }
  static inline int extractions = 0;
  static inline int strangerCalls = 0;
  static EFI_STATUS EFIAPI Extract(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void* input,
                                   void** out, UINTN* size, uint32_t* auth) {
    ++extractions;
    const auto* bytes = static_cast<const uint8_t*>(input);
    size_t length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
    std::span<const uint8_t> packed(bytes + 24, length - 24);
    auto plain = update::LzmaAloneUnpackedSize(packed);
    auto* buffer = static_cast<uint8_t*>(platform::AllocatePoolChecked(*plain));
    if (update::DecodeLzmaAlone(packed, {buffer, static_cast<size_t>(*plain)}) != EFI_SUCCESS) {
      return EFI_VOLUME_CORRUPTED;
    }
    *out = buffer;
    *size = *plain;
    *auth = 0;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Stranger(const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void*,
                                    void**, UINTN*, uint32_t*) {
    ++strangerCalls;
    return EFI_UNSUPPORTED;
  }

  EFI_DECOMPRESS_PROTOCOL decompress{GetInfo, Decompress};
  EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL lzma{Extract};
  EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL stranger{Stranger};

  explicit Services(fake::FakeFirmware& firmware) {
    extractions = strangerCalls = 0;
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, EFI_DECOMPRESS_PROTOCOL_GUID, &decompress);
    firmware.Install(&handle, EFI_LZMA_CUSTOM_DECOMPRESS_GUID, &lzma);
    firmware.Install(&handle, kUnknownDefinition, &stranger);
  }
};

class FirmwareImageSearchTest : public testing::Test {
 protected:
  fake::FakeFirmware firmware_;
  Services services_{firmware_};
  update::FirmwareImageSearch search_;

  // The wanted file's PE32 section payload, or "" when the search fails.
  std::string FindDriver(const Bytes& image, EFI_STATUS* status = nullptr) {
    std::span<const uint8_t> section;
    EFI_STATUS s = search_.FindSectionInImage(image, &kWanted, kPe32, &section);
    if (status != nullptr) *status = s;
    if (EFI_ERROR(s)) return "";
    size_t header = section[0] == 0xFF && section[1] == 0xFF && section[2] == 0xFF ? 8 : 4;
    return {section.begin() + header, section.end()};
  }
};

Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

Bytes DriverFile(const char* payload, bool large = false) {
  return File(kWanted, kDriverFile,
              Sections({Section(kRaw, Text("ui")), Section(kPe32, Text(payload))}), large);
}

TEST_F(FirmwareImageSearchTest, FindsTheDriverInTheSecondVolumeAfterAGap) {
  Bytes image = Volume({File(kOther, kDriverFile, Sections({Section(kPe32, Text("other"))}))});
  image.resize(image.size() + 8192, 0x00);  // not a volume: the search steps over it
  Append(image, Volume({DriverFile("flash driver")}, /*extendedHeader=*/true));
  EXPECT_EQ(FindDriver(image), "flash driver");
}

TEST_F(FirmwareImageSearchTest, FollowsAnLzmaPackedVolumeInsideAVolumeImageFile) {
  Bytes inner = Volume({DriverFile("nested driver")});
  Bytes unpacked = Sections({Section(kVolumeImageSection, inner)});
  Bytes packed = Compression(2, LzmaAlone(unpacked), static_cast<uint32_t>(unpacked.size()));
  Bytes image = Volume({File(kOther, kVolumeImageFile, Sections({packed}))});
  EXPECT_EQ(FindDriver(image), "nested driver");

  // The same inner volume wrapped by the platform's LZMA extraction service instead.
  update::FirmwareImageSearch again;
  Bytes guided = GuidDefined(EFI_LZMA_CUSTOM_DECOMPRESS_GUID, LzmaAlone(unpacked));
  Bytes image2 = Volume({File(kOther, kVolumeImageFile, Sections({guided}))});
  std::span<const uint8_t> section;
  ASSERT_EQ(again.FindSectionInImage(image2, &kWanted, kPe32, &section), EFI_SUCCESS);
  EXPECT_EQ(Services::extractions, 1);
}

TEST_F(FirmwareImageSearchTest, HeaderForms) {
  // A wanted file of the volume-image type is the answer itself, not opened.
  Bytes asVolumeFile = Volume({File(kWanted, kVolumeImageFile, Sections({}))});
  std::span<const uint8_t> file;
  ASSERT_EQ(search_.FindFfsFileInFvs(asVolumeFile, kWanted, &file), EFI_SUCCESS);
  EXPECT_EQ(file[18], kVolumeImageFile);

  // Extended section sizes, and a large file whose header is 32 bytes.
  Bytes extended =
      Volume({File(kWanted, kDriverFile, Sections({Section(kPe32, Text("extended"), true)}))});
  EXPECT_EQ(FindDriver(extended), "extended");
  EXPECT_EQ(FindDriver(Volume({DriverFile("large", /*large=*/true)})), "large");
}

TEST_F(FirmwareImageSearchTest, GuidDefinedSectionsOnlyThroughKnownServices) {
  // A section naming an unknown definition is stepped over, even though an interface is
  // installed under that GUID; one naming a known definition with no service is stepped over.
  Bytes image = Volume({File(kWanted, kDriverFile,
                             Sections({GuidDefined(kUnknownDefinition, Text("junk")),
                                       GuidDefined(EFI_CRC32_GUIDED_SECTION_GUID, Text("x")),
                                       Section(kPe32, Text("after"))}))});
  EXPECT_EQ(FindDriver(image), "after");
  EXPECT_EQ(Services::strangerCalls, 0);
}

TEST_F(FirmwareImageSearchTest, RefusesMalformedImagesWithoutReadingPastThem) {
  struct Case {
    const char* what;
    Bytes image;
    EFI_STATUS status;
  };
  Bytes zeroSizeFile = Volume({DriverFile("x")});
  PutU24(zeroSizeFile, 72 + 20, 0);
  Bytes zeroSizeSection = Volume({DriverFile("x")});
  PutU24(zeroSizeSection, 72 + 24, 0);
  Bytes zeroLengthVolume = Volume({DriverFile("x")});
  Put<uint64_t>(zeroLengthVolume, 32, 0);
  Bytes overlongVolume = Volume({DriverFile("inside")});
  Put<uint64_t>(overlongVolume, 32, uint64_t{1} << 40);
  Bytes shortLzma =
      Volume({File(kWanted, kDriverFile, Sections({Compression(2, Bytes(13, 0x5D), 100)}))});
  Bytes hugeLzma = LzmaAlone(Sections({Section(kPe32, Text("x"))}));
  Put<uint64_t>(hugeLzma, 5, uint64_t{1} << 33);
  Bytes announcesTooMuch =
      Volume({File(kWanted, kDriverFile, Sections({Compression(2, hugeLzma, 0)}))});
  Bytes damaged = LzmaAlone(Sections({Section(kPe32, Bytes(4000, 0x42))}));
  damaged.resize(damaged.size() / 2);
  Bytes truncatedStream =
      Volume({File(kWanted, kDriverFile, Sections({Compression(2, damaged, 0)}))});
  // Volumes nested in volume-image files far deeper than any real image.
  Bytes nested = Volume({DriverFile("deep")});
  for (int i = 0; i < 12; ++i) {
    nested =
        Volume({File(kOther, kVolumeImageFile, Sections({Section(kVolumeImageSection, nested)}))});
  }
  const Case cases[] = {
      {"empty image", {}, EFI_NOT_FOUND},
      {"no volume signature", Bytes(3 * 4096, 0xFF), EFI_NOT_FOUND},
      {"file of size 0", zeroSizeFile, EFI_NOT_FOUND},
      {"section of size 0", zeroSizeSection, EFI_NOT_FOUND},
      {"volume of length 0", zeroLengthVolume, EFI_NOT_FOUND},
      {"LZMA data of 13 bytes", shortLzma, EFI_NOT_FOUND},
      {"LZMA announcing 8 GiB", announcesTooMuch, EFI_NOT_FOUND},
      {"truncated LZMA stream", truncatedStream, EFI_NOT_FOUND},
      {"nesting past the limit", nested, EFI_NOT_FOUND},
  };
  for (const auto& c : cases) {
    update::FirmwareImageSearch search;
    std::span<const uint8_t> section;
    EXPECT_EQ(search.FindSectionInImage(c.image, &kWanted, kPe32, &section), c.status) << c.what;
  }
  // A volume whose length runs past the image is still read as far as the image goes.
  EXPECT_EQ(FindDriver(overlongVolume), "inside");
}

TEST_F(FirmwareImageSearchTest, DecompressionErrorsAndOwnership) {
  Bytes tooShort = Compression(2, Bytes(13, 0), 0);
  std::span<const uint8_t> section;
  EXPECT_EQ(search_.DecompressFfsSection(tooShort, kPe32, &section), EFI_INVALID_PARAMETER);
  Bytes stored = Compression(0, Sections({Section(kPe32, Text("plain"))}), 9);
  EXPECT_EQ(search_.DecompressFfsSection(stored, kPe32, &section), EFI_SUCCESS);

  // Found sections inside unpacked bytes stay valid while the search lives, and go with it.
  size_t before = firmware_.LivePoolAllocations();
  {
    update::FirmwareImageSearch search;
    Bytes payload = Sections({Section(kPe32, Text("unpacked"))});
    Bytes lzma = Compression(2, LzmaAlone(payload), static_cast<uint32_t>(payload.size()));
    ASSERT_EQ(search.DecompressFfsSection(lzma, kPe32, &section), EFI_SUCCESS);
    EXPECT_EQ(std::string(section.begin() + 4, section.end()), "unpacked");
    EXPECT_GT(firmware_.LivePoolAllocations(), before);
  }
  EXPECT_EQ(firmware_.LivePoolAllocations(), before);
}

TEST_F(FirmwareImageSearchTest, WithoutTheDecompressServiceCompressedSectionsFail) {
  firmware_.Uninstall(firmware_.HandlesWith(EFI_DECOMPRESS_PROTOCOL_GUID).front(),
                      EFI_DECOMPRESS_PROTOCOL_GUID, &services_.decompress);
  Bytes stored = Compression(0, Sections({Section(kPe32, Text("plain"))}), 9);
  std::span<const uint8_t> section;
  EXPECT_EQ(search_.DecompressFfsSection(stored, kPe32, &section), EFI_NOT_FOUND);
}

}  // namespace
