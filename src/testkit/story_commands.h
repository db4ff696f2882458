#pragma once

#include <memory>
#include <string>

namespace haldrune {
class Plot;
}

namespace testkit {

class Driver;

// The driver commands of the stories: each story's phase, points and flags,
// stamping a story flag on a chosen day, and running one story's daily step.
void registerStoryCommands(Driver& driver);

// Stamps a story flag of the game in progress on a day, as if it had been set
// that day: 1 up to today. Only the tests and the driver can do this; the
// game itself stamps a flag only on the day it is set. False, with the
// reason in `why`, when there is no game, the key is not a plain word or the
// day is out of range.
bool stampPlot(const std::string& key, int day, std::string* why = nullptr);

// The nine stories in the runner's order with their phase and points, and
// every story flag of the fort with its day, as one JSON object.
std::string storiesJson();

// A story by its name ("Cannibalism"), in any letter case; none when unknown.
std::shared_ptr<haldrune::Plot> storyNamed(const std::string& name);

}  // namespace testkit
