#include "haldrune/events/plot/PlotCure.h"

#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {
const platform::ResetRegistrar registered("PlotCure", &PlotCure::reset);
}  // namespace

}  // namespace haldrune
