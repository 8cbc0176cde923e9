// String lookups over the fake HII database: which language a text comes in, and what is left
// when it is missing.
#include "engine/support/HiiString.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/support/Language.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"
#include "tests/firmware/FakeHii.h"

namespace {

constexpr EFI_STRING_ID kName = 1;
constexpr EFI_STRING_ID kGreeting = 2;
constexpr EFI_STRING_ID kEnglishOnly = 3;
constexpr EFI_STRING_ID kMissing = 9;

class HiiStringTest : public ::testing::Test {
 protected:
  void SetPlatformLanguage(const std::string& code) {
    std::vector<uint8_t> value(code.begin(), code.end());
    value.push_back(0);
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, value);
  }

  std::optional<std::u16string> Get(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    const char16_t* language = nullptr) {
    platform::PoolPtr<char16_t> text(HiiGetString(handle, id, language));
    if (!text) return std::nullopt;
    return std::u16string(text.get());
  }

  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
  EFI_HII_HANDLE package = hii.AddStrings({
      {"en-US", {u"English", u"Hello", u"Only English"}},
      {"fr-FR", {u"Fran\u00E7ais", u"Bonjour", std::nullopt}},
      {"zh-Hans", {u"\u4E2D\u6587", u"\u4F60\u597D"}},
  });
};

