#pragma once

#include <string>
#include <vector>

#include "haldrune/mission/Mission.h"

namespace haldrune {

// The base of research missions, and the names of the technologies.
class MissionTech : public Mission {
public:
    static inline const std::string TECH_FOOD_PRESERVATION = "Food Preservation";
    static inline const std::string TECH_FOOD_PESTICIDES = "Pesticides";
    static inline const std::string TECH_FOOD_FERTILIZER = "Fertilizer";
    static inline const std::string TECH_SIGNALS = "Signals";
    static inline const std::string TECH_RADIO = "Radio";
    static inline const std::string TECH_ELECTRICITY = "Electricity";
    static inline const std::string TECH_ZOMBIE_VITALS = "Zombie Vitals";
    static inline const std::string TECH_ZOMBIE_STEALTH = "Stealth";
    static inline const std::string TECH_ZOMBIE_ANTIVENOM = "Zombie Antivenom";
    static inline const std::string TECH_CURE = "Cure for Zombieism";
    static inline const std::string TECH_TOWER = "Watchtowers";
    static inline const std::string TECH_TOWER_BUNKER = "Bunkers";
    static inline const std::string TECH_TOWER_TURRET = "Turrets";
    static inline const std::string TECH_NONE = "none";
    static inline const std::vector<std::string> TECH_TYPES = {TECH_FOOD_PRESERVATION,
                                                               TECH_FOOD_PESTICIDES,
                                                               TECH_FOOD_FERTILIZER,
                                                               TECH_SIGNALS,
                                                               TECH_RADIO,
                                                               TECH_ELECTRICITY,
                                                               TECH_ZOMBIE_VITALS,
                                                               TECH_ZOMBIE_STEALTH,
                                                               TECH_ZOMBIE_ANTIVENOM,
                                                               TECH_CURE,
                                                               TECH_TOWER,
                                                               TECH_TOWER_BUNKER,
                                                               TECH_TOWER_TURRET};
    static constexpr int DAYS_PER_LEVEL = 6;

    explicit MissionTech(MapSquarePtr square);

    // The chain kinds: not once their last technology is known.
    bool canShow() const override;
    bool canExecute() override;
    // The crew may change on any day.
    bool isEditable() const override { return true; }
    // Days until the progress would reach 100 with this crew, counting the
    // Science point each day gives; 99 at most.
    int daysToGo() const override;
    // Research ends on progress, not on a count of days.
    void advance() override;
    void subclassFinish() override;

    const std::string& getTechType() const { return techType; }
    int getTechLevel() const { return techLevel; }
    // One day's progress of the crew, as if each had `ahead` more Science.
    int getProgressPerDay(int ahead = 0) const;
    double techLevelProgressMultiplier() const { return multiplierTenths() / 10.0; }

protected:
    // One step of a chain and the texts its mission shows.
    struct ChainStep {
        std::string tech;
        std::string buttonTitle;
        std::string buttonTooltip;
        std::string actionText;
    };

    int techLevel = 0;
    std::string techType = TECH_NONE;

    // Takes the first step of the chain that is not yet known, or nothing
    // ("none", level 0) when the last one is.
    void initChain(const std::vector<ChainStep>& steps);

private:
    // The chain's last technology; empty for a research outside the chains.
    std::string chainLastTech_;
    // The level's multiplier in tenths, so that the progress stays whole.
    int multiplierTenths() const;
    int techProgress() const;
};

}  // namespace haldrune
