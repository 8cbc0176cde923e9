// The engine's run-time form tables: the setup data's records bound to the form sets that the HII
// database holds now, and every other form set parsed live, merged into one set of tables.
#pragma once

#include <optional>
#include <vector>

#include "platform/PerBinding.h"
#include "platform/uefi/Base.h"

namespace forms {

// The vendor of the variable that counts the form sets the last parse built at run time.
inline constexpr EFI_GUID kDynamicPageCountGuid = {
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};

// The page under which the top pages of form sets parsed at run time hang: the page that holds
// the template row of the list of drivers' forms, else the root page.
extern uint16_t gDynamicPagesParent;

// Set while the form browser shows a caller's handles: only they are parsed, each form set is
// admitted whatever its class, and the asked form set (any, when none is asked) opens at the top.
struct FORM_BROWSER_REQUEST {
  std::vector<EFI_HII_HANDLE> handles;
  std::optional<EFI_GUID> formSetGuid;
  bool active() const { return !handles.empty(); }
};
extern platform::PerBinding<FORM_BROWSER_REQUEST> gSendFormRequest;

// Builds the tables from the setup data and the HII database and makes them the live ones; a
// previous parse's tables are freed first. NOT_READY before the setup data is indexed; on
// OUT_OF_RESOURCES the live tables are the setup data's.
EFI_STATUS ParseHiiFormSets();

// Frees the tables and package copies the parse made and points the live tables back at the
// setup data's.
EFI_STATUS FreeParseTables();

// The form sets the last parse built at run time.
uint64_t DynamicPageCount();

}  // namespace forms
