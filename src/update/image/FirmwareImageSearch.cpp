#include "update/image/FirmwareImageSearch.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/uefi/SectionExtraction.h"
#include "update/image/LzmaAlone.h"

namespace update {
namespace {

// Volume header fields.
constexpr size_t kFvLengthOffset = offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength);
constexpr size_t kFvSignatureOffset = offsetof(EFI_FIRMWARE_VOLUME_HEADER, Signature);
constexpr size_t kFvHeaderLengthOffset = offsetof(EFI_FIRMWARE_VOLUME_HEADER, HeaderLength);
constexpr size_t kFvExtHeaderOffsetOffset = offsetof(EFI_FIRMWARE_VOLUME_HEADER, ExtHeaderOffset);
constexpr size_t kFvExtHeaderSizeOffset = 16;  // within the extended header
// A header ends with at least one block-map entry and the zero entry that closes the map.
constexpr size_t kFvMinimumHeaderLength = sizeof(EFI_FIRMWARE_VOLUME_HEADER) + 8;
// Volumes start on this boundary within an image.
constexpr size_t kVolumeSearchStep = 4096;

// Firmware file header fields.
constexpr size_t kFileStateOffset = offsetof(EFI_FFS_FILE_HEADER, State);
constexpr size_t kFileHeaderSize = sizeof(EFI_FFS_FILE_HEADER);
// A large file's header carries a 64-bit size, of which the low 32 bits are read.
constexpr size_t kLargeFileHeaderSize = kFileHeaderSize + sizeof(uint64_t);
constexpr uint8_t kFileAttributeLargeFile = 0x01;
constexpr uint8_t kFileStateErased = 0xFF;
constexpr EFI_FV_FILETYPE kFileTypeVolumeImage = 0x0B;

// Section header fields.
constexpr size_t kSectionHeaderSize = sizeof(EFI_COMMON_SECTION_HEADER);
constexpr size_t kExtendedSectionHeaderSize = kSectionHeaderSize + sizeof(uint32_t);
constexpr uint32_t kSectionSizeExtended = 0xFFFFFF;
constexpr uint32_t kErasedWord = 0xFFFFFFFF;

// Compression section: after the common header, the unpacked length and the method.
constexpr size_t kCompressionTypeOffset = sizeof(uint32_t);
constexpr size_t kCompressedDataOffset = kCompressionTypeOffset + 1;
constexpr uint8_t kNotCompressed = 0;
constexpr uint8_t kStandardCompression = 1;
// A coded LZMA stream this short cannot hold even an end marker.
constexpr size_t kLzmaMinimumStream = 5;

// An image nests volumes in files in sections; real ones go three or four deep. Past these the
// image is refused, so that a crafted one can neither recurse without end nor unpack without
// limit.
constexpr unsigned kMaximumNesting = 8;
constexpr uint64_t kMaximumUnpackedBytes = 64ull << 20;

constexpr size_t Size24(const uint8_t (&size)[3]) {
  return size[0] | (size[1] << 8) | (static_cast<size_t>(size[2]) << 16);
}

constexpr size_t AlignUp(size_t value, size_t boundary) {
  return (value + boundary - 1) & ~(boundary - 1);
}

// The GUID-defined sections whose platform extraction service may be called. The GUID comes
// from the image, so an arbitrary one must not pick an arbitrary installed interface.
constexpr EFI_GUID kKnownSectionDefinitions[] = {EFI_LZMA_CUSTOM_DECOMPRESS_GUID,
                                                 EFI_CRC32_GUIDED_SECTION_GUID};

bool IsKnownSectionDefinition(const EFI_GUID& guid) {
  return std::ranges::find(kKnownSectionDefinitions, guid) != std::end(kKnownSectionDefinitions);
}

struct SectionLayout {
  size_t headerSize;  // 4, or 8 in the extended form
  size_t size;        // header included
  EFI_SECTION_TYPE type;
};

// The section at the start of `run`, when its header and its whole size fit there.
std::optional<SectionLayout> ReadSection(platform::ByteReader run) {
  auto header = run.Read<EFI_COMMON_SECTION_HEADER>(0);
  if (!header) return std::nullopt;
  SectionLayout layout{kSectionHeaderSize, Size24(header->Size), header->Type};
  if (layout.size == kSectionSizeExtended) {
    auto extended = run.Read<uint32_t>(kSectionHeaderSize);
    if (!extended) return std::nullopt;
    layout = {kExtendedSectionHeaderSize, *extended, header->Type};
  }
  if (layout.size < layout.headerSize || layout.size > run.size()) return std::nullopt;
  return layout;
}

struct FileLayout {
  size_t headerSize;  // 24, or 32 for a large file
  size_t size;        // header included
  EFI_FV_FILETYPE type;
  EFI_GUID name;
};

// The file at `offset` of a volume, when its header and its whole size fit there.
std::optional<FileLayout> ReadFile(platform::ByteReader volume, size_t offset) {
  auto header = volume.Read<EFI_FFS_FILE_HEADER>(offset);
  if (!header) return std::nullopt;
  FileLayout layout{kFileHeaderSize, Size24(header->Size), header->Type, header->Name};
  if (header->Attributes & kFileAttributeLargeFile) {
    auto large = volume.Read<uint32_t>(offset + kFileHeaderSize);
    if (!large) return std::nullopt;
    layout.headerSize = kLargeFileHeaderSize;
    layout.size = *large;
  }
  if (layout.size < layout.headerSize || layout.size > volume.size() - offset) return std::nullopt;
  return layout;
}

bool IsErasedFile(platform::ByteReader volume, size_t offset) {
  return volume.Read<uint8_t>(offset + kFileStateOffset).value_or(kFileStateErased) ==
         kFileStateErased;
}

// Where the first file of a volume starts: after the header, or after the extended header.
std::optional<size_t> FirstFileOffset(platform::ByteReader volume) {
  auto headerLength = volume.Read<uint16_t>(kFvHeaderLengthOffset);
  auto extOffset = volume.Read<uint16_t>(kFvExtHeaderOffsetOffset);
  if (!headerLength || !extOffset || *headerLength < kFvMinimumHeaderLength) return std::nullopt;
  if (*extOffset == 0) return *headerLength;
  auto extSize = volume.Read<uint32_t>(*extOffset + kFvExtHeaderSizeOffset);
  if (!extSize) return std::nullopt;
  return AlignUp(size_t{*extOffset} + *extSize, 8);
}

bool HasVolumeSignature(platform::ByteReader image, size_t offset) {
  auto signature = image.Read<uint32_t>(offset + kFvSignatureOffset);
  return signature && *signature == EFI_FVH_SIGNATURE;
}

}  // namespace

