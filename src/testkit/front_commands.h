#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace testkit {

// What the driver's newgame chooses on the new-game screen.
struct NewGameChoices {
    uint32_t seed = 0;
    std::string difficulty = "Pretty Easy";  // one of the five names
    std::string size = "typical";
    std::string season = "spring";
    std::string item = "pistol";  // a short name as the screen shows it
    bool male = true;
    std::string leader;
    std::optional<std::string> city;  // none keeps the screen's own pick
};

// Opens the new-game screen from the main menu with the generator restarted
// at the seed, makes the choices as a player would (the gender press, the
// typed names, presses on the choice fields) and presses CONTINUE on both
// pages. False, with the reason on `out`, when the screen is not there.
bool newGameOnScreen(const NewGameChoices& choices, std::ostream& out);

}  // namespace testkit
