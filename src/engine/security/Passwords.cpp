#include "engine/security/Passwords.h"

#include <algorithm>
#include <cstring>

#include "BuildSettings.h"
#include "LumoStrings.h"
#include "engine/boot/EngineBootSupport.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/hii/TextWidth.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyCodeProtocol.h"
#include "engine/post/PostHotKeys.h"
#include "engine/post/PostScreenOverride.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "engine/support/ProtocolEvent.h"
#include "engine/support/StatusCode.h"
#include "engine/support/WideString.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/VariableCache.h"
#include "forms/conditions/ConditionState.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"

namespace {

using platform::PoolPtr;

constexpr EFI_GUID kSystemAccessGuid = {
    0xE770BB69, 0xBCB4, 0x4D04, {0x9E, 0x97, 0x23, 0xFF, 0x94, 0x56, 0xFE, 0xAC}};
constexpr EFI_GUID kCheckUserPswGuid = {
    0xEF08280A, 0xBC68, 0x491B, {0xAB, 0x3B, 0x59, 0x25, 0x62, 0xDA, 0xE5, 0x83}};
constexpr EFI_GUID kPromptStartsGuid = {
    0x073E7E01, 0x2611, 0x4E85, {0xB8, 0x96, 0xA3, 0xB6, 0x76, 0x7C, 0xBA, 0x00}};
constexpr EFI_GUID kPromptEndsGuid = {
    0xB9B038B0, 0xE2B6, 0x4AAB, {0x94, 0x35, 0x41, 0x65, 0xEC, 0xFE, 0xD0, 0x32}};
constexpr EFI_GUID kUserAccessGuid = {
    0xAB1404CA, 0x4801, 0x4208, {0x98, 0xBF, 0x30, 0xD5, 0x21, 0xDA, 0xD4, 0xD3}};
constexpr EFI_GUID kAdministratorAccessGuid = {
    0x541D5A75, 0x95EE, 0x43C7, {0x9E, 0x5D, 0x23, 0x94, 0xDC, 0x48, 0x62, 0x49}};
constexpr EFI_GUID kAllTriesFailedGuid = {
    0xD69240C0, 0xDD40, 0x4F2D, {0x98, 0x63, 0x48, 0x48, 0xDA, 0x6E, 0x61, 0x5F}};

constexpr EFI_STATUS_CODE_VALUE kPromptStartsCode = 0x03051006;
constexpr EFI_STATUS_CODE_TYPE kMajorError = 0x80000002;
constexpr EFI_STATUS_CODE_VALUE kAllTriesFailedCode = 0x03051001;

constexpr uint8_t kTries = 3;
constexpr uint8_t kPromptBoot = 0;
constexpr uint8_t kPromptSetup = 1;
constexpr uint8_t kBoxAttribute = 0x1F;
constexpr uint8_t kFieldAttribute = 0x71;
constexpr uint16_t kScanEscape = 0x17;
constexpr uint8_t kKeyStateExposed = 0x40;
constexpr UINTN kPollMicroseconds = 10'000;
constexpr uint16_t kNoTitle = 0xFFFF;

// Keys come by polling: a prompt may run inside a notification, where waiting for an event
// fails. The key-code interface is used when there is one, else the console input.
bool PollKey(KEY_CODE_RECORD* key) {
  EFI_SYSTEM_TABLE& system = platform::SystemTable();
  *key = {};
  auto* codes =
      platform::HandleProtocol<KEY_CODE_PROTOCOL>(system.ConsoleInHandle, KEY_CODE_PROTOCOL_GUID);
  if (codes != nullptr) {
    if (EFI_ERROR(codes->ReadKeyCode(codes, key))) return false;
    return !((key->KeyToggleState & kKeyStateExposed) != 0 && key->ScanCode == 0 &&
             key->UnicodeChar == 0);
  }
  EFI_INPUT_KEY plain{};
  if (system.ConIn == nullptr || EFI_ERROR(system.ConIn->ReadKeyStroke(system.ConIn, &plain)))
    return false;
  key->ScanCode = plain.ScanCode;
  key->UnicodeChar = plain.UnicodeChar;
  return true;
}

KEY_CODE_RECORD WaitKey() {
  KEY_CODE_RECORD key{};
  while (!PollKey(&key)) platform::BootServices().Stall(kPollMicroseconds);
  return key;
}

[[noreturn]] void ReadKeysForEver() {
  while (true) WaitKey();
}

void ResetConsoleInput() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = platform::SystemTable().ConIn;
  if (input != nullptr) input->Reset(input, false);
}

