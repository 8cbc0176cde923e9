// The engine's special controls: the special-action table, the option lists made for template
// one-of controls and the messaging texts of legacy devices.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/boot/BootOptions.h"
#include "engine/boot/LoadOption.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/support/HiiString.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/special/MessagingDeviceText.h"
#include "forms/special/OptionLists.h"
#include "forms/special/SpecialActions.h"
#include "platform/Pool.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/LegacyBios.h"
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

// The options behind a built list's ONE_OF, their texts read from `package` in English.
std::vector<Option> OptionsOf(const fake::FakeHii& hii, EFI_HII_HANDLE package,
                              const SETUP_CONTROL_RECORD& control) {
  const uint8_t* at = reinterpret_cast<const uint8_t*>(control.ifrOpcode);
  at += at[1] & 0x7F;
  std::vector<Option> options;
  while (at[0] == ifr::ONE_OF_OPTION) {
    uint16_t id = 0, value = 0;
    std::memcpy(&id, at + 2, 2);
    std::memcpy(&value, at + 6, at[1] - 6u);
    options.push_back({hii.StringAt(package, "en-US", id).value_or(u"?"), at[4], value});
    at += at[1];
  }
  EXPECT_EQ(at[0], ifr::END);
  return options;
}

TEST(OptionLists, LanguagesInTheirOwnWordsWithEveryTextFromTheEnginesPackage) {
  fake::FakeFirmware firmware;
  fake::FakeHii hii(firmware);
  void* font[4] = {};
  EFI_HANDLE fontHandle = nullptr;
  firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, font);
  EFI_HII_HANDLE own = hii.AddStrings({{"en-US", {u"English"}}, {"de-DE", {u"Deutsch"}}});
  SetEngineHiiHandle(own);
  firmware.SetVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE_GUID,
                       {'e', 'n', '-', 'U', 'S', ';', 'd', 'e', '-', 'D', 'E', 0});
  firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
  gPlatformLanguages.clear();
  EFI_HII_HANDLE driver = hii.AddStrings({{"en-US", {u"Language", u"Pick one"}}});
  // ONE_OF (scope) of one byte with prompt 1 and help 2, a one-byte template option, END.
  std::vector<uint8_t> ifr = {ifr::ONE_OF, 0x80 | 18, 1, 0, 2,    0, 9, 0, 1,
                              0,           0,         0, 0, 0x00, 0, 1, 0, 1};
  ifr.insert(ifr.end(), {ifr::ONE_OF_OPTION, 7, 1, 0, 0, 0, 0, ifr::END, 2});
  SETUP_CONTROL_RECORD control{};
  control.hiiHandle = driver;
  control.ifrOpcode = reinterpret_cast<uintptr_t>(ifr.data());

  BuildLanguageOptions(control);
  EXPECT_EQ(OptionsOf(hii, own, control),
            (std::vector<Option>{{u"English", 0x01, 0}, {u"Deutsch", 0x01, 1}}));
  EXPECT_EQ(hii.StringAt(own, "de-DE", gPlatformLanguages[0].nameId), u"English");
  ASSERT_EQ(control.hiiHandle, own);
  uint16_t prompt = 0;
  std::memcpy(&prompt, reinterpret_cast<const uint8_t*>(control.ifrOpcode) + 2, 2);
  EXPECT_EQ(prompt, control.prompt);
  EXPECT_EQ(hii.StringAt(own, "en-US", prompt), u"Language");
  EXPECT_EQ(hii.StringAt(own, "en-US", control.help), u"Pick one");
  // The template itself is left as it was.
  EXPECT_EQ(ifr[2], 1);
  SetEngineHiiHandle(nullptr);
  gPlatformLanguages.clear();
  ReleaseClonedOpcodes();
}

class MessagingTextTest : public ::testing::Test {
 protected:
  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  std::vector<std::vector<uint8_t>> paths;  // kept for as long as the handles

  void SetUp() override {
    std::ifstream file(LUMO_STRING_PACKAGE, std::ios::binary);
    ASSERT_TRUE(file) << LUMO_STRING_PACKAGE;
    std::vector<uint8_t> list((std::istreambuf_iterator<char>(file)), {});
    SetEngineHiiHandle(hii.Add(list));
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
  }
  void TearDown() override { SetEngineHiiHandle(nullptr); }

