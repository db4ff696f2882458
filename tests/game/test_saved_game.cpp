// The saved-game document: a game written, read back and written again is
// the same game, and a recorded game reloaded mid-way plays on as recorded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/game/SavedGame.h"
#include "haldrune/game/SavedGameCheck.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionRegistry.h"
#include "platform/display/text_field.h"
#include "platform/services/local_store.h"
#include "platform/services/xml_util.h"
#include "platform/services/zlib_util.h"
#include "testkit/driver.h"
#include "testkit/replay.h"

using namespace haldrune;
namespace fs = std::filesystem;

namespace {

const std::string REPLAYS = std::string(HALDRUNE_TEST_DATA) + "/replays/";

// Looks past a leading "try": "try play 3" gives "play", "end-day" gives itself, and a blank line
// gives an empty string.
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
    // The parts are cut from a deep copy, so the caller's document stays whole and can still be
    // loaded or compared.
    pugi::xml_document copy;
    copy.reset(doc);
    auto root = copy.document_element();
    root.child("synopsis").remove_child("date");
    root.child("fort").remove_child("maxSquareId");
    // A mission on the forest names it by its cell; the forest's ids are
    // given afresh at each load.
    std::set<std::string> ids;
    // Forest squares are not written to the document, so a mission whose square id is absent from
    // this set stands on the forest.
    for (auto sq : root.child("squares").children("square"))
        ids.insert(sq.child("squareId").text().get());
    // Only the id is dropped. The mission's other fields, its cell among them, still have to
    // agree. Removing a child of m leaves the loop over the missions undisturbed.
    for (auto m : root.child("missions").children("mission"))
        if (!ids.count(m.child("squareId").text().get())) m.remove_child("squareId");
    return platform::serializeXml(copy);
}

// Turns a digest line into a map by field name, so that a test can drop the fields that may differ
// and name the one that does.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    for (auto& [k, v] : testkit::parseDigestLine(line))
        out[k] = v;
    return out;
}

class SavedGameTest : public ::testing::Test {
protected:
    testkit::Harness harness;
    // Built from the harness, so it has to be declared after it: members are constructed in the
    // order of their declaration.
    testkit::Driver driver{harness};

    // Reports a failed line together with its output but does not end the test; callers that
    // cannot go on wrap the call in an ASSERT.
    bool run(const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        EXPECT_TRUE(ok) << line << ": " << out.str();
        return ok;
    }

    // Plays the script's lines until `days` days have run. A `play N` line
    // plays one day at a time, so that it can stop between days and go on
    // later: the strategy plays the same whether its days come in one line
    // or in many.
    std::vector<std::string> playLines(std::istream& in, int days) {
        std::vector<std::string> digests;
        // A negative `days` sets no limit: the script is then played to its end or to the first
        // line that fails.
        auto full = [&] { return days >= 0 && static_cast<int>(digests.size()) >= days; };
        // Plays what is left of a `play` line, one digest a day. With "play 20" in the script and
        // 15 days wanted, 15 are played and 5 stay pending; the next call plays those 5 before it
        // reads another line.
        auto playPending = [&] {
            for (; pendingDays > 0 && !full(); --pendingDays) {
                if (!run("play 1" + pendingArgs)) return false;
                digests.push_back(testkit::digestLine(testkit::gameDigest()));
            }
            return true;
        };
        // Days left over from an earlier call come first, or the game would leap ahead to the
        // script's next command.
        if (!playPending()) return digests;
        // full() has to be asked before getline: the other way round, a line would be taken from
        // the stream and lost once enough days had run.
        for (std::string line; !full() && std::getline(in, line);) {
            if (commandOf(line) == "play") {
                std::istringstream words(line);
                std::string word;
                words >> word;
                if (word == "try") words >> word;
                words >> pendingDays;
                // Keeps the rest of the line with its leading blank, so it can be put straight
                // behind "play 1": "play 30 bold" becomes "play 1 bold", thirty times over.
                std::getline(words, pendingArgs);
                if (!playPending()) break;
                continue;
            }
            if (!run(line)) break;
            // A day ended by hand counts like a played one. Other commands run without adding a
            // digest.
            if (commandOf(line) == "end-day") digests.push_back(testkit::digestLine(testkit::gameDigest()));
        }
        return digests;
    }

    // Members and not locals, because a `play` line can be begun in one call of playLines and
    // finished in the next.
    int pendingDays = 0;
    std::string pendingArgs;

    // Saves, drops the running game and loads the slot, so what stands afterwards can only come
    // from the file. False means that either the save or the load failed.
    bool reload(int slot) {
        if (!SaveManager::saveFort(slot)) return false;
        Context::resetGame();
        harness.step(3);
        bool loaded = SaveManager::loadFort(slot);
        harness.step(3);
        return loaded;
    }
};

