#pragma once

namespace testkit {

class Driver;

// The driver command that shows the night attack scene at a chosen vignette.
void registerAttackCommands(Driver& driver);

}  // namespace testkit
