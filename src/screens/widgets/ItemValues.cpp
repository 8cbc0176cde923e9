/*
 * Turns a page item into the buffer its widget displays and into the record that limits or lists
 * its values. Form items are answered from their setup control, with strings from HII and values
 * from the variable cache. Layout items go through two tables that screens fill by item kind. A
 * selector's shown index and its option list come from the same option vector of the item. Asking
 * for a selector's text can write to the variable cache, because the index comes from
 * RepairOptionIndex.
 */
#include "screens/widgets/ItemValues.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/support/HiiString.h"
#include "features/overclock/DramValues.h"
#include "forms/cache/VariableCache.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/forms/BoardSubItems.h"
#include "screens/forms/ControlRows.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using forms::SETUP_CONTROL_RECORD;
using namespace gui::widgets;

// Selectors whose value is no option of theirs: the orders and the delete-option lists.
constexpr uint32_t kDeleteBootOptionVariable = 9;
constexpr uint32_t kDeleteDriverOptionVariable = 25;
// The second string of a TEXT opcode.
constexpr size_t kTextTwoOffset = 6;
constexpr uint16_t kNoString = 0xFFFF;
constexpr uint8_t kNumericDisplayMask = 0x30;

// A row is free while its function is null. The kind cannot tell, since 0 is merely its default.
struct TextRow {
  uint32_t kind = 0;
  ItemTextFunction text = nullptr;
};
// Room for every screen's kinds, the board tools' included.
std::array<TextRow, 64> gItemTexts{};

struct DataRow {
  uint32_t kind = 0;
  ItemDataFunction data = nullptr;
};
std::array<DataRow, 64> gItemData{};

ValueBuffer StringOf(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == 0 || id == kNoString) return ValueBuffer::FromText(u"");
  platform::PoolPtr<char16_t> text(HiiGetString(handle, id, nullptr));
  return ValueBuffer::FromText(text ? std::u16string_view(text.get()) : std::u16string_view());
}

// The source tag is checked before the cast, because layout items carry another kind of record
// behind the same pointer.
SETUP_CONTROL_RECORD* ControlOf(const PageItem* item) {
  return item != nullptr && item->source == ITEM_SOURCE_FORM ? item->Source<SETUP_CONTROL_RECORD>()
                                                             : nullptr;
}

uint16_t WidthOf(const SETUP_CONTROL_RECORD& control) {
  return forms::ifr::GetQuestionWidth(forms::ifr::QuestionOpcode(control));
}

// At least one byte is allocated, so a question of width 0 still yields a buffer and an empty
// result means that the allocation failed.
ValueBuffer CachedValue(const SETUP_CONTROL_RECORD& control) {
  const uint16_t width = WidthOf(control);
  ValueBuffer value = ValueBuffer::Allocate(std::max<uint16_t>(width, 1));
  if (value && width != 0)
    forms::GetVariableValue(control.variableIndex, forms::ifr::GetVariableOffset(control), width,
                            value.data(), false);
  return value;
}

// Takes widths of 1 to 8 bytes, as many as the value has, and stores its low bytes: 0x1234 at
// width 1 is written as 0x34.
bool WriteOption(const SETUP_CONTROL_RECORD& control, uint64_t value) {
  const uint16_t width = WidthOf(control);
  if (width == 0 || width > sizeof(value)) return false;
  return !EFI_ERROR(forms::SetVariableValue(control.variableIndex,
                                            forms::ifr::GetVariableOffset(control), width, &value));
}

// With duplicate values the first option wins.
std::optional<uint64_t> IndexOfValue(const OptionVector& vector, uint64_t value) {
  for (size_t i = 0; i < vector.options.size(); ++i)
    if (vector.options[i].value == value) return i;
  return std::nullopt;
}

