#pragma once

// Small helpers for the tests of mission kinds.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace missionkit {

// The hint of a mission kind is drawn through a chain of chances, each drawn
// only when the ones before it failed. Walks the same chain over the draws a
// seed gives and tells which hint and how many draws to expect.
struct Expected {
    size_t tip;    // index into the chain; the chain's size for the last hint
    size_t draws;  // draws taken
};

// chances: the chance of each test in order, 0 for a test that is skipped
// without a draw.
inline Expected walkTips(const std::vector<double>& chances, const std::vector<double>& draws) {
    size_t used = 0;
    for (size_t i = 0; i < chances.size(); ++i) {
        if (chances[i] == 0) continue;
        if (draws[used++] < chances[i]) return {i, used};
    }
    return {chances.size(), used};
}

// Makes a report's texts once with the harsh-language setting off and once
// on: both pools have the given size and differ in exactly the coarse twins.
inline void expectCoarseTwins(const std::function<std::vector<std::string>(bool harsh)>& texts, size_t size,
                              int twins) {
    auto mild = texts(false), coarse = texts(true);
    ASSERT_EQ(mild.size(), size);
    ASSERT_EQ(coarse.size(), size);
    int differ = 0;
    for (size_t i = 0; i < size; ++i)
        differ += mild[i] != coarse[i];
    EXPECT_EQ(differ, twins);
}

}  // namespace missionkit
