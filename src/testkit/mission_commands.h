#pragma once

#include <memory>
#include <string>
#include <vector>

namespace haldrune {
class MapSquare;
class Quenlo;
}  // namespace haldrune

namespace testkit {

class Driver;

// The driver commands of the turn engine: the missions a square offers,
// planning, starting and cancelling a mission, ending the day, the day's
// reports and answering their questions.
void registerMissionCommands(Driver& driver);

// The fort's missions as a JSON list, for the state command.
std::string missionsJson();

// A square's first cell as the commands name it: "X,Y".
std::string cellText(const haldrune::MapSquare& square);
// In the order mission planning lists survivors for a mission's best skill:
// the best at it first; the skill "none" puts the least skilled first.
// Equal ones keep their order.
void sortForSkill(std::vector<std::shared_ptr<haldrune::Quenlo>>& pool, const std::string& skill);

}  // namespace testkit
