#include "platform/Hardware.h"

#include "platform/Firmware.h"

namespace platform {
namespace {

HARDWARE_STAND_IN_PROTOCOL* gStandIn = nullptr;
bool gStandInLooked = false;

HARDWARE_STAND_IN_PROTOCOL* StandIn() {
  if (!gStandInLooked && Firmware().boot != nullptr) {
    gStandIn = LocateProtocol<HARDWARE_STAND_IN_PROTOCOL>(HARDWARE_STAND_IN_PROTOCOL_GUID);
    gStandInLooked = true;
  }
  return gStandIn;
}

template <typename T>
bool StandInRead(HARDWARE_ACCESS_KIND kind, uint64_t address, T* value) {
  HARDWARE_STAND_IN_PROTOCOL* standIn = StandIn();
  return standIn != nullptr && standIn->Read(kind, address, sizeof(T), value);
}

template <typename T>
bool StandInWrite(HARDWARE_ACCESS_KIND kind, uint64_t address, T value) {
  HARDWARE_STAND_IN_PROTOCOL* standIn = StandIn();
  return standIn != nullptr && standIn->Write(kind, address, sizeof(T), &value);
}

}  // namespace

void ResetHardwareStandIn() {
  gStandIn = nullptr;
  gStandInLooked = false;
}

uint8_t IoRead8(uint16_t port) {
  uint8_t value = 0;
  if (StandInRead(HardwareIoPort, port, &value)) return value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

uint16_t IoRead16(uint16_t port) {
  uint16_t value = 0;
  if (StandInRead(HardwareIoPort, port, &value)) return value;
  asm volatile("inw %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

uint32_t IoRead32(uint16_t port) {
  uint32_t value = 0;
  if (StandInRead(HardwareIoPort, port, &value)) return value;
  asm volatile("inl %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void IoWrite8(uint16_t port, uint8_t value) {
  if (StandInWrite(HardwareIoPort, port, value)) return;
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

void IoWrite16(uint16_t port, uint16_t value) {
  if (StandInWrite(HardwareIoPort, port, value)) return;
  asm volatile("outw %0, %1" : : "a"(value), "Nd"(port));
}

void IoWrite32(uint16_t port, uint32_t value) {
  if (StandInWrite(HardwareIoPort, port, value)) return;
  asm volatile("outl %0, %1" : : "a"(value), "Nd"(port));
}

uint64_t ReadMsr(uint32_t index) {
  uint64_t value = 0;
  if (StandInRead(HardwareMsr, index, &value)) return value;
  uint32_t low = 0, high = 0;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return (static_cast<uint64_t>(high) << 32) | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  if (StandInWrite(HardwareMsr, index, value)) return;
  asm volatile("wrmsr"
               :
               : "c"(index), "a"(static_cast<uint32_t>(value)),
                 "d"(static_cast<uint32_t>(value >> 32)));
}

uint64_t ReadTimeStampCounter() {
  uint64_t value = 0;
  if (StandInRead(HardwareTimeStampCounter, 0, &value)) return value;
  uint32_t low = 0, high = 0;
  asm volatile("rdtsc" : "=a"(low), "=d"(high));
  return (static_cast<uint64_t>(high) << 32) | low;
}

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidResult result{};
  HARDWARE_STAND_IN_PROTOCOL* standIn = StandIn();
  uint64_t address = leaf | (static_cast<uint64_t>(subleaf) << 32);
  if (standIn != nullptr && standIn->Read(HardwareCpuid, address, sizeof(result), &result))
    return result;
  asm volatile("cpuid"
               : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx)
               : "a"(leaf), "c"(subleaf));
  return result;
}

uint32_t MmioRead32(uint64_t address) {
  uint32_t value = 0;
  if (StandInRead(HardwareMemory, address, &value)) return value;
  return *reinterpret_cast<volatile uint32_t*>(address);
}

void MmioWrite32(uint64_t address, uint32_t value) {
  if (StandInWrite(HardwareMemory, address, value)) return;
  *reinterpret_cast<volatile uint32_t*>(address) = value;
}

uint8_t MmioRead8(uint64_t address) {
  uint8_t value = 0;
  if (StandInRead(HardwareMemory, address, &value)) return value;
  return *reinterpret_cast<volatile uint8_t*>(address);
}

void MmioWrite8(uint64_t address, uint8_t value) {
  if (StandInWrite(HardwareMemory, address, value)) return;
  *reinterpret_cast<volatile uint8_t*>(address) = value;
}

}  // namespace platform
