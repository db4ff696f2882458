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
    bool isEditable() const override { return true; }

protected:
    int techLevel = 0;
    std::string techType = TECH_NONE;
};

}  // namespace haldrune
