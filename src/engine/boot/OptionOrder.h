// BootOrder and DriverOrder: arrays of u16 option numbers under the UEFI global GUID.
#pragma once

#include <cstdint>
#include <vector>

struct BOOT_OPTION;

// The stored numbers; empty when the variable is absent. A trailing odd byte is not a number.
std::vector<uint16_t> ReadOptionOrder(const char16_t* name);
// Writes the order (non-volatile, boot and run-time access); an empty order deletes it.
void WriteOptionOrder(const char16_t* name, const std::vector<uint16_t>& order);

// One number per option: the active options that the stored order names, in its order and each
// once; then the other active options and then the inactive ones, in list order.
std::vector<uint16_t> BuildNormalOrder(const std::vector<BOOT_OPTION>& options,
                                       const std::vector<uint16_t>& stored);