// Zero-extends the little-endian bytes so that they compare with a 64-bit option value: 34 12 at
// width 2 gives 0x1234. Of a wider question only the first 8 bytes count.
uint64_t Truncated(const uint8_t* bytes, uint16_t width) {
  uint64_t value = 0;
  std::memcpy(&value, bytes, std::min<size_t>(width, sizeof(value)));
  return value;
}

// The buffer holds the index as a binary 64-bit number, not as characters. A selector without a
// usable index shows 0.
ValueBuffer OptionIndexText(PageItem& item) {
  const uint64_t index = RepairOptionIndex(item).value_or(0);
  return ValueBuffer::FromBytes(&index, sizeof(index));
}

ValueBuffer ControlValueText(PageItem& item, const SETUP_CONTROL_RECORD& control) {
  switch (forms::ControlKind(control)) {
    case SETUP_CONTROL_KIND::TEXT:
      return StringOf(
          control.hiiHandle,
          forms::ifr::IfrOp(forms::ifr::QuestionOpcode(control)).Get<uint16_t>(kTextTwoOffset));
    case SETUP_CONTROL_KIND::DATE:
    case SETUP_CONTROL_KIND::TIME: {
      EFI_TIME now{};
      platform::RuntimeServices().GetTime(&now, nullptr);
      // Date and time rows hand over the raw EFI_TIME from the clock; the question's own storage
      // is not read.
      return ValueBuffer::FromBytes(&now, sizeof(now));
    }
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
      return OptionIndexText(item);
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::NUMERIC:
    case SETUP_CONTROL_KIND::STRING:
      return CachedValue(control);
    case SETUP_CONTROL_KIND::PASSWORD:
      // The stored password is not read here. The buffer only has the question's size, with room
      // for at least one UCS-2 character.
      return ValueBuffer::Allocate(std::max<uint16_t>(WidthOf(control), 2));
    default:
      return {};
  }
}

ValueBuffer FormItemText(PageItem& item, const SETUP_CONTROL_RECORD& control) {
  switch (item.kind) {
    case ITEM_CONTROL_PROMPT:
      return StringOf(control.hiiHandle, control.prompt);
    case ITEM_CONTROL_HELP:
      return StringOf(control.hiiHandle, control.help);
    case ITEM_CONTROL_VALUE:
      return ControlValueText(item, control);
    case ITEM_CONTROL_SUBITEM:
      if (const SubItemData* data = SubItemOf(item))
        return ValueBuffer::FromText(
            features::overclock::GetDramValueText(data->promptId, data->column));
      return {};
    default:
      return {};
  }
}

// The list's items point into the vector's texts, so the item's option vector has to outlive the
// list. Each call clears those texts, which means a list made earlier must be replaced by the new
// one.
OPTION_LIST* OptionListOf(PageItem& item) {
  BuildOptionVector(item);
  OptionVector* vector = OptionsOf(item);
  if (vector == nullptr) return nullptr;
  const size_t count = std::min<size_t>(vector->options.size(), UINT8_MAX);
  OPTION_LIST* list = MakeOptionList(static_cast<uint8_t>(count), nullptr);
  if (list == nullptr) return nullptr;
  vector->texts.clear();
  // Without this, growing the vector would move its strings, and the pointers already stored in
  // the list would dangle.
  vector->texts.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const EFI_STRING_ID caption = vector->options[i].caption;
    platform::PoolPtr<char16_t> text(
        caption == kNoString ? nullptr : HiiGetString(vector->handle, caption, nullptr));
    // An option without a caption still adds an empty string, which keeps texts and options at the
    // same indexes.
    vector->texts.emplace_back(text ? text.get() : u"");
    list->items[i].valueType = VALUE_TYPE_STRING;
    list->items[i].text = caption == kNoString ? nullptr : vector->texts.back().c_str();
  }
  return list;
}

