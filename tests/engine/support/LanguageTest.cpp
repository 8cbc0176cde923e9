#include "engine/support/Language.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Pool.h"
#include "platform/uefi/Guids.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

std::string Best(const char* supported, std::initializer_list<const char*> preferred) {
  platform::PoolPtr<char> best(SelectBestLanguage(supported, preferred));
  return best ? std::string(best.get()) : std::string("(none)");
}

TEST(SelectBestLanguage, AFullMatchWinsElseTheLastSameLanguage) {
  fake::FakeFirmware firmware;
  const char* list = "en-US;fr-FR;zh-Hans";
  struct Case {
    std::initializer_list<const char*> preferred;
    std::string best;
  } cases[] = {
      {{"fr-CA"}, "fr-FR"},
      {{"zh"}, "zh-Hans"},
      {{"en-US"}, "en-US"},
      {{"e"}, "en-US"},               // a prefix of an entry is a match
      {{"de-DE", "fr-FR"}, "fr-FR"},  // the next preferred code when one finds nothing
      {{"de-DE", "it"}, "(none)"},
      {{nullptr, "fr-FR"}, "(none)"},  // the list of preferred codes ends at a null
      {{"de", nullptr, "fr-FR"}, "(none)"},
      {{"fr-FR;en-US"}, "fr-FR"},  // a ';'-list as a code stands for its first entry
      {{list}, "en-US"},
      {{"zh-Hant"}, "zh-Hans"},
  };
  for (const Case& c : cases) EXPECT_EQ(Best(list, c.preferred), c.best) << *c.preferred.begin();
  // A later entry of the same language replaces an earlier one; a full match stops the scan.
  EXPECT_EQ(Best("en-GB;en-AU;fr-FR", {"en-NZ"}), "en-AU");
  EXPECT_EQ(Best("en-GB;en-NZ;en-AU", {"en-NZ"}), "en-NZ");
  EXPECT_EQ(Best("en-GB;en;en-AU", {"en"}), "en-GB");
  EXPECT_EQ(Best("", {"en-US"}), "(none)");
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST(GetPlatformLanguage, ReadsOnceUnlessAskedToReadAgain) {
  fake::FakeFirmware firmware;
  EXPECT_STREQ(GetPlatformLanguage(false), "en-US");  // no variable: the fallback
  firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'f', 'r', '-', 'F', 'R', 0});
  EXPECT_STREQ(GetPlatformLanguage(false), "en-US");
  EXPECT_STREQ(GetPlatformLanguage(true), "fr-FR");
  firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'d', 'e'});  // no terminator
  EXPECT_STREQ(GetPlatformLanguage(true), "de");
  EXPECT_EQ(firmware.LivePoolAllocations(), 1u) << "the earlier copy was freed";
}

TEST(SetCachedLanguage, KeepsOnlyWhatFitsTheCache) {
  fake::FakeFirmware firmware;
  EXPECT_TRUE(SetCachedLanguage("ja-JP"));
  EXPECT_EQ(CachedLanguage(), "ja-JP");
  EXPECT_TRUE(SetCachedLanguage(std::string(39, 'x')));
  EXPECT_FALSE(SetCachedLanguage(std::string(40, 'x')));
  EXPECT_EQ(CachedLanguage(), "");
}

}  // namespace
