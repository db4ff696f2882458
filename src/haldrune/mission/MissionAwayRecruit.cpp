/*
 * Tries to bring the survivors of a scouted square into the fort and reports how it went. One
 * roll, weighted by the team's leading skill, decides for the whole group, and free housing limits
 * how many come. The finish first records who joined and lowers the square's count, then trains
 * the team and settles the zombies killed. The texts come last because they read all of those
 * values. A plot may replace the result with its own, and then no texts are added here.
 */
#include "haldrune/mission/MissionAwayRecruit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

MissionAwayRecruit::MissionAwayRecruit(MapSquarePtr sq) : MissionAway(std::move(sq)) {
    buttonTitle = "Recruit Survivors";
    missionResultTitle = "Recruitment Success";
    actionText = "recruiting survivors";
    buttonTooltip = "Try to convince the people hiding here to join our fort.";
    bestQuenloSkills = {Quenlo::SKILL_LEADING};
    icon = ICON_RECRUIT;

    // Each test draws only when the ones before it failed.
    bool signals = Context::fort && Context::fort->hasTech(MissionTech::TECH_SIGNALS);
    // Without Signals the four tips come up with chances of 1/5, 4/15, 4/15 and 4/15. With it the
    // first drops out and the other three get 1/3 each.
    if (!signals && Utils::getRandChance(1, 5))
        tipText = "Research the Signalling technology for a greater chance of success.";
    else if (Utils::getRandChance(1, 3))
        tipText = "Survivors will flee to a neighboring square if you reclaim this building instead.";
    else if (Utils::getRandChance(1, 2))
        tipText = "Find survivors and increase survivor's Leadership skill.";
    else
        tipText = "Send extra Leaders for greater chance of success.";
}

bool MissionAwayRecruit::canShow() const {
    // This replaces the base rule instead of adding to it. The null test has to stay first, since
    // the rest reads the square.
    return square && square->isScouted() && square->numQuenlos > 0;
}

bool MissionAwayRecruit::canExecute() {
    if (!MissionAway::canExecute()) return false;
    // A refusal by the base has already returned, so this reason is set only when housing is the
    // sole obstacle. Without a manager the housing test is skipped.
    if (Context::quenloManager && Context::quenloManager->quenloSlotsAvail() == 0) {
        executeDeniedReason = "They'd have nowhere to live, we need more houses first.";
        return false;
    }
    return true;
}

int MissionAwayRecruit::recruitChance() const {
    if (Config::CRAZY_EASY) return 100;
    // Two members with skill powers 10 and 5 give 20 + 25 + 15 = 60, and Signals makes it 80. The
    // difficulty multiplier comes last and so scales the base and the bonuses alike: 0.5 gives 40,
    // while 1.25 gives 100, which is capped at 95.
    double chance = 20;
    for (auto& q : quenlos)
        chance += 5 + 2 * q->getDiminishingSkillPower(Quenlo::SKILL_LEADING);
    if (Context::fort && Context::fort->hasTech(MissionTech::TECH_SIGNALS)) chance += 20;
    chance *= DifficultyManager::recruitmentChanceMultiplier;
    return std::clamp(static_cast<int>(std::floor(chance)), 0, 95);
}

void MissionAwayRecruit::subclassFinish() {
    foundFamily = false;
    joined_.clear();
    builder_.reset();
    // Taken before any recruits are subtracted, because the no-room texts need the number found on
    // arrival.
    waitingBefore_ = square->numQuenlos;
    if (missionFailed()) {
        addResults();
        return;
    }

    auto& fort = Context::fort;
    auto& roster = *Context::quenloManager;
    const bool anyKilled = !result->killedQuenlos.empty();
    // Read once before anyone is added, so that the group size is fixed for the whole loop.
    int slots = roster.quenloSlotsAvail();
    if (square->numQuenlos > 0 && slots > 0) {
        // In the first days a fort with fewer than ten living members succeeds for certain,
        // whatever the team's skill.
        bool early = fort->day < 3 && roster.numLivingQuenlos() < 10;
        int chance = early ? 100 : recruitChance();
        if (Utils::getRandChance(chance, 100)) {
            // With 5 waiting and 3 free slots, 3 join and 2 stay on the square.
            int count = std::min(square->numQuenlos, slots);
            const auto& type = square->type();
            const bool farm = type == MapSquareType::farm || type == MapSquareType::farmTall;
            for (int i = 0; i < count; ++i) {
                QuenloPtr q;
                // The builder takes the place of one ordinary recruit, and only on a farm when
                // nobody in the team was killed. If none is found, q stays null and a normal
                // recruit is created below.
                if (!anyKilled && farm && PlotAirport::builderRequested()) {
                    q = PlotAirport::findBuilder();
                    if (q) {
                        foundNpcBuilder = true;
                        builder_ = q;
                    }
                }
                if (!q) {
                    q = QuenloManager::createAndAddQuenlo();
                    // Each later recruit has a one in three chance of being tied to the first one
                    // who joined. The shared surname needs the first to have one; the shared face
                    // needs the same sex and another one in three roll.
                    if (!joined_.empty() && Utils::getRandChance(1, 3)) {
                        const auto& first = joined_.front();
                        if (first->lastName) {
                            foundFamily = true;
                            q->lastName = first->lastName;
                        }
                        if (first->isMale == q->isMale && Utils::getRandChance(1, 3)) q->face = first->face;
                        // The list item is updated after the surname and face may have changed, so
                        // it must stay below both.
                        q->listItem->update();
                    }
                }
                joined_.push_back(q);
                result->addFoundQuenlo(q);
            }
            // Every pass of the loop adds exactly one entry, so this equals count and cannot take
            // the square below zero.
            square->numQuenlos -= static_cast<int>(joined_.size());
        }
    }
    numQuenlosFound = static_cast<int>(joined_.size());
    if (numQuenlosFound == 0) missionResultTitle = "Recruitment Failed";

    // Reached whether or not anyone joined, but not after a failed mission.
    trainQuenlos(Quenlo::SKILL_LEADING, 5);

    // Each dead member takes one zombie along, up to the number present: 3 dead against 2 zombies
    // removes 2. The limit keeps the square's count from going negative.
    int killed = std::min(static_cast<int>(result->killedQuenlos.size()), square->numZombies());
    if (killed > 0) {
        square->setNumZombies(square->numZombies() - killed);
        result->addStatChange(Result::STAT_KILLED_ZOMBIES, killed);
    }

    addResults();
}

