#include "forms/special/OptionLists.h"

#include <cstring>
#include <vector>

#include "LumoStrings.h"
#include "engine/boot/BootOptions.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/support/HiiString.h"
#include "forms/cache/VariableCache.h"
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

void BuildOrderOptions(SETUP_CONTROL_RECORD& control, uint32_t selected, LOAD_OPTION_KIND kind) {
  const std::vector<BOOT_OPTION>& options =
      kind == LOAD_OPTION_KIND_BOOT ? gBootOptions : gDriverOptions;
  const std::vector<uint8_t> option = TemplateOption(Address(control.ifrOpcode));
  if (option.size() < kOptionValueAt + sizeof(uint16_t)) return;
  OptionStringCache& cache =
      kind == LOAD_OPTION_KIND_BOOT ? gBootOptionStrings.Get() : gDriverOptionStrings.Get();
  const uint16_t help = ifr::GetHelpStringId(Address(control.ifrOpcode));
  uint8_t* at = CloneControlOpcode(static_cast<uint32_t>(options.size() + 1), control);
  if (at == nullptr) return;
  if (cache.handle != control.hiiHandle) cache = {control.hiiHandle, {}};
  at += ifr::IfrOp(at).length();
  auto append = [&](uint16_t text, uint8_t flags, uint16_t value) {
    std::memcpy(at, option.data(), option.size());
    std::memcpy(at + kOptionStringAt, &text, sizeof(text));
    at[kOptionFlagsAt] = flags;
    std::memcpy(at + kOptionValueAt, &value, sizeof(value));
    at += option.size();
  };
  for (uint32_t i = 0; i < options.size(); ++i) {
    if (options[i].hidden()) continue;
    const uint16_t text = kind == LOAD_OPTION_KIND_BOOT
                              ? GetBootOptionStringId(control.hiiHandle, i)
                              : GetDriverOptionStringId(control.hiiHandle, i);
    append(text, i == selected ? kSelectedOptionFlags : kOptionFlags, options[i].number);
  }
  platform::PoolPtr<char16_t> disabled(
      HiiGetString(OwnHiiHandle(), strings::STR_OPTION_DISABLED, nullptr));
  append(AddStringInAllLanguages(control.hiiHandle, disabled ? disabled.get() : u"Disabled"),
         kOptionFlags,
         kind == LOAD_OPTION_KIND_BOOT ? gBootOrderDisabledMarker : gDriverOrderDisabledMarker);
  at[0] = ifr::END;
  at[1] = 2;
  control.help = help;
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
  gClonedOpcodes->push_back(std::move(copy));
  return cloned;
}

void ReleaseClonedOpcodes() { gClonedOpcodes->clear(); }

void BuildBootOptionOptions(SETUP_CONTROL_RECORD& control, uint32_t selected) {
  BuildOrderOptions(control, selected, LOAD_OPTION_KIND_BOOT);
}

void BuildDriverOptionOptions(SETUP_CONTROL_RECORD& control, uint32_t selected) {
  BuildOrderOptions(control, selected, LOAD_OPTION_KIND_DRIVER);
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
