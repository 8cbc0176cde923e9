// Hard-disk security: drive records, the POST unlock prompt, the security page and the freeze
// lock before an operating system starts.
#include "engine/security/HddSecurity.h"

#include "engine/security/Passwords.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "engine/boot/EngineBootSupport.h"
#include "engine/graphics/GraphicsScreen.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/hii/TextWidth.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/post/PostDialogs.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "engine/support/ProtocolEvent.h"
#include "engine/support/StatusCode.h"
#include "engine/support/WideString.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/DiskInfo.h"
#include "platform/uefi/StatusCode.h"

HDD_PROMPT_UI gHddPromptUi = {DrawPasswordBox, ReadPasswordText, ShowPasswordMessage};

namespace {

struct HddState {
  std::vector<HDD_SECURITY_DEVICE> devices;
  std::vector<EFI_HANDLE> handles;  // in record order
  uint16_t count = 0;
  uint16_t currentDrive = 0;
  bool frozen = false;
  bool listedAll = false;  // the first notification lists every handle
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
};
platform::PerBinding<HddState> gHdd;

// The page's variable: offsets of the fields.
constexpr UINTN kDriveCountOffset = 0;
constexpr UINTN kSupportedOffset = 2;
constexpr UINTN kEnabledOffset = 4;
constexpr UINTN kLockedOffset = 6;
constexpr UINTN kFrozenOffset = 8;
constexpr UINTN kPasswordBit17Offset = 10;
constexpr UINTN kPasswordBit16Offset = 12;
constexpr UINTN kNeedsPasswordOffset = 14;

constexpr EFI_STATUS_CODE_TYPE kUnlockFailedType = 0x80000002;
constexpr EFI_STATUS_CODE_VALUE kUnlockFailedCode = 0x03051004;
constexpr UINTN kWidthUnitsPerColumn = 19;
constexpr size_t kDisplayNameCharacters = 59;

void PutU16(uint8_t* page, UINTN offset, uint16_t value) {
  std::memcpy(page + offset, &value, sizeof value);
}

std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& guid, EFI_LOCATE_SEARCH_TYPE type,
                                    void* registration) {
  std::vector<EFI_HANDLE> handles;
  if (type == ByRegisterNotify) {
    // One handle per call, until none is left.
    for (;;) {
      EFI_HANDLE handle = nullptr;
      UINTN size = sizeof handle;
      if (EFI_ERROR(platform::BootServices().LocateHandle(ByRegisterNotify, nullptr, registration,
                                                          &size, &handle)))
        break;
      handles.push_back(handle);
    }
    return handles;
  }
  UINTN count = 0;
  EFI_HANDLE* buffer = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(type, &guid, nullptr, &count, &buffer)))
    return handles;
  platform::PoolPtr<EFI_HANDLE> owner(buffer);
  handles.assign(buffer, buffer + count);
  return handles;
}

bool HasPciNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
  for (const auto* node = reinterpret_cast<const uint8_t*>(path);;) {
    const auto* header = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(node);
    const uint16_t length = DevicePathNodeLength(*header);
    if (header->Type == END_DEVICE_PATH_TYPE || length < sizeof(EFI_DEVICE_PATH_PROTOCOL))
      return false;
    if (header->Type == HARDWARE_DEVICE_PATH && header->SubType == HW_PCI_DP) return true;
    node += length;
  }
}

uint16_t AddEngineStringAllLanguages(const char16_t* text) {
  return AddStringInAllLanguages(OwnHiiHandle(), text);
}

