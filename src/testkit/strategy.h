#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

class Driver;

// A simple player for whole games, for tests, recorded games and the
// benchmark; not a part of the game. Each day it looks at the game (reading
// only), plans the day's missions through the driver's mission commands and
// ends the day: it keeps the fort fed, grows it square by square toward the
// nearest squares (scout, recruit, clear, reclaim), farms and builds farms
// when food runs short, keeps some people at home, posts a preacher or a
// bartender when morale sinks, and with those left over researches, trains,
// builds a watchtower and housing; its towers scout and shoot once a day. Its seed breaks ties among equal
// choices from its own generator, so that the game's own draws are not touched: the same game and seed are
// played the same way every time.
class Strategy {
public:
    Strategy(Driver& driver, uint64_t seed);

    // Plans the day and ends it. False, after
    // writing why, when no game is in progress, an ending shows or the day
    // could not be ended. With `commands` set, the commands it ran and
    // their answers are written there.
    bool playDay(std::ostream& out, std::ostream* commands = nullptr);

    // Whether the game has ended: an ending shows or no game is left.
    static bool gameOver();
    // "won ID", "lost" or "" while the game goes on.
    static std::string outcome();
    // One line about the game now: day, food, morale, survivors, reclaimed
    // squares, attack danger, the zombies next to the fort and the horde.
    static std::string dayLine();

private:
    Driver& driver_;
    uint64_t seed_;
    uint64_t state_;
    std::ostream* commands_ = nullptr;

    uint64_t nextRandom();
    bool run(const std::string& line);
    void plan();
    // Each tower scouts or shoots once: the turret at the most zombies in
    // range, the look at the first square in range that a tap reaches.
    void useTowers();
    // Every question waiting is answered "yes", or "no" where yes gives no
    // page.
    void answerQuestions();
};

// What a "play" line asks: a number of days (none: to the end of the game),
// the strategy's seed and whether to print the commands it runs.
struct PlayRequest {
    std::optional<long> days;
    uint64_t seed = 1;
    bool verbose = false;
};
// Reads the words after "play"; none, after writing why, when they are wrong.
std::optional<PlayRequest> parsePlay(const std::vector<std::string>& args, std::ostream& out);
// The strategy plays the days asked, or fewer when an ending comes first,
// and prints a line after each; `afterDay` runs after each line and stops
// the play when it answers false. False, after writing why, when a day
// failed or no ending came in 2000 days.
bool play(Driver& driver, const PlayRequest& request, std::ostream& out,
          const std::function<bool()>& afterDay = {});

// The "play" command over the two above.
void registerStrategyCommands(Driver& driver);

}  // namespace testkit
