// A test driver dispatched after the engine: nothing in the product opens the text setup
// screen, so this driver does. With its own copy of the engine's strings and the board's setup
// data it parses every form set, loads the variable cache and runs the text screen at the
// geometry it was built for (TEXT_PROBE_COLUMNS x TEXT_PROBE_ROWS), reporting on the debug port
// the page shown and the row selected after every turn that changed them, so that a scenario
// can press keys and look at the screen. Beside the board's forms it publishes a form set of
// its own with a question of every kind the board's forms lack, kept in a variable of its own.

#include <algorithm>
#include <cstring>

#include "LumoStrings.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/hii/VersionStrings.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataSection.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/ControlValueSize.h"
#include "forms/cache/DateTimeValue.h"
#include "forms/cache/DayOfWeek.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/parse/HiiFormSets.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Protocol.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/Hii.h"
#include "tui/TuiListPopup.h"
#include "tui/controls/TuiDateTime.h"
#include "tui/controls/TuiNumeric.h"
#include "tui/controls/TuiOptionSelector.h"
#include "tui/controls/TuiOrderedList.h"
#include "tui/frames/TextFrameLayout.h"
#include "tui/frames/TextSetupLoop.h"
#include "tui/frames/TuiScreen.h"

namespace {

constexpr uint8_t kTextProbeForms[] = {
#include "TextProbeForms.inc"
};
constexpr EFI_GUID kTextProbeStoreGuid = {
    0xC2E4A6B8, 0x1D3F, 0x4A5C, {0x8E, 0x7B, 0x9F, 0x0D, 0x2C, 0x4E, 0x6A, 0x81}};
constexpr char16_t kTextProbeStore[] = u"TextProbe";
constexpr UINTN kTextProbeStoreSize = 64;

uint32_t gShownPage = 0xFFFFFFFF;
bool gShownPopup = false;
uint32_t gShownHighlight = 0xFFFFFFFF;
bool gShownReset = false;
uint32_t gShownRow = 0xFFFFFFFF;
uint32_t gShownFirst = 0xFFFFFFFF;
uint64_t gShownValue = 0;
char gShownTyped[24] = {};
char gShownClockRow[101] = {};

// The screen row of a selected date or time, as the screen buffer holds it.
void TraceClockRow(const TUI_CONTROL& control) {
  const SCREEN_BUFFER* screen = ScreenBuffer();
  char text[sizeof(gShownClockRow)] = {};
  if (screen == nullptr || control.row >= TextRows()) return;
  for (uint64_t column = 0; column < TextColumns() && column + 1 < sizeof(text); ++column) {
    const char16_t c = screen->Character[control.row * TextColumns() + column];
    text[column] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
  }
  if (std::strcmp(text, gShownClockRow) == 0) return;
  std::memcpy(gShownClockRow, text, sizeof(text));
  platform::Trace("text probe: clock row ");
  platform::Trace(text);
  platform::Trace("\n");
}

// The engine itself registered the same package list before this driver started, and the HII
// database takes one list per GUID: this driver registers a copy under a GUID of its own.
void RegisterOwnStrings(EFI_HANDLE image) {
  void* list = nullptr;
  if (EFI_ERROR(platform::BootServices().OpenProtocol(image, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID,
                                                      &list, image, nullptr,
                                                      EFI_OPEN_PROTOCOL_GET_PROTOCOL)) ||
      list == nullptr)
    return;
  const auto* header = static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list);
  auto* copy = static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(
      platform::AllocatePoolChecked(header->PackageLength));
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (copy == nullptr || database == nullptr) return;
  std::memcpy(copy, header, header->PackageLength);
  copy->PackageListGuid.Data1 ^= 0x5445;  // "TE"
  EFI_HII_HANDLE handle = nullptr;
  if (!EFI_ERROR(database->NewPackageList(database, copy, nullptr, &handle)))
    SetEngineHiiHandle(handle);
}

EFI_HII_HANDLE gProbeForms = nullptr;

// The forms' driver handle carries a device path of its own, as a driver's would.
struct __attribute__((packed)) ProbePath {
  uint8_t type = 1, subType = 4;
  uint16_t length = 20;
  EFI_GUID vendor = kTextProbeStoreGuid;
  uint8_t end[4] = {0x7F, 0xFF, 4, 0};
};
ProbePath gProbePath;

