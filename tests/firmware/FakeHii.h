// The HII services of the fake firmware, installed by a test that needs them:
//   FakeFirmware firmware;
//   FakeHii hii(firmware);
// It offers an HII database (NewPackageList, RemovePackageList, ListPackageLists,
// ExportPackageLists, GetPackageListHandle) whose string packages the HII String protocol
// serves (GetString, SetString, NewString, GetLanguages), Configuration Routing's BlockToConfig
// and ConfigToBlock, a Form Browser 2 whose BrowserCallback reads and stores the browser's copy
// of variables the test gave it, and Component Name 2 (or Component Name) on driver handles.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uefi/ComponentName.h"
#include "platform/uefi/FormBrowser.h"
#include "platform/uefi/HiiConfig.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {

// The stored forms that tests hand to the database. The strings of a string package get the
// ids 1, 2, … in order; an empty optional leaves its id out (a skip block).
std::vector<uint8_t> StringPackage(std::string_view language,
                                   const std::vector<std::optional<std::u16string>>& strings);
std::vector<uint8_t> PackageList(const EFI_GUID& guid,
                                 const std::vector<std::vector<uint8_t>>& packages);

class FakeHii {
 public:
  explicit FakeHii(FakeFirmware& firmware);
  ~FakeHii();
  FakeHii(const FakeHii&) = delete;
  FakeHii& operator=(const FakeHii&) = delete;

  static FakeHii& Current();

  EFI_HII_DATABASE_PROTOCOL* database() { return &database_; }
  EFI_HII_STRING_PROTOCOL* strings() { return &strings_; }
  EFI_HII_CONFIG_ROUTING_PROTOCOL* routing() { return &routing_; }
  EFI_FORM_BROWSER2_PROTOCOL* browser() { return &browser_; }

  // Registers a package list as NewPackageList does; null when the database refuses it.
  EFI_HII_HANDLE Add(const std::vector<uint8_t>& packageList, EFI_HANDLE driver = nullptr);
  // Gives the handle other packages, as a driver's update of its package list does; false when
  // the handle or the list is unknown or malformed.
  bool Replace(EFI_HII_HANDLE handle, const std::vector<uint8_t>& packageList);
  // A package list of one string package per language, all with the same ids.
  using LanguageStrings = std::pair<std::string, std::vector<std::optional<std::u16string>>>;
  EFI_HII_HANDLE AddStrings(const std::vector<LanguageStrings>& languages);
  // A string as the database holds it now.
  std::optional<std::u16string> StringAt(EFI_HII_HANDLE handle, std::string_view language,
                                         EFI_STRING_ID id) const;
  size_t PackageListCount() const { return lists_.size(); }

  // When set, GetString answers INVALID_PARAMETER to a size probe without a buffer, as some
  // string services do.
  bool rejectProbeWithoutBuffer = false;

  // The browser's copy of a variable, as BrowserCallback reads and stores it.
  void SetBrowserVariable(const EFI_GUID& vendor, const std::u16string& name,
                          std::vector<uint8_t> data);
  const std::vector<uint8_t>* BrowserVariable(const EFI_GUID& vendor,
                                              const std::u16string& name) const;
  // Every configuration that BrowserCallback was given to store, in order.
  const std::vector<std::u16string>& browserStores() const { return browserStores_; }

  // Installs (once per agent) a component-name interface on the driver handle `agent` that
  // names `controller` (with `child`, or none) in the given languages: RFC 4646 codes separated
  // by ';' for Component Name 2, concatenated ISO 639-2 codes for the older Component Name.
  void AddControllerName(EFI_HANDLE agent, EFI_HANDLE controller, EFI_HANDLE child,
                         std::u16string name, std::string languages = "en-US",
                         bool olderProtocol = false);

  struct Impl;
  struct StringTable;
  struct ListRecord;
  struct NameRecord;

 private:
  friend struct Impl;

  FakeFirmware& firmware_;
  EFI_HII_DATABASE_PROTOCOL database_{};
  EFI_HII_STRING_PROTOCOL strings_{};
  EFI_HII_CONFIG_ROUTING_PROTOCOL routing_{};
  EFI_FORM_BROWSER2_PROTOCOL browser_{};
  std::vector<std::pair<EFI_HANDLE, std::pair<const EFI_GUID*, void*>>> installed_;

  std::vector<std::unique_ptr<ListRecord>> lists_;
  std::map<VariableKey, std::vector<uint8_t>> browserVariables_;
  std::vector<std::u16string> browserStores_;
  std::vector<std::unique_ptr<NameRecord>> names_;
};

}  // namespace fake
