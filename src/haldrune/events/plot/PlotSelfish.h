#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The selfish-leader story.
class PlotSelfish : public Plot {
public:
    static inline const std::string DISCOVERER_TALKED = "selfishDiscovererTalked";
    static inline const std::string DISCOVERER_DIED = "selfishDiscovererDied";
    static inline const std::string BLACKMAIL = "selfishBlackmail";
    static inline const std::string BLACKMAILER_DEAD = "selfishBlackmailerDead";
    static inline const std::string STEAL_RADIO_YES = "selfishStealRadioYes";
    static inline const std::string SELFISH_END = "selfishEnd";
    static inline const std::string WIN_SELFISH = "selfishWin";

    std::string plotName() const override { return "Selfish"; }

    // Called by the roster right after that survivor was killed.
    void discovererDied() {}
    void blackmailerDied() {}
    void mainLeaderDied() {}

    // Food the blackmailer takes each day, part of the fort's daily need.
    static int extraFoodEatenPerTurn();

    // ---- hooks of the turn engine; each answers none until the story asks ----
    // A scavenge: a question that replaces the report.
    ResultPtr scavengedLiquor(const ResultPtr& report) {
        (void)report;
        return nullptr;
    }
    // A scavenge that drew a gun type, before the item is made.
    ResultPtr scavengedGun(const ResultPtr& report) {
        (void)report;
        return nullptr;
    }
    // Each day of an unfinished recovery; queues its own question.
    void stealMedicalSupplies(const MissionPtr& recovery) { (void)recovery; }
};

}  // namespace haldrune
