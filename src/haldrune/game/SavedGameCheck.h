#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace haldrune {

// What a saved-game document may hold before the game is built from it: the
// counts of its lists and the range of every number the game computes with.
// A document beyond the counts is refused; numbers out of range are held to
// it, and ids given twice or not at all are given afresh, each change logged.
//
// The caps leave a game room to grow: a huge city at day 300 holds about 240
// squares, 150 survivors, 15 missions, 250 items, 85 story flags and ids of a
// few thousand, and gains at most a few of each a day. A document at every count cap
// still fits the stores' byte and tag caps (SaveManagerCookies), so whatever
// loads can be saved again. With ids below MAX_ID and days below MAX_DAY, the
// sums and increments of play stay far from the int range.
class SavedGameCheck {
public:
    // The largest grid (huge, 16 x 16); a two-cell square is written once.
    static constexpr size_t MAX_SQUARES = size_t{16} * 16;
    static constexpr size_t MAX_MISSIONS = 1000;
    static constexpr size_t MAX_QUENLOS = 5000;
    // Items, story flags and techs.
    static constexpr size_t MAX_LIST = 5000;
    static constexpr int MAX_ID = 100'000'000;
    static constexpr int MAX_DAY = 1'000'000;
    // What a square holds: zombies, food, survivors to recruit, items.
    static constexpr int MAX_SQUARE_COUNT = 100'000;
    static constexpr int MAX_SCORE = 1'000'000'000;
    static constexpr int MAX_RANDOM_SEED = 1048574;

    // Why the loader would refuse the document, or "" when it may be loaded.
    // Looks only at the document, so it also tells whether a stored game is
    // worth keeping before it is written over.
    static std::string refusal(const pugi::xml_node& root);

    // Holds the numbers to their ranges, gives fresh ids where two things
    // share one or one has none, and drops started missions that nobody is
    // on (no living survivor names them). Each change is logged; the game
    // built from the result saves the repaired ids. With `logLines` the
    // lines go there instead of the log, and nothing else is touched: the
    // check and the repair may then run on any thread.
    static void repair(pugi::xml_node root, std::vector<std::string>* logLines = nullptr);
};

}  // namespace haldrune
