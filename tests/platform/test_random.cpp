#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace platform {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::reset(); }
    void TearDown() override { Random::reset(); }

    static std::vector<double> draws(uint32_t seed, int n) {
        Random::setCurrentSeed(seed);
        std::vector<double> out;
        for (int i = 0; i < n; ++i)
            out.push_back(Random::next());
        return out;
    }
};

// Recorded games replay only if these never change, on any machine. The
// values come from an independent implementation of splitmix64 and
// xoshiro256**.
TEST_F(RandomTest, SequenceIsPinnedForKnownSeeds) {
    struct Case {
        uint32_t seed;
        std::array<double, 3> first;
    };
    const Case cases[] = {
        {0, {0x1.33d8be6d96ebep-1, 0x1.7edc3ef092ac8p-1, 0x1.a5f849d4933e0p-4}},
        {12345, {0x1.7cd46c6e82c1ap-1, 0x1.0a555031bd344p-3, 0x1.ed3a2dbd32a9ap-1}},
        {4294967295u, {0x1.578fc8c4ca6d4p-2, 0x1.3c594872c03a8p-2, 0x1.0dd10d38878fbp-1}},
    };
    for (const auto& c : cases) {
        auto got = draws(c.seed, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(got[i], c.first[i]) << "seed " << c.seed << " draw " << i;
    }
}

TEST_F(RandomTest, RestartingAtASeedRepeatsTheSequence) {
    auto first = draws(777, 50);
    draws(123, 7);  // something else in between
    EXPECT_EQ(draws(777, 50), first);
    EXPECT_NE(draws(778, 50), first);
}

// Seeds run from 0 (the non-random test seed) to the largest original seed
// plus day x 1000; each must give a usable sequence.
TEST_F(RandomTest, EverySeedGivesAnEvenSpreadInTheUnitInterval) {
    for (uint32_t seed : {0u, 1u, 2u, 1000u, 1048574u, 1048574u + 2000000u, 4294967295u}) {
        Random::setCurrentSeed(seed);
        std::array<int, 10> buckets{};
        std::set<double> seen;
        for (int i = 0; i < 10000; ++i) {
            double r = Random::next();
            ASSERT_GE(r, 0.0);
            ASSERT_LT(r, 1.0);
            ++buckets[static_cast<int>(r * 10)];
            seen.insert(r);
        }
        EXPECT_EQ(seen.size(), 10000u) << "seed " << seed;
        for (int b : buckets)
            EXPECT_NEAR(b, 1000, 150) << "seed " << seed;
    }
}

TEST_F(RandomTest, NeighbouringSeedsAreUnrelated) {
    // A weak seeding would make seeds n and n+1 start alike.
    auto a = draws(5000, 1000), b = draws(5001, 1000);
    int close = 0;
    for (int i = 0; i < 1000; ++i)
        close += std::abs(a[i] - b[i]) < 0.01;
    EXPECT_LT(close, 50);
}

TEST_F(RandomTest, DrawCountCountsOnlySeededDraws) {
    EXPECT_EQ(Random::drawCount(), 0u);
    Random::next();
    Random::setCurrentSeed(9);  // a restart is not a draw and does not clear the count
    Random::next();
    Random::setOriginalSeed(4);
    Random::unseeded();
    EXPECT_EQ(Random::drawCount(), 2u);
    Random::reset();
    EXPECT_EQ(Random::drawCount(), 0u);
}

TEST_F(RandomTest, OriginalSeedIsKeptApartFromTheSequence) {
    Random::setCurrentSeed(42);
    double expected = draws(42, 1)[0];
    Random::setCurrentSeed(42);
    Random::setOriginalSeed(1048574);
    EXPECT_EQ(Random::originalSeed(), 1048574u);
    EXPECT_EQ(Random::next(), expected);
    Random::reset();
    EXPECT_EQ(Random::originalSeed(), 0u);
}

TEST_F(RandomTest, UnseededDrawsLeaveTheSequenceAlone) {
    auto expected = draws(31, 3);
    Random::setCurrentSeed(31);
    std::vector<double> got;
    for (int i = 0; i < 3; ++i) {
        double u = Random::unseeded();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
        got.push_back(Random::next());
    }
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace platform
