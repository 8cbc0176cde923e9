// The update server's HTTP client as the connection flow reaches it: the devices that offer
// TCP, the context of one connection, its connect and the fetch of the update index. The
// download interface shares the same context.
#pragma once

#include "net/http/HttpConnection.h"
#include "platform/uefi/SystemTable.h"
#include "update/index/UpdateIndex.h"
#include "update/zip/UnzipRom.h"

namespace update {

inline constexpr EFI_GUID NET_HTTP_PROTOCOL_GUID = {
    0x91B026B9, 0x6411, 0x4E82, {0x84, 0x26, 0x3A, 0xB1, 0x7C, 0x27, 0xFC, 0x56}};

// A path is copied into a buffer of this size before the request is built: 127 characters.
inline constexpr size_t kHttpPathBufferSize = 128;

// One connection to the server, made by HTTPInit and kept until reset. The archive and the
// image belong to it and are replaced by the next download.
struct HTTP_DATA {
  const EFI_IP4_IPCONFIG_DATA* RouteSource;  // the record given to HTTPConnect, or null
  uint8_t* Rom;
  uint64_t RomSize;
  uint8_t* zipRom;
  uint64_t zipRomSize;
  char16_t outFileName[kRomFileNameLength];
  net::TCP4_PACK* Connection;  // also CurrentTcp4Pack while a request runs
  // A second connection was never used by any request; the field keeps the layout only.
  net::TCP4_PACK* SpareConnection;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverHandle;
  uint64_t EntryCount;
  IDEX_DATA* IdexDataptr;
  // The client's own bookkeeping for reconnecting, behind the fields callers read.
  net::HttpConnection client;
};
static_assert(offsetof(HTTP_DATA, outFileName) == 40);
static_assert(offsetof(HTTP_DATA, Connection) == 296);
static_assert(offsetof(HTTP_DATA, IdexDataptr) == 336);

struct NET_HTTP_PROTOCOL {
  EFI_HANDLE ImageHandle;   // written by the installer; the agent of every open
  EFI_HANDLE DriverHandle;  // the handle the network interfaces are installed on
  HTTP_DATA* HTTPptr;       // set by the connection flow once HTTPConnect succeeded
  EFI_STATUS(EFIAPI* DeviceHandle)(NET_HTTP_PROTOCOL* self, UINTN* count, EFI_HANDLE** handles);
  // Reads a dotted quad ("192.0.2.1", blanks around it allowed) into `out`. Always success; a
  // text that is no address leaves `out` as it was.
  EFI_STATUS(EFIAPI* StrToIPv4)(const char16_t* text, EFI_IPv4_ADDRESS* out);
  EFI_STATUS(EFIAPI* HTTPInit)(NET_HTTP_PROTOCOL* self, HTTP_DATA** context,
                               EFI_IPv4_ADDRESS stationAddress, EFI_IPv4_ADDRESS subnetMask);
  // Connects to ResolvedAddress port 80 on `device`, adding the record's gateway routes.
  EFI_STATUS(EFIAPI* HTTPConnect)(NET_HTTP_PROTOCOL* self, EFI_HANDLE device,
                                  const EFI_IP4_IPCONFIG_DATA* record, HTTP_DATA* context);
  // Fetches and parses the index at `path` (ASCII, at most 127 characters) into IdexDataptr.
  EFI_STATUS(EFIAPI* GET_Idx)(NET_HTTP_PROTOCOL* self, HTTP_DATA* context, const char* host,
                              const char* path);
  void* Reserved;
  EFI_STATUS(EFIAPI* HTTPDisconnect)(NET_HTTP_PROTOCOL* self, HTTP_DATA* context);
};
static_assert(offsetof(NET_HTTP_PROTOCOL, HTTPDisconnect) == 72);

// constinit: its definition is a constant table, also where only this declaration is seen.
extern constinit NET_HTTP_PROTOCOL gNetHttp;  // NOLINT(bugprone-dynamic-static-initializers)

// Frees a context with its connection record, index and download. The interface keeps its
// context until reset; a caller that abandons one (a test) releases it here.
void ReleaseHttpContext(HTTP_DATA* context);

// A path as the client accepts it: NUL-terminated within the path buffer.
bool CopyRequestPath(const char* path, char (&out)[kHttpPathBufferSize]);

}  // namespace update
