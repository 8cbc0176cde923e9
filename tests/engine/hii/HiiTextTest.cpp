// Text width from the font's glyphs, colour escapes, and strings set in the best language.
#include <gtest/gtest.h>

#include "engine/hii/ColourEscape.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/hii/SetHiiString.h"
#include "engine/hii/TextWidth.h"
#include "engine/hii/VersionStrings.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/support/HiiString.h"
#include "platform/uefi/Guids.h"
#include "tests/firmware/FakeHii.h"
#include "tests/firmware/FakeHiiFont.h"

namespace {

constexpr EFI_GUID kListGuid = {
    0x3C1A0B52, 0x77D0, 0x4E11, {0x9A, 0x41, 0x0B, 0x6E, 0x2D, 0x5F, 0x13, 0x88}};

class HiiTextTest : public testing::Test {
 protected:
  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  fake::FakeHiiFont font{firmware};
};

TEST_F(HiiTextTest, WidthIsNineteenUnitsPerNarrowColumn) {
  EXPECT_EQ(MeasureStringWidth(u"0123456789"), 190u);
  font.wide = {u'\x4E00', u'\x4E01'};
  EXPECT_EQ(MeasureStringWidth(u"\x4E00\x4E01"), 76u);
  EXPECT_EQ(MeasureStringWidth(nullptr), 0u);
  EXPECT_EQ(MeasureStringWidth(u""), 0u);
}

TEST_F(HiiTextTest, EachGlyphIsFetchedOnce) {
  MeasureStringWidth(u"aaaa");
  EXPECT_EQ(font.glyphRequests, 1u);
  MeasureStringWidth(u"ab");
  EXPECT_EQ(font.glyphRequests, 2u);
}

TEST_F(HiiTextTest, AGlyphWiderThan127PixelsAddsItsWholeWidth) {
  font.wide = {u'W'};
  font.wideWidth = 200;
  EXPECT_EQ(MeasureStringWidth(u"Wa"), (200u + 8u) / 8u * 19u);
}

TEST_F(HiiTextTest, AMissingGlyphMeasuresAsASpaceAndAFailureEndsTheMeasure) {
  font.missing = {u'?'};
  font.wide = {u' '};
  EXPECT_EQ(MeasureStringWidth(u"?a"), 3u * 19u);
  font.failing = {u'!'};
  EXPECT_EQ(MeasureStringWidth(u"ab!cd"), 2u * 19u);
}

struct EscapeCase {
  const char16_t* text;
  uint32_t result;
  uint8_t first, second, last;
};

TEST(ColourEscape, SequencesGiveTheirThreeNumbers) {
  constexpr uint8_t unset = kColourNumberUnset;
  const EscapeCase cases[] = {
      {u"\x1b[1;33;m", 7, 1, 33, unset},
      {u"\x1b[0;37;40m", 9, 0, 37, 40},
      {u"\x1b[m", 2, unset, unset, unset},
      {u"\x1b[44m", 4, unset, unset, 44},
      {u"plain", 0, unset, unset, unset},
      {u"\x1b[1;33;4000000m", 0, 1, 33, unset},  // no 'm' within ten characters
      {u"\x1b[1x", 0, unset, unset, unset},
      {u"\x1b", 0, unset, unset, unset},
  };
  for (const EscapeCase& c : cases) {
    uint8_t first = 0, second = 0, last = 0;
    EXPECT_EQ(ParseAnsiColourEscape(c.text, &first, &second, &last), c.result);
    if (c.result == 0) continue;
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(last, c.last);
  }
}

TEST_F(HiiTextTest, SetHiiStringUsesThePackagesBestLanguage) {
  auto list = fake::PackageList(kListGuid, {fake::StringPackage("en-US", {u"Hello"}),
                                            fake::StringPackage("fr-FR", {u"Bonjour"})});
  EFI_HII_HANDLE package = hii.Add(list);
  EXPECT_EQ(SetHiiString(package, 1, u"fr", u"Salut"), 1);
  EXPECT_EQ(hii.StringAt(package, "fr-FR", 1), u"Salut");
  EXPECT_EQ(hii.StringAt(package, "en-US", 1), u"Hello");

  uint16_t added = SetHiiString(package, 0, u"en-US", u"New");
  ASSERT_NE(added, kNoStringId);
  EXPECT_EQ(hii.StringAt(package, "en-US", added), u"New");

  EXPECT_EQ(SetHiiString(package, 1, u"de-DE", u"Hallo"), kNoStringId);
  EXPECT_EQ(SetHiiString(package, 1, u"en-US", nullptr), kNoStringId);
}

// The numbers are the build's: 0x2, 0x17, 0x1246 and the year 2018 read as hexadecimal digits.
TEST_F(HiiTextTest, VersionStringsShowNumbersInEveryLanguage) {
  EXPECT_EQ(YearAsHexDigits(2024), 0x2024u);
  const auto strings = [](const char16_t* name) {
    return std::vector<std::optional<std::u16string>>{name, u"Lumo", u"Title (C) %04x",
                                                      u"Version %x.%02x.%04x. (C) %04x"};
  };
  auto list = fake::PackageList(kListGuid, {fake::StringPackage("en-US", strings(u"English")),
                                            fake::StringPackage("fr-FR", strings(u"French"))});
  SetEngineHiiHandle(hii.Add(list));
  FormatVersionStrings();
  for (const char* language : {"en-US", "fr-FR"}) {
    EXPECT_EQ(hii.StringAt(EngineHiiHandle(), language, 4), u"Version 2.17.1246. (C) 2018");
    EXPECT_EQ(hii.StringAt(EngineHiiHandle(), language, 3), u"Title (C) 2018");
  }
  SetEngineHiiHandle(nullptr);
}

// The platform's own languages keep their places and our translations that it leaves out
// follow, each named as the package names it, so every translation can be chosen.
TEST_F(HiiTextTest, TheLanguageListAddsOurTranslationsThatThePlatformLeavesOut) {
  const auto strings = [](const char16_t* name) {
    return std::vector<std::optional<std::u16string>>{name};
  };
  auto list =
      fake::PackageList(kListGuid, {fake::StringPackage("en-US", strings(u"English")),
                                    fake::StringPackage("de-DE", strings(u"Deutsch")),
                                    fake::StringPackage("fr-FR", strings(u"Fran\u00e7ais")),
                                    fake::StringPackage("ja-JP", strings(u"\u65e5\u672c"))});
  SetEngineHiiHandle(hii.Add(list));
  const std::string codes = "en;fr;en-US;fr-FR";
  firmware.SetVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE_GUID,
                       std::vector<uint8_t>(codes.c_str(), codes.c_str() + codes.size() + 1));
  BuildPlatformLanguageList();
  std::vector<std::u16string> listed, names;
  for (const PLATFORM_LANGUAGE_ENTRY& entry : gPlatformLanguages) {
    listed.push_back(entry.code);
    names.push_back(entry.name);
  }
  EXPECT_EQ(listed,
            (std::vector<std::u16string>{u"en", u"fr", u"en-US", u"fr-FR", u"de-DE", u"ja-JP"}));
  EXPECT_EQ(names[4], u"Deutsch");
  EXPECT_EQ(names[5], u"\u65e5\u672c");
  EXPECT_EQ(std::string(gPlatformLanguages[5].asciiCode.data()), "ja-JP");
  gPlatformLanguages.clear();
  SetEngineHiiHandle(nullptr);
}

