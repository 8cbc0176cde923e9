#include "update/flash/FlashUpdate.h"

#include <cstring>
#include <iterator>

#include "BuildSettings.h"
#include "LumoStrings.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/Hob.h"
#include "update/flash/FlashCapsule.h"
#include "update/image/FirmwareImageSearch.h"

namespace update {
namespace {

constexpr UINTN kCapsuleMinimumFileSize = 29;  // longer than 28 bytes
constexpr UINTN kSectionHeaderSize = 4;
// The version and date texts of an image are short; anything longer is cut where it is shown.
constexpr UINTN kFactLength = 64;
constexpr uint64_t kResetDelay = 50'000'000;  // 5 s in 100 ns units
constexpr UINTN kFlashSettleMicroseconds = 500'000;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kPostCodeAfterReset = 0x55;

// The running flash writes: the counter the interface counts down and its value at the start.
struct FlashProgress {
  volatile uint32_t* counter = nullptr;
  uint32_t start = 0;
  FlashScreen* screen = nullptr;
};
FlashProgress gProgress;

// An ASCII text of the flash interface as UTF-16, at most `size` − 1 characters.
void WidenFact(const char* text, char16_t* out, UINTN size) {
  UINTN i = 0;
  if (text != nullptr) {
    for (; i + 1 < size && text[i] != '\0'; ++i) out[i] = static_cast<unsigned char>(text[i]);
  }
  out[i] = u'\0';
}

struct ImageFacts {
  char16_t model[kFactLength];
  char16_t major[kFactLength];
  char16_t minor[kFactLength];
  char16_t date[kFactLength];
};

ImageFacts ReadFacts(const FLASH_INTERFACE& flash) {
  ImageFacts facts{};
  const FLASH_IMAGE_INFO* info = flash.Info;
  WidenFact(info != nullptr ? info->Model : nullptr, facts.model, kFactLength);
  WidenFact(info != nullptr ? info->VersionMajor : nullptr, facts.major, kFactLength);
  WidenFact(info != nullptr ? info->VersionMinor : nullptr, facts.minor, kFactLength);
  WidenFact(info != nullptr ? info->Date : nullptr, facts.date, kFactLength);
  return facts;
}

void StoreControlWord(FLASH_INTERFACE& flash) {
  if (flash.Info != nullptr && flash.Info->Control != nullptr)
    *flash.Info->Control = FLASH_CONTROL_DEFAULT;
}

void EFIAPI IgnoreProgress() {}

void EFIAPI OnFlashProgress() {
  if (gProgress.counter == nullptr || gProgress.screen == nullptr) return;
  const uint32_t done = gProgress.start - *gProgress.counter;
  if (gProgress.start < done) return;  // the counter rose
  gProgress.screen->ShowFlashProgress(done, gProgress.start);
}

// An own text, or null when the program's strings are not registered.
platform::PoolPtr<char16_t> OwnText(uint16_t id) {
  return platform::PoolPtr<char16_t>(HiiGetString(OwnHiiHandle(), id, nullptr));
}

void TagFlash() {
  auto* tag = platform::LocateProtocol<FLASH_TAG_INTERFACE>(FLASH_TAG_INTERFACE_GUID);
  if (tag == nullptr || tag->Tag == nullptr) return;
  // The tool's name as a terminated text, however the setting was written.
  char16_t tool[64] = {};
  const std::u16string_view name = build::kUpdateFlashToolName;
  for (size_t i = 0; i < name.size() && i + 1 < std::size(tool); ++i) tool[i] = name[i];
  tag->Tag(tag, tool);
}

void ResetConsoleInput(bool extended) {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = platform::SystemTable().ConIn;
  if (input != nullptr) input->Reset(input, extended);
}

// The flash interfaces installed now: each handle that carries the interface, with its instance.
struct InstalledFlash {
  platform::PoolPtr<EFI_HANDLE> handles;
  UINTN count = 0;
  void* instance = nullptr;
};

InstalledFlash TakeDownRunningFlash() {
  InstalledFlash running;
  running.instance = LocateFlashInterface();
  if (running.instance == nullptr) return running;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(ByProtocol, &FLASH_INTERFACE_GUID,
                                                            nullptr, &running.count, &handles)))
    return running;
  running.handles = platform::AdoptPool(handles);
  for (UINTN i = 0; i < running.count; ++i) {
    platform::BootServices().UninstallProtocolInterface(running.handles.get()[i],
                                                        &FLASH_INTERFACE_GUID, running.instance);
  }
  return running;
}

