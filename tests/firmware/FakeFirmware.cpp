/*
 * Emulates UEFI boot services, runtime services, a text console and hardware access in ordinary
 * memory. The constructor fills the service tables with the static functions of Impl and binds the
 * platform layer to them; those functions find their state through gCurrent, so one fake serves at
 * a time. Handles, protocols, events and variables live in containers of the FakeFirmware object.
 * Time stands still until AdvanceTime moves it, directly or through Stall and WaitForEvent, and
 * timers fire during that call. Installing a protocol signals the events registered for it before
 * the call returns.
 */
#include "tests/firmware/FakeFirmware.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/uefi/Guids.h"

namespace fake {
namespace {
// The service functions have fixed signatures without a context, so this pointer is how they reach
// the fake. It is null outside the fake's lifetime.
FakeFirmware* gCurrent = nullptr;

// The byte order of GUIDs has no meaning of its own; it only gives the variable map a stable
// ordering.
bool GuidLess(const EFI_GUID& a, const EFI_GUID& b) { return std::memcmp(&a, &b, sizeof(a)) < 0; }
}  // namespace

// Variables are ordered by name and then by vendor, which is also the order in which
// GetNextVariableName walks them.
bool VariableKey::operator<(const VariableKey& other) const {
  if (name != other.name) return name < other.name;
  return GuidLess(vendor, other.vendor);
}

// An EFI_EVENT is a pointer to one of these records. A closed record stays in events_, so later
// use of the event can be answered with an error instead of touching freed memory.
struct FakeFirmware::EventRecord {
  uint32_t type = 0;
  EFI_TPL tpl = 0;
  EFI_EVENT_NOTIFY notify = nullptr;
  void* context = nullptr;
  bool signaled = false;
  bool closed = false;
  // Absolute fake time in units of 100 ns, compared with now_.
  uint64_t deadline = 0;
  uint64_t period = 0;
  bool armed = false;
  EFI_GUID group{};
  bool inGroup = false;
};

struct FakeFirmware::Impl {
  static FakeFirmware& F() { return *gCurrent; }

  static EventRecord* AsEvent(EFI_EVENT event) { return static_cast<EventRecord*>(event); }

  // Events with EVT_NOTIFY_SIGNAL run their callback at once and do not become signaled. Other
  // events only set the flag, which CheckEvent or WaitForEvent later consumes.
  static void Fire(EventRecord* e) {
    if (e->closed) return;
    if (e->type & EVT_NOTIFY_SIGNAL) {
      if (e->notify != nullptr) e->notify(e, e->context);
    } else {
      e->signaled = true;
    }
  }

  // The level is merely recorded and the previous one returned. It does not hold back callbacks.
  static EFI_TPL EFIAPI RaiseTPL(EFI_TPL tpl) { return std::exchange(F().tpl_, tpl); }
  static void EFIAPI RestoreTPL(EFI_TPL tpl) { F().tpl_ = tpl; }