// A language chosen in setup that the platform dropped at its start comes back; one the platform
// lists itself, or one our package does not carry, is left to the platform.
TEST_F(HiiTextTest, AChosenLanguageThePlatformDroppedIsGivenBack) {
  const auto bytes = [](const std::string& text) {
    return std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1);
  };
  auto list = fake::PackageList(kListGuid, {fake::StringPackage("en-US", {u"English"}),
                                            fake::StringPackage("ja-JP", {u"\u65e5\u672c"})});
  SetEngineHiiHandle(hii.Add(list));
  firmware.SetVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE_GUID, bytes("en;fr;en-US"));
  const auto platformLang = [&] {
    const auto* stored = firmware.GetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID);
    return stored == nullptr ? std::string()
                             : std::string(stored->data.begin(), stored->data.end());
  };
  struct Case {
    std::string now, kept, after;
  };
  for (const Case& c :
       {Case{"en", "ja-JP", std::string("ja-JP", 6)}, Case{"fr", "ja-JP", std::string("ja-JP", 6)},
        Case{"en", "fr", std::string("en", 3)}, Case{"en", "ko-KR", std::string("en", 3)}}) {
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, bytes(c.now));
    KeepChosenLanguage(c.kept.c_str(), c.kept.size() + 1);
    RestoreChosenLanguage();
    EXPECT_EQ(platformLang(), c.after) << c.now << " " << c.kept;
  }
  SetEngineHiiHandle(nullptr);
}

}  // namespace