// Puts the earlier instance back when no driver provides the interface any more.
void RestoreRunningFlash(InstalledFlash& running) {
  if (running.instance == nullptr || LocateFlashInterface() != nullptr) return;
  for (UINTN i = 0; i < running.count; ++i) {
    EFI_HANDLE handle = running.handles.get()[i];
    // A handle that carried nothing else went away with the interface: take a new one.
    if (EFI_ERROR(platform::BootServices().InstallProtocolInterface(
            &handle, &FLASH_INTERFACE_GUID, EFI_NATIVE_INTERFACE, running.instance))) {
      handle = nullptr;
      platform::BootServices().InstallProtocolInterface(&handle, &FLASH_INTERFACE_GUID,
                                                        EFI_NATIVE_INTERFACE, running.instance);
    }
  }
  platform::Trace("update: the new flash driver did not start; the running one is back\n");
}

EFI_STATUS AuthenticateFile(const void* file, UINTN size) {
  auto* check =
      platform::LocateProtocol<FLASH_IMAGE_AUTHENTICATION>(FLASH_IMAGE_AUTHENTICATION_GUID);
  // Without the platform's check nothing proves where the file came from: nothing of it runs.
  if (check == nullptr || check->Authenticate == nullptr) return EFI_SECURITY_VIOLATION;
  return EFI_ERROR(check->Authenticate(check, file, size)) ? EFI_SECURITY_VIOLATION : EFI_SUCCESS;
}

void EFIAPI ResetAfterFlashTimeout(EFI_EVENT /*event*/, void* /*context*/) {
  platform::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// "LumoFlash" and the text, then the page again.
void Refuse(FlashScreen& screen, uint16_t textId) {
  platform::PoolPtr<char16_t> text = OwnText(textId);
  screen.Inform(strings::STR_UPDATE_TITLE, text.get());
  screen.ShowPage();
}

// "Version" as the two parts run together.
void JoinVersion(const ImageFacts& facts, char16_t* out, UINTN size) {
  FormatTextN(out, size, u"%s%s", facts.major, facts.minor);
}

}  // namespace

std::span<const uint8_t> FirmwareImageOf(std::span<const uint8_t> file) {
  if (file.size() < kCapsuleMinimumFileSize) return file;
  platform::ByteReader reader(file.data(), file.size());
  const auto guid = reader.Read<EFI_GUID>(offsetof(FLASH_CAPSULE_HEADER, CapsuleGuid));
  const auto imageSize = reader.Read<uint32_t>(offsetof(FLASH_CAPSULE_HEADER, CapsuleImageSize));
  if (!guid || !imageSize || *imageSize != file.size() ||
      std::memcmp(&*guid, &FLASH_CAPSULE_GUID, sizeof(EFI_GUID)) != 0)
    return file;
  const uint16_t offset =
      reader.Read<uint16_t>(offsetof(FLASH_CAPSULE_HEADER, ImageOffset)).value_or(0);
  if (offset >= file.size()) return {};
  return file.subspan(offset);
}

FLASH_INTERFACE* LocateFlashInterface() {
  return platform::LocateProtocol<FLASH_INTERFACE>(FLASH_INTERFACE_GUID);
}

