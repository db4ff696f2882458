#pragma once

namespace testkit {

class Driver;

// The driver commands that read the game's own tables and state.
void registerGameCommands(Driver& driver);

}  // namespace testkit
