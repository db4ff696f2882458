/*
 * Shoots zombies on one scouted square near a tower, as a kind of instant action. The base marks
 * the squares that canTarget accepts and calls resolve on the one picked. There the count is
 * lowered first and the report chosen afterwards, from what is left.
 */
#include "haldrune/mission/MissionInstantClear.h"

#include <algorithm>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"

namespace haldrune {

MissionInstantClear::MissionInstantClear(MapSquarePtr square) : MissionInstant(std::move(square)) {
    buttonTitle = "Kill Zombies Instantly";
    buttonTooltip = "Neutralize the zombie threat in one nearby square.";
    noticeText = "Click on a glowing square to kill up to 50 zombies.";
    init(PlotOther::INSTANT_CLEAR);
}

bool MissionInstantClear::canTarget(const MapSquarePtr& sq) const {
    // A horde qualifies a square even when the square's own count is zero.
    return MissionInstant::canTarget(sq) && sq->isScouted() && (sq->numZombies() > 0 || sq->hasZombieMob());
}

std::string MissionInstantClear::resolve(const MapSquarePtr& target) {
    // The horde's strength is its own, not the square's count: it stays.
    int n = std::clamp(target->numZombies(), 0, MAX_KILLS);
    // With 70 zombies n is 50 and 20 stay; with 30 all of them go. A count of zero or less gives n
    // = 0 and is left as it was.
    target->setNumZombies(target->numZombies() - n);
    GameCenterManager::achieve(GameCenterManager::SHOT_TURRET);

    const std::string N = Utils::getNumberText(n);
    const bool harsh = Player::harshLanguage();
    std::vector<std::string> pool;
    if (target->hasZombieMob()) {
        pool.push_back("We weakened them, but there's no wiping out a whole horde from a tower.");
    } else {
        pool.push_back("A long burst of gunfire from the turret, and " + N + " of them went down.");
        pool.push_back("We sniped " + N + " of them from the tower.");
        pool.push_back(harsh ? "The damn gun ran hot, but it did its job on " + N + " of them."
                             : "The gun ran hot, but it did its job on " + N + " of them.");
        pool.push_back(harsh ? "That turret punched fist-sized holes through " + N + " of the bastards."
                             : "That turret punched fist-sized holes through " + N + " of them.");
        // Reads the count after the shooting, so zero means the square was emptied. These two
        // lines join the four general ones in the draw.
        if (target->numZombies() == 0) {
            pool.push_back("We killed " + N + " of them. Nothing is left alive over there.");
            pool.push_back("We got " + N + " of them. Nothing is moving there now.");
        } else {
            pool.push_back("The gun overheated, but not before it got " + N + " of them.");
            pool.push_back("The turret has to cool down till tomorrow, but it got " + N + " of them.");
        }
    }
    // Each branch above adds at least one line, so the empty fallback is there only to unwrap the
    // optional.
    return Utils::pickRandom(pool).value_or("");
}

}  // namespace haldrune
