#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace haldrune {
class MapSquare;
class Mission;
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

// A square a player can tap (not forest, not under the fog), named by a
// cell "X,Y" or its id; none, after writing why.
std::shared_ptr<haldrune::MapSquare> findTappableSquare(const std::string& arg, std::ostream& out);

// What planning a mission of a kind with a crew checks before the square
// panel opens (args: square, kind, survivor ids): the square has no mission
// and offers the kind, each survivor is living, idle and named once. Fills
// the square, the bare kind and the crew; false, after writing why.
bool checkPlanBeforePanel(const std::vector<std::string>& args, std::shared_ptr<haldrune::MapSquare>& square,
                          std::string& kind, std::vector<std::shared_ptr<haldrune::Quenlo>>& crew,
                          std::ostream& out);
// Whether mission planning lists every one of the crew for the mission.
bool crewFits(const haldrune::Mission& mission, const std::vector<std::shared_ptr<haldrune::Quenlo>>& crew,
              std::ostream& out);
// A square's first cell as the commands name it: "X,Y".
std::string cellText(const haldrune::MapSquare& square);
// In the order mission planning lists survivors for a mission's best skill:
// the best at it first; the skill "none" puts the least skilled first.
// Equal ones keep their order.
void sortForSkill(std::vector<std::shared_ptr<haldrune::Quenlo>>& pool, const std::string& skill);

}  // namespace testkit
