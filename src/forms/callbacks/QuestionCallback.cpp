#include "forms/callbacks/QuestionCallback.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/hii/HiiProtocols.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/hii/SetHiiString.h"
#include "engine/support/HiiString.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/ControlValueSize.h"
#include "forms/cache/DateTimeValue.h"
#include "forms/cache/VariableCache.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/expr/HiiValue.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "forms/save/SaveState.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"

namespace forms {
namespace {

constexpr size_t kOneOfFlagsOffset = 13;
constexpr size_t kActionConfigOffset = 13;
constexpr size_t kOrderedListMaxContainersOffset = 13;

// Bytes that held a typed secret are overwritten before they are let go.
void Wipe(std::vector<uint8_t>& bytes) {
  volatile uint8_t* data = bytes.data();
  for (size_t i = 0; i < bytes.size(); ++i) data[i] = 0;
  bytes.clear();
}
void Wipe(std::u16string& text) {
  volatile char16_t* data = text.data();
  for (size_t i = 0; i < text.size(); ++i) data[i] = 0;
  text.clear();
}

struct RememberedValue {
  std::vector<uint8_t> bytes;
  bool held = false;
  void Forget() {
    Wipe(bytes);
    held = false;
  }
};
platform::PerBinding<RememberedValue> gPreviousValue;
platform::PerBinding<RememberedValue> gChangingValue;
platform::PerBinding<BrowserActionRequestHandler> gActionRequestHandler;

std::optional<EFI_BROWSER_ACTION> BrowserActionFor(UINTN request) {
  switch (request) {
    case QUESTION_CHANGING:
      return EFI_BROWSER_ACTION_CHANGING;
    case QUESTION_RETRIEVE:
      return EFI_BROWSER_ACTION_RETRIEVE;
    case QUESTION_FORM_OPEN:
      return EFI_BROWSER_ACTION_FORM_OPEN;
    case QUESTION_FORM_CLOSE:
      return EFI_BROWSER_ACTION_FORM_CLOSE;
    case QUESTION_DEFAULT_STANDARD:
      return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case QUESTION_DEFAULT_MANUFACTURING:
      return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
    default:
      return std::nullopt;
  }
}

EFI_STATUS FindConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL** access) {
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  EFI_HII_DATABASE_PROTOCOL* database = HiiProtocols().database;
  EFI_HANDLE driver = nullptr;
  status = database->GetPackageListHandle(database, handle, &driver);
  if (EFI_ERROR(status)) return status;
  *access = platform::HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(
      driver, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID);
  return *access == nullptr || (*access)->Callback == nullptr ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

EFI_STATUS ActOnRequest(EFI_BROWSER_ACTION_REQUEST request) {
  if (request == EFI_BROWSER_ACTION_REQUEST_NONE) return EFI_SUCCESS;
  BrowserActionRequestHandler handler = gActionRequestHandler.Get();
  if (handler == nullptr) {
    platform::TraceHex("forms: browser action request without a handler ", request);
    return EFI_SUCCESS;
  }
  return handler(request);
}

EFI_STATUS CallAccess(EFI_HII_CONFIG_ACCESS_PROTOCOL& access, uint16_t questionId, uint8_t type,
                      EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action) {
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  EFI_STATUS status;
  {
    RoutingCallScope routing;
    bool& inCallbacks = gInQuestionCallbacks.Get();
    const bool outer = inCallbacks;
    inCallbacks = true;
    status = access.Callback(&access, action, questionId, type, value, &request);
    gInQuestionCallbacks.Get() = outer;
  }
  if (EFI_ERROR(status)) return status;
  return ActOnRequest(request);
}

// Bytes the question's value takes in its variable.
UINTN ValueWidth(const SETUP_CONTROL_RECORD& control, const ifr::IfrOp& op) {
  if (op.code() != ifr::ORDERED_LIST) return ifr::GetQuestionWidth(op.data());
  const std::optional<OptionValueType> option = GetOptionValueType(control);
  const UINTN element = option ? option->size : 1;
  if (gOrderedListItemCount.Get() != 0) return gOrderedListItemCount.Get() * element;
  if (control.recordValueWidth != 0) return control.recordValueWidth;
  return op.Get<uint8_t>(kOrderedListMaxContainersOffset) * element;
}

std::vector<uint8_t> ReadValueBytes(const SETUP_CONTROL_RECORD& control, UINTN width) {
  std::vector<uint8_t> bytes(width);
  if (width != 0 && control.variableIndex != kNoVariable)
    GetVariableValue(control.variableIndex, ifr::GetVariableOffset(control), width, bytes.data(),
                     false);
  return bytes;
}

// The callback's value area: at least the union, more for a list.
class CallbackValue {
 public:
  explicit CallbackValue(size_t bytes)
      : words_((std::max(bytes, sizeof(EFI_IFR_TYPE_VALUE)) + 7) / 8) {}
  ~CallbackValue() {
    volatile uint64_t* data = words_.data();
    for (size_t i = 0; i < words_.size(); ++i) data[i] = 0;
  }
  CallbackValue(const CallbackValue&) = delete;
  CallbackValue& operator=(const CallbackValue&) = delete;

  EFI_IFR_TYPE_VALUE* value() { return reinterpret_cast<EFI_IFR_TYPE_VALUE*>(words_.data()); }
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words_.data()); }
  void Zero() { std::memset(words_.data(), 0, words_.size() * 8); }

