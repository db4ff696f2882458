#pragma once

#include <string>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The travelling trader.
class PlotMerchant : public Plot {
public:
    static inline const std::string PROSTITUTION_YES = "merchantProstitutionYes";

    std::string plotName() const override { return "Merchant"; }
};

}  // namespace haldrune
