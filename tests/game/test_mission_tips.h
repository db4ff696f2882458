#pragma once

// The hint of a mission kind is drawn through a chain of chances, each drawn
// only when the ones before it failed. Walks the same chain over the draws a
// seed gives and tells which hint and how many draws to expect.

#include <cstddef>
#include <vector>

namespace tipchain {

struct Expected {
    size_t tip;    // index into the chain; the chain's size for the last hint
    size_t draws;  // draws taken
};

// chances: the chance of each test in order, 0 for a test that is skipped
// without a draw.
inline Expected walk(const std::vector<double>& chances, const std::vector<double>& draws) {
    size_t used = 0;
    for (size_t i = 0; i < chances.size(); ++i) {
        if (chances[i] == 0) continue;
        if (draws[used++] < chances[i]) return {i, used};
    }
    return {chances.size(), used};
}

}  // namespace tipchain