// A new record for a drive not seen before; false when the drive cannot be handled.
bool BuildRecord(EFI_HANDLE handle, uint16_t position, HDD_SECURITY_DEVICE* record) {
  auto* security =
      platform::HandleProtocol<HDD_SECURITY_PROTOCOL>(handle, HDD_SECURITY_PROTOCOL_GUID);
  if (security == nullptr) return false;
  security->driveCount = nullptr;
  security->drives = nullptr;
  EFI_DISK_INFO_PROTOCOL* diskInfo = nullptr;
  if (security->busKind == HDD_BUS_IDE_CHANNEL) {
    diskInfo =
        platform::HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle, EFI_DISK_INFO_PROTOCOL_GUID);
    if (diskInfo == nullptr) return false;
  }
  auto* path =
      platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr || !HasPciNode(path)) return false;
  uint16_t status = 0;
  if (security->GetStatus == nullptr || EFI_ERROR(security->GetStatus(security, &status)))
    return false;

  *record = {};
  record->interface = security;
  record->hiiHandle = OwnHiiHandle();
  record->controller = handle;
  record->locked = (status & HDD_SECURITY_LOCKED) != 0;
  platform::PoolPtr<char16_t> model(GetHddModelText(handle));
  const char16_t* modelText = model ? model.get() : u"";
  record->nameId = AddEngineStringAllLanguages(modelText);
  char16_t name[kDisplayNameCharacters + 1] = {};
  auto format = [&name](const char16_t* pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    FormatTextV(name, sizeof name / sizeof name[0], pattern, arguments);
    va_end(arguments);
  };
  if (security->busKind == HDD_BUS_MODEL_ONLY) {
    format(u"%s", modelText);
  } else if (security->busKind == HDD_BUS_IDE_CHANNEL) {
    uint32_t channel = 0;
    uint32_t device = 0;
    diskInfo->WhichIde(diskInfo, &channel, &device);
    format(u"%s%d:%s", u"P", channel, modelText);
  } else {
    platform::PoolPtr<char16_t> hdd(HiiGetString(OwnHiiHandle(), kStringHdd, nullptr));
    format(u"%s%d:%s", hdd ? hdd.get() : u"HDD", static_cast<uint32_t>(position), modelText);
  }
  record->displayNameId = AddEngineStringAllLanguages(name);
  return true;
}

// Hands every interface the addresses of the records (which move when the list is rebuilt).
void PublishRecords() {
  HddState& state = gHdd.Get();
  for (HDD_SECURITY_DEVICE& device : state.devices) {
    if (device.interface == nullptr) continue;
    device.interface->driveCount = &state.count;
    device.interface->drives = state.devices.data();
  }
}

void WriteDriveCountOnly() {
  uint8_t page[kHddSecurityVariableSize] = {};
  PutU16(page, kDriveCountOffset, gHdd->count);
  platform::RuntimeServices().SetVariable(kHddSecurityVariableName, &HDD_SECURITY_VARIABLE_GUID,
                                          EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof page, page);
}

uint64_t TextColumns(uint16_t id, uint64_t atLeast) {
  platform::PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), id, nullptr));
  const uint64_t columns = text ? MeasureStringWidth(text.get()) / kWidthUnitsPerColumn : 0;
  return columns > atLeast ? columns : atLeast;
}

void WipeText(char16_t* text, size_t characters) {
  volatile char16_t* wipe = text;
  for (size_t i = 0; i < characters; ++i) wipe[i] = 0;
}

// The drive's form of typed text: at most 32 characters, upper-cased, one byte each, so the
// buffer always ends in a zero.
void DrivePassword(const char16_t* text, uint8_t (&password)[kHddPasswordBytes]) {
  for (size_t i = 0; i < kHddPasswordCharacters && text[i] != u'\0'; ++i)
    password[i] = static_cast<uint8_t>(UpperCaseLetter(text[i]));
}

}  // namespace

