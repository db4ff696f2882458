#pragma once

namespace haldrune {

// Fills the empty grid of a new game: the start block that becomes the
// fort, the landmarks in their zones, and every other cell by a weighted
// draw that favours urban kinds on one half of the city and rural kinds on
// the other. Then it scales what the squares hold towards the difficulty's
// totals.
class MapCreator {
public:
    static void createRandomMap();
    static void standardizeValues();
};

}  // namespace haldrune