// Proves that a save loses nothing which matters later: had any hidden state been left out, one of
// the fifteen days after the reload would drift from the recording.
TEST_F(SavedGameTest, ARecordedGameReloadedAtDayFifteenPlaysOnAsRecorded) {
    for (const char* name : {"small-pretty-easy", "big-seriously-hard", "huge-kind-of-tough"}) {
        SCOPED_TRACE(name);
        const std::string script = REPLAYS + name + ".replay";
        auto recorded = testkit::readDigests(testkit::digestPathFor(script));
        // Fifteen days are compared before the reload and fifteen after it, so a shorter recording
        // would be read past its end.
        ASSERT_GE(recorded.size(), 30u);
        std::ifstream in(script);
        auto before = playLines(in, 15);
        ASSERT_EQ(before.size(), 15u);
        // The replay must agree with the recording before the reload; otherwise a later difference
        // could not be blamed on saving.
        ASSERT_EQ(testkit::compareDigests({recorded.begin(), recorded.begin() + 15}, before), "");
        // A question still waiting on the day's results pages is not part of a
        // saved game: answer it as the recorded game's next END DAY would.
        for (std::ostringstream out; driver.runLine("answer no", out);)
            out.str("");
        ASSERT_TRUE(reload(1));
        // Goes on in the same stream, and with the same pending days, where the first call
        // stopped.
        auto after = playLines(in, 15);
        ASSERT_EQ(after.size(), 15u);
        // Every field of every day; the generator's draws from one day to the
        // next, since loading itself draws.
        for (size_t i = 0; i < after.size(); ++i) {
            // after[0] is the first day past the reload, which is recorded[15], the sixteenth
            // line.
            auto want = fields(recorded[15 + i]), got = fields(after[i]);
            auto draws = [](auto& f) { return std::stoll(f["random.draws"]); };
            if (i > 0) {
                // Compares the draws made within one day. For i = 1 that is after[1] - after[0]
                // against recorded[16] - recorded[15], which cancels whatever the load itself
                // drew. The first day has no earlier total to subtract, so it is passed over.
                auto wantPrev = fields(recorded[14 + i]), gotPrev = fields(after[i - 1]);
                EXPECT_EQ(draws(got) - draws(gotPrev), draws(want) - draws(wantPrev))
                    << "day " << want["day"];
            }
            want.erase("random.draws");
            got.erase("random.draws");
            // Goes by the recorded fields: one that the new digest lacks reads as an empty string
            // and fails against any recorded value.
            for (auto& [k, v] : want)
                ASSERT_EQ(got[k], v) << "day " << want["day"] << " field " << k;
        }
        // The next recording starts its own game, so nothing of this one may remain.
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
        // Taken once, before anything changes: the first of these survivors dies, the second mans
        // the cabin and the third is put on the planned mission.
        auto idle = roster.idleQuenlos();
        ASSERT_GE(idle.size(), 3u);
        roster.killQuenlo(idle[0], "a test", true);
        // This item and the three entries below put a known value into lists of the document that
        // a recording might leave empty; the round-trip test looks for several of them by name.
        f.equipment.push_back(Equipment::make(EquipType::getTypeByName("dog"), true));
        f.addPlot("testFlag");
        f.techProgress["Food Preservation"] = 40;
        f.seenTutorialMessages.push_back("A Title");
        // A story mission on the forest, running, and a mission in planning.
        auto forest = Context::map->getMapsquare(0, 3);
        // The cabin mission is only worth testing here if its square is forest, since forest
        // squares are found again by cell and not by id.
        ASSERT_TRUE(forest && forest->type() == MapSquareType::outside);
        auto cabin = MissionRegistry::create("MissionPlotSelfishCabin", forest);
        ASSERT_TRUE(cabin);
        cabin->addQuenlo(idle[1]);
        f.missions.push_back(cabin);
        // The crew is put on and the mission listed before it starts, the order used for the other
        // running missions as well.
        cabin->start();
        // Not started on purpose: it is written with start day -1, and the loader is expected to
        // drop it.
        auto planned = MissionRegistry::create("MissionAwayScout", f.fortifiedSquares.front());
        planned->addQuenlo(idle[2]);
        f.missions.push_back(planned);
        // A research and a recovery, each with its crew, and the horde.
        for (const char* kind : {"MissionTechFood", "MissionRecovery"}) {
            auto m = MissionRegistry::create(kind, f.fortifiedSquares.back());
            ASSERT_TRUE(m) << kind;
            // Asks for the idle survivors afresh, because the earlier list still names people who
            // have since been killed or sent out.
            m->addQuenlo(roster.idleQuenlos().front());
            f.missions.push_back(m);
            m->start();
        }
        // Gives the map a horde if the recording has none. The check of zombieMobSquare leaves an
        // existing one alone, and the others keep it off the fort, its surroundings and the
        // forest.
        for (auto& sq : Context::map->allSquares)
            if (!f.zombieMobSquare && !sq->isFortified() && sq->type() != MapSquareType::outside &&
                sq->distanceFromFort() > 3)
                sq->setHasZombieMob(true);
    }
};

// A save writes its text straight; it is the text of the document the game
// writes as a tree, characters XML must escape or cannot hold included.
TEST_F(RichGameTest, SavedTextIsTheWrittenDocumentsText) {
    // The ampersand and the angle brackets must be escaped, while quotes may stand as they are in
    // element text. The control character has no place in XML and is expected to come out as a
    // question mark.
    Context::fort->cityName = "Bell & <Brook> \"East\"\x01";
    Context::quenloManager->allQuenlos.front()->howDied = std::string("bitten\tat <dawn> & \x02");
    // Cuts from the opening tag up to the closing one, which stays behind in both texts and so
    // does no harm. The two saves happen at different moments, and their dates need not agree.
    auto withoutDate = [](std::string text) {
        const size_t from = text.find("<date>"), to = text.find("</date>");
        EXPECT_TRUE(from != std::string::npos && to != std::string::npos);
        return text.erase(from, to - from);
    };
    const auto text = SavedGame::writeText(1);
    ASSERT_TRUE(text);
    const auto tree = SavedGame::write(1);
    ASSERT_TRUE(tree);
    // The tree is serialized without indentation, since the straight text has none.
    EXPECT_EQ(withoutDate(*text), withoutDate(platform::serializeXml(*tree, "")));
    EXPECT_NE(text->find("<cityName>Bell &amp; &lt;Brook&gt; \"East\"?</cityName>"), std::string::npos);

    // With no game running there is nothing to write, and writeText has to say so by an empty
    // result.
    Context::resetGame();
    harness.step(3);
    EXPECT_FALSE(SavedGame::writeText(1));
}

TEST_F(RichGameTest, SaveLoadSaveGivesTheSameDocument) {
    auto first = SavedGame::write(1);
    ASSERT_TRUE(first);
    const std::string text = platform::serializeXml(*first);
    // Makes sure that the rich parts reached the document at all. A round trip that lost them
    // already at the first save would still compare equal.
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
    // The document is handed in directly, with -1 standing where the slot number goes.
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
    // It counts as restored only if its square is forest again and its one survivor is still on
    // it.
    for (auto& m : Context::fort->missions)
        if (m->classname() == "MissionPlotSelfishCabin")
            cabin = m->square && m->square->type() == MapSquareType::outside && m->numQuenlos() == 1;
    EXPECT_TRUE(cabin);
    EXPECT_EQ(text.find("MissionAwayScout</type>") != std::string::npos, true);
}

