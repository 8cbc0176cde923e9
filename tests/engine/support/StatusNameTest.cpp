/*
 * A table of status values and expected names drives one test of GetStatusName; a null name stands
 * for a value that has none.
 */
#include "engine/support/StatusName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GetStatusName, NamesEachRangeOfTheStandard) {
  struct Case {
    EFI_STATUS status;
    const char* name;
  } cases[] = {
      {EFI_SUCCESS, "EFI_SUCCESS"},
      {EFI_WARN_BUFFER_TOO_SMALL, "EFI_WARN_BUFFER_TOO_SMALL"},
      {5, nullptr},
      {0x2000000000000001, "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"},
      {EFI_LOAD_ERROR, "EFI_LOAD_ERROR"},
      {EFI_NOT_FOUND, "EFI_NOT_FOUND"},
      {EfiError(29), "EFI_UNDEFINED_29"},
      {EFI_COMPROMISED_DATA, "EFI_COMPROMISED_DATA"},
      {EfiError(0), nullptr},
      {EfiError(34), nullptr},
      {0xA000000000000000, "EFI_INTERRUPT_PENDING"},
      {0xA000000000000002, "EFI_NOT_AVAILABLE_YET"},
      {0xA000000000000005, nullptr},  // not a standard error of another range
      {0xC000000000000001, "EFI_DBE_EOF"},
      {0xC000000000000000, nullptr},
      {0xE000000000000001, nullptr},
  };
  for (const Case& c : cases) {
    const char* name = GetStatusName(c.status);
    // Both sides become std::string so that text is compared and not pointer values. A null turns
    // into "(none)" first, because a std::string must not be built from a null pointer.
    EXPECT_EQ(name == nullptr ? std::string("(none)") : std::string(name),
              c.name == nullptr ? std::string("(none)") : std::string(c.name))
        << std::hex << c.status;
  }
}

}  // namespace
