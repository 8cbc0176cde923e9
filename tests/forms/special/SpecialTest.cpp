// The engine's special controls: the special-action table and the option lists made for
// template one-of controls.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/boot/BootOptions.h"
#include "engine/boot/LoadOption.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/special/OptionLists.h"
#include "forms/special/SpecialActions.h"
#include "tests/firmware/FakeHii.h"

namespace forms {
namespace {

int gRuns = 0;
void CountRun() { ++gRuns; }

TEST(SpecialActions, RowsRunTheirRegisteredHandlerByNumber) {
  fake::FakeFirmware firmware;
  gRuns = 0;
  EXPECT_FALSE(RunSpecialAction(SPECIAL_ACTION_SAVE_VALUES));  // nothing registered yet
  ASSERT_TRUE(SetSpecialActionHandler(SPECIAL_ACTION_SAVE_VALUES, CountRun));
  EXPECT_TRUE(RunSpecialAction(0x03));
  EXPECT_EQ(gRuns, 1);
  EXPECT_FALSE(RunSpecialAction(0x42));  // no row has it
  EXPECT_FALSE(RunSpecialAction(0xFF));
  EXPECT_EQ(gRuns, 1);
}

// The options an option list's copy holds: {string text, flags, value}.
struct Option {
  std::u16string text;
  uint8_t flags;
  uint16_t value;
  bool operator==(const Option&) const = default;
};

TEST(OptionLists, BootOptionsWithoutHiddenOnesThenDisabled) {
  fake::FakeFirmware firmware;
  fake::FakeHii hii(firmware);
  void* font[4] = {};
  EFI_HANDLE fontHandle = nullptr;
  firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, font);
  EFI_HII_HANDLE strings = hii.AddStrings({{"en-US", {u"Boot order"}}});
  gBootOptions.clear();
  for (auto [number, attributes, name] :
       {std::tuple{1, LOAD_OPTION_HIDDEN, u"Hidden"}, std::tuple{2, LOAD_OPTION_ACTIVE, u"Disk"},
        std::tuple{3, LOAD_OPTION_ACTIVE, u"USB stick"}}) {
    BOOT_OPTION option;
    option.number = static_cast<uint16_t>(number);
    option.attributes = attributes;
    option.description = name;
    gBootOptions.push_back(option);
  }
  gBootOrderDisabledMarker = 4;
  // ONE_OF (scope) with a 2-byte value, one template option, END.
  std::vector<uint8_t> ifr = {ifr::ONE_OF, 0x80 | 24, 1, 0, 0, 0, 0, 0, 7, 0, 0, 0,
                              0,           0x01,      0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::vector<uint8_t> option = {ifr::ONE_OF_OPTION, 8, 1, 0, 0, 1, 0, 0};
  ifr.insert(ifr.end(), option.begin(), option.end());
  ifr.insert(ifr.end(), {ifr::END, 2});
  SETUP_CONTROL_RECORD control{};
  control.hiiHandle = strings;
  control.ifrOpcode = reinterpret_cast<uintptr_t>(ifr.data());

  BuildBootOptionOptions(control, 2);
  ASSERT_NE(control.ifrOpcode, reinterpret_cast<uintptr_t>(ifr.data()));
  const uint8_t* at = reinterpret_cast<const uint8_t*>(control.ifrOpcode);
  at += at[1] & 0x7F;
  std::vector<Option> options;
  while (at[0] == ifr::ONE_OF_OPTION) {
    uint16_t id = 0, value = 0;
    std::memcpy(&id, at + 2, 2);
    std::memcpy(&value, at + 6, 2);
    options.push_back({hii.StringAt(strings, "en-US", id).value_or(u"?"), at[4], value});
    at += at[1];
  }
  EXPECT_EQ(at[0], ifr::END);
  EXPECT_EQ(options, (std::vector<Option>{
                         {u"Disk", 0x01, 2}, {u"USB stick", 0x11, 3}, {u"Disabled", 0x01, 4}}));

  // A second list of the same package keeps the ids and follows a renamed option.
  const uint16_t first = GetBootOptionStringId(strings, 2);
  gBootOptions[2].description = u"USB key";
  EXPECT_EQ(GetBootOptionStringId(strings, 2), first);
  EXPECT_EQ(hii.StringAt(strings, "en-US", first).value_or(u"?"), u"USB key");
  gBootOptions.clear();
  ReleaseClonedOpcodes();
}

}  // namespace
}  // namespace forms
