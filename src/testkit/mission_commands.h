#pragma once

#include <string>

namespace testkit {

class Driver;

// The driver commands of the turn engine: the missions a square offers,
// planning, starting and cancelling a mission, ending the day, the day's
// reports and answering their questions.
void registerMissionCommands(Driver& driver);

// The fort's missions as a JSON list, for the state command.
std::string missionsJson();

}  // namespace testkit
