#pragma once

namespace testkit {

class Driver;

// The driver commands that play the square panel, mission planning and the
// tutorial window by clicks on the screen.
void registerPanelCommands(Driver& driver);

}  // namespace testkit