void MissionAwayRecruit::addResults() {
    const bool harsh = Player::harshLanguage();
    const int killed = static_cast<int>(result->killedQuenlos.size());
    const bool injured = !result->injuredQuenlos.empty();
    const bool failed = missionFailed();
    const int found = numQuenlosFound;

    // A single death with nobody gained is offered to the plot first. If it returns a result, that
    // one replaces ours and the report ends.
    if (killed == 1 && found == 0) {
        if (auto eaten = PlotManager::plotCannibalism->eatTheDead(result, shared_from_this())) {
            result = eaten;
            return;
        }
    }
    // Recruits are offered to the plot only after a trip without dead, injured or the builder.
    if (!foundNpcBuilder && !failed && found > 0 && killed == 0 && !injured) {
        if (auto eaten = PlotManager::plotCannibalism->eatRecruits(result)) {
            result = eaten;
            return;
        }
    }

    auto& r = *result;
    auto add = [&](const std::string& text, const QuenloPtr& about = nullptr) { r.addText(text, about); };
    auto pair = [&](const std::string& coarse, const std::string& mild) { r.addText(harsh ? coarse : mild); };
    // Null when nobody joined, so only branches with at least one recruit may use it.
    const QuenloPtr first = joined_.empty() ? nullptr : joined_.front();
    const int living = Context::quenloManager->numLivingQuenlos();

    if (failed && killed > 0) {
        add("[Name] went out recruiting and never came back.");
        add("We sent [Name] to talk to the survivors at the [square]. Nobody has seen [him] since.");
        add("Nobody has seen [Name] since [he] left for the [square].");
        add("[Name] didn't come back. Either the people at the [square] weren't friendly, or the zombies "
            "got there first.");
        add("We waited all night, but [Name] never came back from the [square].");
    }

    // The first matching branch wins, and the builder outranks even a larger group. With injured
    // but no dead and no builder, no branch matches and no text is added.
    if (foundNpcBuilder) {
        add("[We] met " + PlotAirport::BUILDER_NAME +
                " at the [square]. [He] is a skilled builder, and [he] wants to take a look at that broken "
                "helicopter.",
            builder_);
    } else if (killed > 0 && found > 1) {
        add("[Name] was killed at the [square], but " + Utils::getNumberText(found) +
            " survivors came back with us.");
    } else if (killed > 0 && found == 1) {
        // The newcomer is passed along so that [Name] means the one who joined, while the dead
        // have their own placeholder.
        add("[Name] has joined the fort, but [killedQuenloNames] died bringing [him] back.", first);
        add("[killedQuenloNames] was killed at the [square]. [Name] has joined us in [killedQuenloNames]'s "
            "place.",
            first);
        add("[Name] says [he] is sorry about [killedQuenloNames], and [he] will try to be worth it.", first);
    } else if (killed > 0) {
        add("[Name] was killed at the [square], and nobody there wanted to join us.");
        pair("We lost [Name], and for what? Not one damn survivor would come back with us.",
             "We lost [Name], and for what? Not one survivor would come back with us.");
        add("Nobody at the [square] would trust us after [Name] was killed.");
    } else if (!injured) {
        // The recruits are already subtracted, so this is who remains on the square.
        const int stillWaiting = square->numQuenlos;
        if (found > 1 && foundFamily) {
            const std::string sibling = joined_[1]->isMale ? "brother" : "sister";
            add("[Name] has joined [us], and brought [his] " + sibling + " along.", first);
            add("[We] found [Name] and [his] " + sibling +
                    " hiding in the [square]. They're both coming to live at the fort.",
                first);
            add("[Name] and [his] " + sibling + " have joined the fort. That makes " +
                    Utils::getNumberText(living) + " of us now.",
                first);
        } else if (found > 1) {
            // At least two have joined in this branch, so both indexes below are valid.
            const std::string n = Utils::getNumberText(found);
            const std::string a = joined_[0]->casualName(), b = joined_[1]->casualName();
            add("[We] found " + n + " survivors hiding in the [square]. They all came back with [us].");
            add(Utils::getNumberTextCapitalized(found) + " new survivors have joined the fort!");
            add("A group of survivors had set up a squat in the [square]. They're with [us] now.");
            add("The survivors at the [square] were glad to see [us]. " +
                Utils::getNumberTextCapitalized(found) + " of them have joined the fort.");
            add(a + " and " + b + " talked the others at the [square] into coming along with [us].");
            add("[We] talked " + n + " survivors into leaving the [square] for the fort.");
            add("It took some convincing, but the people at the [square] have joined [us].");
            add("More mouths to feed, but more hands to work: " + n + " survivors have joined the fort.");
            add(a + " and " + b + " were the first at the [square] to trust [us]. The rest soon followed.");
        } else if (found == 1 && stillWaiting >= 2) {
            // These texts speak of several left behind, hence the minimum of two. With 4 waiting
            // and one slot, one joins and the text names three others; with just one left, the
            // plain single-recruit texts are used.
            add("[Name] has joined [us], but " + Utils::getNumberText(stillWaiting) +
                    " others had to stay behind at the [square]. [We] need more houses.",
                first);
            add("[Name] was the only one [we] had room for. The rest are still waiting at the [square].",
                first);
            add("[Name] has joined the fort. That makes " + Utils::getNumberText(living) + " of us.", first);
            add("[Name] has moved in. The others at the [square] will have to wait until there's more "
                "housing.",
                first);
        } else if (found == 1) {
            // Low morale adds these two texts to the ones below and does not replace them.
            if (Context::fort->morale() < 35) {
                add("[We] had to talk the fort up a bit, but [Name] agreed to join [us].", first);
                add("[We] may have made the fort sound nicer than it is. [Name] joined [us] anyway.", first);
            }
            add("[Name] has joined the fort.", first);
            add("[We] found [Name] hiding in the [square]. [He] was happy to come with [us].", first);
            add("[Name] was about to give up hope when [we] turned up.", first);
            add("[Name] says [he] will pull [his] weight around the fort.", first);
            add("[Name] had been alone in the [square] for weeks. [He] is glad of the company.", first);
            add("It didn't take much to convince [Name] to join [us].", first);
        } else if (Context::quenloManager->quenloSlotsAvail() == 0) {
            // With no free slot the recruiting roll was never made, so the texts blame housing and
            // not the team. The counted ones are plural and need at least two waiting.
            if (waitingBefore_ >= 2) {
                const std::string n = Utils::getNumberTextCapitalized(waitingBefore_);
                pair(n + " survivors wanted to join [us], but there's no damn room for them.",
                     n + " survivors wanted to join [us], but there's no room for them.");
                add("There are " + Utils::getNumberText(waitingBefore_) +
                    " survivors at the [square] who will join [us] once there's room.");
                add(n +
                    " people at the [square] are ready to join the fort as soon as they have somewhere to "
                    "live.");
            }
            pair("[We] couldn't take anyone in. There's no room at the damn fort.",
                 "[We] couldn't take anyone in. There's no room at the fort.");
            add("[We] need more houses before anyone else can join [us].");
        } else {
            // The chance is worked out again to see whether leadership was the weak point. Without
            // Signals and at a multiplier of 1, a lone member of power 4 has 20 + 13 = 33 and gets
            // these hints; power 5 reaches 35 and does not.
            if (recruitChance() < 35) {
                pair("[We] suck at this. Send a real leader next time.",
                     "[We're] not very good at this. Send a real leader next time.");
                add("Maybe someone with more Leadership could have talked them round.");
                add("Next time, send better leaders.");
                add("Leaders would have a much better chance of convincing these people.");
            }
            pair("The survivors at the [square] told [us] to piss off.",
                 "The survivors at the [square] told [us] to go away.");
            add("The people at the [square] don't trust [us].");
            add("Nobody at the [square] wanted to come with [us].");
            add("They wouldn't even open the door for [us].");
            add("The survivors at the [square] think [we're] the dangerous ones.");
            add("[We] tried, but nobody at the [square] would listen.");
            add("They think they're safer where they are. Maybe they're right.");
        }
    }
}

}  // namespace haldrune
