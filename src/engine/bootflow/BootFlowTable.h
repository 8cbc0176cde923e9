// What each BootFlow value makes the power-on flow do: a handler to run, a setup page to open,
// whether setup may open at all and what happens when nothing boots. The rows are the build's.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/Base.h"

struct BOOT_FLOW_ENTRY;
using BootFlowHandler = EFI_STATUS (*)(const BOOT_FLOW_ENTRY& row);

struct BOOT_FLOW_ENTRY {
  uint32_t value;         // BOOT_FLOW_TABLE_END closes the table
  uint16_t formSetClass;  // the setup page to open; class 0: none
  uint16_t formSetSubclass;
  uint16_t formId;
  uint8_t reserved[6];
  uint16_t messageId;       // a string of the program's package; 0: none
  uint16_t messageTimeout;  // seconds; 0: none
  uint8_t openPage;
  uint8_t returnHandlerResult;
  uint8_t notStarted;
  uint8_t defaultLoader;
  uint8_t skipSetup;
  BootFlowHandler handler;
};

// The driver hands its table to the engine before the engine starts.
void InstallBootFlowTable(std::span<const BOOT_FLOW_ENTRY> table);

// The effective value: BootFlow (0 when unreadable), or TPMBootFlow when that reads nonzero.
uint32_t EffectiveBootFlowValue();
// The first row for the effective value, or null.
const BOOT_FLOW_ENTRY* FindBootFlowRow();

// Applies the row before and after the hot-key wait. UNSUPPORTED: never boot, only setup;
// NOT_STARTED: do not wait for hot keys.
EFI_STATUS RunBootFlowEntry();
// Applies the row after the boot attempts; NOT_STARTED: try booting again.
EFI_STATUS RunBootFlowBoot();
// Requests setup on the row's page, when the page table has it.
void SelectBootFlowPage(const BOOT_FLOW_ENTRY& row);

// The page that setup opens first; UINT32_MAX: its own choice.
extern uint32_t gFirstSetupPage;

// Handlers of the build's rows.
EFI_STATUS BootFlowEnterSetup(const BOOT_FLOW_ENTRY& row);
EFI_STATUS BootFlowHotKeyBoot(const BOOT_FLOW_ENTRY& row);
EFI_STATUS BootFlowBootOnce(const BOOT_FLOW_ENTRY& row);
EFI_STATUS BootFlowShowImage(const BOOT_FLOW_ENTRY& row);
// Runs the handler that a POST-key callback supplied with the key it claimed.
EFI_STATUS BootFlowKeyCallback(const BOOT_FLOW_ENTRY& row);
extern BootFlowHandler gKeyCallbackHandler;
