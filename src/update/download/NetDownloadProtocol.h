// The firmware download as the update check reaches it: one file over the HTTP interface's
// connection, unpacked and copied to USB sticks on request, and the progress of the receive.
#pragma once

#include "update/download/NetHttpProtocol.h"

namespace update {

inline constexpr EFI_GUID NET_DOWNLOAD_PROTOCOL_GUID = {
    0xF43B7AC1, 0xF230, 0x4037, {0xB2, 0x08, 0x09, 0x5D, 0x64, 0x85, 0x8C, 0xB6}};

struct NET_DOWNLOAD_PROTOCOL {
  HTTP_DATA* HTTPptr;  // the HTTP interface's context, set with it
  // Fetches `path` (ASCII, at most 127 characters). The image (or, without unpacking, the
  // archive) stays owned by the context until the next download.
  EFI_STATUS(EFIAPI* Download_File)(NET_DOWNLOAD_PROTOCOL* self, const char* host, const char* path,
                                    BOOLEAN unzip, BOOLEAN copyToUsb, uint8_t** image,
                                    UINTN* imageSize);
  // The body length announced (0 before the first segment, all ones without a header) and
  // the bytes received so far.
  EFI_STATUS(EFIAPI* GetProgress)(NET_DOWNLOAD_PROTOCOL* self, uint64_t* total, uint64_t* received);
};
static_assert(offsetof(NET_DOWNLOAD_PROTOCOL, GetProgress) == 16);

// constinit: its definition is a constant table, also where only this declaration is seen.
extern constinit NET_DOWNLOAD_PROTOCOL
    gNetDownload;  // NOLINT(bugprone-dynamic-static-initializers)

}  // namespace update