POST_SCREEN_OVERRIDE_PROTOCOL* Override() {
  return EFI_ERROR(LocatePostScreenOverride()) ? nullptr : PostScreenOverride();
}

void Wipe(void* data, size_t bytes) {
  volatile auto* cell = static_cast<volatile uint8_t*>(data);
  for (size_t i = 0; i < bytes; ++i) cell[i] = 0;
}

bool AllZero(const uint8_t* bytes, size_t size) {
  return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

// Which installed password the typed text is: 2 the administrator's, 1 the user's, 0 none. A
// stored field may hold the encoded or the plain upper-case text.
uint32_t Match(char16_t (&typed)[kPasswordCharacters + 1]) {
  std::vector<uint8_t> stored = ReadPasswordVariable();
  if (stored.size() != kPasswordVariableSize) return 0;
  char16_t encoded[kPasswordCharacters] = {};
  std::copy_n(typed, kPasswordCharacters, encoded);
  ConvertToUpperCase(typed, kPasswordCharacters);
  RunHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, encoded, kPasswordFieldBytes);
  auto equals = [&](size_t field) {
    const uint8_t* at = stored.data() + field;
    return std::memcmp(at, typed, kPasswordFieldBytes) == 0 ||
           std::memcmp(at, encoded, kPasswordFieldBytes) == 0;
  };
  uint32_t match = equals(kPasswordFieldBytes) ? ACCESS_ADMINISTRATOR : equals(0) ? ACCESS_USER : 0;
  Wipe(encoded, sizeof(encoded));
  Wipe(stored.data(), stored.size());
  return match;
}

void RestoreText(SCREEN_BUFFER* saved) {
  RestoreScreen(saved);
  FlushScreenBuffer();
}

}  // namespace

void EncodePassword(void* buffer, uint64_t bytes) {
  auto* text = static_cast<char16_t*>(buffer);
  const uint64_t characters = bytes / sizeof(char16_t);
  ConvertToUpperCase(text, characters);
  for (uint64_t k = 1; k <= characters; ++k)
    text[k - 1] =
        static_cast<char16_t>(text[k - 1] ^ static_cast<uint16_t>(k * build::kPasswordEncodingKey));
}

char16_t* EncodePasswordCopy(const char16_t* text, size_t bytes) {
  if (text == nullptr || text[0] == u'\0') return const_cast<char16_t*>(text);
  PoolPtr<uint8_t> copy = platform::MakePoolArray<uint8_t>(bytes);
  if (!copy) return nullptr;
  std::memset(copy.get(), 0, bytes);
  const size_t length = std::u16string_view(text).size() * sizeof(char16_t);
  std::memcpy(copy.get(), text, std::min(length, bytes));
  RunHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, copy.get(), bytes);
  return reinterpret_cast<char16_t*>(copy.release());
}

std::vector<uint8_t> ReadPasswordVariable() {
  UINTN size = 0;
  PoolPtr<uint8_t> data;
  if (forms::VariableCount() > forms::kPasswordVariable) {
    data.reset(forms::GetCachedVariable(forms::kPasswordVariable, &size));
    if (size != kPasswordVariableSize) data.reset();
  }
  if (!data) data.reset(forms::ReadVariable(forms::kPasswordVariable, &size));
  if (!data) return {};
  std::vector<uint8_t> bytes(data.get(), data.get() + size);
  Wipe(data.get(), size);
  return bytes;
}

uint32_t GetPasswordInstalledStatus() {
  std::vector<uint8_t> stored = ReadPasswordVariable();
  if (stored.size() != kPasswordVariableSize) return 0;
  uint32_t status = 0;
  if (!AllZero(stored.data(), kPasswordFieldBytes)) status |= PASSWORD_USER_INSTALLED;
  if (!AllZero(stored.data() + kPasswordFieldBytes, kPasswordFieldBytes))
    status |= PASSWORD_ADMIN_INSTALLED;
  Wipe(stored.data(), stored.size());
  return status;
}

EFI_STATUS SetSystemAccess(uint32_t level) {
  forms::gAccessLevel = level;
  if (level == ACCESS_UNDECIDED) return EFI_SUCCESS;
  uint8_t value = level == ACCESS_USER ? 1 : 0;
  platform::Trace(value == 1 ? "lumo: system access 1\n" : "lumo: system access 0\n");
  return platform::RuntimeServices().SetVariable(
      u"SystemAccess", &kSystemAccessGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(value), &value);
}

