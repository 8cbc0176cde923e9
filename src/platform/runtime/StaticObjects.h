// Constructors and destructors of an image's static objects.
#pragma once

namespace platform::runtime {

void RunConstructors();
// Runs every registered destructor once, newest first.
void RunDestructors();

}  // namespace platform::runtime
