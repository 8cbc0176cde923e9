#include "forms/special/OptionLists.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "LumoStrings.h"
#include "engine/boot/BootOptions.h"
#include "engine/boot/LegacyPriorities.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/support/HiiString.h"
#include "forms/cache/VariableCache.h"
#include "forms/conditions/ControlExpressionContext.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"

namespace forms {
namespace {

constexpr size_t kOptionBudget = 28;
constexpr size_t kCloneSlack = 40;
constexpr size_t kOptionStringAt = 2;
constexpr size_t kOptionFlagsAt = 4;
constexpr size_t kOptionValueAt = 6;
constexpr uint8_t kOptionFlags = 0x01;
constexpr uint8_t kSelectedOptionFlags = 0x11;
constexpr size_t kVarStoreInfoAt = 10;     // a question's offset in its variable
constexpr size_t kLegacyGroupHeader = 6;   // a LegacyDevOrder group: u32 type, u16 length
constexpr uint16_t kNoOwnString = 0xFFFF;  // what the string services give when no text took

// Copies of template opcodes live as long as the driver: controls point into them.
platform::PerBinding<std::vector<platform::PoolPtr<uint8_t>>> gClonedOpcodes;

struct OptionStringCache {
  EFI_HII_HANDLE handle = nullptr;
  std::vector<uint16_t> ids;
};
platform::PerBinding<OptionStringCache> gBootOptionStrings;
platform::PerBinding<OptionStringCache> gDriverOptionStrings;

uint8_t* Address(uint64_t value) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(value));
}

// The first ONE_OF_OPTION inside the ONE_OF's scope, as the template of every option.
std::vector<uint8_t> TemplateOption(const uint8_t* oneOf) {
  const ifr::IfrOp op(oneOf);
  if (op.code() != ifr::ONE_OF || !op.opensScope()) return {};
  const uint8_t* at = oneOf + op.length();
  for (int depth = 1, guard = 0; depth > 0 && guard < 1024; ++guard) {
    const ifr::IfrOp next(at);
    if (next.length() < 2) return {};
    if (next.code() == ifr::ONE_OF_OPTION && depth == 1) return {at, at + next.length()};
    if (next.code() == ifr::END)
      --depth;
    else if (next.opensScope())
      ++depth;
    at += next.length();
  }
  return {};
}

uint16_t OptionStringId(OptionStringCache& cache, EFI_HII_HANDLE handle, uint32_t option,
                        const char16_t* name) {
  if (handle != cache.handle) return AddStringInAllLanguages(handle, name);
  if (cache.ids.size() <= option) cache.ids.resize(option + 1, 0xFFFF);
  uint16_t& id = cache.ids[option];
  if (!gValuesChanged.Get() && id != 0xFFFF && id != 0) {
    platform::PoolPtr<char16_t> shown(HiiGetString(handle, id, nullptr));
    if (!shown || std::char_traits<char16_t>::compare(shown.get(), name,
                                                      std::char_traits<char16_t>::length(name) + 1))
      SetStringAllLanguagesText(handle, id, name);
    return id;
  }
  id = AddStringInAllLanguages(handle, name);
  return id;
}

// Writes option after option behind the cloned ONE_OF, each a copy of the template option with
// its own text, flags and value (at the template's value width), and the END that closes them.
class OptionWriter {
 public:
  OptionWriter(uint8_t* cloned, std::vector<uint8_t> option)
      : at_(cloned + ifr::IfrOp(cloned).length()), option_(std::move(option)) {}

  void Append(uint16_t text, uint8_t flags, uint64_t value) {
    std::memcpy(at_, option_.data(), option_.size());
    std::memcpy(at_ + kOptionStringAt, &text, sizeof(text));
    at_[kOptionFlagsAt] = flags;
    const size_t width = std::min(option_.size() - kOptionValueAt, sizeof(value));
    std::memcpy(at_ + kOptionValueAt, &value, width);
    at_ += option_.size();
  }
  void End() {
    at_[0] = ifr::END;
    at_[1] = 2;
  }

 private:
  uint8_t* at_;
  std::vector<uint8_t> option_;
};

