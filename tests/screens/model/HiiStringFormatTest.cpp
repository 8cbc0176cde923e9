#include "screens/model/HiiStringFormat.h"

#include <gtest/gtest.h>

#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeHii.h"

namespace screens {
namespace {

const std::vector<std::string> kLanguages = {"en-US", "fr-FR", "de-DE", "es-ES", "it-IT",
                                             "ja-JP", "zh-CN", "ko-KR", "ru-RU"};

decltype(EFI_HII_STRING_PROTOCOL::SetString) gOriginalSetString = nullptr;
int gSetStringCalls = 0;

EFI_STATUS EFIAPI FailThirdSet(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list,
                               EFI_STRING_ID id, const char* language, const char16_t* text,
                               const EFI_FONT_INFO* font) {
  if (++gSetStringCalls == 3) return EFI_OUT_OF_RESOURCES;
  return gOriginalSetString(self, list, id, language, text, font);
}

class HiiStringFormatTest : public ::testing::Test {
 protected:
  EFI_HII_HANDLE AddNineLanguages() {
    std::vector<fake::FakeHii::LanguageStrings> packages;
    for (const std::string& language : kLanguages) packages.push_back({language, {u"old"}});
    return hii.AddStrings(packages);
  }

  fake::FakeFirmware firmware;
  fake::FakeHii hii{firmware};
};

TEST_F(HiiStringFormatTest, SetsTheTextInEveryLanguage) {
  EFI_HII_HANDLE handle = AddNineLanguages();
  EXPECT_EQ(SetHiiStringF(handle, 1, u"Version %d.%02x", 2, 0x17), EFI_SUCCESS);
  for (const std::string& language : kLanguages)
    EXPECT_EQ(hii.StringAt(handle, language, 1), u"Version 2.17") << language;
}

// A failed set stops there and is what the caller hears of.
TEST_F(HiiStringFormatTest, AFailedLanguageIsReportedAndTheRestKeepTheirText) {
  EFI_HII_HANDLE handle = AddNineLanguages();
  gOriginalSetString = hii.strings()->SetString;
  gSetStringCalls = 0;
  hii.strings()->SetString = FailThirdSet;
  EXPECT_EQ(SetHiiStringF(handle, 1, u"new"), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(hii.StringAt(handle, "en-US", 1), u"new");
  EXPECT_EQ(hii.StringAt(handle, "fr-FR", 1), u"new");
  for (size_t i = 2; i < kLanguages.size(); ++i)
    EXPECT_EQ(hii.StringAt(handle, kLanguages[i], 1), u"old") << kLanguages[i];
}

TEST_F(HiiStringFormatTest, AnUnknownHandleReportsTheLanguageQuery) {
  int unknown = 0;
  EXPECT_TRUE(EFI_ERROR(SetHiiStringF(reinterpret_cast<EFI_HII_HANDLE>(&unknown), 1, u"x")));
}

}  // namespace
}  // namespace screens
