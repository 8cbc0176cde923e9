// The system table with its boot-services and runtime-services tables, slot for slot.
#pragma once

#include "platform/uefi/Base.h"
#include "platform/uefi/DevicePath.h"

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

enum EFI_ALLOCATE_TYPE : uint32_t { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };
enum EFI_TIMER_DELAY : uint32_t { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_INTERFACE_TYPE : uint32_t { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };
enum EFI_RESET_TYPE : uint32_t {
  EfiResetCold,
  EfiResetWarm,
  EfiResetShutdown,
  EfiResetPlatformSpecific
};

inline constexpr uint32_t EVT_TIMER = 0x80000000;
inline constexpr uint32_t EVT_RUNTIME = 0x40000000;
inline constexpr uint32_t EVT_NOTIFY_WAIT = 0x00000100;
inline constexpr uint32_t EVT_NOTIFY_SIGNAL = 0x00000200;

inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

using EFI_EVENT_NOTIFY = void(EFIAPI*)(EFI_EVENT event, void* context);

struct EFI_MEMORY_DESCRIPTOR {
  uint32_t Type;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  EFI_VIRTUAL_ADDRESS VirtualStart;
  uint64_t NumberOfPages;
  uint64_t Attribute;
};

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_HANDLE AgentHandle;
  EFI_HANDLE ControllerHandle;
  uint32_t Attributes;
  uint32_t OpenCount;
};

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_TPL(EFIAPI* RaiseTPL)(EFI_TPL newTpl);
  void(EFIAPI* RestoreTPL)(EFI_TPL oldTpl);
  EFI_STATUS(EFIAPI* AllocatePages)(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, UINTN pages,
                                    EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS(EFIAPI* FreePages)(EFI_PHYSICAL_ADDRESS memory, UINTN pages);
  EFI_STATUS(EFIAPI* GetMemoryMap)(UINTN* mapSize, EFI_MEMORY_DESCRIPTOR* map, UINTN* mapKey,
                                   UINTN* descriptorSize, uint32_t* descriptorVersion);
  EFI_STATUS(EFIAPI* AllocatePool)(EFI_MEMORY_TYPE poolType, UINTN size, void** buffer);
  EFI_STATUS(EFIAPI* FreePool)(void* buffer);
  EFI_STATUS(EFIAPI* CreateEvent)(uint32_t type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notify,
                                  void* context, EFI_EVENT* event);
  EFI_STATUS(EFIAPI* SetTimer)(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t triggerTime);
  EFI_STATUS(EFIAPI* WaitForEvent)(UINTN count, EFI_EVENT* events, UINTN* index);
  EFI_STATUS(EFIAPI* SignalEvent)(EFI_EVENT event);
  EFI_STATUS(EFIAPI* CloseEvent)(EFI_EVENT event);
  EFI_STATUS(EFIAPI* CheckEvent)(EFI_EVENT event);
  EFI_STATUS(EFIAPI* InstallProtocolInterface)(EFI_HANDLE* handle, const EFI_GUID* protocol,
                                               EFI_INTERFACE_TYPE type, void* interface);
  EFI_STATUS(EFIAPI* ReinstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol,
                                                 void* oldInterface, void* newInterface);
  EFI_STATUS(EFIAPI* UninstallProtocolInterface)(EFI_HANDLE handle, const EFI_GUID* protocol,
                                                 void* interface);
  EFI_STATUS(EFIAPI* HandleProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface);
  void* Reserved;
  EFI_STATUS(EFIAPI* RegisterProtocolNotify)(const EFI_GUID* protocol, EFI_EVENT event,
                                             void** registration);
  EFI_STATUS(EFIAPI* LocateHandle)(EFI_LOCATE_SEARCH_TYPE searchType, const EFI_GUID* protocol,
                                   void* searchKey, UINTN* bufferSize, EFI_HANDLE* buffer);
  EFI_STATUS(EFIAPI* LocateDevicePath)(const EFI_GUID* protocol, EFI_DEVICE_PATH_PROTOCOL** path,
                                       EFI_HANDLE* device);
  EFI_STATUS(EFIAPI* InstallConfigurationTable)(const EFI_GUID* guid, void* table);
  EFI_STATUS(EFIAPI* LoadImage)(BOOLEAN bootPolicy, EFI_HANDLE parentImage,
                                EFI_DEVICE_PATH_PROTOCOL* path, void* sourceBuffer,
                                UINTN sourceSize, EFI_HANDLE* imageHandle);
  EFI_STATUS(EFIAPI* StartImage)(EFI_HANDLE imageHandle, UINTN* exitDataSize, char16_t** exitData);
  EFI_STATUS(EFIAPI* Exit)(EFI_HANDLE imageHandle, EFI_STATUS exitStatus, UINTN exitDataSize,
                           char16_t* exitData);
  EFI_STATUS(EFIAPI* UnloadImage)(EFI_HANDLE imageHandle);
  EFI_STATUS(EFIAPI* ExitBootServices)(EFI_HANDLE imageHandle, UINTN mapKey);
  EFI_STATUS(EFIAPI* GetNextMonotonicCount)(uint64_t* count);
  EFI_STATUS(EFIAPI* Stall)(UINTN microseconds);
  EFI_STATUS(EFIAPI* SetWatchdogTimer)(UINTN timeout, uint64_t code, UINTN dataSize,
                                       char16_t* data);
  EFI_STATUS(EFIAPI* ConnectController)(EFI_HANDLE controller, EFI_HANDLE* driverImages,
                                        EFI_DEVICE_PATH_PROTOCOL* remainingPath, BOOLEAN recursive);
  EFI_STATUS(EFIAPI* DisconnectController)(EFI_HANDLE controller, EFI_HANDLE driverImage,
                                           EFI_HANDLE child);
  EFI_STATUS(EFIAPI* OpenProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface,
                                   EFI_HANDLE agent, EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS(EFIAPI* CloseProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent,
                                    EFI_HANDLE controller);
  EFI_STATUS(EFIAPI* OpenProtocolInformation)(EFI_HANDLE handle, const EFI_GUID* protocol,
                                              EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries,
                                              UINTN* count);
  EFI_STATUS(EFIAPI* ProtocolsPerHandle)(EFI_HANDLE handle, EFI_GUID*** protocols, UINTN* count);
  EFI_STATUS(EFIAPI* LocateHandleBuffer)(EFI_LOCATE_SEARCH_TYPE searchType,
                                         const EFI_GUID* protocol, void* searchKey, UINTN* count,
                                         EFI_HANDLE** buffer);
  EFI_STATUS(EFIAPI* LocateProtocol)(const EFI_GUID* protocol, void* registration,
                                     void** interface);
  EFI_STATUS(EFIAPI* InstallMultipleProtocolInterfaces)(EFI_HANDLE* handle, ...);
  EFI_STATUS(EFIAPI* UninstallMultipleProtocolInterfaces)(EFI_HANDLE handle, ...);
  EFI_STATUS(EFIAPI* CalculateCrc32)(const void* data, UINTN size, uint32_t* crc);
  void(EFIAPI* CopyMem)(void* destination, const void* source, UINTN length);
  void(EFIAPI* SetMem)(void* buffer, UINTN size, uint8_t value);
  EFI_STATUS(EFIAPI* CreateEventEx)(uint32_t type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notify,
                                    const void* context, const EFI_GUID* eventGroup,
                                    EFI_EVENT* event);
};

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_STATUS(EFIAPI* GetTime)(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities);
  EFI_STATUS(EFIAPI* SetTime)(EFI_TIME* time);
  EFI_STATUS(EFIAPI* GetWakeupTime)(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time);
  EFI_STATUS(EFIAPI* SetWakeupTime)(BOOLEAN enable, EFI_TIME* time);
  EFI_STATUS(EFIAPI* SetVirtualAddressMap)(UINTN mapSize, UINTN descriptorSize,
                                           uint32_t descriptorVersion, EFI_MEMORY_DESCRIPTOR* map);
  EFI_STATUS(EFIAPI* ConvertPointer)(UINTN debugDisposition, void** address);
  EFI_STATUS(EFIAPI* GetVariable)(const char16_t* name, const EFI_GUID* vendor,
                                  uint32_t* attributes, UINTN* dataSize, void* data);
  EFI_STATUS(EFIAPI* GetNextVariableName)(UINTN* nameSize, char16_t* name, EFI_GUID* vendor);
  EFI_STATUS(EFIAPI* SetVariable)(const char16_t* name, const EFI_GUID* vendor, uint32_t attributes,
                                  UINTN dataSize, const void* data);
  EFI_STATUS(EFIAPI* GetNextHighMonotonicCount)(uint32_t* highCount);
  void(EFIAPI* ResetSystem)(EFI_RESET_TYPE type, EFI_STATUS status, UINTN dataSize,
                            const void* data);
  void* UpdateCapsule;
  void* QueryCapsuleCapabilities;
  EFI_STATUS(EFIAPI* QueryVariableInfo)(uint32_t attributes, uint64_t* maximumStorage,
                                        uint64_t* remainingStorage, uint64_t* maximumSize);
};

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  char16_t* FirmwareVendor;
  uint32_t FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  UINTN NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};

// Slot offsets fixed by the standard; a wrong member order would call the wrong service.
static_assert(offsetof(EFI_BOOT_SERVICES, AllocatePool) == 24 + 5 * 8);
static_assert(offsetof(EFI_BOOT_SERVICES, InstallProtocolInterface) == 24 + 13 * 8);
static_assert(offsetof(EFI_BOOT_SERVICES, LoadImage) == 24 + 22 * 8);
static_assert(offsetof(EFI_BOOT_SERVICES, OpenProtocol) == 24 + 32 * 8);
static_assert(offsetof(EFI_BOOT_SERVICES, LocateProtocol) == 24 + 37 * 8);
static_assert(offsetof(EFI_BOOT_SERVICES, CreateEventEx) == 24 + 43 * 8);
static_assert(offsetof(EFI_RUNTIME_SERVICES, GetVariable) == 24 + 6 * 8);
static_assert(offsetof(EFI_RUNTIME_SERVICES, QueryVariableInfo) == 24 + 13 * 8);
static_assert(offsetof(EFI_SYSTEM_TABLE, BootServices) == 96);
