#pragma once

namespace testkit {

class Driver;

// attack-scene: the night attack scene with chosen losses, for looking at it.
void registerAttackCommands(Driver& driver);

}  // namespace testkit