  // A device whose path is the nodes given (each {type, subtype, data...}), then the end node.
  EFI_HANDLE Device(const std::vector<std::vector<uint8_t>>& nodes) {
    std::vector<uint8_t> path;
    for (const std::vector<uint8_t>& node : nodes) {
      const auto length = static_cast<uint16_t>(node.size() + 2);
      path.insert(path.end(), {node[0], node[1], uint8_t(length), uint8_t(length >> 8)});
      path.insert(path.end(), node.begin() + 2, node.end());
    }
    path.insert(path.end(), {0x7F, 0xFF, 4, 0});
    paths.push_back(std::move(path));
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, paths.back().data());
    return handle;
  }

  std::optional<std::u16string> Text(EFI_HANDLE device, uint16_t bbsIndex = 1,
                                     std::span<const uint8_t> hddInfo = {}) {
    platform::PoolPtr<char16_t> text(GetMessagingDevicePathText(device, bbsIndex, hddInfo));
    if (!text) return std::nullopt;
    return std::u16string(text.get());
  }
};

TEST_F(MessagingTextTest, TheLastMessagingNodeWithATextNamesTheDevice) {
  const std::vector<uint8_t> pci = {1, 1, 0, 0x1F};
  const std::vector<uint8_t> usb = {3, 5, 3, 0};
  struct Case {
    std::vector<std::vector<uint8_t>> nodes;
    std::optional<std::u16string> text;
  } cases[] = {
      {{pci, usb}, u"USB 3"},
      {{pci, usb, {3, 15, 0x86, 0x80, 0x34, 0x12, 8, 6, 0x50}}, u"USB 8h - Mass Storage Device"},
      {{pci, usb, {3, 15, 0, 0, 0, 0, 5, 0, 0}}, u"USB 5h - Physical Device"},
      {{pci, usb, {3, 15, 0, 0, 0, 0, 3, 0, 0}}, u"USB 3h - Class Device"},
      {{pci, {3, 2, 1, 0, 2, 0}}, u"SCSI 1 LUN 2"},
      {{pci, {3, 1, 1, 1, 0, 0}}, u"Secondary Slave"},
      {{pci, {3, 18, 4, 0, 0xFF, 0xFF, 0, 0}}, u"USB SATA Device 4"},
      {{pci, {3, 12, 10, 0, 0, 1, 10, 0, 0, 2, 0x50, 0, 0, 0, 6, 0, 0}}, u"Network IPv4 Device 80"},
      // A subtype without a text, and a node too short for its fields, keep the text before.
      {{pci, usb, {3, 24, 0, 0}}, u"USB 3"},
      {{pci, usb, {3, 2, 1}}, u"USB 3"},
      {{pci}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(Device(c.nodes)), c.text);

  std::vector<uint8_t> mac = {3, 11, 0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
  mac.resize(2 + 32, 0);
  mac.push_back(1);  // Ethernet
  EXPECT_EQ(Text(Device({pci, mac})), u"Mac: 52:54:00:12:34:56");
  EXPECT_EQ(Text(nullptr), std::nullopt);
  EFI_HANDLE bare = nullptr;
  int interface = 0;
  firmware.Install(&bare, EFI_BLOCK_IO_PROTOCOL_GUID, &interface);
  EXPECT_EQ(Text(bare), std::nullopt);
}

TEST_F(MessagingTextTest, AnAtapiDriveThatSignalsSataIsNamedByItsPort) {
  // Two channels; the slave of the second (BBS index 4) reports SATA in IDENTIFY word 76.
  std::vector<uint8_t> hddInfo(2 * HDD_INFO_ENTRY_SIZE, 0xFF);
  const size_t word = HDD_INFO_ENTRY_SIZE + HDD_INFO_SLAVE_IDENTIFY + 76 * 2;
  hddInfo[word] = 0x04;
  hddInfo[word + 1] = 0;
  EFI_HANDLE slave = Device({{3, 1, 1, 1, 0, 0}});
  EXPECT_EQ(Text(slave, 4, hddInfo), u"SATA 3");
  // The master of that channel reports all ones: not SATA. Past the array: not SATA.
  EXPECT_EQ(Text(Device({{3, 1, 1, 0, 0, 0}}), 3, hddInfo), u"Secondary Master");
  EXPECT_EQ(Text(slave, 6, hddInfo), u"Secondary Slave");
  EXPECT_EQ(Text(slave, 0, hddInfo), u"Secondary Slave");
}

}  // namespace
}  // namespace forms