// The template option, when it has room for a value; empty otherwise.
std::vector<uint8_t> UsableTemplateOption(const SETUP_CONTROL_RECORD& control) {
  std::vector<uint8_t> option = TemplateOption(Address(control.ifrOpcode));
  if (option.size() <= kOptionValueAt) return {};
  return option;
}

uint16_t DisabledText(EFI_HII_HANDLE package) {
  platform::PoolPtr<char16_t> disabled(
      HiiGetString(OwnHiiHandle(), strings::STR_OPTION_DISABLED, nullptr));
  return AddStringInAllLanguages(package, disabled ? disabled.get() : u"Disabled");
}

void BuildOrderOptions(SETUP_CONTROL_RECORD& control, uint32_t selected, LOAD_OPTION_KIND kind) {
  const std::vector<BOOT_OPTION>& options =
      kind == LOAD_OPTION_KIND_BOOT ? gBootOptions : gDriverOptions;
  std::vector<uint8_t> option = UsableTemplateOption(control);
  if (option.size() < kOptionValueAt + sizeof(uint16_t)) return;
  OptionStringCache& cache =
      kind == LOAD_OPTION_KIND_BOOT ? gBootOptionStrings.Get() : gDriverOptionStrings.Get();
  const uint16_t help = ifr::GetHelpStringId(Address(control.ifrOpcode));
  uint8_t* cloned = CloneControlOpcode(static_cast<uint32_t>(options.size() + 1), control);
  if (cloned == nullptr) return;
  if (cache.handle != control.hiiHandle) cache = {control.hiiHandle, {}};
  OptionWriter writer(cloned, std::move(option));
  for (uint32_t i = 0; i < options.size(); ++i) {
    if (options[i].hidden()) continue;
    const uint16_t text = kind == LOAD_OPTION_KIND_BOOT
                              ? GetBootOptionStringId(control.hiiHandle, i)
                              : GetDriverOptionStringId(control.hiiHandle, i);
    writer.Append(text, i == selected ? kSelectedOptionFlags : kOptionFlags, options[i].number);
  }
  writer.Append(
      DisabledText(control.hiiHandle), kOptionFlags,
      kind == LOAD_OPTION_KIND_BOOT ? gBootOrderDisabledMarker : gDriverOrderDisabledMarker);
  writer.End();
  control.help = help;
}

// The text of string `id` of the control's package, as a new string of the engine's own.
uint16_t OwnCopyOf(EFI_HII_HANDLE from, uint16_t id) {
  if (id == 0) return 0;
  platform::PoolPtr<char16_t> text(HiiGetString(from, id, nullptr));
  if (!text) return 0;
  const uint16_t copy = AddStringInAllLanguages(OwnHiiHandle(), text.get());
  return copy == kNoOwnString ? 0 : copy;
}

}  // namespace

uint8_t* CloneControlOpcode(uint32_t options, SETUP_CONTROL_RECORD& control) {
  const uint8_t* condition = Address(control.conditionOpcode);
  const uint8_t* op = Address(control.ifrOpcode);
  if (op == nullptr) return nullptr;
  const size_t conditionLength = condition != nullptr && condition < op ? op - condition : 0;
  const size_t opLength = ifr::IfrOp(op).length();
  const size_t size = options * kOptionBudget + conditionLength + opLength + kCloneSlack;
  platform::PoolPtr<uint8_t> copy = platform::MakePoolArray<uint8_t>(size);
  if (!copy) return nullptr;
  std::memset(copy.get(), 0, size);
  if (conditionLength != 0) std::memcpy(copy.get(), condition, conditionLength);
  std::memcpy(copy.get() + conditionLength, op, opLength);
  uint8_t* cloned = copy.get() + conditionLength;
  if (conditionLength != 0) control.conditionOpcode = reinterpret_cast<uintptr_t>(copy.get());
  control.ifrOpcode = reinterpret_cast<uintptr_t>(cloned);
  RegisterOpcodeCopy(copy.get(), size);
  gClonedOpcodes->push_back(std::move(copy));
  return cloned;
}

void ReleaseClonedOpcodes() {
  ForgetOpcodeCopies();
  gClonedOpcodes->clear();
}

void BuildBootOptionOptions(SETUP_CONTROL_RECORD& control, uint32_t selected) {
  BuildOrderOptions(control, selected, LOAD_OPTION_KIND_BOOT);
}

