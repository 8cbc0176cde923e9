#include "features/profiles/OcSettings.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "LumoStrings.h"
#include "engine/support/ColourCodes.h"
#include "engine/support/HiiString.h"
#include "features/changelog/ChangeReview.h"
#include "forms/cache/ConditionSource.h"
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
// Pages of tools, read-outs and lists rather than settings.
constexpr std::array<uint16_t, 13> kExcludedForms = {
    10075, 10005, 10074, 10039, 10025, 10022, 10023, 10024, 10251, 10267, 10026, 10027, 10477};
constexpr uint8_t kNumericDisplayMask = 0x30;
constexpr uint8_t kNumericDisplayHex = 0x20;
constexpr uint16_t kNoString = 0xFFFF;
constexpr size_t kNumberBytes = 8;

std::u16string Text(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == kNoString || id == 0) return {};
  platform::PoolPtr<char16_t> text(HiiGetString(handle, id, nullptr));
  return text ? std::u16string(text.get()) : std::u16string();
}

std::u16string Trim(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  const size_t last = text.find_last_not_of(u' ');
  return text.substr(first, last - first + 1);
}

bool PageListed(const forms::SETUP_PAGE_RECORD& page) {
  if (page.hiiHandle == nullptr || page.pageId == 0) return false;
  if ((page.flags & forms::SETUP_PAGE_DYNAMIC_TOP) != 0) return false;
  if (std::find(kExcludedForms.begin(), kExcludedForms.end(), page.formId) != kExcludedForms.end())
    return false;
  const forms::FORM_SET_INFO* info = forms::GetFormSet(page.formSetIndex);
  if (info == nullptr) return false;
  return std::memcmp(&info->formSetGuid, &kBoardFormSet, sizeof kBoardFormSet) == 0;
}

bool ReadValue(const forms::SETUP_CONTROL_RECORD& control, size_t width,
               std::vector<uint8_t>& value) {
  value.assign(width, 0);
  if (width == 0) return false;
  return !EFI_ERROR(forms::GetVariableValue(
      control.variableIndex, forms::ifr::GetVariableOffset(control), width, value.data(), false));
}

uint64_t Number(const std::vector<uint8_t>& bytes) {
  uint64_t value = 0;
  std::memcpy(&value, bytes.data(), std::min(bytes.size(), kNumberBytes));
  return value;
}

// The current value as the user reads it; false when it cannot be read.
bool DescribeValue(const forms::SETUP_CONTROL_RECORD& control, std::u16string& text) {
  const uint8_t* op = forms::ifr::QuestionOpcode(control);
  const size_t width = forms::ifr::GetQuestionWidth(op);
  std::vector<uint8_t> value;
  switch (forms::ControlKind(control)) {
    case SETUP_CONTROL_KIND::OPTION_SELECTOR: {
      if (width > kNumberBytes || !ReadValue(control, width, value)) return false;
      const auto options = forms::CollectOneOfOptions(control);
      if (options.empty()) return false;
      size_t index = 0;  // the first option when none matches
      for (size_t i = 0; i < options.size(); ++i) {
        if (options[i].value == Number(value)) {
          index = i;
          break;
        }
      }
      text = Text(control.hiiHandle, options[index].text);
      break;
    }
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
      if (width > kNumberBytes || !ReadValue(control, width, value)) return false;
      text = Text(OwnHiiHandle(),
                  Number(value) != 0 ? strings::STR_SWITCH_ON : strings::STR_SWITCH_OFF);
      break;
    case SETUP_CONTROL_KIND::NUMERIC: {
      if (width > kNumberBytes || !ReadValue(control, width, value)) return false;
      const forms::ifr::IfrOp opcode(op);
      const bool decimal = !opcode.empty() && opcode.code() == forms::ifr::NUMERIC &&
                           (opcode.Get<uint8_t>(forms::ifr::kQuestionDataOffset) &
                            kNumericDisplayMask) != kNumericDisplayHex;
      text = FormatNumericValue(decimal ? 10 : 16, Number(value));
      break;
    }
    case SETUP_CONTROL_KIND::STRING: {
      if (!ReadValue(control, (width / 2) * 2, value)) return false;
      text.clear();
      for (size_t at = 0; at + 1 < value.size(); at += 2) {
        const auto c = static_cast<char16_t>(value[at] | (value[at + 1] << 8));
        if (c == 0) break;
        text.push_back(c);
      }
      break;
    }
    default:
      return false;
  }
  text = StripColourCodes(text);
  return true;
}

}  // namespace

std::vector<std::u16string> CollectOcSettingLines() {
  std::vector<std::u16string> lines;
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    const forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || !PageListed(*page)) continue;
    for (uint32_t i = 0; i < page->controlCount; ++i) {
      const forms::SETUP_CONTROL_RECORD* control = forms::GetControl(page->controlOffsets[i]);
      if (control == nullptr || !ControlTakenIntoLog(*control)) continue;
      std::u16string value;
      if (!DescribeValue(*control, value)) continue;
      lines.push_back(StripColourCodes(Trim(Text(control->hiiHandle, control->prompt))) + u" [" +
                      value + u"]");
    }
  }
  return lines;
}

}  // namespace features
