/*
 * Enumerates load options from variables in a fake firmware and checks the resulting lists and the
 * variables written back. Most tests store Boot####, Driver#### or order variables through the
 * fixture, call EnumerateLoadOptions, then compare gBootOptions, gDriverOptions or the stored
 * order. The hot key tests do the same with Key#### variables and read gHotKeyList. These lists
 * and the disabled markers are globals shared by the tests, so a test relies on the call under
 * test to replace what an earlier one left, or clears the list itself.
 */
#include "engine/boot/BootOptions.h"

#include <gtest/gtest.h>

#include "engine/bootflow/BootFlowVariable.h"
#include "engine/post/HotKeyList.h"
#include "platform/uefi/Guids.h"
#include "tests/engine/boot/LoadOptionBytes.h"
#include "tests/firmware/FakeCollation.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using namespace boot_test;

// A vendor other than the global one, for variables whose name looks like a load option but which
// must not be taken for one.
constexpr EFI_GUID kOtherVendor = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
constexpr uint32_t kActive = 0x1;
constexpr uint32_t kHidden = 0x8;

class BootOptionsTest : public ::testing::Test {
 protected:
  // Enumeration needs the collation protocol and returns EFI_NOT_FOUND without it, so it is
  // installed before any test body runs.
  BootOptionsTest() { fake::InstallUnicodeCollation(); }

  void AddOption(const std::u16string& name, uint32_t attributes,
                 const EFI_GUID& vendor = EFI_GLOBAL_VARIABLE_GUID) {
    // The variable's name doubles as the option's description, so a test can tell from the
    // description which name an option was read from.
    firmware.SetVariable(name, vendor, LoadOption(attributes, name, FilePath()));
  }
  // Reads a variable as little-endian 16-bit numbers: the bytes {2, 0, 1, 0} give {2, 1}. A
  // missing variable and an empty one both give an empty list, and an odd last byte is dropped.
  std::vector<uint16_t> Stored(const std::u16string& name) {
    const fake::Variable* v = firmware.GetVariable(name, EFI_GLOBAL_VARIABLE_GUID);
    std::vector<uint16_t> out;
    if (v == nullptr) return out;
    for (size_t i = 0; i + 1 < v->data.size(); i += 2)
      out.push_back(v->data[i] | v->data[i + 1] << 8);
    return out;
  }
  std::vector<uint16_t> Numbers(const std::vector<BOOT_OPTION>& list) {
    std::vector<uint16_t> out;
    for (const auto& option : list) out.push_back(option.number);
    return out;
  }

  fake::FakeFirmware firmware;
};

TEST_F(BootOptionsTest, ClassifiesNamesByPatternAndListsEachOptionOnce) {
  AddOption(u"Boot000A", kActive);
  AddOption(u"boot000b", kActive);
  AddOption(u"Boot00G1", kActive);
  AddOption(u"Boot0001X", kActive);
  AddOption(u"Driver0002", kActive);
  AddOption(u"Boot0003", kActive, kOtherVendor);  // no global variable of that name
  AddOption(u"Boot0004", kActive);
  AddOption(u"Boot0004", kActive, kOtherVendor);  // the same name under another vendor too
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  // The lower-case boot000b counts as 0xB. G is no hex digit, Boot0001X is one character too long
  // and Boot0003 exists under the other vendor alone, so these three are left out. Boot0004
  // appears once although two vendors have it, and it comes first although it was added last.
  EXPECT_EQ(Numbers(gBootOptions), (std::vector<uint16_t>{0x4, 0xA, 0xB}));
  EXPECT_EQ(Numbers(gDriverOptions), (std::vector<uint16_t>{0x2}));
  EXPECT_EQ(gBootOptions[0].description, u"Boot0004");
}

TEST_F(BootOptionsTest, SkipsAMalformedOptionAndKeepsTheOthers) {
  AddOption(u"Boot0001", kActive);
  auto bad = LoadOption(kActive, u"Bad", FilePath());
  // The length follows the 4 attribute bytes, so offset 4 is its low byte. 0xFF there claims at
  // least 255 bytes of path.
  bad[4] = 0xFF;  // FilePathListLength far past the variable
  firmware.SetVariable(u"Boot0002", EFI_GLOBAL_VARIABLE_GUID, bad);
  // Three bytes end before the 4-byte attributes do, so not even the fixed part can be read.
  firmware.SetVariable(u"Boot0003", EFI_GLOBAL_VARIABLE_GUID, {1, 0, 0});
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  EXPECT_EQ(Numbers(gBootOptions), (std::vector<uint16_t>{1}));
  // No BootOrder was stored beforehand: enumeration creates it, and the numbers 2 and 3 of the
  // malformed variables do not get in.
  EXPECT_EQ(Stored(u"BootOrder"), (std::vector<uint16_t>{1}));
}