  uint8_t type = IFR_TYPE_UNDEFINED;
  EFI_STRING_ID addedString = kNoStringId;  // the string the engine made in the driver's package

 private:
  std::vector<uint64_t> words_;
};

std::u16string TextOf(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  return text;
}

// The type and value the driver is given for the question; false for an opcode that has none.
bool FillValue(const SETUP_CONTROL_RECORD& control, const ifr::IfrOp& op,
               std::vector<uint8_t>& bytes, CallbackValue& value) {
  switch (op.code()) {
    case ifr::ONE_OF:
    case ifr::NUMERIC:
      value.type = op.Get<uint8_t>(kOneOfFlagsOffset) & ifr::kNumericSizeMask;
      break;
    case ifr::CHECKBOX:
      value.type = IFR_TYPE_BOOLEAN;
      break;
    case ifr::ORDERED_LIST:
      value.type = IFR_TYPE_BUFFER;
      break;
    case ifr::DATE:
    case ifr::TIME: {
      EFI_TIME time{};
      GetDateTimeValue(control, &time);
      value.type = op.code() == ifr::DATE ? IFR_TYPE_DATE : IFR_TYPE_TIME;
      if (op.code() == ifr::DATE)
        value.value()->date = {time.Year, time.Month, time.Day};
      else
        value.value()->time = {time.Hour, time.Minute, time.Second};
      return true;
    }
    case ifr::PASSWORD:
    case ifr::STRING: {
      value.type = IFR_TYPE_STRING;
      std::u16string text = TextOf(bytes);
      value.addedString = AddStringInAllLanguages(control.hiiHandle, text.c_str());
      Wipe(text);
      value.value()->string = value.addedString;
      return true;
    }
    case ifr::ACTION:
      value.type = IFR_TYPE_OTHER;
      value.value()->string = op.Get<uint16_t>(kActionConfigOffset);
      return true;
    case ifr::REF:
      value.type = IFR_TYPE_REF;
      return true;
    default:
      return false;
  }
  std::memcpy(value.bytes(), bytes.data(), bytes.size());
  return true;
}

