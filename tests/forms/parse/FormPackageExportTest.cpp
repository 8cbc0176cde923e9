#include "forms/parse/FormPackageExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "forms/ifr/IfrOpcode.h"
#include "tests/firmware/FakeHii.h"

namespace forms {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kList = {0x5C0FFEE1, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};

Bytes Package(uint8_t type, Bytes body) {
  const size_t length = body.size() + 4;
  Bytes package = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), type};
  package.insert(package.end(), body.begin(), body.end());
  return package;
}

TEST(FormPackageExportTest, CopiesTheFirstFormsPackageThatOpensWithAFormSet) {
  fake::FakeFirmware firmware;
  fake::FakeHii hii(firmware);
  const Bytes notFormSet = Package(EFI_HII_PACKAGE_FORMS, {ifr::FORM, 2});
  const Bytes forms = Package(EFI_HII_PACKAGE_FORMS, {ifr::FORM_SET, 2, ifr::END, 2});
  const Bytes strings = fake::StringPackage("en-US", {u"English"});
  const Bytes list = fake::PackageList(kList, {strings, forms, notFormSet});
  EFI_HII_HANDLE withForms = hii.Add(list);
  EFI_HII_HANDLE stringsOnly = hii.Add(fake::PackageList(kList, {strings}));
  EFI_HII_HANDLE wrongFirst = hii.Add(fake::PackageList(kList, {notFormSet, forms}));

  uint64_t size = 0;
  FormsPackageCopy copy = ExportFormPackage(withForms, size);
  ASSERT_TRUE(copy.bytes);
  EXPECT_EQ(Bytes(copy.span().begin(), copy.span().end()), forms);
  EXPECT_EQ(size, list.size());
  EXPECT_FALSE(ExportFormPackage(stringsOnly, size).bytes);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(ExportFormPackage(wrongFirst, size).bytes);
  EXPECT_EQ(ListHiiHandles().size(), 3u);
}

}  // namespace
}  // namespace forms
