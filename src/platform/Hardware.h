// Direct hardware access: I/O ports, model-specific registers, the time-stamp counter, CPUID
// and fixed physical addresses. Every access first asks the board's stand-in interface, when one
// is installed; only what it does not claim reaches the real hardware.
#pragma once

#include "platform/uefi/Base.h"

namespace platform {

struct CpuidResult {
  uint32_t eax, ebx, ecx, edx;
};

uint8_t IoRead8(uint16_t port);
uint16_t IoRead16(uint16_t port);
uint32_t IoRead32(uint16_t port);
void IoWrite8(uint16_t port, uint8_t value);
void IoWrite16(uint16_t port, uint16_t value);
void IoWrite32(uint16_t port, uint32_t value);
uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);
uint64_t ReadTimeStampCounter();
CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);
uint32_t MmioRead32(uint64_t address);
void MmioWrite32(uint64_t address, uint32_t value);
uint8_t MmioRead8(uint64_t address);
void MmioWrite8(uint64_t address, uint8_t value);

// Forgets the stand-in located earlier (after the board installed or removed one).
void ResetHardwareStandIn();

}  // namespace platform

// Installed by a board (or the host's fake firmware) that wants to answer some accesses itself.
// Each function returns true when it handled the access; false sends it to the hardware.
inline constexpr EFI_GUID HARDWARE_STAND_IN_PROTOCOL_GUID = {
    0xECA20170, 0xB17C, 0x4C2A, {0x8B, 0x4D, 0xED, 0xA8, 0x45, 0xD3, 0x91, 0xD9}};

enum HARDWARE_ACCESS_KIND : uint32_t {
  HardwareIoPort,
  HardwareMsr,
  HardwareMemory,
  HardwareTimeStampCounter,
  HardwareCpuid,
};

struct HARDWARE_STAND_IN_PROTOCOL {
  // Reads `width` bytes (1, 2, 4 or 8) at `address` of the given kind. For CPUID the address
  // holds the leaf in its low and the sub-leaf in its high 32 bits, and `value` points to four
  // u32 registers.
  BOOLEAN(EFIAPI* Read)(HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t width, void* value);
  BOOLEAN(EFIAPI* Write)(HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t width,
                         const void* value);
};