uint16_t EnumerateHddSecurityDevices() {
  HddState& state = gHdd.Get();
  const std::vector<EFI_HANDLE> listed =
      HandlesWith(HDD_SECURITY_PROTOCOL_GUID, ByProtocol, nullptr);
  bool forgot = false;
  for (EFI_HANDLE& known : state.handles) {
    if (known == nullptr) continue;
    bool present = false;
    for (EFI_HANDLE handle : listed) present = present || handle == known;
    if (!present) {
      known = nullptr;
      forgot = true;
    }
  }
  if (!state.devices.empty() && listed.size() == state.count && !forgot) return state.count;

  std::vector<HDD_SECURITY_DEVICE> devices;
  std::vector<EFI_HANDLE> handles;
  for (EFI_HANDLE handle : listed) {
    HDD_SECURITY_DEVICE record{};
    bool found = false;
    for (size_t i = 0; i < state.handles.size(); ++i) {
      if (state.handles[i] != nullptr && state.handles[i] == handle) {
        record = state.devices[i];
        found = true;
        break;
      }
    }
    if (!found && !BuildRecord(handle, static_cast<uint16_t>(devices.size()), &record)) continue;
    devices.push_back(record);
    handles.push_back(handle);
  }
  state.devices = std::move(devices);
  state.handles = std::move(handles);
  state.count = static_cast<uint16_t>(state.devices.size());
  PublishRecords();
  return state.count;
}

HDD_SECURITY_DEVICE* GetHddSecurityDevice(uint16_t index) {
  if (gHdd->devices.empty()) EnumerateHddSecurityDevices();
  return index < gHdd->devices.size() ? &gHdd->devices[index] : nullptr;
}

std::span<HDD_SECURITY_DEVICE> HddSecurityDevices() { return gHdd->devices; }

uint16_t CurrentHddDrive() { return gHdd->currentDrive; }

EFI_STATUS UnlockHddWithPassword(const char16_t* text, HDD_SECURITY_DEVICE& device,
                                 uint8_t userFlag) {
  if (text == nullptr || device.interface == nullptr || device.interface->Unlock == nullptr)
    return EFI_ACCESS_DENIED;
  uint8_t password[kHddPasswordBytes] = {};
  DrivePassword(text, password);
  const uint16_t type = userFlag == 1 ? HDD_USER_PASSWORD : HDD_MASTER_PASSWORD;
  const EFI_STATUS status = device.interface->Unlock(device.interface, type, password);
  if (EFI_ERROR(status)) {
    std::memset(password, 0, sizeof password);
    return EFI_ACCESS_DENIED;
  }
  std::memcpy(device.password, password, sizeof password);
  std::memset(password, 0, sizeof password);
  device.locked = 0;
  if (userFlag == 0) device.unlockedWithMaster = 1;
  return EFI_SUCCESS;
}

