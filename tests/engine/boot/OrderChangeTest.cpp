// A user's change of one order slot, turned into the whole new order.
#include "engine/boot/OrderChange.h"

#include <gtest/gtest.h>

#include "engine/boot/LoadOption.h"

namespace {

constexpr uint16_t M = 9;  // the disabled marker
constexpr uint16_t H = 8;  // a hidden option

struct Case {
  const char* what;
  std::vector<uint16_t> order;
  size_t slot;
  uint16_t value;
  std::vector<uint16_t> expected;
};

TEST(OrderChange, EachKindOfChangeGivesTheWholeNewOrder) {
  gBootOptions.clear();
  for (uint16_t number : {uint16_t{1}, uint16_t{2}, uint16_t{3}, uint16_t{5}, H}) {
    BOOT_OPTION option;
    option.number = number;
    option.attributes = number == H ? LOAD_OPTION_HIDDEN : LOAD_OPTION_ACTIVE;
    gBootOptions.push_back(option);
  }
  gBootOrderDisabledMarker = M;
  const Case cases[] = {
      {"disabling closes the gap", {3, 1, 2, M, M}, 0, M, {1, 2, M, M, M}},
      {"an option moved into a disabled slot is the last enabled one",
       {3, 1, 2, M, M},
       4,
       3,
       {1, 2, 3, M, M}},
      {"a disabled option takes the first disabled slot", {3, 1, 2, M, M}, 3, 5, {3, 1, 2, 5, M}},
      {"two options change places", {3, 1, 2}, 0, 2, {2, 1, 3}},
      {"hidden options stay behind the marker", {1, 2, H}, 0, M, {2, M, H}},
      {"the same value changes nothing", {3, 1, 2}, 1, 1, {3, 1, 2}},
      {"a slot past the end changes nothing", {3, 1}, 2, 1, {3, 1}},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> order = c.order;
    ApplyOrderChange(order, c.slot, c.value, LOAD_OPTION_KIND_BOOT);
    EXPECT_EQ(order, c.expected) << c.what;
  }
  gBootOptions.clear();
}

}  // namespace
