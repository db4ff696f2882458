#pragma once

#include <optional>
#include <string>

namespace haldrune {

// The cross-game player profile: settings and stats.
class Player {
public:
    static inline const std::string STAT_PROPER_SHUTDOWN = "properShutdown";
    static std::optional<std::string> getStat(const std::string& name);
    static void setStat(const std::string& name, const std::string& value);
    static void reset();
};

}  // namespace haldrune