void UnlockDrivePrompt(uint16_t titleId, HDD_SECURITY_DEVICE& device) {
  RunHookWithArgs(HOOK_POLL_HOT_KEYS, nullptr, nullptr, 0);
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* conIn = platform::SystemTable().ConIn;
  if (conIn != nullptr) conIn->Reset(conIn, false);
  const HDD_PROMPT_UI ui = gHddPromptUi;
  if (ui.drawBox == nullptr || ui.readText == nullptr || ui.showMessage == nullptr) return;
  const uint64_t promptWidth = TextColumns(kStringEnterUserPassword, 32);
  const uint64_t exhaustedWidth = TextColumns(kStringPowerCycleToUnlock, 0);
  const uint64_t boxWidth = TextColumns(kStringEscForMasterPassword, 0);
  SignalProtocolEvent(HDD_UNLOCK_PROMPT_STARTS_GUID);

  uint64_t column = 0;
  uint64_t row = 0;
  ui.drawBox(titleId, boxWidth, &column, &row);
  platform::Trace("lumo: drive password prompt\n");
  char16_t text[kHddPasswordCharacters + 1] = {};
  bool unlocked = false;
  bool exhausted = false;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    uint16_t status = 0;
    if (device.interface->GetStatus != nullptr &&
        !EFI_ERROR(device.interface->GetStatus(device.interface, &status)) &&
        (status & HDD_SECURITY_ATTEMPTS_EXHAUSTED) != 0) {
      ui.drawBox(titleId, exhaustedWidth, &column, &row);
      ui.showMessage(exhaustedWidth, kStringPowerCycleToUnlock, column, row, true);
      exhausted = true;
      break;
    }
    ui.showMessage(promptWidth, kStringEnterUserPassword, column, row - 1, false);
    WipeText(text, kHddPasswordCharacters + 1);
    if (ui.readText(text, kHddPasswordCharacters, column, row) == EFI_ABORTED) break;
    if (!EFI_ERROR(UnlockHddWithPassword(text, device, 1))) {
      unlocked = true;
      platform::Trace("lumo: drive unlocked\n");
      break;
    }
    if (attempt < 3) {
      platform::Trace("lumo: drive password refused\n");
      ui.showMessage(promptWidth, kStringInvalidPassword, column, row, true);
    }
  }
  WipeText(text, kHddPasswordCharacters + 1);
  if (!unlocked && !exhausted) {
    platform::Trace("lumo: drive stays locked\n");
    ui.showMessage(boxWidth, kStringHddLocked, column, row, true);
    ReportStatusCode(kUnlockFailedType, kUnlockFailedCode);
  }
  SignalProtocolEvent(HDD_UNLOCK_PROMPT_ENDS_GUID);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* conOut = platform::SystemTable().ConOut;
  if (conOut != nullptr) {
    conOut->Reset(conOut, false);
    conOut->SetAttribute(conOut, 0x0F);
    conOut->ClearScreen(conOut);
  }
}

void PromptLockedDrives() {
  uint64_t width = 0;
  uint64_t height = 0;
  platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> screen = SaveGraphicsScreen(&width, &height);
  EnumerateHddSecurityDevices();
  if (!gHdd->frozen) {
    for (size_t i = 0; i < gHdd->devices.size(); ++i) {
      HDD_SECURITY_DEVICE& device = gHdd->devices[i];
      if (!device.locked || device.prompted) continue;
      device.prompted = 1;
      UnlockDrivePrompt(device.displayNameId, device);
    }
  }
  WriteDriveCountOnly();
  RestoreGraphicsScreen(std::move(screen), width, height);
}

void EFIAPI OnHddSecurityReady(EFI_EVENT, void*) {
  HddState& state = gHdd.Get();
  UINTN size = 0;
  if (platform::RuntimeServices().GetVariable(kHddSecurityVariableName, &HDD_SECURITY_VARIABLE_GUID,
                                              nullptr, &size, nullptr) == EFI_NOT_FOUND) {
    uint8_t zeros[kHddSecurityVariableSize] = {};
    platform::RuntimeServices().SetVariable(kHddSecurityVariableName, &HDD_SECURITY_VARIABLE_GUID,
                                            EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof zeros, zeros);
  }
  std::vector<EFI_HANDLE> listed =
      state.listedAll
          ? HandlesWith(HDD_SECURITY_NOTIFY_PROTOCOL_GUID, ByRegisterNotify, state.registration)
          : HandlesWith(HDD_SECURITY_NOTIFY_PROTOCOL_GUID, ByProtocol, nullptr);
  state.listedAll = true;

  EnumerateHddSecurityDevices();
  bool waiting = false;
  for (const HDD_SECURITY_DEVICE& device : gHdd->devices)
    waiting = waiting || (device.locked && !device.prompted);
  if (waiting)
    PromptLockedDrives();
  else
    WriteDriveCountOnly();

  for (const HDD_SECURITY_DEVICE& device : gHdd->devices)
    platform::BootServices().ConnectController(device.controller, nullptr, nullptr, true);
  for (EFI_HANDLE handle : listed) {
    platform::BootServices().InstallProtocolInterface(&handle, &HDD_SECURITY_HANDLED_GUID,
                                                      EFI_NATIVE_INTERFACE, nullptr);
  }
  const std::vector<EFI_HANDLE> done = HandlesWith(HDD_SECURITY_DONE_GUID, ByProtocol, nullptr);
  if (done.empty()) {
    EFI_HANDLE handle = nullptr;
    platform::BootServices().InstallProtocolInterface(&handle, &HDD_SECURITY_DONE_GUID,
                                                      EFI_NATIVE_INTERFACE, nullptr);
  } else {
    platform::BootServices().ReinstallProtocolInterface(done.front(), &HDD_SECURITY_DONE_GUID,
                                                        nullptr, nullptr);
  }
}

