// The two files the update fetches from its server: the index, parsed into its entries, and
// the firmware archive, unpacked on request. A failed receive returns before anything is
// parsed or unpacked.
#pragma once

#include <string_view>

#include "net/http/HttpConnection.h"
#include "update/index/UpdateIndex.h"
#include "update/zip/UnzipRom.h"

namespace update {

// On success *entries is the parsed array (free with FreeIdx) and *count its entries.
EFI_STATUS GET_Idx(net::HttpConnection& connection, std::string_view host, std::string_view path,
                   IDEX_DATA** entries, uint32_t* count);

struct DownloadedFile {
  platform::PoolPtr<uint8_t> archive;  // the body as received
  size_t archiveSize = 0;
  UnzippedRom rom;  // filled when unpacking was asked for
};

// With `copyToUsb` the image (or, not unpacked, the archive as kDownloadCopyName) is also
// written to every USB stick; a failed copy does not fail the download. Nothing is copied
// from a download that failed.
EFI_STATUS Download_File(net::HttpConnection& connection, std::string_view host,
                         std::string_view path, bool unzip, bool copyToUsb, DownloadedFile& out);

}  // namespace update
