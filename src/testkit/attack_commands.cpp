#include "testkit/attack_commands.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/ZombieAttackVignette.h"
#include "haldrune/map/Map.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace testkit {

using namespace haldrune;

void registerAttackCommands(Driver& driver) {
    driver.registerCommand(
        "attack-scene", "attack-scene KILLED LOST [DANGER]",
        [&driver](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (a.size() < 2 || !Context::gui || !Context::quenloManager || !Context::map) {
                out << "error: attack-scene takes the survivors killed and the squares lost, in a game\n";
                return false;
            }
            size_t killed = std::strtoul(a[0].c_str(), nullptr, 10),
                   lost = std::strtoul(a[1].c_str(), nullptr, 10);
            double danger = a.size() > 2 ? std::strtod(a[2].c_str(), nullptr) : 20;
            auto living = Context::quenloManager->livingQuenlos;
            std::vector<std::shared_ptr<Quenlo>> defenders(
                living.begin(), living.begin() + std::min<size_t>(3, living.size()));
            std::vector<std::shared_ptr<Quenlo>> dead(living.begin(),
                                                      living.begin() + std::min(killed, living.size()));
            auto& all = Context::map->allSquares;
            std::vector<std::shared_ptr<MapSquare>> squares(all.begin(),
                                                            all.begin() + std::min(lost, all.size()));
            ZombieAttackMenu::setZombieAttack(42, 10, defenders, danger, dead, squares);
            ZombieAttackMenu::showAttack();
            auto& scene = *Context::gui->zombieAttackMenu;
            auto& h = driver.harness();
            for (int i = 0; i < 400 && !(scene.showing() && !Context::gui->fadeoutMenu->showing()); ++i)
                h.step();
            if (!scene.showing()) {
                out << "error: the attack scene did not open\n";
                return false;
            }
            // The vignette slides in once the figures have shown.
            for (int i = 0; i < 400 && !scene.showingResults(); ++i)
                h.step();
            h.step(ZombieAttackVignette::SLIDE_FRAMES + 10);
            out << "attack scene: " << (scene.vignette() ? scene.vignette()->vignetteName() : "no vignette")
                << "\n";
            return true;
        });
}

}  // namespace testkit
