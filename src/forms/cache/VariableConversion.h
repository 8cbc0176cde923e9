// The engine's special variables: what controls see differs from what storage holds. The
// language is stored as its ASCII code and shown as a position in the platform's languages; the
// boot, driver and legacy orders are edited one slot at a time and stored whole, with a marker
// for a disabled slot.
#pragma once

#include "forms/cache/VariableCache.h"
#include "platform/Pool.h"

namespace forms {

// A write request after conversion: the caller's bytes, or a buffer of its own.
struct ConvertedValue {
  const void* data = nullptr;
  platform::PoolPtr<uint8_t> owned;
  UINTN offset = 0;
  UINTN width = 0;
  const void* bytes() const { return owned ? owned.get() : data; }
};

// Turns a control's write into what the cache keeps. A variable without a conversion passes
// through unchanged. A conversion that fails is returned and nothing may be stored.
EFI_STATUS PrepareVariableValue(uint32_t index, UINTN offset, UINTN width, const void* data,
                                ConvertedValue& converted);

// A read of the language gives its position in the platform's languages when the cached code
// is one of them (the bytes stay otherwise).
void LanguageCodeToIndex(const VARIABLE_CACHE_ENTRY& entry, UINTN width, void* buffer);

// As the cache keeps an order read from storage: a slot of an inactive option that is not
// hidden, or a legacy device with its disabled bits set, holds the disabled marker instead.
// Options are known only once the boot options were enumerated; before that the bytes stay.
void MarkDisabledSlots(uint32_t index, VARIABLE_CACHE_ENTRY& entry);

}  // namespace forms
