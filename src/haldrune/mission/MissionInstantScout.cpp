/*
 * Scouts one nearby square at once, as a kind of instant action. The base offers the squares
 * canTarget accepts, and resolve marks the picked one as scouted and returns a short report on it.
 */
#include "haldrune/mission/MissionInstantScout.h"

#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/game/Player.h"

namespace haldrune {

MissionInstantScout::MissionInstantScout(MapSquarePtr square) : MissionInstant(std::move(square)) {
    buttonTitle = "Scout Instantly";
    buttonTooltip = "Report on the contents of one nearby square.";
    noticeText = "Click on a glowing square to instantly scout it.";
    init(PlotOther::INSTANT_SCOUT);
}

bool MissionInstantScout::canTarget(const MapSquarePtr& sq) const {
    // A square scouted once is turned away here, so later actions do not offer it again.
    return MissionInstant::canTarget(sq) && !sq->isScouted();
}

std::string MissionInstantScout::resolve(const MapSquarePtr& target) {
    target->setScouted(true);
    std::vector<std::string> pool;
    // The first match decides, so the report names one thing at most: 11 food among 100 zombies is
    // told as food, with no word of the zombies. Both limits are exclusive: 10 food and 30
    // zombies, with nobody there, fall through to the last group.
    if (target->numQuenlos > 0) {
        pool.push_back("There are signs of people over there. Somebody might be waiting for us.");
        pool.push_back("We spotted a campsite through the binoculars. Somebody lives there.");
    } else if (target->numFood > 10) {
        pool.push_back("There's food over there, ready to be scavenged.");
        pool.push_back("It looks like there's food there, and maybe some equipment too.");
    } else if (target->numZombies() > 30) {
        pool.push_back("There are a great many undead over there. We'd better be careful.");
        pool.push_back(Player::harshLanguage() ? "Nothing to see but a damn crowd of zombies."
                                               : "Nothing to see but a big crowd of zombies.");
    } else {
        pool.push_back("We didn't see much from up there.");
        pool.push_back("Nothing to report from the tower.");
        pool.push_back("It feels a little safer now that we've scouted it.");
    }
    return Utils::pickRandom(pool).value_or("");
}

}  // namespace haldrune