void DrawPasswordBox(uint16_t titleId, uint64_t minimumWidth, uint64_t* column, uint64_t* row) {
  if (POST_SCREEN_OVERRIDE_PROTOCOL* override = Override()) {
    override->DrawPasswordBox(titleId, minimumWidth, column, row);
    return;
  }
  SetConsoleTextMode();
  ClearGraphicsScreen();
  FlushScreenBuffer();
  const uint64_t columns = TextColumns();
  const uint64_t rows = TextRows();
  PoolPtr<char16_t> title(titleId == kNoTitle ? nullptr
                                              : HiiGetString(OwnHiiHandle(), titleId, nullptr));
  const uint64_t titleWidth = title ? TextColumnsOf(title.get()) : 0;
  uint64_t width = std::max(minimumWidth + 4, titleWidth + 6);
  uint64_t lines = 1;
  if (width >= columns - 2) {
    lines = (width + columns - 3) / (columns - 2);
    width = columns - 2;
  }
  const uint64_t boxRow = (rows - 5) / 2;
  const uint64_t boxColumn = (columns - width - 2) / 2;
  FillArea(boxColumn, boxRow, width, lines + 4, kBoxAttribute);
  DrawFrame(boxColumn, boxRow, width, lines + 4);
  if (title) DrawTextLines(boxColumn + 2, boxRow, width - 3, lines, title.get(), kBoxAttribute);
  *column = (columns - width) / 2 + 1;
  *row = boxRow + lines + 1;
  MarkRowsDirty(boxRow, boxRow + lines + 4);
  FlushScreenBuffer();
}

EFI_STATUS ReadPasswordText(char16_t* buffer, uint64_t maxCharacters, uint64_t column,
                            uint64_t row) {
  if (POST_SCREEN_OVERRIDE_PROTOCOL* override = Override())
    return override->ReadPassword(buffer, maxCharacters, column, row, 0);
  std::fill_n(buffer, maxCharacters + 1, u'\0');
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  uint64_t typed = 0;
  auto redraw = [&] {
    std::vector<char16_t> field(maxCharacters + 1, u' ');
    std::fill_n(field.begin(), typed, u'*');
    field[maxCharacters] = u'\0';
    DrawString(column, row, field.data(), kFieldAttribute);
    MarkRowsDirty(row, row);
    FlushScreenBuffer();
    if (console != nullptr) {
      console->SetCursorPosition(console, column + std::min(typed, maxCharacters - 1), row);
      console->EnableCursor(console, true);
    }
  };
  redraw();
  while (true) {
    const KEY_CODE_RECORD key = WaitKey();
    if (key.ScanCode == kScanEscape) {
      ResetConsoleInput();
      buffer[0] = u'\0';
      return EFI_ABORTED;
    }
    if (key.UnicodeChar == u'\r') {
      ResetConsoleInput();
      return EFI_SUCCESS;
    }
    if (key.UnicodeChar == u'\b') {
      if (typed > 0) buffer[--typed] = u'\0';
    } else if (key.UnicodeChar >= 0x20 && key.UnicodeChar <= 0x7E) {
      if (typed < maxCharacters) buffer[typed++] = key.UnicodeChar;
    } else if (key.ScanCode == 0 && key.UnicodeChar == 0) {
      RunHook(HOOK_REJECTED_KEY, nullptr);
    }
    redraw();
  }
}

void ShowPasswordMessage(uint64_t width, uint16_t stringId, uint64_t column, uint64_t row,
                         bool wait) {
  if (POST_SCREEN_OVERRIDE_PROTOCOL* override = Override()) {
    override->ShowPasswordMessage(width, stringId, column, row, wait ? 1 : 0);
    return;
  }
  PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), stringId, nullptr));
  FillArea(column, row, width, 1, kBoxAttribute);
  if (text) DrawString(column, row, text.get(), kBoxAttribute);
  MarkRowsDirty(row, row);
  FlushScreenBuffer();
  if (!wait) return;
  while (WaitKey().UnicodeChar != u'\r') {
  }
  const uint64_t shown = text ? TextColumnsOf(text.get()) : 0;
  std::vector<char16_t> blanks(shown + 1, u' ');
  blanks[shown] = u'\0';
  DrawString(column, row, blanks.data(), kBoxAttribute);
  MarkRowsDirty(row, row);
  FlushScreenBuffer();
}

