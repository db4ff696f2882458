#pragma once

#include <string>

namespace haldrune {
class Quenlo;
}

namespace testkit {

class Driver;

// The driver commands of the survivor and equipment screens: opening the
// survivors screen, reading its list, the card and the item list, and
// dragging and wheeling the pointer.
void registerQuenlosCommands(Driver& driver);

// A survivor's row as last drawn, as a JSON object: id, name, y, dead, busy,
// grey, selected and the job badges (badge 1 first). Mission planning's list
// prints its rows the same way.
std::string survivorRowJson(const haldrune::Quenlo& quenlo);
// The survivor card while it shows (id, name, skills, the EQUIP caption and
// whether it can be pressed), else null.
std::string survivorCardJson();

}  // namespace testkit
