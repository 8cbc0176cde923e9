#include "update/download/HttpDownload.h"

#include "net/trace/NetDebugPrint.h"
#include "update/download/CopyToUsb.h"

namespace update {

EFI_STATUS GET_Idx(net::HttpConnection& connection, std::string_view host, std::string_view path,
                   IDEX_DATA** entries, uint32_t* count) {
  net::HttpBody body;
  EFI_STATUS status = net::HttpFetch(connection, host, path, body);
  if (EFI_ERROR(status)) {
    net::NET_DebugPrint(net::kNetTraceAll, "HTTP_GET cmd fail: %r\n", status);
    return status;
  }
  status = AnalyzeIdx(std::span<const uint8_t>(body.data(), body.size()), entries, count);
  if (EFI_ERROR(status)) return status;
  net::NET_DebugPrint(net::kNetTraceAll, "Final (HTTPptr->IdexDataptr)->Version = %04d\n",
                      static_cast<int>((*entries)->Version));
  return EFI_SUCCESS;
}

EFI_STATUS Download_File(net::HttpConnection& connection, std::string_view host,
                         std::string_view path, bool unzip, bool copyToUsb, DownloadedFile& out) {
  if (path.empty()) return EFI_INVALID_PARAMETER;
  net::HttpBody body;
  EFI_STATUS status = net::HttpFetch(connection, host, path, body);
  if (EFI_ERROR(status)) {
    net::NET_DebugPrint(net::kNetTraceAll, "HTTP_RecieveFile Fail: %r\n", status);
    return status;
  }
  size_t size = body.size();
  platform::PoolPtr<uint8_t> archive(body.Release());
  if (unzip) {
    status = Unzip_ROM(std::span<const uint8_t>(archive.get(), size), out.rom);
    if (EFI_ERROR(status)) {
      net::NET_DebugPrint(net::kNetTraceAll, "File Unzip fail, Status = %r\n", status);
      return status;
    }
  }
  out.archive = std::move(archive);
  out.archiveSize = size;
  if (copyToUsb) {
    if (unzip)
      CopyFileToUSB(std::span<const uint8_t>(out.rom.image.get(), out.rom.size), out.rom.fileName);
    else
      CopyFileToUSB(std::span<const uint8_t>(out.archive.get(), size), kDownloadCopyName);
  }
  return EFI_SUCCESS;
}

}  // namespace update
