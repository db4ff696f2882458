#pragma once

#include <string>

namespace haldrune {

// The difficulty table.
class DifficultyManager {
public:
    static void init(const std::string& difficulty, const std::string& mapsize);
    static void reset();
};

}  // namespace haldrune