// What the driver left in the value, stored back into the cache.
void WriteBack(const SETUP_CONTROL_RECORD& control, const ifr::IfrOp& op,
               const std::vector<uint8_t>& given, CallbackValue& value) {
  const uint32_t index = control.variableIndex;
  const UINTN offset = ifr::GetVariableOffset(control);
  switch (op.code()) {
    case ifr::ACTION:
    case ifr::REF:
      return;
    case ifr::PASSWORD:
    case ifr::STRING: {
      // The engine's own password questions store an encoded copy, which their control makes.
      if (GetPasswordControlState(control) || index == kNoVariable) return;
      std::vector<uint8_t> stored(given.size());
      platform::PoolPtr<char16_t> text(
          HiiGetString(control.hiiHandle, value.value()->string, nullptr));
      for (size_t i = 0; text && text.get()[i] != 0 && 2 * i + 1 < stored.size(); ++i) {
        stored[2 * i] = static_cast<uint8_t>(text.get()[i]);
        stored[2 * i + 1] = static_cast<uint8_t>(text.get()[i] >> 8);
      }
      if (text) std::memset(text.get(), 0, 2 * std::char_traits<char16_t>::length(text.get()));
      if (!stored.empty()) SetVariableValueSilently(index, offset, stored.size(), stored.data());
      Wipe(stored);
      return;
    }
    case ifr::DATE:
    case ifr::TIME: {
      EFI_TIME time{};
      GetDateTimeValue(control, &time);
      EFI_TIME left = time;
      if (op.code() == ifr::DATE) {
        left.Year = value.value()->date.Year;
        left.Month = value.value()->date.Month;
        left.Day = value.value()->date.Day;
      } else {
        left.Hour = value.value()->time.Hour;
        left.Minute = value.value()->time.Minute;
        left.Second = value.value()->time.Second;
      }
      // The clock moves on while the driver is asked: it is set only when the driver changed it.
      if (std::memcmp(&left, &time, sizeof(time)) != 0) SetDateTimeValue(control, left);
      return;
    }
    default:
      if (index != kNoVariable && !given.empty())
        SetVariableValueSilently(index, offset, given.size(), value.bytes());
      return;
  }
}

bool SendsChanged(uint8_t code) {
  switch (code) {
    case ifr::ONE_OF:
    case ifr::CHECKBOX:
    case ifr::NUMERIC:
    case ifr::PASSWORD:
    case ifr::ACTION:
    case ifr::DATE:
    case ifr::TIME:
    case ifr::STRING:
    case ifr::ORDERED_LIST:
      return true;
    default:
      return false;
  }
}

void ForgetRememberedValues() {
  gPreviousValue->Forget();
  gChangingValue->Forget();
}

EFI_STATUS CallWithValue(const SETUP_CONTROL_RECORD& control, const ifr::IfrOp& op,
                         uint16_t questionId, EFI_BROWSER_ACTION action) {
  const UINTN width = ValueWidth(control, op);
  std::vector<uint8_t> bytes = ReadValueBytes(control, width);
  if (op.code() == ifr::PASSWORD && gChangingValue->held) {
    bytes = gChangingValue->bytes;
    bytes.resize(width);
  }
  // The driver sees the stored value unchanged while it is asked about a change.
  if (gPreviousValue->held && control.variableIndex != kNoVariable && width != 0)
    SetVariableValueSilently(control.variableIndex, ifr::GetVariableOffset(control),
                             gPreviousValue->bytes.size(), gPreviousValue->bytes.data());

  CallbackValue value(bytes.size());
  if (!FillValue(control, op, bytes, value)) {
    Wipe(bytes);
    return EFI_UNSUPPORTED;
  }
  if (action == EFI_BROWSER_ACTION_FORM_OPEN) {
    value.type = IFR_TYPE_UNDEFINED;
    value.Zero();
  }

  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  const EFI_STATUS lookup = FindConfigAccess(control.hiiHandle, &access);
  EFI_STATUS status = lookup;
  SetCallbackContext(control.hiiHandle, control.variableIndex);
  gDiscardRequested.Get() = false;
  if (!EFI_ERROR(lookup))
    status = CallAccess(*access, questionId, value.type, value.value(), action);
  SetCallbackContext(nullptr, 0);

  const bool changing = action == EFI_BROWSER_ACTION_CHANGING;
  // Drivers commonly leave CHANGING to the browser and act on CHANGED.
  if (changing && (EFI_ERROR(lookup) || status == EFI_UNSUPPORTED)) status = EFI_SUCCESS;
  if (!changing && EFI_ERROR(lookup) &&
      (action == EFI_BROWSER_ACTION_DEFAULT_STANDARD ||
       action == EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING))
    status = EFI_UNSUPPORTED;

  const bool accepted = !EFI_ERROR(status) || status == EFI_NOT_FOUND;
  const bool carriesValue =
      action != EFI_BROWSER_ACTION_FORM_OPEN && action != EFI_BROWSER_ACTION_FORM_CLOSE;
  if (ControlKind(control) != SETUP_CONTROL_KIND::SUBMENU && accepted && carriesValue &&
      !gDiscardRequested.Get())
    WriteBack(control, op, bytes, value);

  if (changing && status == EFI_SUCCESS && !EFI_ERROR(lookup) && SendsChanged(op.code())) {
    SetCallbackContext(control.hiiHandle, control.variableIndex);
    CallAccess(*access, questionId, value.type, value.value(), EFI_BROWSER_ACTION_CHANGED);
    SetCallbackContext(nullptr, 0);
  }
  // A typed password does not stay readable in the driver's strings.
  if (op.code() == ifr::PASSWORD && value.addedString != kNoStringId)
    SetStringAllLanguagesText(control.hiiHandle, value.addedString, u"");
  Wipe(bytes);
  return changing && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

}  // namespace