// The probe's own form set, published as another driver would; its variable starts at zeros.
void PublishProbeForms() {
  EFI_GUID vendor = kTextProbeStoreGuid;
  UINTN size = 0;
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  if (runtime.GetVariable(kTextProbeStore, &vendor, nullptr, &size, nullptr) == EFI_NOT_FOUND) {
    uint8_t zeros[kTextProbeStoreSize] = {};
    runtime.SetVariable(kTextProbeStore, &vendor,
                        EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(zeros),
                        zeros);
  }
  EFI_HANDLE driver = nullptr;
  EFI_STATUS status = platform::BootServices().InstallProtocolInterface(
      &driver, &EFI_DEVICE_PATH_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &gProbePath);
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (database == nullptr) status = EFI_NOT_FOUND;
  EFI_HII_HANDLE handle = nullptr;
  if (!EFI_ERROR(status)) {
    status = database->NewPackageList(
        database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(kTextProbeForms), driver,
        &handle);
  }
  gProbeForms = handle;
  platform::TraceHex("text probe: own forms, status ", status);
}

// With TextProbeStart set, the screen opens on the probe's own page, which hangs among the
// drivers' forms; otherwise on the first top-level page.
uint32_t StartPage() {
  EFI_GUID vendor = kTextProbeStoreGuid;
  uint8_t wanted = 0;
  UINTN size = sizeof(wanted);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(u"TextProbeStart", &vendor, nullptr, &size,
                                                        &wanted)) ||
      wanted == 0)
    return kFirstTextPage;
  for (uint32_t id = 1; id < forms::PageCount(); ++id) {
    const forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page != nullptr && page->hiiHandle == gProbeForms && gProbeForms != nullptr) {
      platform::TraceHex("text probe: own page ", id);
      platform::TraceHex("text probe: own page's parent ", page->parentPageId);
      return id;
    }
  }
  platform::TraceHex("text probe: no own page among ", forms::PageCount());
  return kFirstTextPage;
}

// Pages without a title of their own show the setup utility's title and version lines.
void SetDefaultScreenStrings() {
  engine::SCREEN_STRINGS* screen = engine::gSetupDataTables.screenStrings;
  if (screen == nullptr) return;
  screen->defaultTitle = strings::STR_SETUP_TITLE;
  screen->defaultSecondLine = strings::STR_VERSION_LINE;
}

