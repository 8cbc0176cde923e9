#include "update/download/NetDownloadProtocol.h"

#include <cstring>

#include "net/http/HttpReceive.h"
#include "update/download/HttpDownload.h"

namespace update {
namespace {

// The previous download's memory goes before a new one is fetched.
void ReleaseDownload(HTTP_DATA& context) {
  platform::FreePoolMemory(context.zipRom);
  platform::FreePoolMemory(context.Rom);
  context.zipRom = nullptr;
  context.zipRomSize = 0;
  context.Rom = nullptr;
  context.RomSize = 0;
  context.outFileName[0] = u'\0';
}

EFI_STATUS EFIAPI DownloadFile(NET_DOWNLOAD_PROTOCOL* self, const char* host, const char* path,
                               BOOLEAN unzip, BOOLEAN copyToUsb, uint8_t** image,
                               UINTN* imageSize) {
  if (path == nullptr) return EFI_INVALID_PARAMETER;
  char request[kHttpPathBufferSize];
  if (self == nullptr || self->HTTPptr == nullptr || host == nullptr ||
      !CopyRequestPath(path, request))
    return EFI_INVALID_PARAMETER;
  HTTP_DATA& context = *self->HTTPptr;
  ReleaseDownload(context);
  DownloadedFile file;
  EFI_STATUS status =
      Download_File(context.client, host, request, unzip != 0, copyToUsb != 0, file);
  if (EFI_ERROR(status)) return status;
  context.zipRomSize = file.archiveSize;
  context.zipRom = file.archive.release();
  if (unzip != 0) {
    context.RomSize = file.rom.size;
    context.Rom = file.rom.image.release();
    std::memcpy(context.outFileName, file.rom.fileName, sizeof(context.outFileName));
  }
  if (image != nullptr) *image = unzip != 0 ? context.Rom : context.zipRom;
  if (imageSize != nullptr) *imageSize = unzip != 0 ? context.RomSize : context.zipRomSize;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DownloadProgress(NET_DOWNLOAD_PROTOCOL* /*self*/, uint64_t* total,
                                   uint64_t* received) {
  if (total == nullptr || received == nullptr) return EFI_INVALID_PARAMETER;
  *total = net::HttpExpectedLength;
  *received = net::HttpReceivedLength;
  return EFI_SUCCESS;
}

}  // namespace

constinit NET_DOWNLOAD_PROTOCOL gNetDownload = {nullptr, DownloadFile, DownloadProgress};

}  // namespace update
