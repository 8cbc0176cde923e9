// The Hardware Monitor column of the Advanced Mode: the processor's, memory's and supply
// voltages' readings in cells of a label and a value, two to a line. The texts come from the
// board information service, one sensor per tick, so that the panel is drawn again once per
// round of all sensors.
#pragma once

#include <cstdint>
#include <string>

#include "screens/model/PageNode.h"

namespace screens {

// The board information's text of a sensor; false when it has none.
using BoardInfoTextSource = bool (*)(uint32_t sensorId, std::u16string& text);
void InstallBoardInfoTextSource(BoardInfoTextSource source);

// Fills the panel body (the node under the column) with the groups and their cells.
void BuildHardwareMonitorPanel(PageNode* body);
// One step of the refresh: the next sensor's text, and the panel redrawn after the last one.
void OnHardwareMonitorTick(PageNode* body);

}  // namespace screens