  static EFI_STATUS EFIAPI AllocatePool(EFI_MEMORY_TYPE, UINTN size, void** buffer) {
    if (buffer == nullptr) return EFI_INVALID_PARAMETER;
    FakeFirmware& f = F();
    // A budget of 0 means that allocations fail, and a negative one means no limit. With 2, two
    // allocations succeed and the third runs out.
    if (f.poolBudget_ == 0) return EFI_OUT_OF_RESOURCES;
    if (f.poolBudget_ > 0) --f.poolBudget_;
    // Fresh pool memory is not zeroed on a real machine either: fill it with a pattern.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) return EFI_OUT_OF_RESOURCES;
    // Code that relies on zeroed memory meets 0xA5 bytes instead.
    std::memset(p, 0xA5, size);
    // FreePool accepts only pointers listed here, and the destructor frees what is left.
    f.pool_[p] = size;
    f.poolBytes_ += size;
    f.peakPoolBytes_ = std::max(f.peakPoolBytes_, f.poolBytes_);
    *buffer = p;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI FreePool(void* buffer) {
    auto it = F().pool_.find(buffer);
    if (it == F().pool_.end()) {
      // Counts a double free or a pointer that did not come from the pool. Freeing null is refused
      // but not counted.
      if (buffer != nullptr) ++F().invalidFrees;
      return EFI_INVALID_PARAMETER;
    }
    F().poolBytes_ -= it->second;
    F().pool_.erase(it);
    std::free(buffer);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI AllocatePages(EFI_ALLOCATE_TYPE, EFI_MEMORY_TYPE type, UINTN pages,
                                         EFI_PHYSICAL_ADDRESS* memory) {
    void* p = nullptr;
    // Pages share the pool's budget and bookkeeping. The allocation type is ignored, and the
    // address has the alignment of malloc, not that of a page.
    if (AllocatePool(type, pages * 4096, &p) != EFI_SUCCESS) return EFI_OUT_OF_RESOURCES;
    *memory = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(p);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI FreePages(EFI_PHYSICAL_ADDRESS memory, UINTN) {
    // The page count is ignored: the block goes back whole, so part of it cannot be freed.
    return FreePool(reinterpret_cast<void*>(memory));
  }

  static EFI_STATUS EFIAPI CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify,
                                         const void* context, const EFI_GUID* group,
                                         EFI_EVENT* event) {
    if (event == nullptr) return EFI_INVALID_PARAMETER;
    auto record = std::make_unique<EventRecord>();
    record->type = type;
    record->tpl = tpl;
    record->notify = notify;
    record->context = const_cast<void*>(context);
    // The group is copied, so the caller's GUID need not outlive the call.
    if (group != nullptr) {
      record->group = *group;
      record->inGroup = true;
    }
    *event = record.get();
    // The records are allocated one by one, so the event pointer handed out stays valid when the
    // vector grows.
    F().events_.push_back(std::move(record));
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify,
                                       void* context, EFI_EVENT* event) {
    return CreateEventEx(type, tpl, notify, context, nullptr, event);
  }

  static EFI_STATUS EFIAPI SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t time) {
    EventRecord* e = AsEvent(event);
    if (e == nullptr || e->closed) return EFI_INVALID_PARAMETER;
    e->armed = type != TimerCancel;
    // A period of 0 would mark the timer as one-shot, so a periodic timer gets at least one unit.
    // This also makes each firing move its deadline on, which lets AdvanceTime finish.
    e->period = type == TimerPeriodic ? std::max<uint64_t>(time, 1) : 0;
    // The time counts from now for both kinds of timer, so a periodic one first fires after a full
    // period.
    e->deadline = F().now_ + time;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI SignalEvent(EFI_EVENT event) {
    EventRecord* e = AsEvent(event);
    if (e == nullptr || e->closed) return EFI_INVALID_PARAMETER;
    // Signaling one member of a group fires each open member, the given event included.
    if (e->inGroup) {
      for (auto& other : F().events_) {
        if (other->inGroup && other->group == e->group && !other->closed) Fire(other.get());
      }
    } else {
      Fire(e);
    }
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI CheckEvent(EFI_EVENT event) {
    EventRecord* e = AsEvent(event);
    if (e == nullptr || e->closed) return EFI_INVALID_PARAMETER;
    if (!e->signaled) return EFI_NOT_READY;
    // A successful check consumes the signal, so the next check reports EFI_NOT_READY until the
    // event fires again.
    e->signaled = false;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI WaitForEvent(UINTN count, EFI_EVENT* events, UINTN* index) {
    // The clock moves on until one of the events is signalled; a wait nobody can end fails.
    for (int step = 0; step < 100000; ++step) {
      // The lowest index wins when several events are signaled, and the others keep their signal
      // for a later wait.
      for (UINTN i = 0; i < count; ++i) {
        if (CheckEvent(events[i]) == EFI_SUCCESS) {
          *index = i;
          return EFI_SUCCESS;
        }
      }
      // Each step is 10000 units, or 1 ms, so 100000 steps give up after 100 seconds of fake time.
      F().AdvanceTime(10000);
    }
    return EFI_TIMEOUT;
  }

  static EFI_STATUS EFIAPI CloseEvent(EFI_EVENT event) {
    EventRecord* e = AsEvent(event);
    if (e == nullptr || e->closed) return EFI_INVALID_PARAMETER;
    // The record is only marked, because the caller may still hold the event pointer.
    e->closed = true;
    auto& n = F().notifies_;
    // Protocol registrations go with their event, so a later install neither queues handles for it
    // nor signals it.
    n.erase(std::remove_if(n.begin(), n.end(), [&](auto& r) { return r->event == event; }),
            n.end());
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* guid,
                                                    EFI_INTERFACE_TYPE, void* interface) {
    if (handle == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
    return F().Install(handle, *guid, interface);
  }

  // All of the (GUID, interface) pairs or none: one already on the handle refuses the call.
  static EFI_STATUS EFIAPI InstallMultipleProtocolInterfaces(EFI_HANDLE* handle, ...) {
    if (handle == nullptr) return EFI_INVALID_PARAMETER;
    std::vector<std::pair<const EFI_GUID*, void*>> pairs;
    // EFIAPI functions use the Microsoft calling convention, so the variable arguments must be
    // read with the matching built-ins.
    __builtin_ms_va_list args;
    __builtin_ms_va_start(args, handle);
    for (;;) {
      // A null GUID ends the list, and no interface is read after it.
      const auto* guid = __builtin_va_arg(args, const EFI_GUID*);
      if (guid == nullptr) break;
      pairs.emplace_back(guid, __builtin_va_arg(args, void*));
    }
    __builtin_ms_va_end(args);
    // The existing handle is checked before the first install, so a duplicate changes nothing and
    // signals nobody.
    if (*handle != nullptr) {
      auto it = F().handles_.find(*handle);
      if (it == F().handles_.end()) return EFI_INVALID_PARAMETER;
      for (auto& [guid, interface] : pairs)
        for (auto& [g, i] : it->second.protocols)
          if (g == *guid) return EFI_ALREADY_STARTED;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
      EFI_STATUS status = F().Install(handle, *pairs[i].first, pairs[i].second);
      // Takes back the pairs installed so far: if the third fails, the first two are removed and
      // the caller sees the third one's status.
      if (EFI_ERROR(status)) {
        for (size_t j = 0; j < i; ++j) F().Uninstall(*handle, *pairs[j].first, pairs[j].second);
        return status;
      }
    }
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                                      void* interface) {
    // The interface must match as well as the GUID; see FakeFirmware::Uninstall.
    return F().Uninstall(handle, *guid, interface);
  }

  static EFI_STATUS EFIAPI ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* guid,
                                                      void* oldInterface, void* newInterface) {
    // The handle stays (also when the protocol was its only one); its watchers hear again.
    auto it = F().handles_.find(handle);
    if (it == F().handles_.end()) return EFI_INVALID_PARAMETER;
    for (auto& [g, i] : it->second.protocols) {
      // The old interface must be the one installed, or the call ends in EFI_NOT_FOUND.
      if (g != *guid || i != oldInterface) continue;
      i = newInterface;
      // Records of who opened the old interface do not carry over to the new one.
      std::erase_if(it->second.opens, [&](auto& open) { return open.first == *guid; });
      // Walks by index because a callback may register another notification, which can move the
      // vector's storage.
      for (size_t n = 0; n < F().notifies_.size(); ++n) {
        NotifyRecord* record = F().notifies_[n].get();
        if (record->guid != *guid) continue;
        // Queued before the signal, so that the callback can already fetch the handle with
        // LocateHandle.
        record->pending.push_back(handle);
        SignalEvent(record->event);
      }
      return EFI_SUCCESS;
    }
    return EFI_NOT_FOUND;
  }

  static EFI_STATUS EFIAPI HandleProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** out) {
    if (out == nullptr) return EFI_INVALID_PARAMETER;
    auto it = F().handles_.find(handle);
    if (it == F().handles_.end()) return EFI_INVALID_PARAMETER;
    for (auto& [g, i] : it->second.protocols) {
      // A protocol installed with a null interface is found too, so success does not promise a
      // non-null pointer.
      if (g == *guid) {
        *out = i;
        return EFI_SUCCESS;
      }
    }
    return EFI_UNSUPPORTED;
  }

  static EFI_STATUS EFIAPI OpenProtocol(EFI_HANDLE handle, const EFI_GUID* guid, void** out,
                                        EFI_HANDLE agent, EFI_HANDLE controller,
                                        uint32_t attributes) {
    void* interface = nullptr;
    EFI_STATUS status = HandleProtocol(handle, guid, &interface);
    // A test for presence leaves *out untouched. Other attributes write it, with null when the
    // protocol is missing.
    if (out != nullptr && attributes != EFI_OPEN_PROTOCOL_TEST_PROTOCOL)
      *out = EFI_ERROR(status) ? nullptr : interface;
    // Only an open that names an agent is recorded, as a record without one could not be
    // attributed to anyone.
    if (!EFI_ERROR(status) && agent != nullptr && attributes != EFI_OPEN_PROTOCOL_TEST_PROTOCOL)
      RecordOpen(F().handles_[handle].opens, *guid, {agent, controller, attributes, 1});
    return status;
  }

  // Repeated opens with the same agent, controller and attributes raise one entry's count; a
  // difference in any of them adds an entry.
  static void RecordOpen(
      std::vector<std::pair<EFI_GUID, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY>>& opens,
      const EFI_GUID& guid, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY entry) {
    for (auto& [g, e] : opens) {
      if (g == guid && e.AgentHandle == entry.AgentHandle &&
          e.ControllerHandle == entry.ControllerHandle && e.Attributes == entry.Attributes) {
        ++e.OpenCount;
        return;
      }
    }
    opens.emplace_back(guid, entry);
  }

  static EFI_STATUS EFIAPI CloseProtocol(EFI_HANDLE handle, const EFI_GUID* guid, EFI_HANDLE agent,
                                         EFI_HANDLE controller) {
    auto it = F().handles_.find(handle);
    if (it == F().handles_.end()) return EFI_INVALID_PARAMETER;
    auto& opens = it->second.opens;
    // Drops the entries for this agent and controller whatever their attributes and count, so one
    // close undoes several opens.
    auto closed = std::remove_if(opens.begin(), opens.end(), [&](auto& open) {
      return open.first == *guid && open.second.AgentHandle == agent &&
             open.second.ControllerHandle == controller;
    });
    if (closed == opens.end()) return EFI_NOT_FOUND;
    opens.erase(closed, opens.end());
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* guid,
                                                   EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries,
                                                   UINTN* count) {
    auto it = F().handles_.find(handle);
    // A handle that lacks the protocol is refused, while one that has it but was not opened gives
    // an empty list.
    if (it == F().handles_.end() || F().Find(handle, *guid) == nullptr) return EFI_NOT_FOUND;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> found;
    for (auto& [g, entry] : it->second.opens) {
      if (g == *guid) found.push_back(entry);
    }
    void* memory = nullptr;
    // With no entries the size is 0 and the pool still returns a block, so the caller always has a
    // buffer to free after success.
    if (AllocatePool(EfiBootServicesData, found.size() * sizeof(found[0]), &memory) != EFI_SUCCESS)
      return EFI_OUT_OF_RESOURCES;
    std::copy(found.begin(), found.end(),
              static_cast<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY*>(memory));
    *entries = static_cast<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY*>(memory);
    *count = found.size();
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** guids, UINTN* count) {
    auto it = F().handles_.find(handle);
    if (it == F().handles_.end()) return EFI_INVALID_PARAMETER;
    auto& protocols = it->second.protocols;
    void* memory = nullptr;
    if (AllocatePool(EfiBootServicesData, protocols.size() * sizeof(EFI_GUID*), &memory) !=
        EFI_SUCCESS)
      return EFI_OUT_OF_RESOURCES;
    auto** out = static_cast<EFI_GUID**>(memory);
    // These pointers lead into the handle's own protocol list, so they hold only until a protocol
    // is added or removed there. The array itself belongs to the caller.
    for (size_t i = 0; i < protocols.size(); ++i) out[i] = &protocols[i].first;
    *guids = out;
    *count = protocols.size();
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI RegisterProtocolNotify(const EFI_GUID* guid, EFI_EVENT event,
                                                  void** registration) {
    if (guid == nullptr || event == nullptr || registration == nullptr)
      return EFI_INVALID_PARAMETER;
    // Handles that already have the protocol are not queued; only later installs and reinstalls
    // are reported.
    auto record = std::make_unique<NotifyRecord>();
    record->guid = *guid;
    record->event = event;
    *registration = record.get();
    // The registration key handed out is the record's address, which stays the same as this vector
    // grows.
    F().notifies_.push_back(std::move(record));
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid,
                                        void* key, UINTN* size, EFI_HANDLE* buffer) {
    std::vector<EFI_HANDLE> found;
    // Handles come back in the order of their creation, for both the full list and the search by
    // protocol.
    if (type == AllHandles) {
      found = F().handleOrder_;
    } else if (type == ByProtocol) {
      found = F().HandlesWith(*guid);
    } else {
      // In the remaining case the key is the registration from RegisterProtocolNotify, and one
      // call yields at most one handle.
      auto* record = static_cast<NotifyRecord*>(key);
      if (record != nullptr && !record->pending.empty()) {
        found.push_back(record->pending.front());
        record->pending.erase(record->pending.begin());
      }
    }
    if (found.empty()) return EFI_NOT_FOUND;
    UINTN needed = found.size() * sizeof(EFI_HANDLE);
    // Sizes are in bytes here: three handles need 24 bytes on a 64-bit host. The needed size is
    // written back on failure.
    if (*size < needed) {
      *size = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    std::copy(found.begin(), found.end(), buffer);
    *size = needed;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* guid,
                                              void* key, UINTN* count, EFI_HANDLE** buffer) {
    UINTN size = 0;
    EFI_STATUS status = LocateHandle(type, guid, key, &size, nullptr);
    // A size of 0 is too small for any result, so another status means there is nothing to return.
    // It goes back with *count and *buffer unwritten.
    if (status != EFI_BUFFER_TOO_SMALL) return status;
    void* memory = nullptr;
    if (AllocatePool(EfiBootServicesData, size, &memory) != EFI_SUCCESS)
      return EFI_OUT_OF_RESOURCES;
    status = LocateHandle(type, guid, key, &size, static_cast<EFI_HANDLE*>(memory));
    *buffer = static_cast<EFI_HANDLE*>(memory);
    *count = size / sizeof(EFI_HANDLE);
    return status;
  }

  // The bytes of a device path before its end node.
  static size_t PathNodesSize(const EFI_DEVICE_PATH_PROTOCOL* path) {
    // Adds up whole nodes: nodes of 12 and 6 bytes before the end node give 18. A length below 4
    // cannot cover a node's header and stops the walk, which would otherwise stay in place.
    size_t size = 0;
    for (auto* node = reinterpret_cast<const uint8_t*>(path);
         node[0] != END_DEVICE_PATH_TYPE &&
         DevicePathNodeLength(*reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(node)) >= 4;) {
      size_t length =
          DevicePathNodeLength(*reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(node));
      size += length;
      node += length;
    }
    return size;
  }

  // The handle with the protocol whose device path is the longest start of *path.
  static EFI_STATUS EFIAPI LocateDevicePath(const EFI_GUID* guid, EFI_DEVICE_PATH_PROTOCOL** path,
                                            EFI_HANDLE* device) {
    if (guid == nullptr || path == nullptr || *path == nullptr || device == nullptr)
      return EFI_INVALID_PARAMETER;
    size_t wanted = PathNodesSize(*path);
    EFI_HANDLE best = nullptr;
    size_t bestSize = 0;
    for (EFI_HANDLE h : F().HandlesWith(*guid)) {
      auto* own =
          static_cast<EFI_DEVICE_PATH_PROTOCOL*>(F().Find(h, EFI_DEVICE_PATH_PROTOCOL_GUID));
      // A handle can have the wanted protocol without having a device path; it cannot be compared
      // and is passed over.
      if (own == nullptr) continue;
      size_t size = PathNodesSize(own);
      // Node headers carry their lengths, so a byte prefix of whole nodes ends on a node.
      bool prefix = size <= wanted && std::memcmp(own, *path, size) == 0;
      // The longest match wins, and among equals the first. For a path of 18 bytes, a handle with
      // all 18 beats one with the first 12, and *path then points at the end node.
      if (prefix && (best == nullptr || size > bestSize)) {
        best = h;
        bestSize = size;
      }
    }
    if (best == nullptr) return EFI_NOT_FOUND;
    *device = best;
    *path =
        reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<uint8_t*>(*path) + bestSize);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI LocateProtocol(const EFI_GUID* guid, void*, void** out) {
    if (out == nullptr) return EFI_INVALID_PARAMETER;
    // With several instances installed, the one on the earliest created handle is returned.
    for (EFI_HANDLE h : F().handleOrder_) {
      for (auto& [g, i] : F().handles_[h].protocols) {
        if (g == *guid) {
          *out = i;
          return EFI_SUCCESS;
        }
      }
    }
    *out = nullptr;
    return EFI_NOT_FOUND;
  }

  static EFI_STATUS EFIAPI InstallConfigurationTable(const EFI_GUID* guid, void* table) {
    auto& tables = F().configTables_;
    auto it =
        std::find_if(tables.begin(), tables.end(), [&](auto& t) { return t.VendorGuid == *guid; });
    // A null table removes the entry; otherwise an entry with the same GUID is replaced in place,
    // so each GUID appears once.
    if (table == nullptr) {
      if (it == tables.end()) return EFI_NOT_FOUND;
      tables.erase(it);
    } else if (it != tables.end()) {
      it->VendorTable = table;
    } else {
      tables.push_back({*guid, table});
    }
    // Adding an entry may move the vector's storage, so the pointer and count in the system table
    // are refreshed after each change.
    F().system_.ConfigurationTable = tables.data();
    F().system_.NumberOfTableEntries = tables.size();
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI Stall(UINTN microseconds) {
    // One microsecond is 10 units of 100 ns. Timers that fall due during the stall fire before it
    // returns.
    F().AdvanceTime(microseconds * 10);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI SetWatchdogTimer(UINTN, uint64_t, UINTN, char16_t*) {
    return EFI_SUCCESS;
  }

  // The usual reflected CRC-32, worked out bit by bit without a table. Empty input gives 0.
  static EFI_STATUS EFIAPI CalculateCrc32(const void* data, UINTN size, uint32_t* crc) {
    uint32_t value = 0xFFFFFFFF;
    auto* bytes = static_cast<const uint8_t*>(data);
    for (UINTN i = 0; i < size; ++i) {
      value ^= bytes[i];
      // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
      // applied only when that bit is set.
      for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ (0xEDB88320 & (0 - (value & 1)));
    }
    *crc = ~value;
    return EFI_SUCCESS;
  }

  // memmove, because CopyMem allows source and destination to overlap.
  static void EFIAPI CopyMem(void* d, const void* s, UINTN n) { std::memmove(d, s, n); }
  static void EFIAPI SetMem(void* d, UINTN n, uint8_t v) { std::memset(d, v, n); }

  static EFI_STATUS EFIAPI GetVariable(const char16_t* name, const EFI_GUID* vendor,
                                       uint32_t* attributes, UINTN* size, void* data) {
    if (name == nullptr || vendor == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
    const Variable* v = F().GetVariable(name, *vendor);
    if (v == nullptr) return EFI_NOT_FOUND;
    // The attributes are delivered even when the buffer turns out too small.
    if (attributes != nullptr) *attributes = v->attributes;
    // A first call with size 0 thus learns the length, and data may be null then because it is not
    // touched.
    if (*size < v->data.size()) {
      *size = v->data.size();
      return EFI_BUFFER_TOO_SMALL;
    }
    *size = v->data.size();
    if (!v->data.empty()) std::memcpy(data, v->data.data(), v->data.size());
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI SetVariable(const char16_t* name, const EFI_GUID* vendor,
                                       uint32_t attributes, UINTN size, const void* data) {
    if (name == nullptr || vendor == nullptr || name[0] == 0) return EFI_INVALID_PARAMETER;
    VariableKey key{name, *vendor};
    // A test's hook can make a write fail by name. It is asked first, so the stored value stays as
    // it was.
    if (F().failSetVariable && F().failSetVariable(key.name)) return EFI_DEVICE_ERROR;
    // Size 0 or attributes 0 deletes the variable, and deleting a missing one is reported as
    // EFI_NOT_FOUND.
    if (size == 0 || attributes == 0) {
      return F().variables_.erase(key) != 0 ? EFI_SUCCESS : EFI_NOT_FOUND;
    }
    auto* bytes = static_cast<const uint8_t*>(data);
    // Replaces attributes and data as a whole; nothing of a longer old value remains.
    F().variables_[key] = {attributes, std::vector<uint8_t>(bytes, bytes + size)};
    return EFI_SUCCESS;
  }

  // The real-time clock: a set time, moving on with the fake clock.
  static EFI_STATUS EFIAPI GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES*) {
    if (time == nullptr) return EFI_INVALID_PARAMETER;
    *time = F().clock;
    // Adds the fake seconds to the set time of day: 09:05:07 is 32707 seconds, and 60 seconds
    // later 32767 reads as 09:06:07. The hour wraps at 24 and the date stays as set.
    const uint64_t seconds =
        F().now_ / 10000000u + time->Hour * 3600u + time->Minute * 60u + time->Second;
    time->Hour = static_cast<uint8_t>(seconds / 3600 % 24);
    time->Minute = static_cast<uint8_t>(seconds / 60 % 60);
    time->Second = static_cast<uint8_t>(seconds % 60);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetTime(EFI_TIME* time) {
    if (time == nullptr) return EFI_INVALID_PARAMETER;
    F().clock = *time;
    return EFI_SUCCESS;
  }

  // No images can be loaded or started and no driver binds: a boot attempt fails cleanly.
  static EFI_STATUS EFIAPI LoadImage(BOOLEAN, EFI_HANDLE, EFI_DEVICE_PATH_PROTOCOL*, void*, UINTN,
                                     EFI_HANDLE* image) {
    // Clears the output, so the caller does not go on with an old handle value after the failure.
    if (image != nullptr) *image = nullptr;
    return EFI_NOT_FOUND;
  }
  static EFI_STATUS EFIAPI StartImage(EFI_HANDLE, UINTN*, char16_t**) {
    return EFI_INVALID_PARAMETER;
  }
  static EFI_STATUS EFIAPI UnloadImage(EFI_HANDLE) { return EFI_INVALID_PARAMETER; }
  static EFI_STATUS EFIAPI ConnectController(EFI_HANDLE, EFI_HANDLE*, EFI_DEVICE_PATH_PROTOCOL*,
                                             BOOLEAN) {
    return EFI_NOT_FOUND;
  }
  static EFI_STATUS EFIAPI DisconnectController(EFI_HANDLE, EFI_HANDLE, EFI_HANDLE) {
    return EFI_NOT_FOUND;
  }

  // A real reset never returns; here it is counted and the caller goes on.
  static void EFIAPI ResetSystem(EFI_RESET_TYPE type, EFI_STATUS, UINTN, const void*) {
    // The type is kept in order, so a test can check both how often and in what way a reset was
    // asked for.
    F().resets.push_back(type);
  }

  static EFI_STATUS EFIAPI GetNextVariableName(UINTN* size, char16_t* name, EFI_GUID* vendor) {
    auto& vars = F().variables_;
    auto it = vars.begin();
    // An empty name starts the walk. Otherwise name and vendor must be those of an existing
    // variable, and the one after it is returned.
    if (name[0] != 0) {
      it = vars.find(VariableKey{name, *vendor});
      if (it == vars.end()) return EFI_INVALID_PARAMETER;
      ++it;
    }
    if (it == vars.end()) return EFI_NOT_FOUND;
    // In bytes with the terminator: a name of 4 characters needs 10.
    UINTN needed = (it->first.name.size() + 1) * sizeof(char16_t);
    // Name and vendor are left unchanged here, so the caller can repeat the step with a larger
    // buffer.
    if (*size < needed) {
      *size = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    std::memcpy(name, it->first.name.c_str(), needed);
    *vendor = it->first.vendor;
    *size = needed;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI OutputString(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, const char16_t* text) {
    // Output is gathered as one string for the tests to read; clearing the screen empties it.
    F().console_ += text;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ConReset(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, BOOLEAN) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ConClear(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*) {
    F().console_.clear();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ConAttribute(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN attribute) {
    // Mode points at conOutMode_, so the attribute ends up in the fake's own state.
    self->Mode->Attribute = static_cast<int32_t>(attribute);
    return EFI_SUCCESS;
  }
  // One mode, 80 x 25, as a plain console has.
  static EFI_STATUS EFIAPI ConQueryMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, UINTN mode,
                                        UINTN* columns, UINTN* rows) {
    if (mode != 0) return EFI_UNSUPPORTED;
    *columns = 80;
    *rows = 25;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ConSetMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN mode) {
    self->Mode->Mode = static_cast<int32_t>(mode);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ConCursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, BOOLEAN visible) {
    F().conOutMode_.CursorVisible = visible;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI ConSetCursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, UINTN column, UINTN row) {
    F().conOutMode_.CursorColumn = static_cast<int32_t>(column);
    F().conOutMode_.CursorRow = static_cast<int32_t>(row);
    return EFI_SUCCESS;
  }

  static BOOLEAN EFIAPI HardwareRead(HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t width,
                                     void* value) {
    // A test's hook answers by returning true. If it returns false, or none is set, the read
    // yields zeros.
    if (F().onHardwareRead && F().onHardwareRead(kind, address, width, value)) return true;
    // A CPUID read fills four 32-bit registers, 16 bytes, whatever the width; other reads fill
    // width bytes.
    std::memset(value, 0, kind == HardwareCpuid ? 16 : width);
    return true;
  }

  static BOOLEAN EFIAPI HardwareWrite(HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t width,
                                      const void* value) {
    // The hook comes first, so a write it handles does not reach the trace.
    if (F().onHardwareWrite && F().onHardwareWrite(kind, address, width, value)) return true;
    // Single bytes written to this I/O port are collected as text in trace_; other unhandled
    // writes succeed without effect.
    if (kind == HardwareIoPort && width == 1 && address == 0x402)
      F().trace_ += static_cast<char>(*static_cast<const uint8_t*>(value));
    return true;
  }
};

FakeFirmware::FakeFirmware() {
  // Must be set before BindFirmware, because a service called from there on looks up the fake
  // through this pointer.
  gCurrent = this;
  boot_.Hdr.Signature = 0x56524553544f4f42ull;  // "BOOTSERV"
  boot_.RaiseTPL = Impl::RaiseTPL;
  boot_.RestoreTPL = Impl::RestoreTPL;
  boot_.AllocatePages = Impl::AllocatePages;
  boot_.FreePages = Impl::FreePages;
  boot_.AllocatePool = Impl::AllocatePool;
  boot_.FreePool = Impl::FreePool;
  boot_.CreateEvent = Impl::CreateEvent;
  boot_.CreateEventEx = Impl::CreateEventEx;
  boot_.SetTimer = Impl::SetTimer;
  boot_.WaitForEvent = Impl::WaitForEvent;
  boot_.SignalEvent = Impl::SignalEvent;
  boot_.CloseEvent = Impl::CloseEvent;
  boot_.CheckEvent = Impl::CheckEvent;
  boot_.InstallProtocolInterface = Impl::InstallProtocolInterface;
  boot_.InstallMultipleProtocolInterfaces = Impl::InstallMultipleProtocolInterfaces;
  boot_.ReinstallProtocolInterface = Impl::ReinstallProtocolInterface;
  boot_.UninstallProtocolInterface = Impl::UninstallProtocolInterface;
  boot_.HandleProtocol = Impl::HandleProtocol;
  boot_.RegisterProtocolNotify = Impl::RegisterProtocolNotify;
  boot_.LocateHandle = Impl::LocateHandle;
  boot_.LocateHandleBuffer = Impl::LocateHandleBuffer;
  boot_.LocateProtocol = Impl::LocateProtocol;
  boot_.LocateDevicePath = Impl::LocateDevicePath;
  boot_.InstallConfigurationTable = Impl::InstallConfigurationTable;
  boot_.OpenProtocol = Impl::OpenProtocol;
  boot_.CloseProtocol = Impl::CloseProtocol;
  boot_.OpenProtocolInformation = Impl::OpenProtocolInformation;
  boot_.ProtocolsPerHandle = Impl::ProtocolsPerHandle;
  boot_.Stall = Impl::Stall;
  boot_.SetWatchdogTimer = Impl::SetWatchdogTimer;
  boot_.CalculateCrc32 = Impl::CalculateCrc32;
  boot_.CopyMem = Impl::CopyMem;
  boot_.LoadImage = Impl::LoadImage;
  boot_.StartImage = Impl::StartImage;
  boot_.UnloadImage = Impl::UnloadImage;
  boot_.ConnectController = Impl::ConnectController;
  boot_.DisconnectController = Impl::DisconnectController;
  boot_.SetMem = Impl::SetMem;
  runtime_.GetVariable = Impl::GetVariable;
  runtime_.SetVariable = Impl::SetVariable;
  runtime_.GetNextVariableName = Impl::GetNextVariableName;
  runtime_.ResetSystem = Impl::ResetSystem;
  runtime_.GetTime = Impl::GetTime;
  runtime_.SetTime = Impl::SetTime;
  conOut_.Reset = Impl::ConReset;
  conOut_.OutputString = Impl::OutputString;
  conOut_.ClearScreen = Impl::ConClear;
  conOut_.EnableCursor = Impl::ConCursor;
  conOut_.SetCursorPosition = Impl::ConSetCursor;
  conOut_.SetAttribute = Impl::ConAttribute;
  conOut_.SetMode = Impl::ConSetMode;
  conOut_.QueryMode = Impl::ConQueryMode;
  // The console functions write through Mode, so it has to point at the fake's record before one
  // of them is called.
  conOut_.Mode = &conOutMode_;
  system_.BootServices = &boot_;
  system_.RuntimeServices = &runtime_;
  system_.ConOut = &conOut_;
  standIn_.Read = Impl::HardwareRead;
  standIn_.Write = Impl::HardwareWrite;

  // The image handle starts without protocols, and Uninstall spares it even when it has none left.
  imageHandle_ = NewHandle();
  EFI_HANDLE standInHandle = nullptr;
  Install(&standInHandle, HARDWARE_STAND_IN_PROTOCOL_GUID, &standIn_);
  platform::UnbindFirmware();
  platform::ResetHardwareStandIn();
  platform::BindFirmware(imageHandle_, &system_);
}

FakeFirmware::~FakeFirmware() {
  // Frees what the test left allocated. Pool pointers must not be used after the fake is gone.
  for (auto& [p, size] : pool_) std::free(p);
  platform::UnbindFirmware();
  platform::ResetHardwareStandIn();
  // Cleared last, so service functions can still find the fake while the platform layer is being
  // unbound.
  gCurrent = nullptr;
}

FakeFirmware& FakeFirmware::Current() { return *gCurrent; }

EFI_HANDLE FakeFirmware::NewHandle() {
  // A handle is the address of a small allocation kept as long as the fake, so a removed handle's
  // value is not given out again.
  handleStorage_.push_back(std::make_unique<char>());
  EFI_HANDLE handle = handleStorage_.back().get();
  // The lookup itself creates the empty entry for the handle.
  handles_[handle];
  handleOrder_.push_back(handle);
  return handle;
}

// Adds the protocol, then queues the handle for each matching registration and signals its event.
// A null *handle asks for a new handle; a non-null one must be known.
EFI_STATUS FakeFirmware::Install(EFI_HANDLE* handle, const EFI_GUID& guid, void* interface) {
  for (auto it = failInstall_.begin(); it != failInstall_.end(); ++it) {
    if (it->first == guid) {
      EFI_STATUS status = it->second;
      // A planned failure is used up by the first install of its GUID, and comes before a new
      // handle would be made.
      failInstall_.erase(it);
      return status;
    }
  }
  if (*handle == nullptr) {
    *handle = NewHandle();
  } else if (!handles_.contains(*handle)) {
    return EFI_INVALID_PARAMETER;
  }
  auto& protocols = handles_[*handle].protocols;
  for (auto& [g, i] : protocols) {
    // A handle carries each GUID at most once, so lookups need not choose between interfaces.
    if (g == guid) return EFI_INVALID_PARAMETER;
  }
  protocols.emplace_back(guid, interface);
  // By index, because a signaled callback may register more notifications while this loop runs.
  for (size_t i = 0; i < notifies_.size(); ++i) {
    NotifyRecord* record = notifies_[i].get();
    if (record->guid == guid) {
      // The handle must be in the queue before the signal, since the callback may ask for it right
      // away.
      record->pending.push_back(*handle);
      Impl::SignalEvent(record->event);
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS FakeFirmware::Uninstall(EFI_HANDLE handle, const EFI_GUID& guid, void* interface) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return EFI_INVALID_PARAMETER;
  auto& protocols = it->second.protocols;
  for (auto p = protocols.begin(); p != protocols.end(); ++p) {
    // Matching the interface too keeps a caller from removing an instance that someone else
    // installed.
    if (p->first == guid && p->second == interface) {
      protocols.erase(p);
      std::erase_if(it->second.opens, [&](auto& open) { return open.first == guid; });
      // A handle ends with its last protocol and must leave both containers, or searches would
      // still list it.
      if (protocols.empty() && handle != imageHandle_) {
        handles_.erase(it);
        handleOrder_.erase(std::find(handleOrder_.begin(), handleOrder_.end(), handle));
      }
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

void* FakeFirmware::Find(EFI_HANDLE handle, const EFI_GUID& guid) const {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return nullptr;
  for (auto& [g, i] : it->second.protocols) {
    // Null can mean a missing handle, a missing protocol or a protocol installed with a null
    // interface.
    if (g == guid) return i;
  }
  return nullptr;
}

std::vector<EFI_HANDLE> FakeFirmware::HandlesWith(const EFI_GUID& guid) const {
  std::vector<EFI_HANDLE> found;
  // A null interface is installed all the same (marker protocols are).
  for (EFI_HANDLE h : handleOrder_) {
    auto it = handles_.find(h);
    if (it == handles_.end()) continue;
    for (auto& [g, i] : it->second.protocols) {
      if (g == guid) {
        found.push_back(h);
        break;
      }
    }
  }
  return found;
}

void FakeFirmware::FailNextInstall(const EFI_GUID& guid, EFI_STATUS status) {
  // Failures queue up: two entries for one GUID make its next two installs fail, in the order
  // given.
  failInstall_.emplace_back(guid, status);
}

// Fires due timers one at a time, earliest first, searching afresh each round because a callback
// may set, cancel or create timers. A periodic timer of 10 units started at 0 fires at 10, 20 and
// 30 when time moves by 35, and its next deadline is 40.
void FakeFirmware::AdvanceTime(uint64_t units) {
  uint64_t target = now_ + units;
  for (;;) {
    EventRecord* next = nullptr;
    for (auto& e : events_) {
      // The strict comparison lets the event created first win when deadlines are equal.
      if (e->armed && !e->closed && e->deadline <= target &&
          (next == nullptr || e->deadline < next->deadline))
        next = e.get();
    }
    if (next == nullptr) break;
    // The callback sees the clock at its own deadline, not at the target. The maximum keeps an
    // overdue timer from setting the clock back.
    now_ = std::max(now_, next->deadline);
    // The timer is rearmed or disarmed before it fires, so a SetTimer call inside the callback has
    // the last word.
    if (next->period != 0) {
      next->deadline += next->period;
    } else {
      next->armed = false;
    }
    Impl::Fire(next);
  }
  now_ = target;
}

size_t FakeFirmware::OpenEventCount() const {
  // Closed records stay in events_, so they have to be left out here; a test can compare the count
  // to find events that were not closed.
  return std::count_if(events_.begin(), events_.end(), [](auto& e) { return !e->closed; });
}

void FakeFirmware::SetVariable(const std::u16string& name, const EFI_GUID& vendor,
                               std::vector<uint8_t> data, uint32_t attributes) {
  // Writes straight into the map: the failure hook is not asked, and empty data stores an empty
  // variable instead of deleting it.
  variables_[VariableKey{name, vendor}] = {attributes, std::move(data)};
}

const Variable* FakeFirmware::GetVariable(const std::u16string& name,
                                          const EFI_GUID& vendor) const {
  auto it = variables_.find(VariableKey{name, vendor});
  // The pointer leads into the map and holds until the variable is deleted; a later write to the
  // same variable changes what it shows.
  return it == variables_.end() ? nullptr : &it->second;
}

}  // namespace fake