uint32_t RunPasswordPrompt(uint8_t* tries) {
  SignalProtocolEvent(kPromptStartsGuid);
  ReportStatusCode(EFI_PROGRESS_CODE, kPromptStartsCode);
  RunHookWithArgs(HOOK_POLL_HOT_KEYS, PollPostHotKeys, nullptr, 0);
  ResetConsoleInput();
  SCREEN_BUFFER* saved = SaveScreen();

  PoolPtr<char16_t> invalid(HiiGetString(OwnHiiHandle(), strings::STR_PASSWORD_INVALID, nullptr));
  const uint64_t messageColumns =
      invalid ? MeasureStringWidth(invalid.get()) / kWidthUnitsPerColumn : 0;
  const uint64_t minimum = std::max<uint64_t>(messageColumns, kPasswordCharacters);
  uint64_t column = 0;
  uint64_t row = 0;
  DrawPasswordBox(strings::STR_PASSWORD_PROMPT, minimum, &column, &row);
  platform::Trace("lumo: password prompt\n");
  const uint32_t installed = GetPasswordInstalledStatus();

  uint32_t level = ACCESS_UNDECIDED;
  while (*tries > 0) {
    char16_t typed[kPasswordCharacters + 1] = {};
    const EFI_STATUS read = ReadPasswordText(typed, kPasswordCharacters, column, row);
    if (read == EFI_ABORTED) continue;  // Esc asks again, without using up a try
    if (read == EFI_TIMEOUT) break;     // only the override's reader times out: a failure
    const uint32_t match = Match(typed);
    Wipe(typed, sizeof(typed));
    if ((match & installed) != 0) {
      level = (installed & PASSWORD_ADMIN_INSTALLED) != 0 ? match : ACCESS_ADMINISTRATOR;
      break;
    }
    platform::Trace("lumo: invalid password\n");
    ShowPasswordMessage(kPasswordCharacters, strings::STR_PASSWORD_INVALID, column, row,
                        *tries != 1);
    --*tries;
  }
  if (level != ACCESS_UNDECIDED) {
    ClearScreen();
    FlushScreenBuffer();
    SetSystemAccess(level);
    SignalProtocolEvent(level == ACCESS_ADMINISTRATOR ? kAdministratorAccessGuid : kUserAccessGuid);
  } else {
    SignalProtocolEvent(kAllTriesFailedGuid);
    ReportStatusCode(kMajorError, kAllTriesFailedCode);
    ShowPasswordMessage(kPasswordCharacters, strings::STR_PASSWORD_INVALID, column, row, false);
  }
  SignalProtocolEvent(kPromptEndsGuid);
  // After the last wrong entry "Invalid Password" stays on the screen.
  if (level != ACCESS_UNDECIDED)
    RestoreText(saved);
  else
    platform::FreePoolMemory(saved);
  return level;
}

uint64_t BootPasswordCheck() {
  if (forms::gAccessLevel != ACCESS_UNDECIDED) return 0;
  if ((GetPasswordInstalledStatus() & PASSWORD_USER_INSTALLED) == 0) return 0;
  uint8_t tries = kTries;
  uint32_t level = ACCESS_UNDECIDED;
  if (POST_SCREEN_OVERRIDE_PROTOCOL* override = Override())
    level = static_cast<uint32_t>(override->RunPasswordPrompt(kPromptBoot, &tries, 0));
  else
    level = RunPasswordPrompt(&tries);
  if (level == ACCESS_UNDECIDED) ReadKeysForEver();
  // The override's answer is recorded like the engine's own prompt's.
  SetSystemAccess(level);
  return 1;
}

void SetupPasswordCheck() {
  if (forms::gAccessLevel != ACCESS_UNDECIDED) return;
  if ((GetPasswordInstalledStatus() & PASSWORD_ADMIN_INSTALLED) == 0) {
    SetSystemAccess(ACCESS_ADMINISTRATOR);
    return;
  }
  uint8_t tries = kTries;
  uint32_t level = ACCESS_UNDECIDED;
  if (POST_SCREEN_OVERRIDE_PROTOCOL* override = Override())
    level = static_cast<uint32_t>(override->RunPasswordPrompt(kPromptSetup, &tries, 0));
  else
    level = RunPasswordPrompt(&tries);
  if (level == ACCESS_UNDECIDED) ReadKeysForEver();
  SetSystemAccess(level);
}

uint64_t CheckBootPasswordPolicy() {
  uint8_t check = 0;
  UINTN size = sizeof(check);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(u"CheckUserPSW", &kCheckUserPswGuid,
                                                        nullptr, &size, &check)))
    check = 0;
  // Located again here: without a record the prompt is not skipped.
  const uint8_t* policy = LocateBootPolicyRecord();
  if (policy == nullptr || policy[kBootPolicyPromptSkipByte] == 0 ||
      policy[kBootPolicyPromptForceByte] == 1 || check != 0)
    return BootPasswordCheck();
  return 0;
}
