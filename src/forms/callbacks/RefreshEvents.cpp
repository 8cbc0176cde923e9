#include "forms/callbacks/RefreshEvents.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "forms/callbacks/ControlRefresh.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"

namespace forms {
namespace {

constexpr size_t kRefreshIdGuidOffset = 2;

struct RefreshEntry {
  EFI_EVENT event = nullptr;
  SETUP_CONTROL_RECORD control{};  // the record's head as it was when the event was made
};
platform::PerBinding<std::vector<std::unique_ptr<RefreshEntry>>> gRefreshEvents;

// The package copy that holds the control's opcode.
platform::ByteReader PackageOf(const SETUP_CONTROL_RECORD& control) {
  for (const HII_HANDLE_RECORD& record : gHandleRecords) {
    if (record.hiiHandle != control.hiiHandle || !record.formsPackage) continue;
    const uint8_t* bytes = record.formsPackage.get();
    const size_t length = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
    const auto at = static_cast<uintptr_t>(control.ifrOpcode);
    const auto base = reinterpret_cast<uintptr_t>(bytes);
    if (at >= base && at < base + length) return {bytes, length};
  }
  return {};
}

// The group named by the first refresh-id opcode in the question's scope.
std::optional<EFI_GUID> RefreshGroupOf(const SETUP_CONTROL_RECORD& control) {
  const platform::ByteReader package = PackageOf(control);
  if (package.size() == 0) return std::nullopt;
  size_t at = static_cast<uintptr_t>(control.ifrOpcode) -
              reinterpret_cast<uintptr_t>(package.bytes().data());
  size_t depth = 0;
  while (auto op = ifr::OpcodeAt(package, at)) {
    if (op->code() == ifr::REFRESH_ID) return op->bytes().Read<EFI_GUID>(kRefreshIdGuidOffset);
    if (op->code() == ifr::END) {
      if (depth <= 1) break;
      --depth;
    } else if (op->opensScope()) {
      ++depth;
    }
    if (depth == 0) break;  // a question without a scope holds nothing
    at += op->length();
  }
  return std::nullopt;
}

bool Registered(const SETUP_CONTROL_RECORD& control) {
  return std::any_of(gRefreshEvents->begin(), gRefreshEvents->end(), [&](const auto& entry) {
    return entry->control.hiiHandle == control.hiiHandle &&
           entry->control.ifrOpcode == control.ifrOpcode &&
           entry->control.conditionOpcode == control.conditionOpcode;
  });
}

platform::PerBinding<RefreshedPageListener> gRefreshedPageListener;

void EFIAPI OnRefreshEvent(EFI_EVENT, void* context) {
  const SETUP_CONTROL_RECORD control = static_cast<RefreshEntry*>(context)->control;
  EFI_STATUS status = RefreshControlValue(control);
  if ((control.flags & SETUP_CONTROL_INTERACTIVE) != 0) {
    RememberPreviousValue(&control);
    status = CallQuestionCallback(control, control.questionId, 0, QUESTION_CHANGING);
  }
  if (RefreshedPageListener listener = gRefreshedPageListener.Get();
      listener != nullptr && status == EFI_SUCCESS)
    listener(control.pageId);
}

}  // namespace

EFI_STATUS RegisterRefreshEvents() {
  EFI_STATUS first = EFI_SUCCESS;
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr) continue;
    for (uint32_t slot = 0; slot < page->controlCount; ++slot) {
      const SETUP_CONTROL_RECORD* control = GetControl(page->controlOffsets[slot]);
      if (control == nullptr || control->hiiHandle == nullptr ||
          (control->flags & SETUP_CONTROL_REFRESH_ID) == 0 || Registered(*control))
        continue;
      const std::optional<EFI_GUID> group = RefreshGroupOf(*control);
      if (!group) continue;
      auto entry = std::make_unique<RefreshEntry>();
      std::memcpy(&entry->control, control, sizeof(entry->control));
      const EFI_STATUS status = platform::BootServices().CreateEventEx(
          EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnRefreshEvent, entry.get(), &*group, &entry->event);
      if (EFI_ERROR(status)) {
        if (!EFI_ERROR(first)) first = status;
        continue;
      }
      gRefreshEvents->push_back(std::move(entry));
    }
  }
  return first;
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
  std::vector<std::unique_ptr<RefreshEntry>>& events = gRefreshEvents.Get();
  std::erase_if(events, [&](const std::unique_ptr<RefreshEntry>& entry) {
    if (handle != nullptr && entry->control.hiiHandle != handle) return false;
    return !EFI_ERROR(platform::BootServices().CloseEvent(entry->event));
  });
}

size_t RefreshEventCount() { return gRefreshEvents->size(); }

void SetRefreshedPageListener(RefreshedPageListener listener) {
  gRefreshedPageListener.Get() = listener;
}

}  // namespace forms
