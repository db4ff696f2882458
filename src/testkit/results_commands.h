#pragma once

namespace testkit {

class Driver;

// The driver commands that read the results pages and the top bar as the
// screen shows them.
void registerResultsCommands(Driver& driver);

}  // namespace testkit