// Pins the file format from outside: a slot is plain zlib data around UTF-8 XML, so Python's
// standard modules have to read it without help.
TEST_F(SavedGameTest, OtherToolsCanReadASlot) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    ASSERT_TRUE(run("newgame seed=11 size=small city=Zoëtown"));
    ASSERT_TRUE(SaveManager::saveFort(3));
    const auto file = platform::LocalStore::dataDirectory() / SaveManagerCookies::fortCookieName(3);
    // Inflates the whole file, parses it, and prints the root tag, the city, the number of squares
    // and the slot. The encoding is forced so that the ë in the name survives whatever locale the
    // test runs under.
    const std::string command =
        "PYTHONIOENCODING=utf-8 python3 -c \"import sys, zlib, xml.etree.ElementTree as ET; "
        "r = ET.fromstring(zlib.decompress(open(sys.argv[1], 'rb').read())); "
        "print(r.tag, r.find('fort/cityName').text, len(r.findall('squares/square')), "
        "r.find('synopsis/saveSlot').text)\" " +
        file.string();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buf[256];
    std::string out;
    // Read to the end before pclose, which then gives the script's exit status; an exception in
    // Python makes it non-zero.
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    // Forest squares are left out of the count because the document does not hold them.
    int city = 0;
    for (auto& sq : Context::map->allSquares)
        city += sq->type() != MapSquareType::outside;
    EXPECT_EQ(out, "data Zoëtown " + std::to_string(city) + " 3\n");
}

TEST(SavedGameDriver, AGameSavedInOneRunLoadsInTheNext) {
    // A writable array and not a literal, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/haldrune-saves-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string xml = (folder / "slot.xml").string();
    // Stands for one run of the program. Harness and driver live only as long as the call, so the
    // folder both sessions share is all that carries a game from the first to the second.
    auto session = [&](const std::vector<std::string>& lines) {
        testkit::Harness harness;
        platform::LocalStore::setDataDirectory(folder / "data");
        testkit::Driver driver(harness);
        std::string all;
        for (auto& line : lines) {
            std::ostringstream out;
            EXPECT_TRUE(driver.runLine(line, out)) << line << ": " << out.str();
            all += out.str();
        }
        return all;
    };
    std::string first =
        session({"newgame seed=5 size=small city=Alder", "end-day", "save 2", "digest", "slot-xml 2 " + xml});
    std::string second = session({"slots", "load 2", "digest", "load-xml " + xml, "digest"});
    // The end of a day autosaves before the day turns, so slot 0 still shows day 1. The save by
    // hand came after it, hence day 2 in slot 2.
    EXPECT_NE(second.find("slot 0: Alder, day 1"), std::string::npos) << second;
    EXPECT_NE(second.find("slot 2: Alder, day 2"), std::string::npos) << second;
    EXPECT_NE(second.find("loaded Alder: day 2, small"), std::string::npos) << second;
    // The same game either way, the generator where the day's zombies start.
    auto digestOf = [](const std::string& text, int nth) {
        // Finds the nth "day=", counted from 0, and cuts out the line from there. Later rounds
        // start one character further on, or they would find the same place again.
        size_t at = 0;
        for (int i = 0; i <= nth; ++i)
            at = text.find("day=", at + (i ? 1 : 0));
        auto f = fields(text.substr(at, text.find('\n', at) - at));
        // The count of draws and the reports on the day are left out; the rest of the digest has
        // to match.
        f.erase("random.draws");
        f.erase("reports.count");
        f.erase("reports.titles");
        f.erase("reports.texts");
        f.erase("reports.effects");
        return f;
    };
    // The second session prints two digests, one after loading the slot and one after loading the
    // exported XML. Both are held against the single digest of the first.
    EXPECT_EQ(digestOf(second, 0), digestOf(first, 0));
    EXPECT_EQ(digestOf(second, 1), digestOf(first, 0));
    std::filesystem::remove_all(folder);
}

TEST_F(SavedGameTest, AfterALoadTheGeneratorStandsWhereTheDaysZombiesStart) {
    ASSERT_TRUE(run("newgame seed=5 size=small"));
    ASSERT_TRUE(run("end-day"));
    ASSERT_TRUE(reload(1));
    std::vector<int> afterLoad, fresh;
    for (int i = 0; i < 5; ++i)
        afterLoad.push_back(Utils::getRandomInt(0, 1000000));
    // Sets the generator to the start of the day's zombies by hand. The five numbers drawn next
    // must repeat the five drawn after the load, which shows that loading leaves it at the same
    // place.
    DayManager::setRandomPointer();
    for (int i = 0; i < 5; ++i)
        fresh.push_back(Utils::getRandomInt(0, 1000000));
    EXPECT_EQ(afterLoad, fresh);
}

// ---- autosave --------------------------------------------------------------------------------

int slotDay(int slot) {
    // Gives -1 when the slot holds no readable game. Passing false keeps the load from logging its
    // failure.
    auto doc = SaveManagerCookies::loadFort(slot, false);
    return doc ? doc->document_element().child("fort").child("day").text().as_int() : -1;
}

// Follows slot 0 through the day count: 1 for the new game, still 1 after the first end of day
// since it is saved before the day turns, 2 after the second, 3 at the win and 4 on leaving.
TEST_F(SavedGameTest, AutosaveAtANewGameAndAtEachEndOfDayAsTheDayStood) {
    ASSERT_TRUE(run("newgame seed=11 size=small"));
    auto doc = SaveManagerCookies::loadFort(0, false);
    ASSERT_TRUE(doc);
    // Saved before the first tutorial messages were seen.
    EXPECT_STREQ(doc->document_element().child("fort").child("tutorialList").text().get(), "");
    EXPECT_EQ(slotDay(0), 1);
    ASSERT_TRUE(run("end-day"));
    EXPECT_EQ(slotDay(0), 1);
    ASSERT_TRUE(run("end-day"));
    EXPECT_EQ(slotDay(0), 2);
    // The win saves the game before its ending shows.
    EndMenu::winGame("constitution");
    EXPECT_EQ(slotDay(0), 3);
    // Leaving the program saves too.
    EndMenu::showingEnd = false;
    // Autosaving is held back while an ending shows, so the flag is cleared above before the game
    // plays on.
    ASSERT_TRUE(run("end-day"));
    // With the slot removed, the day found in it below can only have been written by handleExit.
    platform::LocalStore::remove(SaveManagerCookies::fortCookieName(0));
    ConfigDevice::handleExit();
    EXPECT_EQ(slotDay(0), 4);
}

