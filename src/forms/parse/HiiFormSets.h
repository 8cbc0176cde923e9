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

// Changes of one handle's forms while setup runs, made to the live tables in place of a new
// parse: page ids, control offsets and variable indexes handed out before stay what they were,
// so a page id that a reader kept still names the same page. Nothing happens before the first
// parse. Records move: fetch them again afterwards.
bool FormTablesParsed();
// The handle's form set has pages in the tables.
bool HandleHasPages(EFI_HII_HANDLE handle);
// Parses the handle's form set as the database holds it now and adds its pages after the last
// one. With `reuseRemovedPages`, a form that RemoveHandlePages took out for this handle comes
// back under its old page id when it has as many controls as before. Variables new to the tables
// are added behind the others (the caller grows the caches); DynamicPageCount counts the form set
// when the parse succeeds. ALREADY_STARTED when the handle's pages are in the tables; a package
// that does not parse leaves the tables as they were and gives the parser's status.
EFI_STATUS AddHandlePages(EFI_HII_HANDLE handle, bool reuseRemovedPages);
// Takes the handle's pages and controls out of use: they lose their handle (every reader skips
// them) and keep their ids. NOT_FOUND for a handle whose pages are not in the tables.
EFI_STATUS RemoveHandlePages(EFI_HII_HANDLE handle);
// Forgets the removed pages that no later parse took back; their ids stay taken.
void FinishTableRefresh();
// The engine's own followers of the tables (the refresh events of questions): told before a
// handle's controls leave the tables (a null handle: every control, before the tables are
// freed) and after a handle's pages were added.
struct FORM_TABLE_HOOKS {
  void (*controlsLeaving)(EFI_HII_HANDLE handle) = nullptr;
  void (*pagesAdded)(EFI_HII_HANDLE handle) = nullptr;
};
void SetFormTableHooks(const FORM_TABLE_HOOKS& hooks);

// Grows the variable cache and both default caches to the variable list; each variable from
// `countBefore` on is read from storage into all three.
void GrowCachesForNewVariables(uint32_t countBefore);

}  // namespace forms
