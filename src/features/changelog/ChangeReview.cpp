/*
 * Builds the change lines by walking the pages in order and reading the value of each accepted
 * control twice: as it is now, and as the caller's `entry` cache holds it. Both readings become
 * display text according to the control's kind, and that text, not the bytes, decides whether the
 * setting changed. A value that cannot be read drops its setting without an error. Nothing is kept
 * here between calls.
 */
#include "features/changelog/ChangeReview.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "LumoStrings.h"
#include "engine/support/ColourCodes.h"
#include "engine/support/HiiString.h"
#include "features/changelog/ChangeLog.h"
#include "forms/cache/ConditionSource.h"
#include "forms/conditions/ConditionState.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"

namespace features {
namespace {

using forms::SETUP_CONTROL_KIND;

constexpr EFI_GUID kBoardFormSet = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kBoardToolsFormSet = {
    0xB04535E3, 0x3004, 0x4946, {0x9E, 0xB7, 0x14, 0x94, 0x28, 0x98, 0x30, 0x53}};
// Pages of tools and read-outs rather than settings.
constexpr std::array<uint16_t, 11> kExcludedForms = {10075, 10005, 10074, 10039, 10025, 10022,
                                                     10023, 10024, 10251, 10267, 10267};
// A dynamic form set's top page still counts when it is the board's own.
constexpr uint16_t kBoardDynamicForm = 0x7000;
// Bits 4 and 5 of a numeric question's flags choose its display; both decimal forms differ from
// the hex value.
constexpr uint8_t kNumericDisplayMask = 0x30;
constexpr uint8_t kNumericDisplayHex = 0x20;
constexpr uint16_t kNoString = 0xFFFF;
// The widest value compared as a number.
constexpr size_t kNumberBytes = 8;

bool SameGuid(const EFI_GUID& a, const EFI_GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The ids 0 and 0xFFFF stand for no string and give empty text, as does a failed lookup. The
// looked-up string belongs to the pool pointer, so it is copied before that frees it.
std::u16string Text(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == kNoString || id == 0) return {};
  platform::PoolPtr<char16_t> text(HiiGetString(handle, id, nullptr));
  return text ? std::u16string(text.get()) : std::u16string();
}

std::u16string TrimLeadingBlanks(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  return first == std::u16string::npos ? std::u16string() : text.substr(first);
}

struct ValuePair {
  std::vector<uint8_t> now;
  std::vector<uint8_t> before;
};

// Fills both buffers with `width` bytes, zeroed first, and succeeds only if both reads do. A width
// of 0 counts as a failure, so the caller reports no change.
bool ReadValues(const forms::SETUP_CONTROL_RECORD& control, forms::VariableCacheArray& entry,
                size_t width, ValuePair& values) {
  const uint16_t offset = forms::ifr::GetVariableOffset(control);
  values.now.assign(width, 0);
  values.before.assign(width, 0);
  if (width == 0) return false;
  if (EFI_ERROR(
          forms::GetVariableValue(control.variableIndex, offset, width, values.now.data(), false)))
    return false;
  return !EFI_ERROR(forms::AccessCacheEntry(forms::CacheAccess::Read, entry, control.variableIndex,
                                            offset, width, values.before.data()));
}

// Copies at most eight little-endian bytes into a zeroed number, so narrow values are
// zero-extended: the bytes 2C 01 give 300.
uint64_t Number(const std::vector<uint8_t>& bytes) {
  uint64_t value = 0;
  std::memcpy(&value, bytes.data(), std::min(bytes.size(), kNumberBytes));
  return value;
}

// A value that matches no option takes the first option's text; if several options share the
// value, the last one wins. Without options the text is empty.
std::u16string OptionText(const forms::SETUP_CONTROL_RECORD& control,
                          const std::vector<forms::OneOfOption>& options, uint64_t value) {
  size_t index = 0;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i].value == value) index = i;
  if (options.empty()) return {};
  return Text(control.hiiHandle, options[index].text);
}

