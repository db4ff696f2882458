#pragma once

#include <memory>
#include <string>
#include <vector>

#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotEmbrace.h"
#include "haldrune/events/plot/PlotGangs.h"
#include "haldrune/events/plot/PlotMerchant.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/events/plot/PlotSelfish.h"

namespace haldrune {

// The nine story objects, shared by every game of a run: they hold no state.
class PlotManager {
public:
    static inline const std::shared_ptr<PlotEmbrace> plotEmbrace = std::make_shared<PlotEmbrace>();
    static inline const std::shared_ptr<PlotCure> plotCure = std::make_shared<PlotCure>();
    static inline const std::shared_ptr<PlotGangs> plotGangs = std::make_shared<PlotGangs>();
    static inline const std::shared_ptr<PlotAirport> plotAirport = std::make_shared<PlotAirport>();
    static inline const std::shared_ptr<PlotMerchant> plotMerchant = std::make_shared<PlotMerchant>();
    static inline const std::shared_ptr<PlotConstitution> plotConstitution =
        std::make_shared<PlotConstitution>();
    static inline const std::shared_ptr<PlotSelfish> plotSelfish = std::make_shared<PlotSelfish>();
    static inline const std::shared_ptr<PlotCannibalism> plotCannibalism =
        std::make_shared<PlotCannibalism>();
    static inline const std::shared_ptr<PlotOther> plotOther = std::make_shared<PlotOther>();

    // The daily story runner, once per end of day: the stories are tried in
    // a seeded shuffle and the first that has something to say speaks; at
    // most one story report reaches the results pages.
    static void managePlots();
    // The same walk over the given stories (the tests hand it their own).
    static void managePlots(std::vector<std::shared_ptr<Plot>> stories);
    // The stories in the order the runner shuffles them.
    static std::vector<std::shared_ptr<Plot>> plotList();

    // The story win flags.
    static inline const std::vector<std::string> WIN_PLOTS = {
        PlotConstitution::WIN_CONSTITUTION, PlotCure::WIN_CURE_RESEARCHED, PlotAirport::WIN_FIXED_HELICOPTER,
        PlotEmbrace::WIN_EMBRACE,           PlotGangs::WIN_DEFEATED_GANG,  PlotSelfish::WIN_SELFISH,
        PlotCannibalism::WIN_CANNIBALISM,   PlotCannibalism::WIN_SPRING};
};

}  // namespace haldrune
