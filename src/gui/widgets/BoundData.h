// What a value widget is told about its value besides the value itself: the limits of a text,
// the options of a list, or the range of a number. Every record starts with its kind; a widget
// owns the record it is bound to and frees it by that kind.
#pragma once

#include <cstdint>
#include <type_traits>

namespace gui::widgets {

enum DATA_KIND : uint32_t {
  DATA_KIND_TEXT = 201,
  DATA_KIND_OPTION_LIST = 202,
  DATA_KIND_OPTION = 203,
  DATA_KIND_INT8_RANGE = 204,
  DATA_KIND_INT16_RANGE = 205,
  DATA_KIND_INT32_RANGE = 206,
  DATA_KIND_INT64_RANGE = 207,
  DATA_KIND_UINT8_RANGE = 208,
  DATA_KIND_UINT16_RANGE = 209,
  DATA_KIND_UINT32_RANGE = 210,
  DATA_KIND_UINT64_RANGE = 211,
};

// How a number reads, as the numeric display flags of a form question say.
enum DISPLAY_FORMAT : uint8_t {
  DISPLAY_INT_DEC = 0x00,
  DISPLAY_UINT_DEC = 0x10,
  DISPLAY_UINT_HEX = 0x20,
};

struct BOUND_DATA {
  uint32_t kind = 0;
};

// Characters a text or password may hold.
struct TEXT_LIMITS : BOUND_DATA {
  uint16_t minLength = 0;
  uint16_t maxLength = 0;
};

// One option: its text is borrowed from whoever built the list (none when the option has no
// text).
struct OPTION_ITEM {
  uint32_t kind = DATA_KIND_OPTION;
  uint8_t flag = 0;
  uint32_t valueType = 0;
  const char16_t* text = nullptr;
};

// The list owns its item array.
struct OPTION_LIST : BOUND_DATA {
  uint8_t count = 0;
  OPTION_ITEM* items = nullptr;
  const char16_t* title = nullptr;
};

// A number's range. The step is as wide as the value, so that a question's step reaches the
// widget whole whatever its size.
template <typename T>
struct NUMBER_RANGE : BOUND_DATA {
  T minimum = 0;
  T maximum = 0;
  T step = 0;
  uint8_t displayFormat = DISPLAY_INT_DEC;
};

// The kind of a range record of the type.
template <typename T>
constexpr DATA_KIND RangeKind() {
  static_assert(std::is_integral_v<T> && sizeof(T) <= 8);
  constexpr uint32_t base = std::is_signed_v<T> ? DATA_KIND_INT8_RANGE : DATA_KIND_UINT8_RANGE;
  constexpr uint32_t step = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
  return static_cast<DATA_KIND>(base + step);
}

// New records, or none when memory is short. An option list gets `count` empty items.
TEXT_LIMITS* MakeTextLimits(uint16_t minLength, uint16_t maxLength);
OPTION_LIST* MakeOptionList(uint8_t count, const char16_t* title);
template <typename T>
NUMBER_RANGE<T>* MakeNumberRange(T minimum, T maximum, T step, uint8_t displayFormat);

// Frees a record by its kind; none does nothing.
void FreeBoundData(BOUND_DATA* record, uint32_t kind);

// The record as the kind it claims to be, or none when it is another kind.
template <typename Record>
const Record* AsBound(const BOUND_DATA* record, uint32_t kind) {
  if (record == nullptr || record->kind != kind) return nullptr;
  return static_cast<const Record*>(record);
}

// A range of any integer kind, widened: the signed kinds to signed and the unsigned kinds to
// unsigned 64-bit values.
struct WIDE_RANGE {
  bool isSigned = false;
  uint64_t minimum = 0;  // two's complement when signed
  uint64_t maximum = 0;
  uint64_t step = 0;
  uint8_t displayFormat = DISPLAY_INT_DEC;
};
bool ReadWideRange(const BOUND_DATA* record, WIDE_RANGE* out);

}  // namespace gui::widgets
