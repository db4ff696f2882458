// The saved-game document: a game written, read back and written again is
// the same game, and a recorded game reloaded mid-way plays on as recorded.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/game/SavedGame.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionRegistry.h"
#include "platform/services/xml_util.h"
#include "testkit/driver.h"
#include "testkit/replay.h"

using namespace haldrune;

namespace {

const std::string REPLAYS = std::string(HALDRUNE_TEST_DATA) + "/replays/";

std::string commandOf(const std::string& line) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    return first == "try" ? second : first;
}

// The document as text without what a second save may change: the moment
// of saving, and the square counter, which the forest ring raises at each
// load.
std::string comparable(const pugi::xml_document& doc) {
    pugi::xml_document copy;
    copy.reset(doc);
    auto root = copy.document_element();
    root.child("synopsis").remove_child("date");
    root.child("fort").remove_child("maxSquareId");
    // A mission on the forest names it by its cell; the forest's ids are
    // given afresh at each load.
    std::set<std::string> ids;
    for (auto sq : root.child("squares").children("square"))
        ids.insert(sq.child("squareId").text().get());
    for (auto m : root.child("missions").children("mission"))
        if (!ids.count(m.child("squareId").text().get())) m.remove_child("squareId");
    return platform::serializeXml(copy);
}

std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    for (auto& [k, v] : testkit::parseDigestLine(line))
        out[k] = v;
    return out;
}

class SavedGameTest : public ::testing::Test {
protected:
    testkit::Harness harness;
    testkit::Driver driver{harness};

    bool run(const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        EXPECT_TRUE(ok) << line << ": " << out.str();
        return ok;
    }

    // Plays the script's lines until `days` end-days have run.
    std::vector<std::string> playLines(std::istream& in, int days) {
        std::vector<std::string> digests;
        for (std::string line;
             (days < 0 || static_cast<int>(digests.size()) < days) && std::getline(in, line);) {
            if (!run(line)) break;
            if (commandOf(line) == "end-day") digests.push_back(testkit::digestLine(testkit::gameDigest()));
        }
        return digests;
    }

    bool reload(int slot) {
        if (!SaveManager::saveFort(slot)) return false;
        Context::resetGame();
        harness.step(3);
        bool loaded = SaveManager::loadFort(slot);
        harness.step(3);
        return loaded;
    }
};

TEST_F(SavedGameTest, ARecordedGameReloadedAtDayFifteenPlaysOnAsRecorded) {
    for (const char* name : {"small-pretty-easy", "big-seriously-hard", "huge-kind-of-tough"}) {
        SCOPED_TRACE(name);
        const std::string script = REPLAYS + name + ".replay";
        auto recorded = testkit::readDigests(testkit::digestPathFor(script));
        ASSERT_GE(recorded.size(), 30u);
        std::ifstream in(script);
        auto before = playLines(in, 15);
        ASSERT_EQ(before.size(), 15u);
        ASSERT_EQ(testkit::compareDigests({recorded.begin(), recorded.begin() + 15}, before), "");
        ASSERT_TRUE(reload(1));
        auto after = playLines(in, 15);
        ASSERT_EQ(after.size(), 15u);
        // Every field of every day; the generator's draws from one day to the
        // next, since loading itself draws.
        for (size_t i = 0; i < after.size(); ++i) {
            auto want = fields(recorded[15 + i]), got = fields(after[i]);
            auto draws = [](auto& f) { return std::stoll(f["random.draws"]); };
            if (i > 0) {
                auto wantPrev = fields(recorded[14 + i]), gotPrev = fields(after[i - 1]);
                EXPECT_EQ(draws(got) - draws(gotPrev), draws(want) - draws(wantPrev))
                    << "day " << want["day"];
            }
            want.erase("random.draws");
            got.erase("random.draws");
            for (auto& [k, v] : want)
                ASSERT_EQ(got[k], v) << "day " << want["day"] << " field " << k;
        }
        testkit::resetGameState();
    }
}