uint64_t RegisterHddSecurityNotify() {
  HddState& state = gHdd.Get();
  if (state.event != nullptr) return 0;
  UseHddSecurityFreeze(FreezeHddSecurityState);
  if (EFI_ERROR(platform::BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
                                                     OnHddSecurityReady, nullptr, &state.event)))
    return 0;
  platform::BootServices().RegisterProtocolNotify(&HDD_SECURITY_NOTIFY_PROTOCOL_GUID, state.event,
                                                  &state.registration);
  platform::BootServices().SignalEvent(state.event);
  return 0;
}

uint8_t SetHddPassword(uint32_t drive, const char16_t* text, uint8_t firstFieldFlag) {
  HDD_SECURITY_DEVICE* device =
      drive <= UINT16_MAX ? GetHddSecurityDevice(static_cast<uint16_t>(drive)) : nullptr;
  if (device == nullptr || device->interface == nullptr) {
    const POST_DIALOGS* dialogs = InstalledPostDialogs();
    platform::PoolPtr<char16_t> message(
        HiiGetString(OwnHiiHandle(), kStringHddPasswordNotSupported, nullptr));
    if (dialogs != nullptr && dialogs->message != nullptr && message) {
      uint8_t result = 0;
      dialogs->message(nullptr, message.get(), 1, &result);
    }
    return 0;
  }
  HDD_SECURITY_PROTOCOL* security = device->interface;
  uint16_t status = 0;
  if (security->GetStatus == nullptr || EFI_ERROR(security->GetStatus(security, &status)) ||
      (status & HDD_SECURITY_LOCKED) != 0)
    return 0;
  const uint16_t type = firstFieldFlag == 1 ? HDD_USER_PASSWORD : HDD_MASTER_PASSWORD;
  EFI_STATUS result = EFI_UNSUPPORTED;
  if (text != nullptr && text[0] != u'\0') {
    uint8_t password[kHddPasswordBytes] = {};
    DrivePassword(text, password);
    if (security->SetPassword != nullptr)
      result = security->SetPassword(security, type, password, 0);
    std::memset(password, 0, sizeof password);
  } else if (security->RemovePassword != nullptr) {
    // The drive's own check needs the password that unlocked it.
    result = security->RemovePassword(security, type, device->password);
    if (!EFI_ERROR(result)) std::memset(device->password, 0, sizeof device->password);
  }
  return EFI_ERROR(result) ? 0 : 1;
}

void ReadHddSecurityStatus(uint8_t* page, uint16_t drive) {
  gHdd->currentDrive = drive;
  HDD_SECURITY_DEVICE* device = GetHddSecurityDevice(drive);
  if (page == nullptr || device == nullptr || device->interface == nullptr) return;
  HDD_SECURITY_PROTOCOL* security = device->interface;
  auto bit = [security](uint16_t mask) -> uint16_t {
    uint16_t status = 0;
    if (security->GetStatus == nullptr || EFI_ERROR(security->GetStatus(security, &status)))
      return 0;
    return (status & mask) != 0 ? 1 : 0;
  };
  PutU16(page, kSupportedOffset, bit(HDD_SECURITY_SUPPORTED));
  PutU16(page, kEnabledOffset, bit(HDD_SECURITY_ENABLED));
  const uint16_t locked = bit(HDD_SECURITY_LOCKED);
  PutU16(page, kLockedOffset, locked);
  PutU16(page, kFrozenOffset, bit(HDD_SECURITY_FROZEN));
  uint32_t passwords = 0;
  if (security->GetPasswordStatus != nullptr) security->GetPasswordStatus(security, &passwords);
  const uint16_t bit16 = (passwords >> 16) & 1;
  const uint16_t bit17 = (passwords >> 17) & 1;
  PutU16(page, kPasswordBit16Offset, bit16);
  PutU16(page, kPasswordBit17Offset, bit17);
  PutU16(page, kNeedsPasswordOffset,
         locked != 0 || device->unlockedWithMaster != 0 || bit17 == 0 ? 1 : 0);
}

