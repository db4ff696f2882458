#pragma once

namespace testkit {

class Driver;

// The driver commands of the endings, the score screen and random play:
// win, lose, score and monkey.
void registerEndscreensCommands(Driver& driver);

}  // namespace testkit