void BuildDriverOptionOptions(SETUP_CONTROL_RECORD& control, uint32_t selected) {
  BuildOrderOptions(control, selected, LOAD_OPTION_KIND_DRIVER);
}

void BuildLegacyGroupOptions(SETUP_CONTROL_RECORD& control, uint32_t selected) {
  const BOOT_OPTION* group = CurrentLegacyOption();
  if (group == nullptr) return;
  std::vector<uint8_t> option = UsableTemplateOption(control);
  if (option.size() < kOptionValueAt + sizeof(uint16_t)) return;
  const uint16_t help = ifr::GetHelpStringId(Address(control.ifrOpcode));
  const uint16_t count = group->legacyDeviceCount();
  uint8_t* cloned = CloneControlOpcode(count + 1u, control);
  if (cloned == nullptr) return;
  // The question addresses its slot inside the option's group of the cached LegacyDevOrder.
  if (cloned[0] == ifr::ONE_OF) {
    uint16_t offset = 0;
    std::memcpy(&offset, cloned + kVarStoreInfoAt, sizeof(offset));
    offset = static_cast<uint16_t>(offset + group->legacyGroupOffset + kLegacyGroupHeader);
    std::memcpy(cloned + kVarStoreInfoAt, &offset, sizeof(offset));
  }
  OptionWriter writer(cloned, std::move(option));
  for (uint32_t i = 0; i < count; ++i) {
    const BBS_DEVICE_ENTRY& device = group->legacyDevices[i];
    writer.Append(AddStringInAllLanguages(control.hiiHandle, device.name),
                  i == selected ? kSelectedOptionFlags : kOptionFlags, device.bbsIndex);
  }
  writer.Append(DisabledText(control.hiiHandle), kOptionFlags, gBootOrderDisabledMarker);
  writer.End();
  control.help = help;
}

void BuildLanguageOptions(SETUP_CONTROL_RECORD& control) {
  if (gPlatformLanguages.empty()) BuildPlatformLanguageList();
  std::vector<uint8_t> option = UsableTemplateOption(control);
  if (option.empty()) return;
  uint8_t* cloned = CloneControlOpcode(static_cast<uint32_t>(gPlatformLanguages.size()), control);
  if (cloned == nullptr) return;
  OptionWriter writer(cloned, std::move(option));
  for (size_t i = 0; i < gPlatformLanguages.size(); ++i) {
    PLATFORM_LANGUAGE_ENTRY& language = gPlatformLanguages[i];
    // Each language is named in its own words, whatever language the screen is in.
    const uint16_t kept = SetStringAllLanguagesText(
        OwnHiiHandle(), language.nameId == kNoOwnString ? 0 : language.nameId,
        language.name.empty() ? language.code.c_str() : language.name.c_str());
    if (kept != kNoOwnString) language.nameId = kept;
    writer.Append(language.nameId, kOptionFlags, i);
  }
  writer.End();
  // The control's texts all come from the engine's own package from now on.
  const uint16_t prompt = OwnCopyOf(control.hiiHandle, ifr::GetPromptStringId(cloned));
  if (ifr::IsQuestion(cloned[0])) std::memcpy(cloned + ifr::kPromptOffset, &prompt, sizeof(prompt));
  control.prompt = prompt;
  control.help = OwnCopyOf(control.hiiHandle, ifr::GetHelpStringId(cloned));
  // The package's own handle, for callers that hand it to the HII database as it is.
  control.hiiHandle = EngineHiiHandle() != nullptr ? EngineHiiHandle() : OwnHiiHandle();
}

uint16_t GetBootOptionStringId(EFI_HII_HANDLE handle, uint32_t option) {
  if (option >= gBootOptions.size()) return 0;
  return OptionStringId(gBootOptionStrings.Get(), handle, option,
                        GetBootOptionName(gBootOptions[option]));
}

uint16_t GetDriverOptionStringId(EFI_HII_HANDLE handle, uint32_t option) {
  if (option >= gDriverOptions.size()) return 0;
  return OptionStringId(gDriverOptionStrings.Get(), handle, option,
                        gDriverOptions[option].description.c_str());
}

}  // namespace forms
