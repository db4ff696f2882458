#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"
#include "platform/display/event.h"
#include "platform/display/geom.h"

namespace haldrune {

class Gui;
class Map;
class Fort;
class QuenloManager;

// The one registry: the interface root, the city map, the game in progress
// and its roster. It also runs the sequences that replace them.
class Context {
public:
    static inline std::shared_ptr<Gui> gui;
    static inline std::shared_ptr<Map> map;
    static inline std::shared_ptr<Fort> fort;
    static inline std::shared_ptr<QuenloManager> quenloManager;

    static void init();
    static void resetGame();
    static void createNewFort(const std::string& cityName, const std::string& mapsize,
                              const std::string& difficulty, const QuenloPtr& leader,
                              const EquipTypePtr& equipType, const std::vector<QuenloPtr>& quenlos,
                              const std::vector<EquipmentPtr>& equipment, int startDay);
    // A stage point (device pixels) in the root's coordinates (design units).
    static platform::Point adjustedStagePoint(platform::Point stagePoint);
    static platform::ListenerId addStageEventListener(platform::EventType type, platform::Listener listener,
                                                      bool useCapture = false);
    static void removeStageEventListener(platform::ListenerId id);

    // Puts every static of the game and the platform back to its first state:
    // drops the game, its screens and its roster first (tests).
    static void reset();
};

}  // namespace haldrune
