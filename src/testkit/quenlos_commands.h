#pragma once

namespace testkit {

class Driver;

// The driver commands of the survivor and equipment screens: opening the
// survivors screen, reading its list, the card and the item list, and
// dragging and wheeling the pointer.
void registerQuenlosCommands(Driver& driver);

}  // namespace testkit