TEST_F(BootOptionsTest, RewritesBootOrderActiveFirstHiddenLastEachNumberOnce) {
  AddOption(u"Boot0001", kActive);
  AddOption(u"Boot0002", kActive);
  AddOption(u"Boot0003", 0);
  AddOption(u"Boot0004", kActive | kHidden);
  // 9 names no option and goes, the repeated 1 is kept once, and 2 and 4 are added because they
  // exist but are not listed. The inactive 3 loses its place in front to the active options.
  firmware.SetVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, U16Bytes({3, 1, 1, 9, 1}));
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  // 1, 2, 4, 3 before the hidden option moves back: 4 changes places with 3.
  EXPECT_EQ(Stored(u"BootOrder"), (std::vector<uint16_t>{1, 2, 3, 4}));
  auto* manager = firmware.GetVariable(
      u"BootManager",
      {0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}});
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->data, U16Bytes({4}));
  // The comparison is exact: the variable is neither non-volatile nor visible at runtime.
  EXPECT_EQ(manager->attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);
}

TEST_F(BootOptionsTest, DriverOrderIsNormalisedLikeBootOrder) {
  AddOption(u"Driver0001", 0);
  AddOption(u"Driver0002", kActive);
  // The second 2 is dropped, and the inactive 1 stays behind the active 2, which gives {2, 1}.
  firmware.SetVariable(u"DriverOrder", EFI_GLOBAL_VARIABLE_GUID, U16Bytes({2, 2, 1}));
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"DriverOrder"), (std::vector<uint16_t>{2, 1}));
}

TEST_F(BootOptionsTest, NoOptionsDeletesBootOrderAndCountsZero) {
  // The order names an option that has no variable. Nothing is left after it is dropped, and the
  // variable is then deleted instead of being stored empty.
  firmware.SetVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, U16Bytes({1}));
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  EXPECT_EQ(firmware.GetVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID), nullptr);
  auto* count = firmware.GetVariable(
      u"BootNowCount",
      {0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}});
  ASSERT_NE(count, nullptr);
  // The count is written even when it is zero, as one 16-bit number.
  EXPECT_EQ(count->data, U16Bytes({0}));
}

TEST_F(BootOptionsTest, DisabledMarkerIsTheHighestFreeNumber) {
  AddOption(u"BootFFFE", kActive);
  AddOption(u"BootFFFF", kActive);
  AddOption(u"DriverFFFF", kActive);
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  // The marker stands in an order list where a number would, so it must not be the number of an
  // existing option. FFFF and FFFE are taken for boot, which leaves FFFD. Drivers are counted
  // apart and have just FFFF taken, which leaves FFFE.
  EXPECT_EQ(gBootOrderDisabledMarker, 0xFFFD);
  EXPECT_EQ(gDriverOrderDisabledMarker, 0xFFFE);
}

TEST_F(BootOptionsTest, BootOnceReadsOnlyTheFirstOrderEntryAndLeavesTheOrder) {
  AddOption(u"Boot0001", kActive);
  AddOption(u"Boot0002", kActive);
  firmware.SetVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, U16Bytes({2, 1, 1}));
  // Must be stored before the enumeration, which reads it to choose the short way.
  WriteBootFlowVariable(BOOT_FLOW_BOOT_ONCE);
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  EXPECT_EQ(Numbers(gBootOptions), (std::vector<uint16_t>{2}));
  // The repeated 1 is still there. A normal enumeration would have stored {2, 1}, so this shows
  // that the order was not rewritten.
  EXPECT_EQ(Stored(u"BootOrder"), (std::vector<uint16_t>{2, 1, 1}));
}

// Uses no fixture because BootOptionsTest installs the collation in its constructor.
TEST(EnumerateLoadOptions, WithoutUnicodeCollationReturnsItsFailureAndEmptyLists) {
  fake::FakeFirmware firmware;
  firmware.SetVariable(u"Boot0001", EFI_GLOBAL_VARIABLE_GUID,
                       LoadOption(kActive, u"A", FilePath()));
  // A leftover value, to show that the marker is set to 0xFFFF even when the enumeration fails.
  gBootOrderDisabledMarker = 7;
  EXPECT_EQ(EnumerateLoadOptions(), EFI_NOT_FOUND);
  EXPECT_TRUE(gBootOptions.empty());
  EXPECT_EQ(gBootOrderDisabledMarker, 0xFFFF);
}

TEST(MoveHiddenOptionsBack, KeepsVisibleOrderAndPutsHiddenBehind) {
  fake::FakeFirmware firmware;
  gBootOptions.clear();
  for (uint16_t n = 1; n <= 4; ++n) {
    BOOT_OPTION option;
    option.number = n;
    // All four options are active, so the hidden flag alone decides about the order.
    option.attributes = kActive;
    gBootOptions.push_back(option);
  }
  gBootOptions[0].attributes |= kHidden;
  gBootOptions[1].attributes |= kHidden;
  // Options 1 and 2 are hidden. The visible 3 and 4 move forward without changing places, and the
  // hidden two follow, which gives {3, 4, 1, 2}.
  uint16_t order[] = {1, 2, 3, 4};
  MoveHiddenOptionsBack(LOAD_OPTION_KIND_BOOT, order, 4);
  EXPECT_EQ(std::vector<uint16_t>(order, order + 4), (std::vector<uint16_t>{3, 4, 1, 2}));
}

