#include "forms/conditions/QuestionChecks.h"

#include "LumoStrings.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/support/HiiString.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace forms {
namespace {

constexpr uint8_t kOkBox = 1;

// The check's own message, from its driver's strings, under the engine's title.
void ShowCheckMessage(const SETUP_CONTROL_RECORD& check, EFI_STRING_ID title) {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) return;
  const EFI_STRING_ID message =
      ifr::IfrOp(ifr::ConditionOpcode(check)).Get<uint16_t>(ifr::kPromptOffset);
  platform::PoolPtr<char16_t> titleText(HiiGetString(OwnHiiHandle(), title, nullptr));
  platform::PoolPtr<char16_t> text(HiiGetString(check.hiiHandle, message, nullptr));
  uint8_t pressed = 0;
  post->ShowMessageDialog(titleText ? titleText.get() : u"", text ? text.get() : u"", kOkBox,
                          &pressed);
}

// The first record of the page of that kind whose check holds.
const SETUP_CONTROL_RECORD* FirstFiring(uint32_t pageId, SETUP_CONTROL_KIND kind,
                                        CONDITION_STATE firing) {
  const SETUP_PAGE_RECORD* page = GetPage(pageId);
  if (page == nullptr || page->hiiHandle == nullptr) return nullptr;
  for (uint32_t slot = 0; slot < page->controlCount; ++slot) {
    const SETUP_CONTROL_RECORD* control = GetControl(page->controlOffsets[slot]);
    if (control == nullptr || control->hiiHandle == nullptr || ControlKind(*control) != kind)
      continue;
    if (GetControlConditionState(*control) == firing) return control;
  }
  return nullptr;
}

}  // namespace

bool CheckInconsistentIf(uint32_t page) {
  const SETUP_CONTROL_RECORD* check =
      FirstFiring(page, SETUP_CONTROL_KIND::INCONSISTENT, CONDITION_INCONSISTENT);
  if (check == nullptr) return false;
  ShowCheckMessage(*check, strings::STR_INCONSISTENCY_ERROR);
  return true;
}

bool CheckNoSubmitIf() {
  for (uint32_t page = 0; page < PageCount(); ++page) {
    const SETUP_CONTROL_RECORD* check =
        FirstFiring(page, SETUP_CONTROL_KIND::NOSUBMIT, CONDITION_NOSUBMIT);
    if (check == nullptr) continue;
    ShowCheckMessage(*check, strings::STR_SUBMIT_ERROR);
    return true;
  }
  return false;
}

}  // namespace forms
