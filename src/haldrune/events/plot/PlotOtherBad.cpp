#include "haldrune/events/plot/PlotOther.h"

// The bad random events. Each tests its own conditions and returns its
// report, or none when they fail; the schedule in PlotOther.cpp decides
// when they are tried. Until they are written they never happen.

namespace haldrune {

ResultPtr PlotOther::randomAttack() const {
    return nullptr;
}

ResultPtr PlotOther::illness() const {
    return nullptr;
}

ResultPtr PlotOther::demandBar() const {
    return nullptr;
}

ResultPtr PlotOther::demandElectricity() const {
    return nullptr;
}

ResultPtr PlotOther::farmBlight() const {
    return nullptr;
}

ResultPtr PlotOther::sabotage() {
    return nullptr;
}

}  // namespace haldrune
