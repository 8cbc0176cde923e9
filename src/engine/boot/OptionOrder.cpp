#include "engine/boot/OptionOrder.h"

#include <algorithm>

#include "engine/boot/BootOptions.h"
#include "engine/support/Variables.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

namespace {

constexpr uint32_t kOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

bool Contains(const std::vector<uint16_t>& numbers, uint16_t number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

}  // namespace

std::vector<uint16_t> ReadOptionOrder(const char16_t* name) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> data(
      static_cast<uint8_t*>(ReadVariableAlloc(name, &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size)));
  std::vector<uint16_t> order;
  if (!data) return order;
  platform::ByteReader reader(data.get(), size);
  for (size_t offset = 0; auto number = reader.Read<uint16_t>(offset); offset += 2)
    order.push_back(*number);
  return order;
}

void WriteOptionOrder(const char16_t* name, const std::vector<uint16_t>& order) {
  platform::RuntimeServices().SetVariable(name, &EFI_GLOBAL_VARIABLE_GUID, kOrderAttributes,
                                          order.size() * sizeof(uint16_t),
                                          order.empty() ? nullptr : order.data());
}

std::vector<uint16_t> BuildNormalOrder(const std::vector<BOOT_OPTION>& options,
                                       const std::vector<uint16_t>& stored) {
  std::vector<uint16_t> order;
  order.reserve(options.size());
  auto findActive = [&](uint16_t number) {
    return std::any_of(options.begin(), options.end(), [&](const BOOT_OPTION& option) {
      return option.number == number && option.active();
    });
  };
  for (uint16_t number : stored)
    if (findActive(number) && !Contains(order, number)) order.push_back(number);
  for (const auto& option : options)
    if (option.active() && !Contains(order, option.number)) order.push_back(option.number);
  for (const auto& option : options)
    if (!option.active() && !Contains(order, option.number)) order.push_back(option.number);
  return order;
}
