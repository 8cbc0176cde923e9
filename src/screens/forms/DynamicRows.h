// The engine's dynamic lists on a form page: a template control whose condition compares a
// question with 0xFFFF stands for one row per entry of its list (the forms of other drivers,
// the boot-now entries). Each row is a copy of the template that owns its opcodes, with the
// entry's number in its condition and the entry's caption as its prompt.
#pragma once

#include <cstdint>
#include <span>

#include "forms/records/SetupControlRecord.h"
#include "screens/model/PageNode.h"

namespace screens {

inline constexpr uint16_t kDynamicTemplateEntry = 0xFFFF;

// Makes the row of one control under the item list (the page's own row shape).
using ControlRowMaker = void (*)(PageNode* itemList, forms::SETUP_CONTROL_RECORD* control,
                                 uint16_t formId);

// The number of entries the template's list has now: the 16-bit count at the start of the
// variable its condition names (0 for a shorter one), 1 for the language codes.
uint32_t DynamicEntryCount(const forms::SETUP_CONTROL_RECORD& control);

// A copy of the control for entry `entry`: the record with its defaults and the opcodes from its
// condition to the end of its question's scope, cut at the end of the forms package that holds
// them. Null when the opcodes lie in no known package or memory runs out. The copy is freed with
// ReleaseDynamicControl.
forms::SETUP_CONTROL_RECORD* CopyDynamicControl(const forms::SETUP_CONTROL_RECORD& control,
                                                uint16_t entry);
void ReleaseDynamicControl(void* copy);

// After the engine moved its control area (drivers' forms merged while setup runs), the lists'
// templates are found again at their offsets in the live area.
void RebindDynamicTemplates(uintptr_t previousControls, size_t previousControlsSize);

// The opcode bytes from `begin` to the end of the scope of the question opcode at `question`
// (the question alone when it opens none), never past `package`'s end; 0 when `begin` or the
// question lies outside it.
size_t ScopedOpcodeLength(std::span<const uint8_t> package, const uint8_t* begin,
                          const uint8_t* question);

// Appends one row per entry after the rows already in the item list; the rows' items own the
// copies. Returns the number of rows made.
uint32_t ExpandDynamicControl(PageNode* itemList, const forms::SETUP_CONTROL_RECORD& control,
                              uint16_t formId, ControlRowMaker makeRow);

// Builds the page's dynamic rows again, in place of the old ones, so that entries that came or
// went since show; true when rows changed (the page's widgets are then to be rebuilt).
bool RefreshDynamicRows(PageNode* itemList, ControlRowMaker makeRow);

// Forgets the rows noted for the item list (its page is being freed).
void ForgetDynamicRows(PageNode* itemList);

}  // namespace screens
