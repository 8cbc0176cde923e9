// The widget classes of the build, by the layout type a screen table names them with.
#pragma once

namespace screens {

void RegisterBuiltWidgetClasses();

}  // namespace screens