// A game rich in what the document holds: reclaimed squares, a two-cell
// square, the horde, running missions of many kinds (one on the forest),
// one in planning, a dead survivor, held and free items, flags, techs and
// seen tutorials.
class RichGameTest : public SavedGameTest {
protected:
    void SetUp() override {
        std::ifstream in(REPLAYS + "huge-kind-of-tough.replay");
        ASSERT_EQ(playLines(in, 12).size(), 12u);
        auto& f = *Context::fort;
        auto& roster = *Context::quenloManager;
        auto idle = roster.idleQuenlos();
        ASSERT_GE(idle.size(), 3u);
        roster.killQuenlo(idle[0], "a test", true);
        f.equipment.push_back(Equipment::make(EquipType::getTypeByName("dog"), true));
        f.addPlot("testFlag");
        f.techProgress["Food Preservation"] = 40;
        f.seenTutorialMessages.push_back("A Title");
        // A story mission on the forest, running, and a mission in planning.
        auto forest = Context::map->getMapsquare(0, 3);
        ASSERT_TRUE(forest && forest->type() == MapSquareType::outside);
        auto cabin = MissionRegistry::create("MissionPlotSelfishCabin", forest);
        ASSERT_TRUE(cabin);
        cabin->addQuenlo(idle[1]);
        f.missions.push_back(cabin);
        cabin->start();
        auto planned = MissionRegistry::create("MissionAwayScout", f.fortifiedSquares.front());
        planned->addQuenlo(idle[2]);
        f.missions.push_back(planned);
        // A research and a recovery, each with its crew, and the horde.
        for (const char* kind : {"MissionTechFood", "MissionRecovery"}) {
            auto m = MissionRegistry::create(kind, f.fortifiedSquares.back());
            ASSERT_TRUE(m) << kind;
            m->addQuenlo(roster.idleQuenlos().front());
            f.missions.push_back(m);
            m->start();
        }
        for (auto& sq : Context::map->allSquares)
            if (!f.zombieMobSquare && !sq->isFortified() && sq->type() != MapSquareType::outside &&
                sq->distanceFromFort() > 3)
                sq->setHasZombieMob(true);
    }
};

TEST_F(RichGameTest, SaveLoadSaveGivesTheSameDocument) {
    auto first = SavedGame::write(1);
    ASSERT_TRUE(first);
    const std::string text = platform::serializeXml(*first);
    for (const char* part :
         {"<hasZombieMob>1</hasZombieMob>", "MissionPost", "MissionTechFood", "MissionRecovery",
          "MissionPlotSelfishCabin", "<dead>1</dead>", "<quenloId>0</quenloId>", "<type>testFlag</type>",
          "Food Preservation", "A Title", "<startDay>-1</startDay>"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    bool twoCell = false;
    for (auto& sq : Context::map->allSquares)
        twoCell = twoCell || sq->doubleSize();
    EXPECT_TRUE(twoCell);

    Context::resetGame();
    harness.step(3);
    ASSERT_TRUE(SaveManager::loadFort(-1, first));
    auto second = SavedGame::write(1);
    ASSERT_TRUE(second);
    // The planned mission is dropped on load, so the first document lacks
    // only it; the third equals the second exactly.
    Context::resetGame();
    harness.step(3);
    ASSERT_TRUE(SaveManager::loadFort(-1, second));
    auto third = SavedGame::write(1);
    EXPECT_EQ(comparable(*third), comparable(*second));
    // The story mission on the forest came back, with its crew.
    bool cabin = false;
    for (auto& m : Context::fort->missions)
        if (m->classname() == "MissionPlotSelfishCabin")
            cabin = m->square && m->square->type() == MapSquareType::outside && m->numQuenlos() == 1;
    EXPECT_TRUE(cabin);
    EXPECT_EQ(text.find("MissionAwayScout</type>") != std::string::npos, true);
}

}  // namespace
