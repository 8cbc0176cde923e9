#include "forms/parse/FormPackageExport.h"

#include <cstring>

#include "forms/ifr/IfrOpcode.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"

namespace forms {
namespace {

constexpr size_t kListHeaderSize = sizeof(EFI_HII_PACKAGE_LIST_HEADER);
constexpr size_t kPackageHeaderSize = sizeof(EFI_HII_PACKAGE_HEADER);
constexpr size_t kListLengthOffset = 16;
constexpr int kExportAttempts = 3;  // the list may grow between the size probe and the export

EFI_HII_DATABASE_PROTOCOL* Database() {
  return platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
}

struct ExportedList {
  platform::PoolPtr<uint8_t> bytes;
  size_t size = 0;
};

ExportedList ExportList(EFI_HII_DATABASE_PROTOCOL* database, EFI_HII_HANDLE handle) {
  ExportedList list;
  UINTN size = 0;
  EFI_STATUS status = database->ExportPackageLists(database, handle, &size, nullptr);
  for (int attempt = 0; attempt < kExportAttempts && status == EFI_BUFFER_TOO_SMALL; ++attempt) {
    list.bytes = platform::MakePoolArray<uint8_t>(size);
    if (!list.bytes) return {};
    status = database->ExportPackageLists(
        database, handle, &size, reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.bytes.get()));
  }
  if (EFI_ERROR(status) || !list.bytes) return {};
  list.size = size;
  return list;
}

}  // namespace

FormsPackageCopy ExportFormPackage(EFI_HII_HANDLE handle, uint64_t& listSize) {
  listSize = 0;
  EFI_HII_DATABASE_PROTOCOL* database = Database();
  if (database == nullptr) return {};
  ExportedList list = ExportList(database, handle);
  platform::ByteReader exported(list.bytes.get(), list.size);
  auto declared = exported.Read<uint32_t>(kListLengthOffset);
  if (!declared || *declared < kListHeaderSize || *declared > exported.size()) return {};
  auto listed = exported.Sub(0, *declared);
  if (!listed) return {};
  const platform::ByteReader& packages = *listed;

  for (size_t at = kListHeaderSize; at < packages.size();) {
    auto length = packages.ReadU24(at);
    auto type = packages.Read<uint8_t>(at + 3);
    if (!length || !type || *length < kPackageHeaderSize || !packages.Contains(at, *length))
      return {};
    if (*type == EFI_HII_PACKAGE_END) return {};
    if (*type == EFI_HII_PACKAGE_FORMS) {
      auto first = packages.Read<uint8_t>(at + kPackageHeaderSize);
      if (!first || *first != ifr::FORM_SET) return {};
      FormsPackageCopy copy;
      copy.bytes = platform::MakePoolArray<uint8_t>(*length);
      if (!copy.bytes) return {};
      std::memcpy(copy.bytes.get(), packages.bytes().data() + at, *length);
      copy.length = *length;
      listSize = list.size;
      return copy;
    }
    at += *length;
  }
  return {};
}

std::vector<EFI_HII_HANDLE> ListHiiHandles() {
  EFI_HII_DATABASE_PROTOCOL* database = Database();
  if (database == nullptr) return {};
  std::vector<EFI_HII_HANDLE> handles;
  UINTN size = 0;
  EFI_STATUS status =
      database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr);
  for (int attempt = 0; attempt < kExportAttempts && status == EFI_BUFFER_TOO_SMALL; ++attempt) {
    handles.resize(size / sizeof(EFI_HII_HANDLE));
    status = database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size,
                                        handles.data());
  }
  if (EFI_ERROR(status)) return {};
  handles.resize(size / sizeof(EFI_HII_HANDLE));
  return handles;
}

}  // namespace forms
