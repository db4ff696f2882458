#pragma once

#include <string>
#include <vector>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The cure story: a strange scientist locks himself into a laboratory, his
// laboratory blows up, his notes are recovered and the fort researches a
// cure. Its progress lives in the fort's story flags, the two story roles
// and the running story missions.
class PlotCure : public Plot {
public:
    static inline const std::string SCIENTIST_JOINS_NO = "scientistRejected";
    static inline const std::string SCIENTIST_JOINS_YES = "scientistJoined";
    static inline const std::string STRANGE_NOISES = "scientistStrangeNoises";
    static inline const std::string LAPTOP_YES = "merchantLaptopBought";
    static inline const std::string LAPTOP_NO = "merchantLaptopRejected";
    static inline const std::string ASSISTANT_YES = "scientistAssistantGiven";
    static inline const std::string ASSISTANT_NO = "scientistAssistantRejected";
    static inline const std::string ASSISTANT_NO_TWICE = "scientistAssistantRejectedTwice";
    static inline const std::string BUILT_LAB = "scientistBuiltLab";
    static inline const std::string LOTSA_SCIENTISTS = "scientistLotsaScientists";
    static inline const std::string ZOMBIE_TECHS = "scientistZombieTech";
    static inline const std::string HORDE_REQUESTED = "scientistHordeRequested";
    static inline const std::string HORDE_COLLECTED = "scientistHordeCollected";
    static inline const std::string ZOMBIE_DOG_YES = "scientistZombieDogYes";
    static inline const std::string ZOMBIE_DOG_NO = "scientistZombieDogNo";
    static inline const std::string EXPLORE_AVAILABLE = "scientistExploreAvailable";
    static inline const std::string EXPLORED_LAB = "scientistExploredLab";
    static inline const std::string CURE_AVAILABLE = "scientistCureAvailable";
    static inline const std::string WIN_CURE_RESEARCHED = "scientistWinCureResearched";
    static inline const std::string SCIENTIST_END = "scientistEnd";
    static inline const std::string SCIENTIST_NAME = "Dr. Zavelnikov";

    // Point keys other stories set.
    static inline const std::string BAN_BOOK_YES = "embraceBookBanned";
    static inline const std::string CASINO_NO = "gangsCasinoNo";
    static inline const std::string BUY_CURE_YES = "merchantBuyCureYes";

    std::string plotName() const override { return "Cure"; }

    // ---- the story's people and place ----
    static QuenloPtr scientist();
    static QuenloPtr assistant();
    // The scientist's laboratory: the first reclaimed, permanently safe one.
    static MapSquarePtr lab();
    // While true, the horde's march collects data for the scientist.
    static bool hordeRequested();

    // ---- hooks ----
    // A dog lost in an injury: a question that replaces the mission's report.
    ResultPtr dogDied(const ResultPtr& report, const EquipmentPtr& dog) const;

    // ---- the story's steps ----
    static ResultPtr scientistJoins();
    static ResultPtr strangeNoises();
    static ResultPtr lotsaScientists();
    static ResultPtr buyLaptop();
    static ResultPtr zombieTechs();
    static ResultPtr requestHorde();
    static ResultPtr giveAssistant();
    static ResultPtr exploreAvailable();
    static ResultPtr cureAvailable();

protected:
    ResultPtr doPlotStart() override;
    ResultPtr doPlotPoints() override;
    ResultPtr doPlotEnd() override;
    std::vector<std::string> plotPointsList() const override;
    bool plotFinished() const override;
    bool pointsStarted() const override;
};

}  // namespace haldrune
