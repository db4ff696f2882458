/*
 * Adds four text commands to a Driver: two that end the game in progress, one that prints its
 * score and one that plays at random. Each handler writes its answer, or an "error:" line, to the
 * stream it is given and returns whether it succeeded. The first three pass through inGame, which
 * writes the error itself, so they just return false after it. The random player needs no running
 * game here and gets both the harness and the driver.
 */
#include "testkit/endscreens_commands.h"

#include <ostream>

#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ScoreMenu.h"
#include "testkit/driver.h"
#include "testkit/json.h"
#include "testkit/monkey.h"

namespace testkit {

using namespace haldrune;

namespace {

// The gui is tested along with the fort because score reads Context::gui->scoreMenu after this
// check.
bool inGame(std::ostream& out) {
    if (Context::fort && Context::gui) return true;
    out << "error: no game in progress\n";
    return false;
}

// "key=value" arguments as whole numbers; false on anything else.
bool numberArg(const std::string& arg, const char* key, long& value) {
    // The equals sign is part of the prefix, so "seeds=3" does not match the key "seed".
    std::string prefix = std::string(key) + "=";
    if (arg.rfind(prefix, 0) != 0) return false;
    // std::stol throws when there are no digits or the number is out of range. The assignment
    // comes after the conversion, so a failure leaves the caller's default in value.
    try {
        value = std::stol(arg.substr(prefix.size()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void registerEndscreensCommands(Driver& driver) {
    driver.registerCommand(
        "win", "win WINKEY", [](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (!inGame(out)) return false;
            if (a.size() != 1) {
                out << "error: win takes a win key (winAllsquares, winConstitution, ...)\n";
                return false;
            }
            EndMenu::winGame(a[0]);
            // currentEnd is an optional; if it is empty, the line reads "ending unknown".
            out << "ending " << EndMenu::currentEnd.value_or("unknown") << "\n";
            return true;
        });
    driver.registerCommand("lose", "lose", [](const Driver::Args&, const std::string&, std::ostream& out) {
        if (!inGame(out)) return false;
        EndMenu::loseGame();
        out << "ending lose\n";
        return true;
    });
    driver.registerCommand("score", "score", [](const Driver::Args&, const std::string&, std::ostream& out) {
        if (!inGame(out)) return false;
        auto s = ScoreMenu::computeScore();
        out << "{\"total\": " << s.total << ", \"raw\": " << s.raw() << ", \"day\": " << s.dayTerm
            << ", \"squares\": " << s.squaresTerm << ", \"food\": " << s.foodTerm
            << ", \"happiness\": " << s.happinessTerm << ", \"missions\": " << s.missionsTerm
            << ", \"zombies\": " << s.zombiesTerm << ", \"top\": " << s.topTerm
            << ", \"living\": " << s.livingTerm << ", \"dead\": " << s.deadTerm
            << ", \"techs\": " << s.techTerm << ", \"endings\": " << s.endingsTerm
            << ", \"showing\": " << jsonBool(Context::gui->scoreMenu->showing()) << "}\n";
        return true;
    });
    driver.registerCommand("monkey", "monkey [seed=N] [actions=N]",
                           [&driver](const Driver::Args& a, const std::string&, std::ostream& out) {
                               long seed = 1, actions = 1000;
                               // Each argument is tried as a seed, then as a count: "actions=50"
                               // fails the first test and sets actions in the second. A bad number
                               // fails both and is reported as unknown. When a key is repeated,
                               // the last one wins.
                               for (auto& arg : a)
                                   if (!numberArg(arg, "seed", seed) && !numberArg(arg, "actions", actions)) {
                                       out << "error: unknown argument " << arg << "\n";
                                       return false;
                                   }
                               Monkey monkey(driver.harness(), driver, static_cast<uint32_t>(seed));
                               auto r = monkey.run(static_cast<int>(actions));
                               out << r.actions << " actions, " << r.games << " games, " << r.days
                                   << " days, " << r.endings << " endings\n";
                               // The counts are printed before this test, so a run that got stuck
                               // still shows how far it came.
                               if (!r.stuck.empty()) {
                                   out << "error: stuck: " << r.stuck << "\n";
                                   return false;
                               }
                               return true;
                           });
}

}  // namespace testkit
