// Whole games played by the test kit's strategy through the driver ("play"),
// and the tower actions driven by mission-plan and tower-target.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionInstantScout.h"
#include "test_driver_fixture.h"
#include "testkit/driver.h"
#include "testkit/mission_commands.h"
#include "testkit/replay.h"

namespace {

using namespace haldrune;

// Adds two helpers to the driver fixture: one cuts a command's output into lines, the other gives
// a fingerprint of the game that can be compared between games.
class StrategyTest : public driverfixture::DriverTest {
protected:
    // The line breaks are dropped, and an empty text gives an empty list.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // The game's digest without the generator's position, which counts the
    // draws of every game this process has played.
    static std::string digest() {
        auto d = testkit::gameDigest();
        std::erase_if(d, [](const auto& field) { return field.first == "random.draws"; });
        return testkit::digestLine(d);
    }
};

TEST_F(StrategyTest, PlaysWholeGamesToTheirWinAndTheirLoss) {
    struct Case {
        const char* game;
        const char* ending;
        const char* lastWords;
    } cases[] = {
        {"newgame seed=7 difficulty=\"Pretty Easy\" size=small", "winAllsquares", ", won winAllsquares"},
        {"newgame seed=7 difficulty=Impossible size=small", "lose", ", lost"},
    };
    // This has to run before the first newgame, while there is still no game for "play" to act on.
    EXPECT_EQ(run("play end").text, "error: no game in progress\n");
    for (auto& c : cases) {
        SCOPED_TRACE(c.game);
        ASSERT_TRUE(run(c.game).ok);
        // The day is read before playing, because the number of report lines is checked against
        // the days that passed.
        const int firstDay = Context::fort->day;
        auto played = run("play end seed=1");
        ASSERT_TRUE(played.ok) << played.text;
        ASSERT_TRUE(EndMenu::showingEnd);
        EXPECT_EQ(EndMenu::lastEnding, c.ending);

        // A line a day: the day reached, the last one with the outcome.
        auto days = lines(played.text);
        std::vector<std::string> dayLines;
        // Only lines that start with "day " and also contain ": food " are counted, so other
        // output between them doesn't upset the count.
        for (auto& line : days)
            if (line.rfind("day ", 0) == 0 && line.find(": food ") != std::string::npos)
                dayLines.push_back(line);
        // A game that goes from day 1 to day 13 must give 12 such lines.
        ASSERT_EQ(static_cast<int>(dayLines.size()), Context::fort->day - firstDay);
        EXPECT_EQ(dayLines.front().rfind("day " + std::to_string(firstDay + 1) + ": ", 0), 0u)
            << dayLines.front();
        const std::string& last = dayLines.back();
        // The outcome is compared with the very end of the line, so nothing may follow it.
        EXPECT_EQ(last.substr(last.size() - std::string(c.lastWords).size()), c.lastWords) << last;

        // A loss leaves neither survivors nor squares. A win holds every square that can be
        // fortified, and only squares of type outside may remain unfortified.
        if (std::string(c.ending) == "lose") {
            EXPECT_EQ(Context::quenloManager->numLivingQuenlos(), 0);
            EXPECT_TRUE(Context::fort->fortifiedSquares.empty());
        } else {
            EXPECT_EQ(static_cast<int>(Context::fort->fortifiedSquares.size()),
                      Context::map->numFortifyableSquares);
            for (auto& sq : Context::map->allSquares)
                EXPECT_TRUE(sq->isFortified() || sq->type() == MapSquareType::outside) << sq->squareName();
        }
        // Once the game has ended there is nothing left to play.
        auto after = run("play 1");
        // A finished game gives success with no text, unlike having no game at all, which is an
        // error.
        EXPECT_TRUE(after.ok);
        EXPECT_EQ(after.text, "");
    }
}

TEST_F(StrategyTest, TheSameGameAndSeedArePlayedTheSameWayDayByDayOrAtOnce) {
    // Plays one game from its start and returns the digest together with the joined output, so
    // comparing two results compares both the final state and every line reported on the way.
    auto playedAs = [this](const std::vector<std::string>& plays) {
        // Afresh: the roster of the game before would change the new leader's looks.
        EXPECT_TRUE(run("start").ok);
        // The game's own seed is fixed, so only the arguments of "play" can make two runs differ.
        EXPECT_TRUE(run("newgame seed=11 difficulty=\"Kind of Tough\" size=small").ok);
        std::string text;
        for (auto& p : plays) {
            auto a = run(p);
            EXPECT_TRUE(a.ok) << a.text;
            text += a.text;
        }
        return std::make_pair(digest(), text);
    };
    auto atOnce = playedAs({"play 12 seed=3"});
    EXPECT_EQ(atOnce, playedAs({"play 12 seed=3"}));
    // Five and seven days make the same twelve. The second command gives seed=3 again, so equality
    // shows that a day's choices don't depend on how many days the current command has already
    // played.
    EXPECT_EQ(atOnce, playedAs({"play 5 seed=3", "play 7 seed=3"}));
    // The game starts on day 1, and twelve days later it is day 13.
    EXPECT_EQ(Context::fort->day, 13);
    // Only the digests are compared here, so the difference has to be in the state of the game and
    // not merely in the wording.
    EXPECT_NE(atOnce.first, playedAs({"play 12 seed=4"}).first) << "another seed plays another way";
}

// The driver opens a tower action with mission-plan and picks its target
// with tower-target, as the square panel and a tap on the map do.
TEST_F(StrategyTest, TheDriverStartsATowerActionAndPicksItsTarget) {
    ASSERT_TRUE(run("newgame seed=11 size=small difficulty=\"Kind of Tough\"").ok);
    auto tower = Context::fort->fortifiedSquares.front();
    // A square the fort already holds becomes the tower, so the action has a place to start from
    // without any building.
    tower->setType(MapSquareType::tower);
    const std::string at = testkit::cellText(*tower);
    MissionInstantScout probe(tower);
    MapSquarePtr target, fogged;
    // Takes the first target outside the fog and the first one under it. A fogged one may not
    // exist, so its check further down is conditional.
    for (auto& sq : probe.possibleSquares) {
        if (!sq->hiddenUnderFog() && !target) target = sq;
        if (sq->hiddenUnderFog() && !fogged) fogged = sq;
    }
    ASSERT_TRUE(target);
    const std::string to = testkit::cellText(*target);

    // A target without a planned action is refused.
    EXPECT_EQ(
        run("tower-target " + at + " " + to).text.rfind("error: no tower action waits for its target on", 0),
        0u);
    auto planned = run("mission-plan " + at + " MissionInstantScout");
    ASSERT_TRUE(planned.ok) << planned.text;
    auto action = std::dynamic_pointer_cast<MissionInstant>(tower->mission());
    ASSERT_TRUE(action && action->pending());
    ASSERT_EQ(action->numQuenlos(), 1) << "planning picks its one survivor";
    auto crew = action->quenlosClone().front();
    // The survivor is bound from the planning on, before any target is chosen, and is idle again
    // once the action has been carried out.
    EXPECT_FALSE(crew->isIdle());

    // Only a marked square that a tap reaches takes the action.
    auto wrong = run("tower-target " + at + " " + at);
    EXPECT_FALSE(wrong.ok);
    EXPECT_NE(wrong.text.find("is not a target of MissionInstantScout"), std::string::npos) << wrong.text;
    EXPECT_NE(wrong.text.find("\"" + to + "\""), std::string::npos)
        << "the targets are listed: " << wrong.text;
    if (fogged) {
        EXPECT_FALSE(run("tower-target " + at + " " + testkit::cellText(*fogged)).ok);
    }
    // A refused target must not use up or cancel the action, or the valid pick below would have
    // nothing to complete.
    EXPECT_TRUE(action->pending());

    auto picked = run("tower-target " + at + " " + to);
    ASSERT_TRUE(picked.ok) << picked.text;
    EXPECT_EQ(picked.text.rfind("MissionInstantScout from " + at + " on " + to + ": \"", 0), 0u)
        << picked.text;
    // The scouting takes effect at once, without waiting for the day to end, and the tower's
    // mission slot is cleared.
    EXPECT_TRUE(target->isScouted());
    EXPECT_FALSE(tower->mission());
    EXPECT_TRUE(crew->isIdle());

    // Once a day: greyed until END DAY.
    auto again = run("mission-plan " + at + " MissionInstantScout");
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.text.find("Can only be done once per turn."), std::string::npos) << again.text;
    ASSERT_TRUE(run("end-day").ok);
    MissionInstantScout tomorrow(tower);
    // The call is made for its side effect of setting executeDeniedReason. Its result is not
    // checked, since the action could be denied for some other reason; only the once-a-day reason
    // must be gone.
    tomorrow.canExecute();
    EXPECT_NE(tomorrow.executeDeniedReason, "Can only be done once per turn.");
}

}  // namespace