// Counts how deep the search has gone into nested volumes and sections.
class FirmwareImageSearch::Nesting {
 public:
  explicit Nesting(unsigned& depth) : depth_(depth) { ++depth_; }
  ~Nesting() { --depth_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  bool TooDeep() const { return depth_ > kMaximumNesting; }

 private:
  unsigned& depth_;
};

EFI_STATUS FirmwareImageSearch::FindFfsFileInFvs(std::span<const uint8_t> image,
                                                 const EFI_GUID& name,
                                                 std::span<const uint8_t>* file) {
  Nesting nesting(depth_);
  if (nesting.TooDeep()) return EFI_VOLUME_CORRUPTED;
  platform::ByteReader reader(image);
  size_t offset = 0;
  while (reader.Contains(offset, kFvSignatureOffset + sizeof(uint32_t))) {
    if (!HasVolumeSignature(reader, offset)) {
      offset += kVolumeSearchStep;
      continue;
    }
    uint64_t length = reader.Read<uint64_t>(offset + kFvLengthOffset).value_or(0);
    // A volume of no length would be found again and again; one that runs past the image is
    // read only as far as the image goes, and ends the search.
    if (length == 0) break;
    size_t inImage = static_cast<size_t>(std::min<uint64_t>(length, image.size() - offset));
    if (FindFileInVolume(image.subspan(offset, inImage), name, file) == EFI_SUCCESS) {
      return EFI_SUCCESS;
    }
    if (length > image.size() - offset) break;
    offset += static_cast<size_t>(length);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS FirmwareImageSearch::FindFileInVolume(std::span<const uint8_t> volume,
                                                 const EFI_GUID& name,
                                                 std::span<const uint8_t>* file) {
  platform::ByteReader reader(volume);
  auto first = FirstFileOffset(reader);
  if (!first) return EFI_NOT_FOUND;
  for (size_t offset = *first; reader.Contains(offset, kFileHeaderSize);) {
    if (IsErasedFile(reader, offset)) break;
    auto layout = ReadFile(reader, offset);
    if (!layout) break;
    auto whole = volume.subspan(offset, layout->size);
    if (layout->name == name) {
      *file = whole;
      return EFI_SUCCESS;
    }
    if (layout->type == kFileTypeVolumeImage) {
      std::span<const uint8_t> section;
      auto sections = whole.subspan(layout->headerSize);
      if (FindSectionInImage(sections, nullptr, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, &section) ==
          EFI_SUCCESS) {
        auto inner = ReadSection(platform::ByteReader(section));
        if (inner &&
            FindFfsFileInFvs(section.subspan(inner->headerSize), name, file) == EFI_SUCCESS) {
          return EFI_SUCCESS;
        }
      }
    }
    offset += AlignUp(layout->size, 8);
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS FirmwareImageSearch::FindSectionInImage(std::span<const uint8_t> image,
                                                   const EFI_GUID* file, EFI_SECTION_TYPE type,
                                                   std::span<const uint8_t>* section) {
  if (file == nullptr) return FindSectionInRun(image, type, section);
  std::span<const uint8_t> found;
  if (EFI_STATUS status = FindFfsFileInFvs(image, *file, &found); EFI_ERROR(status)) {
    return status;
  }
  auto layout = ReadFile(platform::ByteReader(found), 0);
  if (!layout) return EFI_NOT_FOUND;
  if (layout->type == EFI_FV_FILETYPE_RAW || layout->type == EFI_FV_FILETYPE_FFS_PAD) {
    return EFI_NOT_FOUND;
  }
  return FindSectionInRun(found.subspan(layout->headerSize), type, section);
}

EFI_STATUS FirmwareImageSearch::FindSectionInRun(std::span<const uint8_t> run,
                                                 EFI_SECTION_TYPE type,
                                                 std::span<const uint8_t>* section) {
  Nesting nesting(depth_);
  if (nesting.TooDeep()) return EFI_VOLUME_CORRUPTED;
  platform::ByteReader reader(run);
  for (size_t offset = 0; reader.Contains(offset, kSectionHeaderSize);) {
    if (reader.Read<uint32_t>(offset).value_or(kErasedWord) == kErasedWord) break;
    auto rest = reader.From(offset);
    auto layout = rest ? ReadSection(*rest) : std::nullopt;
    if (!layout) break;
    auto whole = run.subspan(offset, layout->size);
    if (layout->type == type) {
      *section = whole;
      return EFI_SUCCESS;
    }
    if (layout->type == EFI_SECTION_GUID_DEFINED) {
      EFI_STATUS status = ExtractGuidedSection(whole, type, section);
      // Once a service has unpacked the section, what it holds is the answer either way.
      if (status != EFI_UNSUPPORTED) return status;
    } else if (layout->type == EFI_SECTION_COMPRESSION) {
      if (DecompressFfsSection(whole, type, section) == EFI_SUCCESS) return EFI_SUCCESS;
    }
    offset += AlignUp(layout->size, 4);
  }
  return EFI_NOT_FOUND;
}

// EFI_UNSUPPORTED when no known service unpacks the section, so that the walk goes on.
EFI_STATUS FirmwareImageSearch::ExtractGuidedSection(std::span<const uint8_t> section,
                                                     EFI_SECTION_TYPE type,
                                                     std::span<const uint8_t>* found) {
  auto layout = ReadSection(platform::ByteReader(section));
  if (!layout) return EFI_UNSUPPORTED;
  auto definition = platform::ByteReader(section).Read<EFI_GUID>(layout->headerSize);
  if (!definition || !IsKnownSectionDefinition(*definition)) return EFI_UNSUPPORTED;
  auto* service = platform::LocateProtocol<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(*definition);
  if (service == nullptr) return EFI_UNSUPPORTED;
  void* output = nullptr;
  UINTN outputSize = 0;
  uint32_t authentication = 0;
  if (EFI_ERROR(service->ExtractSection(service, section.data(), &output, &outputSize,
                                        &authentication)) ||
      output == nullptr) {
    return EFI_UNSUPPORTED;
  }
  auto owned = platform::AdoptPool(static_cast<uint8_t*>(output));
  if (!KeepUnpacked(std::move(owned), outputSize)) return EFI_OUT_OF_RESOURCES;
  return FindSectionInRun({static_cast<const uint8_t*>(output), outputSize}, type, found);
}

EFI_STATUS FirmwareImageSearch::DecompressFfsSection(std::span<const uint8_t> compressionSection,
                                                     EFI_SECTION_TYPE type,
                                                     std::span<const uint8_t>* section) {
  auto* decompress =
      platform::LocateProtocol<EFI_DECOMPRESS_PROTOCOL>(EFI_DECOMPRESS_PROTOCOL_GUID);
  if (decompress == nullptr) return EFI_NOT_FOUND;
  auto layout = ReadSection(platform::ByteReader(compressionSection));
  if (!layout || layout->size < layout->headerSize + kCompressedDataOffset) {
    return EFI_INVALID_PARAMETER;
  }
  uint8_t method = compressionSection[layout->headerSize + kCompressionTypeOffset];
  auto data = compressionSection.subspan(layout->headerSize + kCompressedDataOffset);
  std::span<const uint8_t> unpacked;
  if (method == kNotCompressed) {
    unpacked = data;
  } else if (method == kStandardCompression) {
    uint32_t size = 0;
    uint32_t scratchSize = 0;
    if (data.size() > UINT32_MAX) return EFI_INVALID_PARAMETER;
    auto sourceSize = static_cast<uint32_t>(data.size());
    EFI_STATUS status =
        decompress->GetInfo(decompress, data.data(), sourceSize, &size, &scratchSize);
    if (EFI_ERROR(status)) return status;
    uint8_t* out = ReserveUnpacked(size);
    auto scratch = platform::MakePoolArray<uint8_t>(std::max<uint32_t>(scratchSize, 1));
    if (out == nullptr || !scratch) return EFI_OUT_OF_RESOURCES;
    status = decompress->Decompress(decompress, data.data(), sourceSize, out, size, scratch.get(),
                                    scratchSize);
    if (EFI_ERROR(status)) return status;
    unpacked = {out, size};
  } else {
    auto announced = LzmaAloneUnpackedSize(data);
    if (!announced || data.size() - kLzmaAloneHeaderSize < kLzmaMinimumStream) {
      return EFI_INVALID_PARAMETER;
    }
    // The destination holds the low 32 bits of the announced size; a larger announcement does
    // not fit it and is refused.
    auto size = static_cast<uint32_t>(*announced);
    if (size != *announced) return EFI_INVALID_PARAMETER;
    uint8_t* out = ReserveUnpacked(size);
    if (out == nullptr) return EFI_OUT_OF_RESOURCES;
    if (EFI_STATUS status = DecodeLzmaAlone(data, {out, size}); EFI_ERROR(status)) return status;
    unpacked = {out, size};
  }
  return FindSectionInRun(unpacked, type, section);
}

uint8_t* FirmwareImageSearch::ReserveUnpacked(uint64_t size) {
  if (size > kMaximumUnpackedBytes - unpackedBytes_) return nullptr;
  auto buffer = platform::MakePoolArray<uint8_t>(static_cast<size_t>(std::max<uint64_t>(size, 1)));
  uint8_t* bytes = buffer.get();
  if (bytes == nullptr || !KeepUnpacked(std::move(buffer), size)) return nullptr;
  return bytes;
}

bool FirmwareImageSearch::KeepUnpacked(platform::PoolPtr<uint8_t> buffer, uint64_t size) {
  if (size > kMaximumUnpackedBytes - unpackedBytes_) return false;
  unpackedBytes_ += size;
  unpacked_.push_back(std::move(buffer));
  return true;
}

}  // namespace update
