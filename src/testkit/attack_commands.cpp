/*
 * Adds a driver command that stages a night attack and prints the resulting scene as one line of
 * JSON. The arguments are read into an AttackArgs, which decides who is killed and what is lost in
 * the running game; ZombieAttackMenu gets those lists, and the harness steps until the scene is
 * up. The attack has to be set before it is shown, and the vignette is chosen and read only after
 * the scene has been advanced.
 */
#include "testkit/attack_commands.h"

#include <algorithm>
#include <ostream>

#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/ZombieAttackVignette.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "platform/display/text_field.h"
#include "testkit/driver.h"
#include "testkit/json.h"

namespace testkit {

using namespace haldrune;

namespace {

// The defaults hold for whatever is left out. A negative frames means skip to the end, so frames=0
// differs from giving no frames at all.
struct AttackArgs {
    std::string vignette;
    long killed = 0, lost = 0, zombies = 42, frames = -1;
    double danger = 12.5;
};

// A word without an equals sign names the vignette, and the last such word wins. On false, out may
// already hold the arguments before the bad one.
bool readArgs(const Driver::Args& a, AttackArgs& out, std::ostream& err) {
    for (auto& arg : a) {
        auto eq = arg.find('=');
        if (eq == std::string::npos) {
            out.vignette = arg;
            continue;
        }
        const std::string key = arg.substr(0, eq), value = arg.substr(eq + 1);
        try {
            if (key == "killed")
                out.killed = std::stol(value);
            else if (key == "lost")
                out.lost = std::stol(value);
            else if (key == "zombies")
                out.zombies = std::stol(value);
            else if (key == "frames")
                out.frames = std::stol(value);
            else if (key == "danger")
                out.danger = std::stod(value);
            else {
                err << "error: unknown argument " << arg << "\n";
                return false;
            }
        } catch (const std::exception&) {
            err << "error: " << key << " takes a number, not " << value << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace

void registerAttackCommands(Driver& driver) {
    driver.registerCommand(
        "attack", "attack [VIGNETTE] [killed=N] [lost=N] [danger=D] [zombies=N] [frames=N]",
        [&driver](const Driver::Args& a, const std::string&, std::ostream& out) {
            // Tested first because gui, quenloManager and map are dereferenced below.
            if (!Context::fort || !Context::gui || !Context::quenloManager || !Context::map) {
                out << "error: no game in progress\n";
                return false;
            }
            AttackArgs args;
            if (!readArgs(a, args, out)) return false;
            auto living = Context::quenloManager->livingQuenlos;
            std::vector<std::shared_ptr<Quenlo>> killed(
                living.begin(),
                living.begin() + std::min<long>(args.killed, static_cast<long>(living.size())));
            // Still includes those picked as killed, since both lists come from the same copy.
            auto defenders = living;
            // The fort's own squares first, as a night attack takes them.
            std::vector<std::shared_ptr<MapSquare>> lost;
            for (auto& sq : Context::map->allSquares)
                if (sq->isFortified() && static_cast<long>(lost.size()) < args.lost) lost.push_back(sq);
            // Fills up what the fortified squares left open: lost=3 with two fortified squares
            // takes both, then one other.
            for (auto& sq : Context::map->allSquares)
                if (!sq->isFortified() && static_cast<long>(lost.size()) < args.lost) lost.push_back(sq);
            ZombieAttackMenu::setZombieAttack(static_cast<int>(args.zombies), 10, defenders, args.danger,
                                              killed, lost);
            if (!ZombieAttackMenu::attacking) {
                out << "error: the show-attack setting is off\n";
                return false;
            }
            auto& scene = *Context::gui->zombieAttackMenu;
            ZombieAttackMenu::showAttack();
            auto& h = driver.harness();
            // The scene needs frames to appear and the fade to clear; the limit of 300 keeps the
            // command from looping forever when that does not happen.
            for (int i = 0; i < 300 && (!scene.showing() || Context::gui->fadeoutMenu->showing()); ++i)
                h.step();
            if (!scene.showing()) {
                out << "error: the attack scene did not show\n";
                return false;
            }
            if (args.frames >= 0)
                h.step(static_cast<int>(args.frames));
            else
                scene.skipToEnd();
            if (!args.vignette.empty() && !scene.useVignette(args.vignette)) {
                out << "error: no vignette " << args.vignette << "\n";
                return false;
            }
            auto v = scene.vignette();
            // Without a vignette the name and the captions are printed empty, so the output keeps
            // its shape.
            out << "{\"vignette\": " << jsonText(v ? v->vignetteName() : "")
                << ", \"captions\": " << jsonList(v ? v->captionTexts() : std::vector<std::string>{})
                << ", \"results\": " << jsonBool(scene.showingResults()) << "}\n";
            return true;
        });
}

}  // namespace testkit
