#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The travelling trader.
class PlotMerchant : public Plot {
public:
    std::string plotName() const override { return "Merchant"; }
};

}  // namespace haldrune
