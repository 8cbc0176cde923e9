// A small firmware for host tests: handles and protocols, pool memory, events on a fake clock,
// variables, a trace sink and a text console. One instance at a time binds itself as the
// platform that product code sees; tests extend it with the protocols their module needs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Hardware.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/SystemTable.h"

namespace fake {

struct Variable {
  uint32_t attributes = 0;
  std::vector<uint8_t> data;
};

struct VariableKey {
  std::u16string name;
  EFI_GUID vendor;
  bool operator<(const VariableKey& other) const;
};

class FakeFirmware {
 public:
  FakeFirmware();
  ~FakeFirmware();
  FakeFirmware(const FakeFirmware&) = delete;
  FakeFirmware& operator=(const FakeFirmware&) = delete;

  static FakeFirmware& Current();

  EFI_SYSTEM_TABLE* system() { return &system_; }
  EFI_HANDLE image() { return imageHandle_; }

  // Protocol database.
  EFI_HANDLE NewHandle();
  EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID& guid, void* interface);
  EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID& guid, void* interface);
  void* Find(EFI_HANDLE handle, const EFI_GUID& guid) const;
  std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& guid) const;
  size_t InstalledCount(const EFI_GUID& guid) const { return HandlesWith(guid).size(); }
  // Makes the next install of this GUID fail with `status` (once).
  void FailNextInstall(const EFI_GUID& guid, EFI_STATUS status);

  // Pool memory: every allocation is tracked, so a test can see what stays allocated.
  size_t LivePoolAllocations() const { return pool_.size(); }
  // The bytes those allocations hold, and the most they held at once since the last reset of
  // the peak (pages count as pool here: the fake takes both from one heap).
  size_t LivePoolBytes() const { return poolBytes_; }
  size_t PeakPoolBytes() const { return peakPoolBytes_; }
  void ResetPeakPool() { peakPoolBytes_ = poolBytes_; }
  // Makes pool allocations fail once `count` more have succeeded.
  void FailPoolAfter(size_t count) { poolBudget_ = static_cast<int64_t>(count); }

  // Events and the clock, in 100 ns units as the firmware counts.
  void AdvanceTime(uint64_t units);
  uint64_t Now() const { return now_; }
  size_t OpenEventCount() const;

  // Variables.
  std::map<VariableKey, Variable>& variables() { return variables_; }
  void SetVariable(const std::u16string& name, const EFI_GUID& vendor, std::vector<uint8_t> data,
                   uint32_t attributes = EFI_VARIABLE_NON_VOLATILE |
                                         EFI_VARIABLE_BOOTSERVICE_ACCESS |
                                         EFI_VARIABLE_RUNTIME_ACCESS);
  const Variable* GetVariable(const std::u16string& name, const EFI_GUID& vendor) const;
  // A write of a variable of this name fails with EFI_DEVICE_ERROR while it returns true.
  std::function<bool(const std::u16string& name)> failSetVariable;
  // FreePool calls with a buffer that no AllocatePool gave (a real pool would be corrupted).
  size_t invalidFrees = 0;
  // What GetTime starts from (SetTime replaces it); the fake clock's time is added to it.
  EFI_TIME clock = {2026, 12, 29, 10, 0, 0, 0, 0, 0, 0, 0};
  // The resets asked for, in order.
  std::vector<EFI_RESET_TYPE> resets;

  // What product code wrote to the debug port and to the text console.
  const std::string& trace() const { return trace_; }
  const std::u16string& consoleText() const { return console_; }

  // Ports, registers and memory that a test answers itself; unclaimed accesses read as zero.
  std::function<bool(HARDWARE_ACCESS_KIND, uint64_t, uint32_t, void*)> onHardwareRead;
  std::function<bool(HARDWARE_ACCESS_KIND, uint64_t, uint32_t, const void*)> onHardwareWrite;

  struct Impl;

 private:
  friend struct Impl;
  struct EventRecord;
  struct HandleRecord {
    std::vector<std::pair<EFI_GUID, void*>> protocols;
    // Who opened which protocol of the handle, as OpenProtocolInformation reports it.
    std::vector<std::pair<EFI_GUID, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY>> opens;
  };

  EFI_SYSTEM_TABLE system_{};
  EFI_BOOT_SERVICES boot_{};
  EFI_RUNTIME_SERVICES runtime_{};
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL conOut_{};
  SIMPLE_TEXT_OUTPUT_MODE conOutMode_{};
  HARDWARE_STAND_IN_PROTOCOL standIn_{};
  EFI_HANDLE imageHandle_ = nullptr;
  std::vector<EFI_CONFIGURATION_TABLE> configTables_;

  std::vector<std::unique_ptr<char>> handleStorage_;
  std::map<EFI_HANDLE, HandleRecord> handles_;
  std::vector<EFI_HANDLE> handleOrder_;
  std::vector<std::pair<EFI_GUID, EFI_STATUS>> failInstall_;
  struct NotifyRecord {
    EFI_GUID guid;
    EFI_EVENT event;
    std::vector<EFI_HANDLE> pending;
  };
  std::vector<std::unique_ptr<NotifyRecord>> notifies_;

  std::map<void*, size_t> pool_;
  size_t poolBytes_ = 0;
  size_t peakPoolBytes_ = 0;
  int64_t poolBudget_ = -1;

  std::vector<std::unique_ptr<EventRecord>> events_;
  uint64_t now_ = 0;
  EFI_TPL tpl_ = TPL_APPLICATION;

  std::map<VariableKey, Variable> variables_;
  std::string trace_;
  std::u16string console_;
};

}  // namespace fake