EFI_STATUS LoadImageFlashDriver(const void* file, UINTN size) {
  if (file == nullptr) return EFI_INVALID_PARAMETER;
  const std::span<const uint8_t> image = FirmwareImageOf({static_cast<const uint8_t*>(file), size});
  if (image.empty()) return EFI_NOT_FOUND;

  FirmwareImageSearch search;
  std::span<const uint8_t> section;
  EFI_STATUS status =
      search.FindSectionInImage(image, &FLASH_DRIVER_FILE_GUID, EFI_SECTION_PE32, &section);
  if (EFI_ERROR(status)) return status;
  if (section.size() <= kSectionHeaderSize) return EFI_NOT_FOUND;

  status = AuthenticateFile(file, size);
  if (EFI_ERROR(status)) {
    platform::Trace("update: the platform refused the firmware file\n");
    return status;
  }

  InstalledFlash running = TakeDownRunningFlash();
  EFI_HANDLE driver = nullptr;
  status =
      platform::BootServices().LoadImage(false, platform::ImageHandle(), nullptr,
                                         const_cast<uint8_t*>(section.data() + kSectionHeaderSize),
                                         section.size() - kSectionHeaderSize, &driver);
  if (!EFI_ERROR(status)) status = platform::BootServices().StartImage(driver, nullptr, nullptr);
  RestoreRunningFlash(running);
  return status;
}

EFI_STATUS VerifyFlashImage(const void* image, FLASH_INTERFACE* flash) {
  if (image == nullptr || flash == nullptr || flash->Verify == nullptr) return EFI_UNSUPPORTED;
  StoreControlWord(*flash);
  return flash->Verify(image, IgnoreProgress, FLASH_MODE_WHOLE_IMAGE) == 0 ? EFI_SUCCESS
                                                                           : EFI_UNSUPPORTED;
}

EFI_STATUS FlashImage(const void* image, FlashScreen& screen, char16_t* errorText) {
  FLASH_INTERFACE* flash = LocateFlashInterface();
  if (flash == nullptr || flash->Flash == nullptr) {
    platform::PoolPtr<char16_t> text = OwnText(strings::STR_UPDATE_UPDATING_FAILED);
    FormatTextN(errorText, kFlashErrorTextLength, u"%s", text ? text.get() : u"Updating failed!");
    return EFI_NOT_FOUND;
  }
  TagFlash();
  ResetConsoleInput(false);
  screen.PrepareFlashProgress();

  gProgress = {};
  if (flash->Info != nullptr && flash->Info->Progress != nullptr) {
    gProgress.counter = flash->Info->Progress;
    gProgress.start = *gProgress.counter;
  }
  gProgress.screen = &screen;
  StoreControlWord(*flash);
  const uint32_t result = flash->Flash(image, OnFlashProgress, FLASH_MODE_WHOLE_IMAGE);
  gProgress = {};
  if (result != 0) {
    char16_t text[kFlashErrorTextLength];
    WidenFact(flash->Info != nullptr ? flash->Info->ErrorText : nullptr, text,
              kFlashErrorTextLength);
    FormatTextN(errorText, kFlashErrorTextLength, u"%s", text);
    return EFI_UNSUPPORTED;
  }
  platform::BootServices().Stall(kFlashSettleMicroseconds);
  return EFI_SUCCESS;
}

