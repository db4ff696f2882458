#pragma once

#include "platform/container.h"

namespace haldrune {

// The city grid and its display.
class Map : public platform::Container {
public:
    void loadComplete();
};

}  // namespace haldrune
