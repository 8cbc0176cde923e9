// Which CHECKBOX is drawn as a check mark, and how many bytes a control's value has.
#include "forms/cache/ControlValueSize.h"

#include <gtest/gtest.h>

#include <vector>

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A CHECKBOX opening a scope, the given opcodes inside it, and its END.
Bytes Checkbox(const std::vector<Bytes>& inside, bool scope = true) {
  Bytes package = {
      0x06, static_cast<uint8_t>(14 | (scope ? 0x80 : 0)), 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};
  for (const Bytes& op : inside) package.insert(package.end(), op.begin(), op.end());
  if (scope) package.insert(package.end(), {0x29, 0x02});
  return package;
}

Bytes GuidOp(const EFI_GUID& guid) {
  Bytes op = {0x5F, 18};
  const auto* bytes = reinterpret_cast<const uint8_t*>(&guid);
  op.insert(op.end(), bytes, bytes + sizeof(guid));
  return op;
}

constexpr EFI_GUID kMarked = {
    0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB6}};
constexpr EFI_GUID kOther = {
    0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB7}};

TEST(CheckboxKind, OnlyTheMarkerGuidInItsOwnScopeMarksIt) {
  Bytes defaultOp = {0x5B, 0x05, 0, 0, 0};
  Bytes nested = {0x0A, 0x82};  // a SUPPRESS_IF scope inside the check box
  struct Case {
    const char* what;
    Bytes package;
    SETUP_CONTROL_KIND kind;
  };
  Bytes afterEnd = Checkbox({defaultOp});
  Bytes marker = GuidOp(kMarked);
  afterEnd.insert(afterEnd.end(), marker.begin(), marker.end());
  Bytes nestedMarker = nested;
  nestedMarker.insert(nestedMarker.end(), marker.begin(), marker.end());
  nestedMarker.insert(nestedMarker.end(), {0x29, 0x02});
  Bytes cut = Checkbox({defaultOp, GuidOp(kMarked)});
  cut.resize(cut.size() - 6);
  for (const Case& c : {
           Case{"marker", Checkbox({defaultOp, GuidOp(kMarked)}),
                SETUP_CONTROL_KIND::CHECKBOX_MARKED},
           Case{"marker in a nested scope", Checkbox({nestedMarker}),
                SETUP_CONTROL_KIND::CHECKBOX_MARKED},
           Case{"other GUID", Checkbox({GuidOp(kOther)}),
                SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR},
           Case{"no scope", Checkbox({}, false), SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR},
           Case{"marker after the scope", afterEnd, SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR},
           Case{"package cut inside the marker", cut, SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR},
       })
    EXPECT_EQ(GetCheckboxControlKind(c.package), c.kind) << c.what;
}

TEST(ControlValueSize, ByKindAndQuestion) {
  Bytes oneOf = {0x05, 14, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0x02};  // 4-byte values
  Bytes orderedList = {0x23, 15, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 6, 0};
  SETUP_CONTROL_RECORD control{};
  control.ifrOpcode = reinterpret_cast<uintptr_t>(oneOf.data());
  control.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::OPTION_SELECTOR);
  EXPECT_EQ(GetControlValueSize(control), 4);
  control.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::DATE);
  EXPECT_EQ(GetControlValueSize(control), 4);
  control.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::SUBMENU);
  EXPECT_EQ(GetControlValueSize(control), 0);
  control.ifrOpcode = reinterpret_cast<uintptr_t>(orderedList.data());
  control.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::ORDERED_LIST);
  EXPECT_EQ(GetControlValueSize(control), 6);
}

}  // namespace
}  // namespace forms::test
