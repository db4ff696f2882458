#pragma once

namespace testkit {

class Driver;

// The driver commands of saved games: saving to a slot, loading one, the
// slots' summaries, and a slot's document as a plain XML file and back.
void registerSavesCommands(Driver& driver);

}  // namespace testkit
