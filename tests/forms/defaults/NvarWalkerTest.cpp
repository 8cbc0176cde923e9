// The reader of stored default images: names in both encodings, GUIDs in the record or the
// table, update chains, checksums, and images whose fields lie about their sizes.
#include <gtest/gtest.h>

#include <string>

#include "forms/defaults/NvarWalker.h"
#include "tests/forms/defaults/NvarImage.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kVendor = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
constexpr EFI_GUID kOther = {
    0x66666666, 0x7777, 0x8888, {0x99, 0x99, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}};

// GetVariable over the image, as the default caches use it.
std::optional<Bytes> Lookup(const Bytes& image, const char16_t* name, const EFI_GUID& guid) {
  NVAR_WALKER walker;
  InitNvarWalker(walker, image, 0);
  UINTN size = 0;
  EFI_STATUS status = GetNvarVariable(name, &guid, &size, nullptr, walker);
  if (status == EFI_SUCCESS) return Bytes{};
  if (status != EFI_BUFFER_TOO_SMALL) return std::nullopt;
  Bytes data(size);
  EXPECT_EQ(GetNvarVariable(name, &guid, &size, data.data(), walker), EFI_SUCCESS);
  return data;
}

TEST(NvarWalker, FindsVariablesByNameAndGuidInEitherForm) {
  NvarImage image;
  image.Add(u"Setup", kVendor, {1, 2, 3});
  image.Add(u"Setup", kOther, {4}, {.asciiName = true, .guidInRecord = false, .guidIndex = 1});
  image.Add(u"Fan", kVendor, {5, 6}, {.guidInRecord = false, .guidIndex = 0});
  image.AddTableGuid(kVendor);
  image.AddTableGuid(kOther);
  Bytes built = image.Build();

  EXPECT_EQ(Lookup(built, u"Setup", kVendor), (Bytes{1, 2, 3}));
  EXPECT_EQ(Lookup(built, u"Setup", kOther), (Bytes{4}));
  EXPECT_EQ(Lookup(built, u"Fan", kVendor), (Bytes{5, 6}));
  EXPECT_EQ(Lookup(built, u"Set", kVendor), std::nullopt);
  EXPECT_EQ(Lookup(built, u"Fan", kOther), std::nullopt);
}

TEST(NvarWalker, AnUpdateChainGivesItsLastData) {
  NvarImage image;
  size_t first = image.Add(u"Setup", kVendor, {1});
  image.Add(u"Other", kVendor, {9});
  size_t second = image.Update(first, {2});
  image.Update(second, {3, 3});
  EXPECT_EQ(Lookup(image.Build(), u"Setup", kVendor), (Bytes{3, 3}));
  EXPECT_EQ(Lookup(image.Build(), u"Other", kVendor), (Bytes{9}));
}

TEST(NvarWalker, ChecksumsAreHonoured) {
  NvarImage image;
  size_t record = image.Add(u"Setup", kVendor, {1, 2}, {.checksum = true});
  Bytes built = image.Build();
  EXPECT_EQ(Lookup(built, u"Setup", kVendor), (Bytes{1, 2, built[record + 26 + 12 + 2]}));
  built[record + 26 + 12] ^= 1;  // one data byte changed
  EXPECT_EQ(Lookup(built, u"Setup", kVendor), std::nullopt);
}

TEST(NvarWalker, AnErasedFirstRecordMakesTheImageEmpty) {
  NvarImage image;
  image.Add(u"Setup", kVendor, {1}, {.flags = kNvarErased});
  image.Add(u"Fan", kVendor, {2});
  EXPECT_EQ(Lookup(image.Build(), u"Fan", kVendor), std::nullopt);
}

TEST(NvarWalker, RecordsThatLieAboutTheirFieldsAreNotRead) {
  struct Damage {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // The record under test is the second one; "Setup" in UTF-16 ends at 26 + 12.
  for (const Damage& damage : {
           Damage{"size past the end", 4, 0xF0},
           Damage{"size of 10", 4, 10},
           Damage{"next behind itself", 6, 2},
           Damage{"next past the end", 8, 0x10},
           Damage{"name without its NUL", 4, 26 + 10},
           Damage{"GUID index outside the image", 10, 200},
       }) {
    NvarImage image;
    image.Add(u"Keep", kVendor, {7});
    size_t record = image.Add(u"Setup", kVendor, {1, 2}, {.guidInRecord = damage.at != 10});
    if (damage.at == 10) image.AddTableGuid(kVendor);
    Bytes built = image.Build();
    built[record + damage.at] = damage.value;
    if (damage.at == 4) built[record + 5] = 0;
    if (damage.at == 6) built[record + 7] = built[record + 8] = 0;
    EXPECT_EQ(Lookup(built, u"Setup", kVendor), std::nullopt) << damage.what;
    EXPECT_EQ(Lookup(built, u"Keep", kVendor), (Bytes{7})) << damage.what;
  }
}

TEST(NvarWalker, GetVariableArgumentsAreChecked) {
  NvarImage image;
  image.Add(u"Setup", kVendor, {1});
  Bytes built = image.Build();
  NVAR_WALKER walker;
  InitNvarWalker(walker, built, 0);
  UINTN size = 1;
  EXPECT_EQ(GetNvarVariable(nullptr, &kVendor, &size, nullptr, walker), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetNvarVariable(u"Setup", nullptr, &size, nullptr, walker), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetNvarVariable(u"Setup", &kVendor, nullptr, nullptr, walker), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetNvarVariable(u"Setup", &kVendor, &size, nullptr, walker), EFI_INVALID_PARAMETER);
}

}  // namespace
}  // namespace forms::test