TEST_F(SavedGameTest, AutosaveGatesKeepTheGameOutOfSlotZero) {
    struct Case {
        // `gate` points to the program's own switch for the case. `profileSaved` tells whether the
        // player's profile is still written while the game itself is held back.
        const char* name;
        bool* gate;
        bool profileSaved;
        const char* line;
    };
    const Case cases[] = {
        {"saving disabled", &Config::DISABLE_SAVING, false, "SAVING DISABLED"},
        {"an ending showing", &EndMenu::showingEnd, true, "Not autosaving while showing the end menu."},
        {"the main menu", &GuiMain::showing, true, "Not autosaving while showing the main menu."},
    };
    ASSERT_TRUE(run("newgame seed=11 size=small"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* store : {&SaveManagerCookies::PLAYER_COOKIE})
            platform::LocalStore::remove(*store);
        // Both stores are emptied first, so whatever exists after the call was written by this
        // very autosave.
        platform::LocalStore::remove(SaveManagerCookies::fortCookieName(0));
        Config::debugTextString.clear();
        *c.gate = true;
        SaveManager::autosave();
        *c.gate = false;
        EXPECT_FALSE(SaveManagerCookies::hasFort(0));
        EXPECT_EQ(platform::LocalStore::exists(SaveManagerCookies::PLAYER_COOKIE), c.profileSaved);
        EXPECT_NE(Config::debugTextString.find(c.line), std::string::npos);
    }
    // With the three gates open again slot 0 is filled, so it was the gates and nothing else that
    // kept it empty.
    SaveManager::autosave();
    EXPECT_TRUE(SaveManagerCookies::hasFort(0));
}

// ---- faults ---------------------------------------------------------------------------------

std::string noticeText() {
    // An empty string stands for no notice, whether it is hidden or the screens do not exist, so a
    // search in it simply finds nothing. The bar keeps words of neighbouring fields from joining
    // into a false match.
    if (!Context::gui || !Context::gui->noticeMenu || !Context::gui->noticeMenu->showing()) return "";
    std::string all;
    for (const auto& field : Utils::findTextFields(Context::gui->noticeMenu))
        all += field->text() + "|";
    return all;
}

TEST_F(SavedGameTest, AMissionWithoutASquareIsLeftOutAndTheRestIsSaved) {
    ASSERT_TRUE(run("newgame seed=11 size=small"));
    auto& f = *Context::fort;
    auto crew = Context::quenloManager->idleQuenlos().front();
    auto broken = MissionRegistry::create("MissionAwayScout", f.fortifiedSquares.front());
    broken->addQuenlo(crew);
    f.missions.push_back(broken);
    broken->start();
    // Taken away only after the start, because a mission is created on a square. This leaves a
    // running mission that cannot be placed on the map.
    broken->square = nullptr;
    Config::debugTextString.clear();
    ASSERT_TRUE(SaveManager::saveFort(2));
    EXPECT_NE(Config::debugTextString.find("Tried to save mission "), std::string::npos);
    EXPECT_NE(Config::debugTextString.find(" with invalid squareId"), std::string::npos);
    auto doc = SaveManagerCookies::loadFort(2, false);
    ASSERT_TRUE(doc);
    auto root = doc->document_element();
    EXPECT_FALSE(root.child("missions").child("mission"));
    // The crew has to be written as idle, with mission id 0; otherwise the document would name a
    // mission it does not hold.
    for (auto q : root.child("quenlos").children("quenlo"))
        EXPECT_EQ(q.child("missionId").text().as_int(), 0);
}

// Slot 0 is the autosave, which must not interrupt play with the manual save's notice; slot 3 was
// asked for by the player, who has to learn that it failed.
TEST_F(SavedGameTest, AManualSaveThatFailsTellsThePlayerAnAutosaveDoesNot) {
    ASSERT_TRUE(run("newgame seed=11 size=small"));
    harness.step(5);
    // Refuses every step, so a write fails at its first one.
    platform::LocalStore::setWriteStepHook([](platform::StoreWriteStep) { return false; });
    for (int slot : {0, 3}) {
        if (Context::gui->noticeMenu->showing()) Context::gui->noticeMenu->hide();
        // Starts the storage notice's count again, so the two reports below use it up in both
        // rounds alike.
        SaveManagerCookies::reset();
        // Past the storage notice's two a run, only ours remains.
        SaveManagerCookies::cookieSaveError(std::nullopt);
        SaveManagerCookies::cookieSaveError(std::nullopt);
        // The reports above can leave their own notice showing, which would be mistaken for the
        // answer to the save.
        Context::gui->noticeMenu->hide();
        EXPECT_FALSE(SaveManager::saveFort(slot));
        EXPECT_EQ(noticeText().find(SaveManager::SAVE_FAILED_NOTICE) != std::string::npos, slot > 0) << slot;
    }
    platform::LocalStore::setWriteStepHook(nullptr);
}

// A document of a fresh game, changed by each case; the loader either
// builds a sound game or none at all.
class LoaderTest : public SavedGameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run("newgame seed=11 size=small"));
        auto& f = *Context::fort;
        auto m = MissionRegistry::create("MissionAwayScout", f.fortifiedSquares.front());
        m->addQuenlo(Context::quenloManager->idleQuenlos().front());
        f.missions.push_back(m);
        m->start();
        // Taken while one scout mission is running with a single survivor, so the cases have a
        // mission and a crew to damage.
        base = SavedGame::write(1);
        ASSERT_TRUE(base);
        squaresBefore = Context::map->allSquares.size();
    }
    XmlDocPtr base;
    // Static because the checks in the case table are lambdas without captures, which cannot reach
    // a member of the fixture object.
    static inline size_t squaresBefore = 0;
    // Edits a deep copy, so one case's damage does not reach the next and the base document can
    // still be loaded.
    XmlDocPtr changed(const std::function<void(pugi::xml_node)>& edit) {
        auto doc = std::make_shared<pugi::xml_document>();
        doc->reset(*base);
        edit(doc->document_element());
        return doc;
    }
    // The last square the document holds, once loaded.
    static MapSquarePtr lastCity() {
        // Relies on the loader keeping the document's order of squares; null when no city square
        // was loaded.
        MapSquarePtr last;
        for (auto& sq : Context::map->allSquares)
            if (sq->type() != MapSquareType::outside) last = sq;
        return last;
    }
    static pugi::xml_node firstSquare(pugi::xml_node root) { return root.child("squares").child("square"); }
    // Makes the element if the document lacks it, so an edit does not depend on what the writer
    // chose to leave out.
    static void set(pugi::xml_node parent, const char* name, const char* text) {
        if (!parent.child(name)) parent.append_child(name);
        parent.child(name).text().set(text);
    }
};

