// One control of the form engine: a question, a statement or a question-level check, followed by
// its default values.
//
// Stored in the setup data and in the run-time control area alike. The area keeps every record
// padded to a multiple of 8 bytes from its own start, but the area itself may begin at any byte
// offset of the setup data, so the layout is packed and read in place.
#pragma once

#include <cstddef>
#include <span>

#include "platform/uefi/Base.h"

namespace forms {

// The kind of a control (12 bits of the record's kind field); user interfaces choose their
// control class by it.
enum class SETUP_CONTROL_KIND : uint16_t {
  EMPTY = 0x00,  // the empty record at control offset 0
  SUBMENU = 0x01,
  LABEL = 0x02,  // made by text-mode frames for the engine's own entries, never parsed
  TEXT = 0x03,
  DATE = 0x04,
  TIME = 0x05,
  OPTION_SELECTOR = 0x06,
  TUI_WRAPPED_TEXT = 0x08,
  INCONSISTENT = 0x09,
  ENGINE_OPTION_SELECTOR = 0x0A,
  NUMERIC = 0x0B,
  PASSWORD = 0x0D,
  MENU = 0x0E,  // made by the text-mode page for its tab bar, never parsed
  ORDERED_LIST = 0x0F,
  STRING = 0x13,
  NOSUBMIT = 0x16,
  ACTION = 0x1B,
  RESET_BUTTON = 0x1C,
  RULE = 0x1D,
  // Setup data only: a link whose target page page submit and discard follow like a submenu's;
  // no text-mode class shows it.
  BUILD_TIME_LINK = 0x1E,
  CHECKBOX_MARKED = 0x1F,
};
inline constexpr uint16_t kControlKindMask = 0x0FFF;

// Control flags.
inline constexpr uint32_t SETUP_CONTROL_ACTIVE = 0x00000001;
inline constexpr uint32_t SETUP_CONTROL_ACCESS_RULE_MASK = 0x00000006;  // set by board code
inline constexpr uint32_t SETUP_CONTROL_ACCESS_RULE_SHIFT = 1;
inline constexpr uint32_t SETUP_CONTROL_RESET_REQUIRED = 0x00000008;
inline constexpr uint32_t SETUP_CONTROL_READ_ONLY = 0x00000010;
inline constexpr uint32_t SETUP_CONTROL_INTERACTIVE = 0x00000020;  // the driver's callback runs
inline constexpr uint32_t SETUP_CONTROL_DEFAULT_NOT_LOADABLE = 0x00000040;
inline constexpr uint32_t SETUP_CONTROL_REFRESH_INTERVAL_MASK = 0x0000FF00;
inline constexpr uint32_t SETUP_CONTROL_REFRESH_INTERVAL_SHIFT = 8;
inline constexpr uint32_t SETUP_CONTROL_REFRESH_ID = 0x00010000;
inline constexpr uint32_t SETUP_CONTROL_COMPUTED_VALUE = 0x00020000;

// Access rules, in the access-rule bits.
inline constexpr uint32_t kAccessRuleNone = 0;
inline constexpr uint32_t kAccessRuleShown = 1;
inline constexpr uint32_t kAccessRuleGrayedOut = 2;
inline constexpr uint32_t kAccessRuleSuppressed = 3;

inline constexpr uint16_t kNoTargetPage = 0xFFFF;

struct __attribute__((packed)) SETUP_CONTROL_RECORD {
  EFI_HII_HANDLE hiiHandle;  // 0: form set absent, or the empty record
  uint32_t variableIndex;    // 0: no variable
  uint16_t questionId;       // for a rule: the rule id
  EFI_STRING_ID devicePathString;
  uint8_t defaultCount;  // m
  uint8_t reserved17;
  uint16_t refTargetQuestionId;
  uint16_t kind;  // SETUP_CONTROL_KIND in the low 12 bits
  uint16_t pageId;
  uint16_t targetPageId;  // the page a submenu opens; kNoTargetPage for other kinds
  uint16_t reserved26;
  uint32_t flags;
  EFI_STRING_ID help;
  // The two keys that, with its form, name the control across boots (favourites keep them):
  // key A its question id, key B its prompt (a check's message); both 0 for the engine's own.
  uint16_t keyB;
  uint16_t keyA;
  uint16_t reserved38;
  // At run time the addresses of the opcodes in the engine's copy of the forms package; in the
  // setup data offsets: the opcode from the package start, the condition from the opcode (from
  // the package start when there is no opcode), as a two's-complement value.
  uint64_t ifrOpcode;
  uint64_t conditionOpcode;
  uint16_t valueWidth;        // w: bytes of each stored default
  uint16_t recordValueWidth;  // w again; this copy sizes the record
  EFI_STRING_ID prompt;
  uint16_t reserved62;
  // Then: manufacturing default (w), standard default (w), m entries {u16 default id, w bytes}.
};
static_assert(sizeof(SETUP_CONTROL_RECORD) == 64);
static_assert(offsetof(SETUP_CONTROL_RECORD, variableIndex) == 8);
static_assert(offsetof(SETUP_CONTROL_RECORD, questionId) == 12);
static_assert(offsetof(SETUP_CONTROL_RECORD, devicePathString) == 14);
static_assert(offsetof(SETUP_CONTROL_RECORD, defaultCount) == 16);
static_assert(offsetof(SETUP_CONTROL_RECORD, refTargetQuestionId) == 18);
static_assert(offsetof(SETUP_CONTROL_RECORD, kind) == 20);
static_assert(offsetof(SETUP_CONTROL_RECORD, pageId) == 22);
static_assert(offsetof(SETUP_CONTROL_RECORD, targetPageId) == 24);
static_assert(offsetof(SETUP_CONTROL_RECORD, flags) == 28);
static_assert(offsetof(SETUP_CONTROL_RECORD, help) == 32);
static_assert(offsetof(SETUP_CONTROL_RECORD, keyB) == 34);
static_assert(offsetof(SETUP_CONTROL_RECORD, keyA) == 36);
static_assert(offsetof(SETUP_CONTROL_RECORD, ifrOpcode) == 40);
static_assert(offsetof(SETUP_CONTROL_RECORD, conditionOpcode) == 48);
static_assert(offsetof(SETUP_CONTROL_RECORD, valueWidth) == 56);
static_assert(offsetof(SETUP_CONTROL_RECORD, recordValueWidth) == 58);
static_assert(offsetof(SETUP_CONTROL_RECORD, prompt) == 60);

inline constexpr size_t kControlRecordAlignment = 8;

// Bytes of a record with `defaultCount` defaults of `width` bytes: 64 + 2w + m(w + 2).
constexpr uint64_t ControlRecordSize(uint16_t width, uint8_t defaultCount) {
  return sizeof(SETUP_CONTROL_RECORD) + 2ull * width + defaultCount * (width + 2ull);
}

// The same, padded with zeros to the next multiple of 8 as the control area keeps it.
constexpr uint64_t PaddedControlRecordSize(uint16_t width, uint8_t defaultCount) {
  uint64_t size = ControlRecordSize(width, defaultCount);
  return (size + kControlRecordAlignment - 1) / kControlRecordAlignment * kControlRecordAlignment;
}

inline uint64_t ControlRecordSize(const SETUP_CONTROL_RECORD& control) {
  return ControlRecordSize(control.recordValueWidth, control.defaultCount);
}

inline SETUP_CONTROL_KIND ControlKind(const SETUP_CONTROL_RECORD& control) {
  return static_cast<SETUP_CONTROL_KIND>(control.kind & kControlKindMask);
}

// The default values behind the header. Valid for a record reached through the control
// accessors, which have checked that the whole record lies inside its area.
inline std::span<uint8_t> ControlValues(SETUP_CONTROL_RECORD& control) {
  return {reinterpret_cast<uint8_t*>(&control) + sizeof(SETUP_CONTROL_RECORD),
          static_cast<size_t>(ControlRecordSize(control) - sizeof(SETUP_CONTROL_RECORD))};
}

}  // namespace forms
