#pragma once

namespace haldrune {

// The fort's rules.
class FortUtils {
public:
    static void calculateIsWinter();
};

}  // namespace haldrune