// Key#### variables: EFI_KEY_OPTION {KeyData, BootOptionCrc, BootOption, keys}.
std::vector<uint8_t> KeyOption(uint32_t keyData, uint32_t crc, uint16_t option,
                               std::initializer_list<uint16_t> keys) {
  std::vector<uint8_t> bytes;
  // Lowest byte first, the way UEFI stores numbers: 0x40000200 becomes 00 02 00 40. A key in the
  // last argument is a pair, its scan code and then its character.
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(keyData >> (8 * i)));
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(crc >> (8 * i)));
  auto rest = U16Bytes({option});
  auto keyBytes = U16Bytes(keys);
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  bytes.insert(bytes.end(), keyBytes.begin(), keyBytes.end());
  return bytes;
}

TEST_F(BootOptionsTest, KeyOptionsNeedTheirWholeSizeAndAMatchingCrc) {
  auto option = LoadOption(kActive, u"A", FilePath());
  firmware.SetVariable(u"Boot0001", EFI_GLOBAL_VARIABLE_GUID, option);
  uint32_t crc = 0;
  // The checksum covers the whole option variable, so a hot key stops matching when its boot
  // option changes.
  firmware.system()->BootServices->CalculateCrc32(option.data(), option.size(), &crc);
  // Bits 30 and 31 hold the number of keys and bit 9 says that Control is pressed, so this is one
  // key with Control.
  constexpr uint32_t kOneKeyWithControl = (1u << 30) | (1u << 9);
  firmware.SetVariable(u"Key0001", EFI_GLOBAL_VARIABLE_GUID,
                       KeyOption(kOneKeyWithControl, crc, 1, {0x0C, 0}));
  firmware.SetVariable(u"Key0002", EFI_GLOBAL_VARIABLE_GUID,
                       KeyOption(kOneKeyWithControl, crc + 1, 1, {0x0B, 0}));
  // The key data announces three keys but two pairs follow, 8 bytes instead of 12, so the third
  // would lie outside the variable.
  auto threeKeysTwoGiven = KeyOption(3u << 30, crc, 1, {0x0D, 0, 0x0E, 0});
  firmware.SetVariable(u"Key0003", EFI_GLOBAL_VARIABLE_GUID, threeKeysTwoGiven);
  // The fixed part takes 4 + 4 + 2 = 10 bytes, so three bytes are refused before a field is read.
  firmware.SetVariable(u"Key0004", EFI_GLOBAL_VARIABLE_GUID, {1, 2, 3});
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  ASSERT_EQ(gHotKeyList.size(), 1u);
  EXPECT_EQ(gHotKeyList[0].scanCode, 0x0C);
  // The top bit marks the shift state as valid. 0xC is both Control keys, 4 for the right and 8
  // for the left, since the key data does not say which one is meant.
  EXPECT_EQ(gHotKeyList[0].shiftState, 0x80000000u | 0xC);
  EXPECT_EQ(gHotKeyList[0].bootOption, 1);
}

TEST_F(BootOptionsTest, TheKeyListIsBuiltOnItsOwnAndKeyOptionsAreAdvertised) {
  auto option = LoadOption(kActive, u"A", FilePath());
  firmware.SetVariable(u"Boot0001", EFI_GLOBAL_VARIABLE_GUID, option);
  uint32_t crc = 0;
  firmware.system()->BootServices->CalculateCrc32(option.data(), option.size(), &crc);
  auto key = KeyOption(1u << 30, crc, 1, {0x0C, 0});
  firmware.SetVariable(u"Key0001", EFI_GLOBAL_VARIABLE_GUID, key);
  firmware.SetVariable(u"Key0001", kOtherVendor, key);  // read under the global GUID only
  // Has the letter O where digits belong, so it is no Key#### name even though its contents are
  // valid.
  firmware.SetVariable(u"KeyOOO1", EFI_GLOBAL_VARIABLE_GUID, key);
  constexpr uint32_t kRuntime = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  // Already holds 0x300, and the call is expected to add to it rather than replace it.
  firmware.SetVariable(u"BootOptionSupport", EFI_GLOBAL_VARIABLE_GUID, {0x00, 0x03, 0, 0},
                       kRuntime);
  gHotKeyList.push_back({});  // a list of an earlier power-on is dropped

  // Called without EnumerateLoadOptions before it: the key list needs the Key and Boot variables,
  // not the option lists.
  BuildKeyOptionList();
  ASSERT_EQ(gHotKeyList.size(), 1u);
  EXPECT_EQ(gHotKeyList[0].bootOption, 1);
  const fake::Variable* support =
      firmware.GetVariable(u"BootOptionSupport", EFI_GLOBAL_VARIABLE_GUID);
  ASSERT_NE(support, nullptr);
  // Bit 0, the support for key options, is added. The 0x03 in the second byte and the attributes
  // stay as they were.
  EXPECT_EQ(support->data, (std::vector<uint8_t>{0x01, 0x03, 0, 0}));
  EXPECT_EQ(support->attributes, kRuntime);
}

}  // namespace