platform::PerBinding<bool> gDiscardRequested;
platform::PerBinding<uint16_t> gOrderedListItemCount;

void SetBrowserActionRequestHandler(BrowserActionRequestHandler handler) {
  gActionRequestHandler.Get() = handler;
}

EFI_STATUS CallConfigAccessCallback(EFI_HII_HANDLE handle, uint16_t questionId, uint8_t type,
                                    EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION action) {
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  EFI_STATUS status = FindConfigAccess(handle, &access);
  if (EFI_ERROR(status)) return status;
  return CallAccess(*access, questionId, type, value, action);
}

EFI_STATUS CallQuestionCallback(const SETUP_CONTROL_RECORD& control, uint16_t questionId, uint64_t,
                                UINTN request) {
  const std::optional<EFI_BROWSER_ACTION> action = BrowserActionFor(request);
  if (!action) {
    ForgetRememberedValues();
    return EFI_UNSUPPORTED;
  }
  ifr::IfrOp op(ifr::QuestionOpcode(control));
  EFI_STATUS status = EFI_SUCCESS;
  if (control.hiiHandle != OwnHiiHandle() && control.hiiHandle != nullptr && !op.empty())
    status = CallWithValue(control, op, questionId, *action);
  ForgetRememberedValues();
  return status;
}

EFI_STATUS CallRefQuestionCallback(const SETUP_CONTROL_RECORD& control, uint16_t questionId) {
  ifr::IfrOp op(ifr::QuestionOpcode(control));
  EFI_IFR_TYPE_VALUE value{};
  value.string = op.Get<uint16_t>(ifr::kPromptOffset);
  SetCallbackContext(control.hiiHandle, control.variableIndex);
  EFI_STATUS status = CallConfigAccessCallback(control.hiiHandle, questionId, IFR_TYPE_OTHER,
                                               &value, EFI_BROWSER_ACTION_CHANGING);
  SetCallbackContext(nullptr, 0);
  return status;
}

void RememberPreviousValue(const SETUP_CONTROL_RECORD* control) {
  gPreviousValue->Forget();
  if (control == nullptr || (control->flags & SETUP_CONTROL_INTERACTIVE) == 0) return;
  ifr::IfrOp op(ifr::QuestionOpcode(*control));
  gPreviousValue->bytes = ReadValueBytes(*control, ValueWidth(*control, op));
  gPreviousValue->held = true;
}

void RememberChangingValue(const SETUP_CONTROL_RECORD& control, const void* value) {
  gChangingValue->Forget();
  if ((control.flags & SETUP_CONTROL_INTERACTIVE) == 0 || value == nullptr) return;
  const UINTN width = ifr::GetQuestionWidth(ifr::QuestionOpcode(control));
  const auto* bytes = static_cast<const uint8_t*>(value);
  gChangingValue->bytes.assign(bytes, bytes + width);
  gChangingValue->held = true;
}

void CallAllQuestionCallbacks(UINTN request) {
  bool& inCallbacks = gInQuestionCallbacks.Get();
  const bool outer = inCallbacks;
  inCallbacks = true;
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr) continue;
    for (uint32_t slot = 0; slot < page->controlCount; ++slot) {
      const SETUP_CONTROL_RECORD* control = GetControl(page->controlOffsets[slot]);
      if (control == nullptr || (control->flags & SETUP_CONTROL_INTERACTIVE) == 0) continue;
      // A driver's callback may change the tables; the call works on its own copy.
      const SETUP_CONTROL_RECORD copy = *control;
      RememberPreviousValue(nullptr);
      CallQuestionCallback(copy, copy.questionId, 0, request);
      page = GetPage(id);
      if (page == nullptr) break;
    }
  }
  gInQuestionCallbacks.Get() = outer;
}

}  // namespace forms
