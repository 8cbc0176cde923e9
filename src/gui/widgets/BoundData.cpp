#include "gui/widgets/BoundData.h"

#include <new>

namespace gui::widgets {

TEXT_LIMITS* MakeTextLimits(uint16_t minLength, uint16_t maxLength) {
  auto* record = new (std::nothrow) TEXT_LIMITS;
  if (record == nullptr) return nullptr;
  record->kind = DATA_KIND_TEXT;
  record->minLength = minLength;
  record->maxLength = maxLength;
  return record;
}

OPTION_LIST* MakeOptionList(uint8_t count, const char16_t* title) {
  auto* record = new (std::nothrow) OPTION_LIST;
  if (record == nullptr) return nullptr;
  record->kind = DATA_KIND_OPTION_LIST;
  record->title = title;
  if (count != 0) {
    record->items = new (std::nothrow) OPTION_ITEM[count];
    if (record->items == nullptr) {
      delete record;
      return nullptr;
    }
  }
  record->count = count;
  return record;
}

template <typename T>
NUMBER_RANGE<T>* MakeNumberRange(T minimum, T maximum, T step, uint8_t displayFormat) {
  auto* record = new (std::nothrow) NUMBER_RANGE<T>;
  if (record == nullptr) return nullptr;
  record->kind = RangeKind<T>();
  record->minimum = minimum;
  record->maximum = maximum;
  record->step = step;
  record->displayFormat = displayFormat;
  return record;
}

template NUMBER_RANGE<int8_t>* MakeNumberRange(int8_t, int8_t, int8_t, uint8_t);
template NUMBER_RANGE<int16_t>* MakeNumberRange(int16_t, int16_t, int16_t, uint8_t);
template NUMBER_RANGE<int32_t>* MakeNumberRange(int32_t, int32_t, int32_t, uint8_t);
template NUMBER_RANGE<int64_t>* MakeNumberRange(int64_t, int64_t, int64_t, uint8_t);
template NUMBER_RANGE<uint8_t>* MakeNumberRange(uint8_t, uint8_t, uint8_t, uint8_t);
template NUMBER_RANGE<uint16_t>* MakeNumberRange(uint16_t, uint16_t, uint16_t, uint8_t);
template NUMBER_RANGE<uint32_t>* MakeNumberRange(uint32_t, uint32_t, uint32_t, uint8_t);
template NUMBER_RANGE<uint64_t>* MakeNumberRange(uint64_t, uint64_t, uint64_t, uint8_t);

namespace {

template <typename T>
void DeleteRange(BOUND_DATA* record) {
  delete static_cast<NUMBER_RANGE<T>*>(record);
}

template <typename T>
bool Widen(const BOUND_DATA* record, WIDE_RANGE* out) {
  const auto* range = static_cast<const NUMBER_RANGE<T>*>(record);
  out->isSigned = std::is_signed_v<T>;
  // Signed limits widen with their sign, unsigned ones with zeros.
  out->minimum = static_cast<uint64_t>(
      static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(range->minimum));
  out->maximum = static_cast<uint64_t>(
      static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(range->maximum));
  out->step = static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(range->step));
  out->displayFormat = range->displayFormat;
  return true;
}

}  // namespace

// The record's own kind decides how it goes: a widget's data kind that disagrees with it must
// not make one record be freed as another.
void FreeBoundData(BOUND_DATA* record, uint32_t) {
  if (record == nullptr) return;
  switch (record->kind) {
    case DATA_KIND_TEXT:
      delete static_cast<TEXT_LIMITS*>(record);
      return;
    case DATA_KIND_OPTION_LIST: {
      auto* list = static_cast<OPTION_LIST*>(record);
      delete[] list->items;
      delete list;
      return;
    }
    case DATA_KIND_INT8_RANGE:
      return DeleteRange<int8_t>(record);
    case DATA_KIND_INT16_RANGE:
      return DeleteRange<int16_t>(record);
    case DATA_KIND_INT32_RANGE:
      return DeleteRange<int32_t>(record);
    case DATA_KIND_INT64_RANGE:
      return DeleteRange<int64_t>(record);
    case DATA_KIND_UINT8_RANGE:
      return DeleteRange<uint8_t>(record);
    case DATA_KIND_UINT16_RANGE:
      return DeleteRange<uint16_t>(record);
    case DATA_KIND_UINT32_RANGE:
      return DeleteRange<uint32_t>(record);
    case DATA_KIND_UINT64_RANGE:
      return DeleteRange<uint64_t>(record);
    default:
      delete record;
      return;
  }
}

bool ReadWideRange(const BOUND_DATA* record, WIDE_RANGE* out) {
  if (record == nullptr) return false;
  switch (record->kind) {
    case DATA_KIND_INT8_RANGE:
      return Widen<int8_t>(record, out);
    case DATA_KIND_INT16_RANGE:
      return Widen<int16_t>(record, out);
    case DATA_KIND_INT32_RANGE:
      return Widen<int32_t>(record, out);
    case DATA_KIND_INT64_RANGE:
      return Widen<int64_t>(record, out);
    case DATA_KIND_UINT8_RANGE:
      return Widen<uint8_t>(record, out);
    case DATA_KIND_UINT16_RANGE:
      return Widen<uint16_t>(record, out);
    case DATA_KIND_UINT32_RANGE:
      return Widen<uint32_t>(record, out);
    case DATA_KIND_UINT64_RANGE:
      return Widen<uint64_t>(record, out);
    default:
      return false;
  }
}

}  // namespace gui::widgets