TEST_F(HiiStringTest, HiiGetStringFallsBackWhereATextIsMissing) {
  SetPlatformLanguage("fr-FR");
  struct Case {
    const char16_t* language;
    EFI_STRING_ID id;
    std::optional<std::u16string> text;
  } cases[] = {
      {nullptr, kGreeting, u"Bonjour"},          // the platform's language
      {u"zh-Hans", kGreeting, u"\u4F60\u597D"},  // the caller's language
      {u"zh", kGreeting, u"\u4F60\u597D"},       // the best match of it
      {u"de-DE", kGreeting, u"Bonjour"},         // no German: the platform's language
      {nullptr, kEnglishOnly, u"Only English"},  // not in French: English
      {u"zh-Hans", kEnglishOnly, u"Only English"},
      {nullptr, kMissing, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(package, c.id, c.language), c.text) << c.id;
  EXPECT_EQ(firmware.LivePoolAllocations(), 1u) << "only the cached platform language";
}

TEST_F(HiiStringTest, HiiGetStringProbesWithABufferWhereTheServiceWantsOne) {
  SetPlatformLanguage("fr-FR");
  hii.rejectProbeWithoutBuffer = true;
  EXPECT_EQ(Get(package, kGreeting), u"Bonjour");
  EXPECT_EQ(Get(package, kEnglishOnly), u"Only English");
  EXPECT_EQ(Get(package, kMissing), u"") << "the probe's empty string";
}

TEST_F(HiiStringTest, HiiGetStringCachesThePlatformLanguageWhenItFits) {
  EXPECT_EQ(Get(package, kGreeting), std::nullopt) << "no PlatformLang, no language";
  SetPlatformLanguage("zh-Hans");
  EXPECT_EQ(Get(package, kGreeting), u"\u4F60\u597D");
  EXPECT_EQ(CachedLanguage(), "zh-Hans");
  SetPlatformLanguage("fr-FR");
  EXPECT_EQ(Get(package, kGreeting), u"\u4F60\u597D") << "the cached language stays";
  EXPECT_TRUE(SetCachedLanguage("fr-FR"));  // as the front end does when the user chooses
  EXPECT_EQ(Get(package, kGreeting), u"Bonjour");

  SetCachedLanguage("");
  SetPlatformLanguage("fr-FR-" + std::string(40, 'x'));  // longer than the cache
  EXPECT_EQ(Get(package, kGreeting), u"Bonjour");
  EXPECT_EQ(CachedLanguage(), "") << "used, not cached";
}

TEST_F(HiiStringTest, TheOwnHandleStandsForTheEnginesPackage) {
  EXPECT_EQ(Get(OwnHiiHandle(), kGreeting, u"en-US"), std::nullopt) << "none registered";
  SetEngineHiiHandle(package);
  EXPECT_EQ(Get(OwnHiiHandle(), kGreeting, u"en-US"), u"Hello");
  UINTN size = 0;
  EXPECT_EQ(ReadHiiString(OwnHiiHandle(), kGreeting, &size, nullptr), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(u"Hello"));
}

TEST_F(HiiStringTest, ReadHiiStringChoosesThePlatformLanguageThenEnglish) {
  struct Case {
    std::optional<std::string> platformLanguage;
    std::u16string text;
  } cases[] = {
      {"fr-FR", u"Bonjour"},
      {"fr", u"Bonjour"},
      {"de-DE", u"Hello"},
      {std::nullopt, u"Hello"},
  };
  for (const Case& c : cases) {
    if (c.platformLanguage)
      SetPlatformLanguage(*c.platformLanguage);
    else
      firmware.variables().clear();
    char16_t text[32];
    UINTN size = sizeof(text);
    ASSERT_EQ(ReadHiiString(package, kGreeting, &size, text), EFI_SUCCESS);
    EXPECT_EQ(std::u16string(text), c.text);
  }
  char16_t text[2];
  UINTN size = sizeof(text);
  EXPECT_EQ(ReadHiiString(package, kGreeting, &size, text), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(u"Hello"));
  EXPECT_EQ(ReadHiiString(package, kMissing, &size, text), EFI_NOT_FOUND);
}

TEST_F(HiiStringTest, ReadHiiStringTakesThePackagesFirstLanguageLast) {
  EFI_HII_HANDLE japanese = hii.AddStrings({{"ja-JP", {u"\u65E5\u672C\u8A9E"}}});
  SetPlatformLanguage("fr-FR");
  char16_t text[8];
  UINTN size = sizeof(text);
  ASSERT_EQ(ReadHiiString(japanese, kName, &size, text), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"\u65E5\u672C\u8A9E");
  EXPECT_EQ(ReadHiiStringInLanguage(japanese, kName, nullptr, &size, text), EFI_NOT_FOUND)
      << "without a language the choice fails";
  EFI_HII_HANDLE empty = hii.AddStrings({});
  EXPECT_EQ(ReadHiiString(empty, kName, &size, text), EFI_NOT_FOUND);
}

TEST_F(HiiStringTest, ReadHiiStringAnyLanguageTriesTheListInTurn) {
  char languages[] = "de-DE;it-IT;fr-FR;en-US";
  char16_t text[16];
  UINTN size = sizeof(text);
  EXPECT_EQ(ReadHiiStringAnyLanguage(languages, hii.strings(), package, kGreeting, &size, text),
            EFI_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"Bonjour");
  char none[] = "de-DE;it-IT";
  EXPECT_EQ(ReadHiiStringAnyLanguage(none, hii.strings(), package, kGreeting, &size, text),
            EFI_INVALID_LANGUAGE);
}

TEST_F(HiiStringTest, ReadHiiLanguagesListsThePackagesLanguages) {
  platform::PoolPtr<char> languages(ReadHiiLanguages(package));
  ASSERT_TRUE(languages);
  EXPECT_STREQ(languages.get(), "en-US;fr-FR;zh-Hans");
  EXPECT_EQ(ReadHiiLanguages(nullptr), nullptr);
}

TEST(HiiGetString, NeedsTheHiiStringService) {
  fake::FakeFirmware firmware;
  EXPECT_EQ(HiiGetString(OwnHiiHandle(), kName, u"en-US"), nullptr);
  UINTN size = 0;
  EXPECT_EQ(ReadHiiString(OwnHiiHandle(), kName, &size, nullptr), EFI_NOT_FOUND);
}

// The package that the build puts into the driver: its texts come back in every language.
TEST(HiiGetString, ReadsTheFirmwaresOwnPackage) {
  std::ifstream file(LUMO_STRING_PACKAGE, std::ios::binary);
  ASSERT_TRUE(file) << LUMO_STRING_PACKAGE;
  std::vector<uint8_t> list((std::istreambuf_iterator<char>(file)), {});
  fake::FakeFirmware firmware;
  fake::FakeHii hii(firmware);
  EFI_HII_HANDLE handle = hii.Add(list);
  ASSERT_NE(handle, nullptr);
  SetEngineHiiHandle(handle);
  struct Case {
    const char16_t* language;
    std::u16string name;
  } cases[] = {
      {u"en-US", u"English"}, {u"de-DE", u"Deutsch"}, {u"zh-Hant", u"\u7E41\u9AD4\u4E2D\u6587"}};
  for (const Case& c : cases) {
    platform::PoolPtr<char16_t> name(HiiGetString(OwnHiiHandle(), kName, c.language));
    ASSERT_TRUE(name);
    EXPECT_EQ(std::u16string(name.get()), c.name);
  }
}

}  // namespace