// The casts give the opcode's limits the sign and width of the bound type: a minimum of 0x80 is
// -128 as int8_t but 128 as uint8_t.
template <typename T>
BOUND_DATA* Range(const uint8_t* op, uint8_t display) {
  return MakeNumberRange<T>(static_cast<T>(forms::ifr::GetMinimumValue(op)),
                            static_cast<T>(forms::ifr::GetMaximumValue(op)),
                            static_cast<T>(forms::ifr::GetStepValue(op)), display);
}

// The node's data kind picks the type, not the question's width. Signed kinds are always shown in
// decimal; unsigned ones follow the opcode's display bits, or use hex when the opcode is not
// NUMERIC.
BOUND_DATA* NumberRangeOf(const PageNode& node, const SETUP_CONTROL_RECORD& control) {
  const uint8_t* op = forms::ifr::QuestionOpcode(control);
  const forms::ifr::IfrOp opcode(op);
  uint8_t display = DISPLAY_UINT_HEX;
  if (!opcode.empty() && opcode.code() == forms::ifr::NUMERIC)
    display = opcode.Get<uint8_t>(forms::ifr::kQuestionDataOffset) & kNumericDisplayMask;
  if (display == 0x30) display = DISPLAY_UINT_DEC;
  switch (node.dataKind) {
    case DATA_KIND_INT8_RANGE:
      return Range<int8_t>(op, DISPLAY_INT_DEC);
    case DATA_KIND_INT16_RANGE:
      return Range<int16_t>(op, DISPLAY_INT_DEC);
    case DATA_KIND_INT32_RANGE:
      return Range<int32_t>(op, DISPLAY_INT_DEC);
    case DATA_KIND_INT64_RANGE:
      return Range<int64_t>(op, DISPLAY_INT_DEC);
    case DATA_KIND_UINT8_RANGE:
      return Range<uint8_t>(op, display);
    case DATA_KIND_UINT16_RANGE:
      return Range<uint16_t>(op, display);
    case DATA_KIND_UINT32_RANGE:
      return Range<uint32_t>(op, display);
    case DATA_KIND_UINT64_RANGE:
      return Range<uint64_t>(op, display);
    default:
      return nullptr;
  }
}

}  // namespace

void RegisterItemText(uint32_t kind, ItemTextFunction text) {
  for (TextRow& row : gItemTexts) {
    // Rows fill from the front, so a kind registered before is met ahead of the first free row and
    // its function is replaced rather than added twice.
    if (row.kind == kind || row.text == nullptr) {
      row = {kind, text};
      return;
    }
  }
  platform::TraceHex("lumo: no room for the text of item kind ", kind);
}

void RegisterItemData(uint32_t kind, ItemDataFunction data) {
  for (DataRow& row : gItemData) {
    if (row.kind == kind || row.data == nullptr) {
      row = {kind, data};
      return;
    }
  }
  platform::TraceHex("lumo: no room for the data of item kind ", kind);
}

