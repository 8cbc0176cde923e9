// A test driver that plays the firmware update in the machine before the update utility's pages
// exist: capsule files from the USB stick go through the product's own steps, on a screen that
// answers "Yes" to every question and writes what it shows to the trace. The files come in
// order (bad ones first); the first that is written ends in the reset after the flash. In the
// flash-update boot mode the capsule path runs first, on the capsule the platform handed over.
#include <array>
#include <cstring>

#include "engine/hii/EngineStrings.h"
#include "engine/support/HiiString.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/FileSystem.h"
#include "platform/uefi/Hii.h"
#include "update/flash/FlashUpdate.h"

namespace {

void TraceText(const char16_t* text) {
  std::array<char, 200> line{};
  size_t n = 0;
  for (; text != nullptr && text[n] != u'\0' && n + 1 < line.size(); ++n)
    line[n] = text[n] == u'\n' ? '|' : static_cast<char>(text[n] < 0x80 ? text[n] : '?');
  platform::Trace(std::string_view(line.data(), n));
}

void TraceMessage(const char* kind, uint16_t title, const char16_t* text) {
  platform::Trace("update probe: ");
  platform::Trace(kind);
  platform::Trace(" [");
  if (title != 0) {
    platform::PoolPtr<char16_t> t(HiiGetString(OwnHiiHandle(), title, nullptr));
    TraceText(t.get());
  }
  platform::Trace("] ");
  TraceText(text);
  platform::Trace("\n");
}

class TraceScreen : public update::FlashScreen {
 public:
  void Inform(uint16_t title, const char16_t* text) override { TraceMessage("ok", title, text); }
  bool Ask(uint16_t title, const char16_t* text) override {
    TraceMessage("yes", title, text);
    return true;
  }
  void PrepareFlashProgress() override { platform::Trace("update probe: flashing\n"); }
  void ShowFlashProgress(uint32_t done, uint32_t total) override {
    if (done == total) platform::TraceHex("update probe: progress complete, steps ", total);
  }
  void ShowNewBiosInfo(const char16_t* model, const char16_t* version,
                       const char16_t* date) override {
    platform::Trace("update probe: new firmware ");
    TraceText(model);
    platform::Trace(" ");
    TraceText(version);
    platform::Trace(" ");
    TraceText(date);
    platform::Trace("\n");
  }
  void AnnounceImage(const char16_t*, const char16_t*) override {}
  void ShowPage() override {}
};

struct FileBytes {
  platform::PoolPtr<uint8_t> data;
  UINTN size = 0;
};

// The file at the root of the first file system that has it.
FileBytes ReadFromAnyVolume(const char16_t* name) {
  FileBytes file;
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, nullptr, &count, &handles)))
    return file;
  auto owned = platform::AdoptPool(handles);
  for (UINTN i = 0; i < count && !file.data; ++i) {
    auto* fs = platform::HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(
        handles[i], EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
    EFI_FILE_PROTOCOL* root = nullptr;
    if (fs == nullptr || EFI_ERROR(fs->OpenVolume(fs, &root))) continue;
    EFI_FILE_PROTOCOL* handle = nullptr;
    if (!EFI_ERROR(root->Open(root, &handle, name, EFI_FILE_MODE_READ, 0))) {
      std::array<uint8_t, sizeof(EFI_FILE_INFO) + 512> infoBuffer{};
      UINTN infoSize = infoBuffer.size();
      if (!EFI_ERROR(handle->GetInfo(handle, &EFI_FILE_INFO_GUID, &infoSize, infoBuffer.data()))) {
        const auto* info = reinterpret_cast<const EFI_FILE_INFO*>(infoBuffer.data());
        auto data = platform::MakePoolArray<uint8_t>(info->FileSize);
        UINTN size = info->FileSize;
        if (data && !EFI_ERROR(handle->Read(handle, &size, data.get())) && size == info->FileSize) {
          file.data = std::move(data);
          file.size = size;
        }
      }
      handle->Close(handle);
    }
    root->Close(root);
  }
  return file;
}

// The program's strings for the messages: the same package list as the driver's, registered
// under a GUID of its own, as the database holds one list per GUID.
void RegisterOwnStrings(EFI_HANDLE image) {
  void* resource = nullptr;
  if (EFI_ERROR(platform::BootServices().OpenProtocol(image, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID,
                                                      &resource, image, nullptr,
                                                      EFI_OPEN_PROTOCOL_GET_PROTOCOL)) ||
      resource == nullptr)
    return;
  const auto* header = static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(resource);
  auto copy = platform::MakePoolArray<uint8_t>(header->PackageLength);
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (!copy || database == nullptr) return;
  std::memcpy(copy.get(), header, header->PackageLength);
  reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(copy.get())->PackageListGuid.Data1 ^= 0x5A5A;
  EFI_HII_HANDLE handle = nullptr;
  if (!EFI_ERROR(database->NewPackageList(
          database, reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(copy.get()), nullptr, &handle)))
    SetEngineHiiHandle(handle);
}

constexpr const char16_t* kFiles[] = {u"\\RANDOM.CAP",    u"\\UNSIGNED.CAP", u"\\ALTERED.CAP",
                                      u"\\TRUNCATED.CAP", u"\\FOREIGN.CAP",  u"\\LUMO.CAP"};

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  RegisterOwnStrings(image);
  platform::Trace("update probe: entry\n");
  TraceScreen screen;
  const uint32_t bootMode = update::PlatformBootMode();
  platform::TraceHex("update probe: boot mode ", bootMode);
  // The capsule that the platform handed over: checked and written without a question.
  if (bootMode == update::kBootOnFlashUpdate) {
    update::RunCapsuleUpdate(screen);
    platform::Trace("update probe: capsule path returned\n");
  }
  for (const char16_t* name : kFiles) {
    platform::Trace("update probe: file ");
    TraceText(name + 1);
    platform::Trace("\n");
    FileBytes file = ReadFromAnyVolume(name);
    if (!file.data) {
      platform::Trace("update probe: not found\n");
      continue;
    }
    EFI_STATUS status =
        update::RunImageSequence({file.data.get(), file.size}, screen, {.storage = true});
    platform::TraceHex("update probe: sequence status ", status);
    if (!EFI_ERROR(status)) update::ResetAfterFlash(screen);
  }
  platform::Trace("update probe: done\n");
  RemoveEngineStrings();
  return EFI_SUCCESS;
}
