#pragma once

namespace haldrune {

// Random city generation.
class MapCreator {
public:
    static void createRandomMap();
};

}  // namespace haldrune