// Example: options hold 2, 5 and 1, and the cache holds 7. With a default of 5, 5 is written and
// index 1 returned; with no default among the options, 1 is written and index 2 returned. Null
// means a non-form item, no options or no memory.
std::optional<uint64_t> RepairOptionIndex(PageItem& item) {
  SETUP_CONTROL_RECORD* control = ControlOf(&item);
  if (control == nullptr) return std::nullopt;
  switch (control->variableIndex) {
    case kDeleteBootOptionVariable:
    case kDeleteDriverOptionVariable:
      return 0;
    default:
      break;
  }
  // An existing vector is reused, so indexes stay in step with a list already built from it.
  if (OptionsOf(item) == nullptr) BuildOptionVector(item);
  const OptionVector* vector = OptionsOf(item);
  if (vector == nullptr || vector->options.empty()) return std::nullopt;
  const uint16_t width = WidthOf(*control);
  ValueBuffer current = CachedValue(*control);
  if (!current) return std::nullopt;
  if (auto index = IndexOfValue(*vector, Truncated(current.data(), width))) return index;
  // An order slot shows its option, or the first entry; it is never rewritten from here.
  if (control->variableIndex == forms::kBootOrderVariable ||
      control->variableIndex == forms::kDriverOrderVariable)
    return 0;
  // A suppressed selector is not shown: leave its value alone.
  const forms::CONDITION_STATE condition = forms::GetControlConditionState(*control);
  if (condition != forms::CONDITION_NONE && condition < forms::CONDITION_GRAYOUT) return 0;
  if (control->defaultCount != 0 || control->valueWidth != 0) {
    uint64_t fallback = 0;
    // The width check keeps the read inside the 8-byte fallback. Its zero start clears the upper
    // bytes, so that a narrow default compares correctly with a 64-bit option value.
    if (width <= sizeof(fallback) &&
        !EFI_ERROR(forms::GetVariableValue(control->variableIndex,
                                           forms::ifr::GetVariableOffset(*control), width,
                                           &fallback, true))) {
      // A default that no option holds, or that cannot be written, falls through to the smallest
      // value.
      if (auto index = IndexOfValue(*vector, fallback); index && WriteOption(*control, fallback))
        return index;
    }
  }
  size_t smallest = 0;
  // The strict comparison keeps the first of equal values: 3, 1, 1 gives index 1.
  for (size_t i = 1; i < vector->options.size(); ++i)
    if (vector->options[i].value < vector->options[smallest].value) smallest = i;
  WriteOption(*control, vector->options[smallest].value);
  return smallest;
}

// A form item is answered by its control alone, even when the result is empty. A layout item whose
// kind has no registered function falls back to the caption string named by its layout value.
ValueBuffer GetItemValueText(PageNode* node) {
  PageItem* item = node->item;
  if (SETUP_CONTROL_RECORD* control = ControlOf(item)) return FormItemText(*item, *control);
  if (item != nullptr && item->source == ITEM_SOURCE_LAYOUT) {
    for (const TextRow& row : gItemTexts)
      if (row.text != nullptr && row.kind == item->kind) return row.text(*item);
  }
  if (item != nullptr && item->Layout() != nullptr) {
    const auto caption = static_cast<EFI_STRING_ID>(item->Layout()->value);
    return StringOf(OwnHiiHandle(), caption);
  }
  return {};
}

// Null means that there is nothing to bind, which is normal for labels, help and most prompts. A
// registered function's answer is final, null included.
BOUND_DATA* BuildNodeData(PageNode* node) {
  PageItem* item = node->item;
  if (item != nullptr && item->source == ITEM_SOURCE_LAYOUT) {
    for (const DataRow& row : gItemData)
      if (row.data != nullptr && row.kind == item->kind) return row.data(*item);
  }
  SETUP_CONTROL_RECORD* control = ControlOf(item);
  if (control == nullptr) return nullptr;
  const SETUP_CONTROL_KIND kind = forms::ControlKind(*control);
  const uint8_t* op = forms::ifr::QuestionOpcode(*control);
  // Kept as a lambda so that the record is allocated only on the paths that return it, since the
  // caller takes ownership.
  const auto limits = [&] {
    return MakeTextLimits(static_cast<uint16_t>(forms::ifr::GetMinimumValue(op)),
                          static_cast<uint16_t>(forms::ifr::GetMaximumValue(op)));
  };
  // A password's prompt can take the focus like its value, so it gets the same text limits.
  if (item->kind == ITEM_CONTROL_PROMPT)
    return kind == SETUP_CONTROL_KIND::PASSWORD ? limits() : nullptr;
  if (item->kind != ITEM_CONTROL_VALUE) return nullptr;
  switch (kind) {
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
      return OptionListOf(*item);
    case SETUP_CONTROL_KIND::NUMERIC:
      return NumberRangeOf(*node, *control);
    case SETUP_CONTROL_KIND::STRING:
    case SETUP_CONTROL_KIND::PASSWORD:
      return limits();
    default:
      return nullptr;
  }
}

}  // namespace screens