TEST_F(LoaderTest, DamagedPartsAreLoggedAndLeftOutOrMended) {
    // `edit` damages the document, `holds` looks at the game built from it, and `line` must turn
    // up in the log.
    struct Case {
        const char* name;
        std::function<void(pugi::xml_node)> edit;
        std::function<bool()> holds;
        const char* line;
    };
    auto mission = [](pugi::xml_node r) { return r.child("missions").child("mission"); };
    auto lastSquare = [](pugi::xml_node r) { return r.child("squares").last_child(); };
    // The loader has two answers to damage. What can be given a sensible value is mended: an
    // unknown difficulty becomes "Kind of Tough", and a counter of 0 rises to 8, the number of
    // survivors. What has no place is left out, as with a square off the grid, which makes the
    // count one less. Cases that expect just "Loading fort" ask for no message about the repair.
    const Case cases[] = {
        {"unknown square type", [&](pugi::xml_node r) { set(lastSquare(r), "type", "GfxNothing"); },
         [] {
             // The count is checked first: a square of unknown type has to stay on the map as
             // rubble, not vanish.
             auto sq = Context::map->allSquares.size() == squaresBefore ? lastCity() : nullptr;
             return sq && sq->type() == MapSquareType::rubble;
         },
         "Unknown square type: GfxNothing"},
        {"a square off the grid", [&](pugi::xml_node r) { set(lastSquare(r), "x", "99"); },
         [] { return Context::map->allSquares.size() == squaresBefore - 1; }, "Square outside the city"},
        {"a forest square in the document",
         [&](pugi::xml_node r) { set(lastSquare(r), "type", "GfxSquareOutside"); },
         [] { return Context::map->allSquares.size() == squaresBefore - 1; }, "Square outside the city"},
        {"two squares on one cell",
         [&](pugi::xml_node r) {
             // The copy is given an id of its own, so that the two squares clash by their cell
             // alone and the check for repeated ids has no part in it.
             auto copy = r.child("squares").append_copy(firstSquare(r));
             set(copy, "squareId", "500");
         },
         [] { return Context::map->allSquares.size() == squaresBefore; }, "Two squares on one cell"},
        {"an unknown mission kind",
         [&](pugi::xml_node r) { set(mission(r), "type", "haldrune2.mission::Mission"); },
         [] { return Context::fort->missions.empty() && Context::quenloManager->idleQuenlos().size() == 8; },
         "Unrecognized mission class: haldrune2.mission::Mission"},
        {"a mission on no square",
         [&](pugi::xml_node r) {
             set(mission(r), "squareId", "777");
             // The cell has to go as well, because a mission whose id matches no square can still
             // be placed by its cell, as those on the forest are.
             mission(r).remove_child("x");
         },
         [] { return Context::fort->missions.empty(); }, "Square was null for mission during load: 777"},
        {"an unknown map size and difficulty",
         [&](pugi::xml_node r) {
             set(r.child("fort"), "mapsize", "");
             set(r.child("fort"), "difficulty", "Gentle");
         },
         [] { return Context::fort->mapsize == "typical" && Context::fort->difficulty == "Kind of Tough"; },
         "unknown difficulty: gentle"},
        {"counters below the ids",
         [&](pugi::xml_node r) {
             set(r.child("fort"), "maxQuenloId", "0");
             set(r.child("fort"), "maxMissionId", "0");
         },
         [] { return Context::fort->maxQuenloId == 8 && Context::fort->maxMissionId >= 1; }, "Loading fort"},
        {"a duplicate survivor id",
         [&](pugi::xml_node r) { r.child("quenlos").append_copy(r.child("quenlos").child("quenlo")); },
         [] { return Context::quenloManager->allQuenlos.size() == 9; },
         "Duplicate quenloId in the saved game: 1"},
        {"an item of an unknown holder",
         [&](pugi::xml_node r) {
             set(r.child("fort").child("equipment").child("equipment"), "quenloId", "4000");
         },
         [] { return !Context::fort->equipment.front()->quenlo(); }, "Loading fort"},
        {"nonsense numbers",
         [&](pugi::xml_node r) {
             set(r.child("fort"), "food", "1e9");
             set(r.child("fort"), "day", "-99999999999999999999");
             set(mission(r), "dangerSaved", "NaN");
             set(r.child("quenlos").child("quenlo").child("stats"), "Leading", "2147483647");
         },
         [] {
             // Each bad number has its own way out: food in exponent form reads as 0, a day far
             // below the range becomes 1, NaN danger becomes -1, and a skill at the int limit is
             // held to 100.
             return Context::fort->numFood() == 0 && Context::fort->day == 1 &&
                    Context::fort->missions.front()->dangerSaved == -1 &&
                    Context::quenloManager->allQuenlos.front()->getSkillValue("Leading") == 100;
         },
         "Loading fort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Config::debugTextString.clear();
        Context::resetGame();
        harness.step(3);
        // Damage of this kind must not cost the player the game, so the load itself has to
        // succeed.
        ASSERT_TRUE(SaveManager::loadFort(-1, changed(c.edit)));
        EXPECT_TRUE(c.holds()) << Context::map->allSquares.size();
        EXPECT_NE(Config::debugTextString.find(c.line), std::string::npos) << Config::debugTextString;
        // What loads plays a day and saves again.
        EXPECT_TRUE(run("end-day"));
        EXPECT_TRUE(SavedGame::write(1));
    }
}

TEST_F(LoaderTest, ADocumentWithoutAGameLeavesNoGameAndSaysSo) {
    // Four documents that cannot be mended: a wrong root name, no squares, no survivors, and
    // elements nested too deeply.
    const std::function<void(pugi::xml_node)> edits[] = {
        [](pugi::xml_node r) { r.set_name("fort"); },
        [](pugi::xml_node r) { r.remove_child("squares"); },
        [](pugi::xml_node r) { r.remove_child("quenlos"); },
        [](pugi::xml_node r) {
            pugi::xml_node n = r;
            // Each new element goes inside the one before, which makes a chain forty deep and not
            // forty siblings.
            for (int i = 0; i < 40; ++i)
                n = n.append_child("deep");
        },
    };
    for (const auto& edit : edits) {
        ASSERT_FALSE(SaveManager::loadFort(-1, changed(edit)));
        // A game was running before the load, from SetUp or from the reload at the end of the last
        // round. A refused document has to leave none, neither the old one nor a half-built one.
        EXPECT_EQ(Context::fort, nullptr);
        EXPECT_NE(noticeText().find(SaveManager::LOAD_FAILED_NOTICE), std::string::npos);
        harness.step(5);
        Context::gui->noticeMenu->hide();
        // A sound document loads straight afterwards, so a refusal leaves nothing behind that
        // blocks the next attempt.
        ASSERT_TRUE(SaveManager::loadFort(-1, base));
    }
}

// ---- numbers, lists and ids a game cannot hold -------------------------------------------------

// The id a survivor recruited now would take.
int newQuenloId() {
    // The survivor is not put on the roster. It lives only until the end of the statement, just
    // long enough for its id to be read.
    return std::make_shared<Quenlo>(std::string("New Face"), true, 0, 0, std::nullopt, false, "", "", "", "",
                                    std::nullopt)
        ->quenloId;
}

TEST_F(LoaderTest, ListsBeyondTheirCapsAreRefused) {
    struct Case {
        const char* list;
        const char* element;
        size_t cap;
    };
    for (const Case& c : {Case{"squares", "square", SavedGameCheck::MAX_SQUARES},
                          Case{"missions", "mission", SavedGameCheck::MAX_MISSIONS},
                          Case{"quenlos", "quenlo", SavedGameCheck::MAX_QUENLOS}}) {
        SCOPED_TRACE(c.list);
        auto doc = changed([&](pugi::xml_node r) {
            pugi::xml_node list = r.child(c.list), one = list.child(c.element);
            // Fills the list to one past its cap by copying its first element. With 8 survivors
            // and a cap of 10, n runs over 8, 9 and 10, which adds three and makes 11.
            for (size_t n = std::distance(list.children(c.element).begin(), list.children(c.element).end());
                 n <= c.cap; ++n)
                list.append_copy(one);
        });
        Config::debugTextString.clear();
        EXPECT_FALSE(SaveManager::loadFort(-1, doc));
        EXPECT_EQ(Context::fort, nullptr);
        // The message names the cap and the element, so the refusal is known to come from the list
        // that was filled and not from something else in the document.
        EXPECT_NE(Config::debugTextString.find("The saved game cannot be loaded: it holds more than " +
                                               std::to_string(c.cap) + " " + c.element + " elements"),
                  std::string::npos);
        harness.step(5);
        Context::gui->noticeMenu->hide();
    }
}

TEST_F(LoaderTest, DuplicateAndDanglingIdsAreRepairedAndTheRepairIsWhatIsSaved) {
    auto quenlos = [](pugi::xml_node r) { return r.child("quenlos").children("quenlo"); };
    // Every survivor id 1, and a copy of the running mission under its id.
    auto doc = changed([&](pugi::xml_node r) {
        // Eight survivors under one id: the loader has to give new ids to the repeated ones, and
        // may not drop anybody.
        for (auto q : quenlos(r))
            q.child("quenloId").text().set(1);
        r.child("missions").append_copy(r.child("missions").child("mission"));
    });
    Config::debugTextString.clear();
    ASSERT_TRUE(SaveManager::loadFort(-1, doc));
    EXPECT_NE(Config::debugTextString.find("Duplicate quenloId in the saved game: 1, given "),
              std::string::npos);
    EXPECT_NE(Config::debugTextString.find("Duplicate missionId in the saved game: "), std::string::npos);
    // The copy has a fresh id that no survivor names: nobody is on it.
    EXPECT_NE(Config::debugTextString.find("has nobody on it; left out."), std::string::npos);
    // Survivors name their mission by id. After the copy is renumbered they all still point to the
    // original, which keeps its crew while the copy has none and goes.
    ASSERT_EQ(Context::fort->missions.size(), 1u);
    EXPECT_EQ(Context::fort->missions.front()->numQuenlos(), 1);
    std::set<int> ids;
    for (auto& q : Context::quenloManager->allQuenlos)
        ids.insert(q->quenloId);
    // A set drops repeats, so equal sizes mean that no two survivors share an id.
    EXPECT_EQ(ids.size(), Context::quenloManager->allQuenlos.size());
    // The counter has to reach the highest id in use, or the next recruit would be given one that
    // is taken.
    EXPECT_GE(Context::fort->maxQuenloId, *ids.rbegin());
    // A new survivor takes an id of its own.
    EXPECT_EQ(ids.count(newQuenloId()), 0u);

    auto saved = SavedGame::write(1);
    ASSERT_TRUE(saved);
    std::set<std::string> written;
    for (auto q : quenlos(saved->document_element()))
        EXPECT_TRUE(written.insert(q.child("quenloId").text().get()).second);

    // Survivors on a mission the document does not hold are idle, and the
    // mission that none of them is on is left out.
    Context::resetGame();
    harness.step(3);
    Config::debugTextString.clear();
    // Edits the untouched base document again, not the repaired one. Mission 999 does not exist,
    // so the scout mission loses its only survivor and is left out as well.
    ASSERT_TRUE(SaveManager::loadFort(-1, changed([&](pugi::xml_node r) {
        for (auto q : quenlos(r))
            q.child("missionId").text().set(999);
    })));
    EXPECT_TRUE(Context::fort->missions.empty());
    EXPECT_NE(Config::debugTextString.find("has nobody on it; left out."), std::string::npos);
    EXPECT_NE(Config::debugTextString.find("mission (999) during load."), std::string::npos);
}

TEST_F(LoaderTest, NumbersBeyondWhatAGameHoldsAreHeldToRange) {
    // The largest int, kept as text so that it is written into the document just as a damaged file
    // might hold it.
    const std::string IMAX = "2147483647";
    auto doc = changed([&](pugi::xml_node r) {
        auto fort = r.child("fort");
        for (const char* counter : {"maxSquareId", "maxMissionId", "maxQuenloId"})
            set(fort, counter, IMAX.c_str());
        set(fort, "score_zombiesKilled", IMAX.c_str());
        set(r.child("squares").last_child(), "x", IMAX.c_str());
        set(r.child("missions").child("mission"), "daysElapsed", IMAX.c_str());
    });
    Config::debugTextString.clear();
    ASSERT_TRUE(SaveManager::loadFort(-1, doc));
    EXPECT_NE(
        Config::debugTextString.find("Out of range in the saved game: fort maxQuenloId 2147483647, held to " +
                                     std::to_string(SavedGameCheck::MAX_ID)),
        std::string::npos)
        << Config::debugTextString;
    // The coordinate is first held to 1000 and then found to be off the grid, so the message shows
    // the reduced value and not the one in the document.
    EXPECT_NE(Config::debugTextString.find("Square outside the city in the saved game: 1000,"),
              std::string::npos);
    auto& f = *Context::fort;
    EXPECT_EQ(f.maxQuenloId, SavedGameCheck::MAX_ID);
    ASSERT_EQ(f.missions.size(), 1u);
    EXPECT_EQ(f.missions.front()->daysElapsed, SavedGameCheck::MAX_DAY);
    // Ids go on growing from the cap; scores stop at the int range.
    EXPECT_EQ(newQuenloId(), SavedGameCheck::MAX_ID + 1);
    // The score already stands at the int limit from the document, so adding as much again would
    // overflow unless the sum stops there.
    f.addScore(Fort::SCORE_ZOMBIES_KILLED, std::numeric_limits<int>::max());
    EXPECT_EQ(f.getScore(Fort::SCORE_ZOMBIES_KILLED), std::numeric_limits<int>::max());
    EXPECT_TRUE(run("end-day"));
}

// Documents with numbers at and beyond the int range, and broken ids: each
// loads, plays eight days and saves again with ids that are its own. Under
// the sanitizers (the asan preset) no arithmetic of the game may overflow.
class NumericCorpus : public SavedGameTest, public ::testing::WithParamInterface<std::string> {};

// Sorted because a directory is listed in no fixed order, and the tests should be the same from
// run to run. A folder that does not exist makes the iterator throw.
std::vector<std::string> numericDocuments() {
    std::vector<std::string> files;
    for (auto& e :
         std::filesystem::directory_iterator(std::string(HALDRUNE_TEST_DATA) + "/saved-games/numeric"))
        if (e.path().extension() == ".xml") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST_P(NumericCorpus, LoadsPlaysEightDaysAndSavesInRange) {
    std::ifstream in(GetParam());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(run("newgame seed=11 size=small"));
    Context::resetGame();
    harness.step(3);
    // Goes through the parser for text, so these documents also have to pass its limits on size
    // and tags.
    auto doc = SavedGame::parse(text);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(SaveManager::loadFort(-1, doc)) << Config::debugTextString;
    harness.step(3);
    // Questions that come up during the eight days get an answer, so that play does not wait for
    // one.
    ASSERT_TRUE(run("auto-answer yes"));
    ASSERT_TRUE(run("play 8"));
    auto saved = SavedGame::write(1);
    ASSERT_TRUE(saved);
    auto root = saved->document_element();
    auto fort = root.child("fort");
    // A day is held to MAX_DAY at the load and then grows by the eight days played, so MAX_DAY + 8
    // is the highest it may reach. It is read as a long long, to see a value past the int range as
    // it is.
    EXPECT_LE(fort.child("day").text().as_llong(), SavedGameCheck::MAX_DAY + 8);
    // Loading and playing hand out further ids above the cap; the margin of 1000 leaves room for
    // them.
    for (const char* counter : {"maxSquareId", "maxMissionId", "maxQuenloId"})
        EXPECT_LE(fort.child(counter).text().as_llong(), SavedGameCheck::MAX_ID + 1000) << counter;
    struct Ids {
        const char *list, *element, *id;
    };
    for (const Ids& k : {Ids{"squares", "square", "squareId"}, Ids{"missions", "mission", "missionId"},
                         Ids{"quenlos", "quenlo", "quenloId"}}) {
        std::set<long long> ids;
        for (auto e : root.child(k.list).children(k.element)) {
            const long long id = e.child(k.id).text().as_llong();
            // An id that is absent reads as 0, which for a survivor's mission means none, so a
            // valid one has to be above it.
            EXPECT_GT(id, 0) << k.id;
            EXPECT_TRUE(ids.insert(id).second) << k.id << " " << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SavedGames, NumericCorpus, ::testing::ValuesIn(numericDocuments()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             // Test names may hold only letters, digits and underscores: a file
                             // "big-ids.xml" would run as "big_ids".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- a load from the list of slots ----------------------------------------------------------------

// The load screen reads every slot to list it; the slot clicked is built from
// what was read, checked and repaired meanwhile, while the slot still holds
// it. Once the slot changed, however, the game it holds at the click loads.
TEST_F(SavedGameTest, ALoadFromTheListBuildsTheSlotAsItStandsAtTheClick) {
    ASSERT_TRUE(run("newgame seed=11 size=small"));
    harness.step(5);
    ASSERT_TRUE(SaveManager::saveFort(1));
    // Loads slot 1 into an empty program, with or without listing the slots first, and returns the
    // game's digest. The two ways must give the same game, whether it is built from the file or
    // from what the listing read.
    auto loadAfresh = [&](bool listFirst) {
        Context::resetGame();
        harness.step(3);
        if (listFirst) {
            EXPECT_FALSE(SaveManager::listSlotsToLoad().empty());
        }
        EXPECT_TRUE(SaveManager::loadFort(1));
        // The generator's count of draws runs on over loads.
        auto digest = testkit::gameDigest();
        std::erase_if(digest, [](const auto& field) { return field.first == "random.draws"; });
        return testkit::digestLine(digest);
    };
    const std::string atTheClick = loadAfresh(false);
    EXPECT_EQ(loadAfresh(true), atTheClick);

    using Write = std::function<void(const pugi::xml_document&)>;
    // Three ways in which slot 1 can change between the listing and the click. They differ in how
    // the loader could learn of it: a finished save, a save that may still be under way, and a
    // file replaced without the store being told.
    const std::vector<std::pair<const char*, Write>> changes = {
        {"saved by the stores", [](const pugi::xml_document& doc) { SaveManagerCookies::saveFort(doc, 1); }},
        {"being saved in the background",
         [](const pugi::xml_document& doc) {
             // Switched on for this one save only. The load that follows must see the new game
             // even if its write has not finished.
             platform::LocalStore::setWritesInBackground(true);
             SaveManagerCookies::saveFort(doc, 1);
             platform::LocalStore::setWritesInBackground(false);
         }},
        {"replaced outside the stores",
         [](const pugi::xml_document& doc) {
             // Makes a valid slot file by hand and writes it over the old one, past the store and
             // its bookkeeping.
             const std::string text = platform::serializeXml(doc, "");
             const auto packed =
                 platform::zlibCompress({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
             std::ofstream(platform::LocalStore::dataDirectory() / SaveManagerCookies::fortCookieName(1),
                           std::ios::binary | std::ios::trunc)
                 .write(reinterpret_cast<const char*>(packed.data()),
                        static_cast<std::streamsize>(packed.size()));
         }},
    };
    for (auto& [how, write] : changes) {
        ASSERT_TRUE(SaveManager::saveFort(1));
        ASSERT_TRUE(run("end-day"));  // its autosave goes to slot 0
        // Has to come before the write below: it is this listing's knowledge of slot 1 that the
        // change makes stale.
        ASSERT_FALSE(SaveManager::listSlotsToLoad().empty());
        const int day = Context::fort->day;  // a day past the game listed in slot 1
        // The document is written before the game is reset. In the first round slot 1 was listed
        // with day 1 and now receives day 2, so a load that gave day 1 would have used the stale
        // listing.
        write(*SavedGame::write(1));
        Context::resetGame();
        harness.step(3);
        ASSERT_TRUE(SaveManager::loadFort(1)) << how;
        EXPECT_EQ(Context::fort->day, day) << how;
        // Waits for the background save, so that it cannot land in the slot during a later round.
        platform::LocalStore::finishWrites();
    }
}

// ---- slots the loader refuses, and saves that fail ------------------------------------------------

class RefusedSlotTest : public SavedGameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run("newgame seed=11 size=small"));
        harness.step(5);
    }
    // The suffix reaches the copies kept aside, which lie beside the slot under its name.
    fs::path slotFile(int slot, const std::string& suffix = "") const {
        return platform::LocalStore::dataDirectory() / (SaveManagerCookies::fortCookieName(slot) + suffix);
    }
    // An absent file reads as an empty string, which cannot equal the bytes of a stored game.
    static std::string bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    // Slot 0 holding a game that parses but that the loader refuses.
    std::string storeRefused() {
        auto doc = SavedGame::write(0);
        // With every survivor dead the document is still sound XML, so the store takes it and
        // reads it back, but there is no game that the loader would build from it.
        for (auto q : doc->document_element().child("quenlos").children("quenlo"))
            q.child("dead").text().set("1");
        EXPECT_TRUE(SaveManagerCookies::saveFort(*doc, 0));
        // The bytes on the disk, so that a test can check that the copy kept aside is the same
        // file.
        return bytes(slotFile(0));
    }
};

TEST_F(RefusedSlotTest, ASlotTheLoaderRefusesIsKeptAsideAndThePlayerToldOnce) {
    const std::string refused = storeRefused();
    Context::resetGame();
    harness.step(3);
    // The slot counts as an autosave because its document can be read; that the loader refuses it
    // is only found out on loading.
    EXPECT_TRUE(SaveManager::hasAutosave());
    EXPECT_FALSE(SaveManager::loadFort(0));
    EXPECT_NE(noticeText().find(SaveManager::LOAD_FAILED_NOTICE), std::string::npos);
    EXPECT_EQ(bytes(slotFile(0, "-unreadable-1")), refused);
    // The file was moved aside, not copied. The slot is empty from then on, and the same failure
    // cannot meet the player a second time.
    EXPECT_FALSE(fs::exists(slotFile(0)));
    EXPECT_FALSE(SaveManager::hasAutosave());
}

TEST_F(RefusedSlotTest, TheFirstSaveOfARunKeepsARefusedSlotAsideBeforeWritingIt) {
    const std::string refused = storeRefused();
    // Forgets what was learned about the slots, as a fresh start of the program would, so the save
    // below has to look at slot 0 before writing over it.
    SaveManager::reset();  // a new run
    ASSERT_TRUE(SaveManager::saveFort(0));
    // Saving over the refused game is allowed only because its bytes were put aside first.
    EXPECT_EQ(bytes(slotFile(0, "-unreadable-1")), refused);
    Context::resetGame();
    harness.step(3);
    EXPECT_TRUE(SaveManager::loadFort(0));
}

TEST_F(RefusedSlotTest, WhenTheDataFolderCannotBeWrittenEachFailedSaveIsLoggedAndThePlayerTold) {
    // Remembered so that it can be put back. The blocking file lies next to this folder, not
    // inside it.
    const fs::path kept = platform::LocalStore::dataDirectory();
    const fs::path blocker = kept.parent_path() / "blocked-by-a-file";
    std::ofstream(blocker) << "a file where the folder should be";
    // A folder cannot be made beneath a regular file, so every save from here on fails, whatever
    // rights the user has.
    platform::LocalStore::setDataDirectory(blocker / "haldrune2");
    auto& notice = *Context::gui->noticeMenu;
    // The profile's failures use up the store's own two reports...
    SaveManager::savePlayer();
    SaveManager::savePlayer();
    // Both of the store's own reports are spent now, so what shows below has to come from
    // SaveManager.
    EXPECT_EQ(SaveManagerCookies::saveErrors(), 2);
    notice.hide();
    // ...and the game's are still reported: logged each time, told once.
    Config::debugTextString.clear();
    for (int i = 0; i < 2; ++i) {
        SaveManager::autosave();
        // The first failed autosave tells the player, the second stays silent; the count of log
        // lines further down shows that it was recorded all the same.
        EXPECT_EQ(noticeText().find(SaveManager::CANNOT_SAVE_NOTICE) != std::string::npos, i == 0) << i;
        notice.hide();
    }
    size_t logged = 0;
    // Starts each search one past the last match, so that every failed save is counted once.
    for (size_t p = 0;
         (p = Config::debugTextString.find("Couldn't save fort in slot 0: ", p)) != std::string::npos; ++p)
        ++logged;
    EXPECT_EQ(logged, 2u) << Config::debugTextString;
    // A manual save that fails always tells the player.
    EXPECT_FALSE(SaveManager::saveFort(2));
    EXPECT_NE(noticeText().find(SaveManager::SAVE_FAILED_NOTICE), std::string::npos);
    notice.hide();
    // The folder is put back before the blocking file goes, so that whatever is saved afterwards
    // lands in the usual place.
    platform::LocalStore::setDataDirectory(kept);
    fs::remove(blocker);
}

}  // namespace
