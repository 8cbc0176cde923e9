/*
 * Checks how a handle's forms package is copied out of the HII database. The first test uses the
 * fake database with well-formed packages; the second installs a protocol whose export function
 * returns the bytes in gExported, so that damaged lists reach the same code. In both, a refused
 * list gives no copy and a reported size of 0.
 */
#include "forms/parse/FormPackageExport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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
  // The first forms package decides: here it opens with a FORM, so no copy comes back although a
  // valid package follows it.
  EFI_HII_HANDLE wrongFirst = hii.Add(fake::PackageList(kList, {notFormSet, forms}));

  uint64_t size = 0;
  FormsPackageCopy copy = ExportFormPackage(withForms, size);
  ASSERT_TRUE(copy.bytes);
  EXPECT_EQ(Bytes(copy.span().begin(), copy.span().end()), forms);
  // The reported size is that of the whole package list, not of the copied package.
  EXPECT_EQ(size, list.size());
  EXPECT_FALSE(ExportFormPackage(stringsOnly, size).bytes);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(ExportFormPackage(wrongFirst, size).bytes);
  EXPECT_EQ(ListHiiHandles().size(), 3u);
}

// A database that exports whatever bytes the test gives, as a driver's broken list would be.
Bytes gExported;
// Follows the protocol's two-call pattern: a buffer that is too small gets the needed size back,
// and a large enough one gets the bytes. The handle is ignored, so the test can pass nullptr.
EFI_STATUS EFIAPI ExportGiven(const EFI_HII_DATABASE_PROTOCOL*, EFI_HII_HANDLE, UINTN* size,
                              EFI_HII_PACKAGE_LIST_HEADER* buffer) {
  if (*size < gExported.size()) {
    *size = gExported.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, gExported.data(), gExported.size());
  *size = gExported.size();
  return EFI_SUCCESS;
}

TEST(FormPackageExportTest, ListsWithZeroOrOverrunningLengthsGiveNoCopy) {
  fake::FakeFirmware firmware;
  EFI_HII_DATABASE_PROTOCOL database{};
  database.ExportPackageLists = ExportGiven;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(firmware.Install(&handle, EFI_HII_DATABASE_PROTOCOL_GUID, &database), EFI_SUCCESS);

  const Bytes forms = Package(EFI_HII_PACKAGE_FORMS, {ifr::FORM_SET, 2, ifr::END, 2});
  const Bytes good = fake::PackageList(kList, {forms});
  // A list header is 20 bytes, a GUID and then the list length at 16, so the first package's
  // length starts at 20. Writing 0x40 there claims 64 bytes for a package of 8.
  auto withByte = [&](size_t at, uint8_t value) {
    Bytes bytes = good;
    bytes[at] = value;
    return bytes;
  };
  const Bytes cut(good.begin(), good.end() - 2);  // the list claims more than was exported
  const struct {
    const char* name;
    Bytes list;
  } cases[] = {
      {"list longer than the export", cut},
      {"package of length 0", withByte(20, 0)},
      {"package past the list", withByte(20, 0x40)},
      {"list length below its header", withByte(16, 4)},
  };
  // Starts at 1 so that the first case shows the reset to 0.
  uint64_t size = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gExported = c.list;
    EXPECT_FALSE(ExportFormPackage(nullptr, size).bytes);
    EXPECT_EQ(size, 0u);
  }
  // The undamaged list passes through the same fake, so the refusals above come from the damage.
  gExported = good;
  EXPECT_TRUE(ExportFormPackage(nullptr, size).bytes);
}

}  // namespace
}  // namespace forms