EFI_STATUS RunImageSequence(std::span<const uint8_t> file, FlashScreen& screen,
                            ImageSource source) {
  EFI_STATUS status = LoadImageFlashDriver(file.data(), file.size());
  if (EFI_ERROR(status)) {
    // The platform's refusal, like the image's own, says the file is no proper firmware.
    Refuse(screen, status == EFI_SECURITY_VIOLATION ? strings::STR_UPDATE_NOT_PROPER_BIOS
                                                    : strings::STR_UPDATE_NOT_UEFI_BIOS);
    return status;
  }
  const std::span<const uint8_t> image = FirmwareImageOf(file);
  FLASH_INTERFACE* flash = LocateFlashInterface();
  if (flash == nullptr || EFI_ERROR(VerifyFlashImage(image.data(), flash))) {
    Refuse(screen, strings::STR_UPDATE_NOT_PROPER_BIOS);
    return EFI_UNSUPPORTED;
  }

  const ImageFacts facts = ReadFacts(*flash);
  char16_t version[kFactLength * 2];
  JoinVersion(facts, version, kFactLength * 2);
  screen.ShowNewBiosInfo(facts.model, version, facts.date);

  platform::PoolPtr<char16_t> heading = OwnText(strings::STR_UPDATE_BIOS_INFORMATION);
  platform::PoolPtr<char16_t> downloaded = OwnText(strings::STR_UPDATE_DOWNLOADED);
  char16_t question[512];
  question[0] = u'\0';
  if (source.download) {
    FormatTextN(question, std::size(question), u"%s\n%s\n  Model: %s\n  Ver. %s%s\n  Date: %s",
                downloaded.get(), heading.get(), facts.model, facts.major, facts.minor, facts.date);
  } else {
    FormatTextN(question, std::size(question), u"%s\n  Model: %s\n  Ver. %s%s\n  Date: %s",
                heading.get(), facts.model, facts.major, facts.minor, facts.date);
  }
  if (!screen.Ask(strings::STR_UPDATE_CONFIRM_TITLE, question)) {
    screen.ShowPage();
    return EFI_ABORTED;
  }

  screen.ShowPage();
  if (source.storage) screen.AnnounceImage(facts.model, version);

  char16_t errorText[kFlashErrorTextLength];
  errorText[0] = u'\0';
  status = FlashImage(image.data(), screen, errorText);
  if (EFI_ERROR(status)) {
    screen.Inform(strings::STR_UPDATE_FLASH_FAILED_TITLE, errorText);
    screen.ShowPage();
    return status;
  }
  return EFI_SUCCESS;
}

void ResetAfterFlash(FlashScreen& screen) {
  EFI_EVENT timer = nullptr;
  if (!EFI_ERROR(platform::BootServices().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_NOTIFY,
                                                      ResetAfterFlashTimeout, nullptr, &timer)))
    platform::BootServices().SetTimer(timer, TimerRelative, kResetDelay);
  TagFlash();
  ResetConsoleInput(true);
  platform::PoolPtr<char16_t> text = OwnText(strings::STR_UPDATE_DONE);
  screen.Inform(0, text.get());
  platform::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  for (;;) platform::IoWrite8(kPostCodePort, kPostCodeAfterReset);
}

uint32_t PlatformBootMode() {
  const void* list = platform::FindConfigurationTable(EFI_HOB_LIST_GUID);
  if (list == nullptr) return 0;
  uint32_t mode = 0;
  std::memcpy(&mode, static_cast<const uint8_t*>(list) + 12, sizeof(mode));
  return mode;
}

void RunCapsuleUpdate(FlashScreen& screen) {
  if (PlatformBootMode() != kBootOnFlashUpdate) return;
  uint64_t address = 0;
  uint64_t length = 0;
  FindFlashCapsule(&address, &length);
  if (address != 0 && length != 0) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the capsule's address in memory
    const auto* capsule = reinterpret_cast<const uint8_t*>(address);
    const std::span<const uint8_t> file(capsule, static_cast<size_t>(length));
    const std::span<const uint8_t> image = FirmwareImageOf(file);
    char16_t errorText[kFlashErrorTextLength];
    if (!EFI_ERROR(LoadImageFlashDriver(capsule, file.size())) &&
        !EFI_ERROR(VerifyFlashImage(image.data(), LocateFlashInterface())) &&
        !EFI_ERROR(FlashImage(image.data(), screen, errorText)))
      ResetAfterFlash(screen);
  }
  platform::PoolPtr<char16_t> text = OwnText(strings::STR_UPDATE_FAILED);
  screen.Inform(0, text.get());
}

}  // namespace update
