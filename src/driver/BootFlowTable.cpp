/*
 * Builds a constant table at compile time that ties each BootFlow value to a page, a set of
 * behaviour bytes and an optional handler. Row turns a page triple and a flag mask into one entry,
 * and the single exported function hands the table out as a span, which the driver's entry
 * installs before it starts the engine. The table has static storage, so the span never dangles
 * while the image is loaded.
 */
#include "driver/BootFlowTable.h"

#include "engine/bootflow/BootFlowVariable.h"

namespace {

struct Page {
  uint16_t formSetClass, formSetSubclass, formId;
};
// Rows with this all-zero triple leave kOpenPage clear; rows that name a page set it and have no
// handler.
constexpr Page kNoPage{0, 0, 0};
constexpr Page kMainFormSetFirmwarePage{1, 0, 0x2714};

enum Flags : uint8_t {
  kOpenPage = 1 << 0,
  kReturnHandlerResult = 1 << 1,
  kNotStarted = 1 << 2,
  kDefaultLoader = 1 << 3,
  kSkipSetup = 1 << 4,
};

// Each mask bit becomes a byte of exactly 0 or 1: kSkipSetup is 0x10 in the mask but is stored as
// 1. The designated initialisers must stay in the declaration order of BOOT_FLOW_ENTRY or this
// stops compiling.
constexpr BOOT_FLOW_ENTRY Row(uint32_t value, Page page, uint8_t flags, BootFlowHandler handler) {
  return BOOT_FLOW_ENTRY{
      .value = value,
      .formSetClass = page.formSetClass,
      .formSetSubclass = page.formSetSubclass,
      .formId = page.formId,
      .reserved = {},
      .messageId = 0,
      .messageTimeout = 0,
      .openPage = static_cast<uint8_t>((flags & kOpenPage) != 0),
      .returnHandlerResult = static_cast<uint8_t>((flags & kReturnHandlerResult) != 0),
      .notStarted = static_cast<uint8_t>((flags & kNotStarted) != 0),
      .defaultLoader = static_cast<uint8_t>((flags & kDefaultLoader) != 0),
      .skipSetup = static_cast<uint8_t>((flags & kSkipSetup) != 0),
      .handler = handler,
  };
}

// 0x01 | 0x02 | 0x08 = 0x0B.
constexpr uint8_t kPageFlags = kOpenPage | kReturnHandlerResult | kDefaultLoader;

// clang-format off
constexpr BOOT_FLOW_ENTRY kBootFlowTable[] = {
    Row(BOOT_FLOW_NORMAL,        kNoPage,                  kReturnHandlerResult, nullptr),
    Row(BOOT_FLOW_LUMO_UPDATE,   kMainFormSetFirmwarePage, kOpenPage | kReturnHandlerResult, nullptr),
    Row(BOOT_FLOW_LUMO_UPDATE_2, kMainFormSetFirmwarePage, kOpenPage | kReturnHandlerResult, nullptr),
    Row(BOOT_FLOW_OPEN_PAGE_1,   {0xF00C, 0, 1},           kOpenPage | kDefaultLoader, nullptr),
    Row(BOOT_FLOW_OPEN_PAGE_2,   {0x40, 0, 1},             kPageFlags, nullptr),
    Row(BOOT_FLOW_OPEN_PAGE_9,   {0x79, 0, 1},             kPageFlags, nullptr),
    Row(BOOT_FLOW_FIRMWARE_UI,   kMainFormSetFirmwarePage, kPageFlags, nullptr),
    Row(BOOT_FLOW_SHOW_IMAGE,    kNoPage,                  kReturnHandlerResult, BootFlowShowImage),
    Row(BOOT_FLOW_HOT_KEY_BOOT,  kNoPage,                  kReturnHandlerResult, BootFlowHotKeyBoot),
    Row(BOOT_FLOW_BOOT_MENU,     kNoPage,                  kReturnHandlerResult, BootFlowEnterSetup),
    Row(BOOT_FLOW_KEY_CALLBACK,  kNoPage,                  kReturnHandlerResult, BootFlowKeyCallback),
    Row(BOOT_FLOW_NO_SETUP,      kNoPage,                  kReturnHandlerResult | kNotStarted | kSkipSetup, nullptr),
    Row(BOOT_FLOW_BOOT_ONCE,     kNoPage,                  kReturnHandlerResult | kDefaultLoader | kSkipSetup, BootFlowBootOnce),
    Row(BOOT_FLOW_TABLE_END,     kNoPage,                  0, nullptr),
};
// clang-format on

}  // namespace

// The span's size counts the closing BOOT_FLOW_TABLE_END row too.
std::span<const BOOT_FLOW_ENTRY> BuildTimeBootFlowTable() { return kBootFlowTable; }
