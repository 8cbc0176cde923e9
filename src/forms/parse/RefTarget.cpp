#include "forms/parse/RefTarget.h"

#include <cstring>
#include <optional>

#include "engine/support/HiiString.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/RecordSearch.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/Hii.h"

namespace forms {
namespace {

// REF opcode lengths: REF1 15 bytes, REF2 17, REF3 33, REF4 35; a REF5 is 13 bytes, its link
// an EFI_HII_REF value of 22 bytes.
constexpr size_t kRefFormIdOffset = 13;
constexpr size_t kRefQuestionIdOffset = 15;
constexpr size_t kRefFormSetGuidOffset = 17;
constexpr size_t kRefDevicePathOffset = 33;
constexpr size_t kRef2Over = 16;
constexpr size_t kRef3Over = 32;
constexpr size_t kRef4Length = 35;
constexpr size_t kRef5Length = 13;

// The value a REF5 question holds.
struct __attribute__((packed)) HII_REF_VALUE {
  uint16_t questionId;
  uint16_t formId;
  EFI_GUID formSetGuid;
  EFI_STRING_ID devicePath;
};
static_assert(sizeof(HII_REF_VALUE) == 22);

// What a link names; an empty field means the current one.
struct RefFields {
  uint16_t questionId = 0;
  uint16_t formId = 0;
  EFI_GUID formSetGuid{};
  EFI_STRING_ID devicePath = 0;
};

template <typename T>
T Field(const uint8_t* op, size_t offset) {
  T value;
  std::memcpy(&value, op + offset, sizeof(value));
  return value;
}

bool SameText(const char16_t* a, const char16_t* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// The first page whose form set's driver has this device path, as text.
std::optional<uint32_t> PageByDevicePath(const char16_t* wanted) {
  auto* toText = platform::LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>(
      EFI_DEVICE_PATH_TO_TEXT_PROTOCOL_GUID);
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (toText == nullptr || database == nullptr) return std::nullopt;
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr) continue;
    EFI_HANDLE driver = nullptr;
    if (EFI_ERROR(database->GetPackageListHandle(database, page->hiiHandle, &driver))) continue;
    auto* path =
        platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(driver, EFI_DEVICE_PATH_PROTOCOL_GUID);
    if (path == nullptr) continue;
    platform::PoolPtr<char16_t> text(toText->ConvertDevicePathToText(path, false, false));
    if (text && SameText(text.get(), wanted)) return id;
  }
  return std::nullopt;
}

// The page a link names, or nothing when it names one that is not there.
std::optional<uint32_t> TargetPage(const SETUP_PAGE_RECORD& own, const SETUP_CONTROL_RECORD& c,
                                   const RefFields& ref) {
  uint32_t page = own.pageId;
  if (ref.devicePath != 0) {
    platform::PoolPtr<char16_t> text(HiiGetString(c.hiiHandle, ref.devicePath, nullptr));
    if (!text || text.get()[0] == 0) return own.pageId;
    auto found = PageByDevicePath(text.get());
    if (!found) return std::nullopt;
    page = *found;
  }
  const SETUP_PAGE_RECORD* current = GetPage(page);
  const FORM_SET_INFO* formSet = current ? GetFormSet(current->formSetIndex) : nullptr;
  if (formSet == nullptr) return std::nullopt;
  const EFI_GUID guid =
      ref.formSetGuid != EFI_GUID{} ? ref.formSetGuid : EFI_GUID(formSet->formSetGuid);
  const uint16_t formId = ref.formId != 0 ? ref.formId : current->formId;
  if (guid == EFI_GUID(formSet->formSetGuid) && formId == current->formId) return page;
  auto found = FindPageIdByFormSetGuid(guid, formId);
  if (!found) return std::nullopt;
  return *found;
}

void SetTarget(SETUP_CONTROL_RECORD& control, uint32_t pageId, uint16_t questionId) {
  control.targetPageId = static_cast<uint16_t>(pageId);
  control.refTargetQuestionId = questionId;
}

}  // namespace

void ResolveRefTarget(uint32_t pageId, uint32_t controlOffset) {
  SETUP_CONTROL_RECORD* control = GetControl(controlOffset);
  const SETUP_PAGE_RECORD* page = GetPage(pageId);
  if (control == nullptr || page == nullptr || control->hiiHandle == nullptr ||
      control->ifrOpcode == 0)
    return;
  const auto* op = reinterpret_cast<const uint8_t*>(control->ifrOpcode);
  if (op[0] != ifr::REF) return;
  const size_t length = op[1] & 0x7F;

  if (length == kRef5Length && control->valueWidth == sizeof(HII_REF_VALUE)) {
    // The link is the question's current value.
    HII_REF_VALUE value{};
    if (EFI_ERROR(GetVariableValue(control->variableIndex, ifr::GetVariableOffset(*control),
                                   sizeof(value), &value, false))) {
      SetTarget(*control, pageId, control->prompt);
      return;
    }
    const RefFields ref{value.questionId, value.formId, value.formSetGuid, value.devicePath};
    auto target = TargetPage(*page, *control, ref);
    if (target)
      SetTarget(*control, *target, ref.questionId);
    else
      SetTarget(*control, pageId, control->prompt);
    return;
  }
  // A REF1 keeps the target page parsing found in its own form set.
  if (length > kRef2Over) control->refTargetQuestionId = Field<uint16_t>(op, kRefQuestionIdOffset);
  if (length <= kRef3Over) return;
  // A REF3 names another form set by its GUID, a REF4 also its driver's device path.
  if (length < kRef4Length && Field<EFI_GUID>(op, kRefFormSetGuidOffset) == EFI_GUID{}) return;
  RefFields ref;
  ref.formId = Field<uint16_t>(op, kRefFormIdOffset);
  ref.questionId = Field<uint16_t>(op, kRefQuestionIdOffset);
  ref.formSetGuid = Field<EFI_GUID>(op, kRefFormSetGuidOffset);
  if (length >= kRef4Length) ref.devicePath = Field<EFI_STRING_ID>(op, kRefDevicePathOffset);
  auto target = TargetPage(*page, *control, ref);
  if (!target) {
    // A REF4 whose target is absent stays on its page; a REF3 keeps the target parsing gave.
    if (length >= kRef4Length) SetTarget(*control, pageId, ref.questionId);
    return;
  }
  SetTarget(*control, *target, ref.questionId);
  if (SETUP_PAGE_RECORD* targetPage = GetPage(*target); targetPage && *target != pageId)
    targetPage->parentPageId = static_cast<uint16_t>(pageId);
}

}  // namespace forms