void ReportTurn(uint32_t page) {
  const TUI_FRAME* list = FrameOfKind(CurrentPageObject(), FRAME_KIND_CONTROLS);
  const uint32_t row = list != nullptr ? list->selectedIndex : 0xFFFFFFFF;
  const uint32_t first = list != nullptr ? list->firstVisible : 0;
  // A selected number: its value as the variable cache holds it.
  uint64_t cached = 0;
  const bool numeric =
      list != nullptr && row < list->controlCount &&
      list->controls[row]->object.methods == &TUI_NUMERIC_METHODS_TABLE.control.object;
  const bool option =
      list != nullptr && row < list->controlCount &&
      list->controls[row]->object.methods == &TUI_OPTION_SELECTOR_METHODS_TABLE.control.object;
  // Any other question of a variable: the first bytes of its value.
  const bool stored = list != nullptr && row < list->controlCount &&
                      list->controls[row]->control.variableIndex != 0 &&
                      forms::GetControlValueSize(list->controls[row]->control) != 0;
  if (numeric || option || stored) {
    const forms::SETUP_CONTROL_RECORD& record = list->controls[row]->control;
    const uint16_t width = forms::GetControlValueSize(record);
    forms::GetVariableValue(record.variableIndex, forms::ifr::GetVariableOffset(record),
                            std::min<uint16_t>(width, sizeof(cached)), &cached, false);
  }
  const bool popup = HasOpenControlPopup(CurrentPageObject());
  if (popup != gShownPopup) {
    platform::TraceHex("text probe: popup open ", popup);
    gShownPopup = popup;
  }
  // The highlighted entry of an open list, and the order of an ordered list's entries in it.
  uint32_t highlighted = 0xFFFFFFFF;
  if (popup && list != nullptr && row < list->controlCount) {
    const auto* selector = reinterpret_cast<const TUI_OPTION_SELECTOR*>(list->controls[row]);
    const bool listed =
        list->controls[row]->object.methods == &TUI_OPTION_SELECTOR_METHODS_TABLE.control.object ||
        list->controls[row]->object.methods == &TUI_ORDERED_LIST_METHODS_TABLE.control.object;
    if (listed && selector->listPopup != nullptr)
      highlighted = reinterpret_cast<const TUI_LIST_POPUP*>(selector->listPopup)->selection;
  }
  if (highlighted != gShownHighlight) {
    if (highlighted != 0xFFFFFFFF) platform::TraceHex("text probe: popup selection ", highlighted);
    gShownHighlight = highlighted;
  }
  // The digits typed so far into a number being edited.
  char typed[sizeof(gShownTyped)] = {};
  if (numeric && popup) {
    const auto* field = reinterpret_cast<const TUI_EDIT_FIELD*>(list->controls[row]);
    for (size_t i = 0; field->text != nullptr && field->text[i] != 0 && i + 1 < sizeof(typed); ++i)
      typed[i] = static_cast<char>(field->text[i]);
  }
  if (std::strcmp(typed, gShownTyped) != 0) {
    if (typed[0] != 0) {
      platform::Trace("text probe: typed ");
      platform::Trace(typed);
      platform::Trace("\n");
    }
    std::memcpy(gShownTyped, typed, sizeof(typed));
  }
  if (forms::gResetNeeded.Get() && !gShownReset) {
    platform::Trace("text probe: reset needed\n");
    gShownReset = true;
  }
  // A selected date: the day of the week it falls on, and its month.
  const bool date = list != nullptr && row < list->controlCount &&
                    list->controls[row]->object.methods == &TUI_DATE_METHODS_TABLE.control.object;
  const bool time = list != nullptr && row < list->controlCount &&
                    list->controls[row]->object.methods == &TUI_TIME_METHODS_TABLE.control.object;
  if (date || time) TraceClockRow(*list->controls[row]);
  if (date) {
    EFI_TIME now{};
    forms::GetDateTimeValue(list->controls[row]->control, &now);
    cached = static_cast<uint64_t>(forms::GetDayOfWeek(now)) << 8 | now.Month;
  }
  if (page == gShownPage && row == gShownRow && first == gShownFirst && cached == gShownValue)
    return;
  if (date) {
    platform::TraceHex("text probe: weekday ", cached >> 8);
    platform::TraceHex("text probe: month ", cached & 0xFF);
  }
  gShownValue = cached;
  if (numeric || option || stored) platform::TraceHex("text probe: cached value ", cached);
  gShownPage = page;
  gShownRow = row;
  gShownFirst = first;
  platform::TraceHex("text probe: page ", page);
  platform::TraceHex("text probe: selected ", row);
  platform::TraceHex("text probe: first visible ", first);
  platform::Trace("text probe: turn\n");
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  RegisterOwnStrings(image);
  platform::TraceHex("text probe: strings ", EngineHiiHandle() != nullptr);
  PublishProbeForms();
  EFI_STATUS status = AllocateScreenBuffers(nullptr);
  if (!EFI_ERROR(status)) status = engine::LoadSetupData(image);
  if (!EFI_ERROR(status)) status = engine::IndexSetupData();
  if (!EFI_ERROR(status)) SetDefaultScreenStrings();
  if (!EFI_ERROR(status)) status = forms::ParseHiiFormSets();
  if (!EFI_ERROR(status)) status = forms::LoadVariableCache(nullptr);
  platform::TraceHex("text probe: tables, status ", status);
  if (EFI_ERROR(status)) return status;
  TextColumns() = TEXT_PROBE_COLUMNS;
  TextRows() = TEXT_PROBE_ROWS;
  InitTextFrameLayout();
  ClearScreen();
  FormatVersionStrings();
  platform::TraceHex("text probe: columns ", TextColumns());
  platform::TraceHex("text probe: rows ", TextRows());
  // The texts of the prompts and boxes the scenarios wait for.
  platform::TraceHex("text probe: string current ", strings::STR_TEXT_ENTER_CURRENT_PASSWORD);
  platform::TraceHex("text probe: string create ", strings::STR_TEXT_CREATE_NEW_PASSWORD);
  platform::TraceHex("text probe: string confirm ", strings::STR_TEXT_CONFIRM_NEW_PASSWORD);
  platform::TraceHex("text probe: string clear ", strings::STR_TEXT_CLEAR_OLD_PASSWORD);
  platform::TraceHex("text probe: string invalid password ", strings::STR_PASSWORD_INVALID);
  platform::TraceHex("text probe: string invalid range ", strings::STR_TEXT_INVALID_INPUT_RANGE);
  platform::Trace("text probe: running\n");
  status = RunTextScreen(ReportTurn, StartPage());
  platform::TraceHex("text probe: done, status ", status);
  return status;
}
