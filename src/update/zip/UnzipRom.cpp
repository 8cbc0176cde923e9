/*
 * Turns an archive held in memory into an owned image plus a NUL-terminated UTF-16 file name. The
 * header is parsed and the name vetted before the buffer is allocated, and the inflater then fills
 * that buffer and checks it.
 */
#include "update/zip/UnzipRom.h"

#include <algorithm>

#include "net/trace/NetDebugPrint.h"
#include "update/zip/ZipMember.h"

namespace update {

EFI_STATUS Unzip_ROM(std::span<const uint8_t> archive, UnzippedRom& out) {
  auto member = ReadFirstZipMember(archive);
  if (!member) {
    net::NET_DebugPrint(net::kNetTraceAll, "Zip header not readable\n");
    return EFI_VOLUME_CORRUPTED;
  }
  std::string_view name = MemberFileName(member->name);
  // At most 127 characters pass, which leaves room for the NUL.
  if (name.empty() || name.size() >= kRomFileNameLength) {
    net::NET_DebugPrint(net::kNetTraceAll, "Zip member name not usable\n");
    return EFI_VOLUME_CORRUPTED;
  }
  // One byte at least, so that an empty member still has a buffer to own.
  auto image = platform::MakePoolArray<uint8_t>(std::max<size_t>(member->unpackedSize, 1));
  if (image == nullptr) return EFI_OUT_OF_RESOURCES;
  EFI_STATUS status =
      InflateZipMember(*member, std::span<uint8_t>(image.get(), member->unpackedSize));
  if (EFI_ERROR(status)) {
    net::NET_DebugPrint(net::kNetTraceAll, "File Unzip fail, Status = %r\n", status);
    return status;
  }
  // Nothing can fail from here on, so a failed call leaves the caller's previous result intact.
  out.image = std::move(image);
  out.size = member->unpackedSize;
  std::fill(std::begin(out.fileName), std::end(out.fileName), u'\0');
  std::copy(name.begin(), name.end(), out.fileName);
  return EFI_SUCCESS;
}

}  // namespace update
