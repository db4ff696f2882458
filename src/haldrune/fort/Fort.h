#pragma once

#include <string>

namespace haldrune {

// The state of the game in progress.
class Fort {
public:
    Fort();
    std::string mapsize;
    int startDay = 0;
};

}  // namespace haldrune