// Before and after as the user reads them; false when the setting did not change.
bool DescribeChange(const forms::SETUP_CONTROL_RECORD& control, forms::VariableCacheArray& entry,
                    std::u16string& before, std::u16string& after) {
  const uint8_t* op = forms::ifr::QuestionOpcode(control);
  const size_t width = forms::ifr::GetQuestionWidth(op);
  ValuePair values;
  switch (forms::ControlKind(control)) {
    case SETUP_CONTROL_KIND::OPTION_SELECTOR: {
      // `Number` reads only eight bytes, so a wider value is refused here rather than compared by
      // its low part.
      if (width > kNumberBytes || !ReadValues(control, entry, width, values)) return false;
      const auto options = forms::CollectOneOfOptions(control);
      before = OptionText(control, options, Number(values.before));
      after = OptionText(control, options, Number(values.now));
      break;
    }
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR: {
      if (width > kNumberBytes || !ReadValues(control, entry, width, values)) return false;
      // Any value but zero reads as on, so going from 1 to 2 is no change. The two words come from
      // the engine's own strings, not from the control's form set.
      const auto state = [](uint64_t on) {
        return Text(OwnHiiHandle(), on != 0 ? strings::STR_SWITCH_ON : strings::STR_SWITCH_OFF);
      };
      before = state(Number(values.before));
      after = state(Number(values.now));
      break;
    }
    case SETUP_CONTROL_KIND::NUMERIC: {
      if (width > kNumberBytes || !ReadValues(control, entry, width, values)) return false;
      const forms::ifr::IfrOp opcode(op);
      // Decimal needs a readable numeric opcode whose display bits are not hex; without such an
      // opcode the value is written in hex.
      const bool decimal = !opcode.empty() && opcode.code() == forms::ifr::NUMERIC &&
                           (opcode.Get<uint8_t>(forms::ifr::kQuestionDataOffset) &
                            kNumericDisplayMask) != kNumericDisplayHex;
      before = FormatNumericValue(decimal ? 10 : 16, Number(values.before));
      after = FormatNumericValue(decimal ? 10 : 16, Number(values.now));
      break;
    }
    case SETUP_CONTROL_KIND::STRING: {
      // A whole number of characters and a terminator.
      const size_t bytes = (width / 2) * 2;
      if (!ReadValues(control, entry, bytes, values)) return false;
      const auto text = [](const std::vector<uint8_t>& raw) {
        std::u16string s;
        // Characters are put together low byte first, up to the first NUL, so bytes left behind
        // the terminator never count as a change.
        for (size_t at = 0; at + 1 < raw.size(); at += 2) {
          const auto c = static_cast<char16_t>(raw[at] | (raw[at + 1] << 8));
          if (c == 0) break;
          s.push_back(c);
        }
        return s;
      };
      before = text(values.before);
      after = text(values.now);
      break;
    }
    default:
      return false;
  }
  // Colour codes go before the comparison, so two texts that differ only in colour are equal.
  before = StripColourCodes(before);
  after = StripColourCodes(after);
  return before != after;
}

}  // namespace

bool PageTakenIntoLog(const forms::SETUP_PAGE_RECORD& page) {
  if (page.hiiHandle == nullptr || page.formId == 0) return false;
  // Among dynamic top pages only form 0x7000 passes, and it must still meet the exclusion and form
  // set tests below.
  if ((page.flags & forms::SETUP_PAGE_DYNAMIC_TOP) != 0 && page.formId != kBoardDynamicForm)
    return false;
  if (std::find(kExcludedForms.begin(), kExcludedForms.end(), page.formId) != kExcludedForms.end())
    return false;
  const forms::FORM_SET_INFO* info = forms::GetFormSet(page.formSetIndex);
  if (info == nullptr) return false;
  EFI_GUID guid{};
  std::memcpy(&guid, &info->formSetGuid, sizeof guid);
  return SameGuid(guid, kBoardFormSet) || SameGuid(guid, kBoardToolsFormSet);
}

// The kinds accepted here are the ones `DescribeChange` can turn into text; a new kind has to be
// added in both places or its changes stay out of the log.
bool ControlTakenIntoLog(const forms::SETUP_CONTROL_RECORD& control) {
  switch (forms::ControlKind(control)) {
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::NUMERIC:
    case SETUP_CONTROL_KIND::STRING:
      break;
    default:
      return false;
  }
  const forms::CONDITION_STATE state = forms::GetControlConditionState(control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return false;
  return forms::GetConditionQuestionId(control) == forms::kNoConditionValue;
}

// Digits are produced lowest first and then reversed: 300 in base 16 gives c, 2, 1 and so "12c".
// The loop runs at least once, so 0 gives "0". A 64-bit value has at most 20 decimal digits, which
// fits the buffer.
std::u16string FormatNumericValue(uint32_t base, uint64_t value) {
  const uint32_t radix = base == 16 ? 16 : 10;
  char16_t digits[21] = {};
  size_t length = 0;
  do {
    const auto digit = static_cast<uint32_t>(value % radix);
    digits[length++] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    value /= radix;
  } while (value != 0 && length < std::size(digits));
  std::u16string text;
  while (length > 0) text.push_back(digits[--length]);
  return text;
}

std::vector<std::u16string> CollectChangeLines(forms::VariableCacheArray& entry) {
  std::vector<std::u16string> lines;
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    const forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || !PageTakenIntoLog(*page)) continue;
    for (uint32_t i = 0; i < page->controlCount; ++i) {
      const uint32_t offset = page->controlOffsets[i];
      const forms::SETUP_CONTROL_RECORD* control = forms::GetControl(offset);
      if (control == nullptr || !ControlTakenIntoLog(*control)) continue;
      std::u16string before;
      std::u16string after;
      if (!DescribeChange(*control, entry, before, after)) continue;
      std::u16string line = FormatChangeLine(
          TrimLeadingBlanks(Text(control->hiiHandle, control->prompt)), before, after);
      // The comparison is on the finished line, after it was cut to its greatest length. Two
      // settings with the same prompt and the same change therefore leave one line, at the place
      // of the first.
      if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace features