uint16_t UpdateHddSecurityVariable(uint32_t drive) {
  uint8_t page[kHddSecurityVariableSize] = {};
  UINTN size = sizeof page;
  uint32_t attributes = 0;
  platform::RuntimeServices().GetVariable(kHddSecurityVariableName, &HDD_SECURITY_VARIABLE_GUID,
                                          &attributes, &size, page);
  if (drive > UINT16_MAX) return 0;
  ReadHddSecurityStatus(page, static_cast<uint16_t>(drive));
  platform::RuntimeServices().SetVariable(kHddSecurityVariableName, &HDD_SECURITY_VARIABLE_GUID,
                                          EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof page, page);
  const HDD_SECURITY_DEVICE* device = GetHddSecurityDevice(static_cast<uint16_t>(drive));
  return device != nullptr ? device->displayNameId : 0;
}

void RefreshHddSecurityPage() {
  if (forms::VariableCount() <= forms::kHddSecurityVariable) return;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> copy(forms::GetCachedVariable(forms::kHddSecurityVariable, &size));
  if (!copy || size < kHddSecurityVariableSize) return;
  ReadHddSecurityStatus(copy.get(), gHdd->currentDrive);
  forms::SetVariableValue(forms::kHddSecurityVariable, 0, size, copy.get());
}

EFI_STATUS EFIAPI FreezeHddSecurityState() {
  HddState& state = gHdd.Get();
  if (state.frozen) return EFI_SUCCESS;
  for (EFI_HANDLE handle : HandlesWith(HDD_SECURITY_PROTOCOL_GUID, ByProtocol, nullptr)) {
    auto* security =
        platform::HandleProtocol<HDD_SECURITY_PROTOCOL>(handle, HDD_SECURITY_PROTOCOL_GUID);
    if (security != nullptr && security->FreezeLock != nullptr &&
        !EFI_ERROR(security->FreezeLock(security)))
      state.frozen = true;
  }
  // Nothing can use a drive password once the drives are frozen: none stays in memory.
  for (HDD_SECURITY_DEVICE& device : state.devices) {
    volatile uint8_t* wipe = device.password;
    for (size_t i = 0; i < kHddPasswordBytes; ++i) wipe[i] = 0;
  }
  return state.frozen ? EFI_SUCCESS : EFI_NOT_FOUND;
}

char16_t* GetHddModelText(EFI_HANDLE drive) {
  auto* security =
      platform::HandleProtocol<HDD_SECURITY_PROTOCOL>(drive, HDD_SECURITY_PROTOCOL_GUID);
  if (security == nullptr || security->busPrivate == nullptr) return nullptr;
  size_t length = kHddModelCharacters;
  while (length > 0 &&
         (security->busPrivate[length - 1] == u' ' || security->busPrivate[length - 1] == u'\0'))
    --length;
  auto* text =
      static_cast<char16_t*>(platform::AllocatePoolChecked((length + 1) * sizeof(char16_t)));
  if (text == nullptr) return nullptr;
  std::memcpy(text, security->busPrivate, length * sizeof(char16_t));
  text[length] = u'\0';
  return text;
}

void ResetHddSecurity() {
  HddState& state = gHdd.Get();
  if (state.event != nullptr) platform::BootServices().CloseEvent(state.event);
  state = HddState{};
}
