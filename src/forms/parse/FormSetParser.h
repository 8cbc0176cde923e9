// Parses one form set's forms package into pages, controls, variables and its form-set record.
#pragma once

#include <span>
#include <vector>

#include "forms/parse/FormTable.h"
#include "forms/parse/QuestionDetails.h"
#include "forms/parse/VarStoreMap.h"

namespace forms {

inline constexpr EFI_GUID EFI_HII_PLATFORM_SETUP_FORMSET_GUID = {
    0x93039971, 0x8545, 0x4B04, {0xB4, 0x5E, 0x32, 0xEB, 0x83, 0x26, 0x04, 0x0E}};
inline constexpr EFI_GUID EFI_HII_DRIVER_HEALTH_FORMSET_GUID = {
    0xF22FC20C, 0x8CF4, 0x45EB, {0x8E, 0x06, 0xAD, 0x4E, 0x50, 0xB9, 0x5D, 0xD3}};
inline constexpr EFI_GUID EFI_HII_USER_CREDENTIAL_FORMSET_GUID = {
    0x337F4407, 0x5AEE, 0x4B83, {0xB7, 0xA2, 0x4E, 0xAD, 0xCA, 0x30, 0x88, 0xCD}};
inline constexpr EFI_GUID kStandardFormGuid = {
    0x3BD2F4EC, 0xE524, 0x46E4, {0xA9, 0xD8, 0x51, 0x01, 0x17, 0x42, 0x55, 0x62}};

// What a parse appends to besides the tables, and the rules it follows.
struct FormSetParseContext {
  explicit FormSetParseContext(FormTableBuilder& builder) : tables(builder) {}

  FormTableBuilder& tables;
  // Form sets the setup data covers: their top forms keep the setup data's place.
  std::span<const EFI_GUID> coveredGuids;
  // Set while the browser shows a caller's handles: every form set is admitted, and only the
  // asked form set's top page (any one's when none is asked) is listed at the top.
  bool sendForm = false;
  std::optional<EFI_GUID> sendFormGuid;
  // The page under which the top pages of form sets parsed at run time hang.
  uint16_t dynamicPagesParent = 0;
  // The root page's entries: offsets of the controls added for each form set parsed.
  std::vector<uint32_t> rootControls;
  uint32_t rootEntryCount = 0;
};

// The package is the handle's whole forms package, header included. Returns SUCCESS;
// VOLUME_CORRUPTED for a package whose lengths or scopes do not hold together (nothing is
// appended then); UNSUPPORTED for a package that is not a forms package or does not begin with a
// form set; ABORTED for a form set of a class the engine does not show, or a driver-health form
// set outside the browser (its pages are built all the same); INVALID_PARAMETER for a FORM_MAP
// too short for a method; OUT_OF_RESOURCES.
EFI_STATUS ParseFormSet(FormSetParseContext& context, EFI_HII_HANDLE handle,
                        std::span<const uint8_t> package);

}  // namespace forms
