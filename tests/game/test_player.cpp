/*
 * Checks how the player's profile lives in memory and on disk. Player keeps settings, stats and
 * achievements in statics, and SaveManager::loadPlayer() fills them from a zlib-compressed XML
 * store in LocalStore's data folder. Once a load has run, the setters save at once; before it,
 * nothing is written. The fixture gives each test its own folder, and restart() resets the statics
 * but keeps the files, so a changed value seen after a restart and a load must have come from
 * disk. Some tests write the store by hand to see how odd or damaged content is taken.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "platform/services/local_store.h"
#include "platform/services/xml_util.h"
#include "platform/services/zlib_util.h"
#include "testkit/harness.h"

using namespace haldrune;
using platform::LocalStore;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

Bytes zlibOf(std::string_view s) {
    return platform::zlibCompress(bytesOf(s));
}

// A data folder that outlives the statics, so that a test can quit and
// start again on the same stores.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/haldrune-player-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        LocalStore::setDataDirectory(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Every static back to a fresh program, the stores kept.
    void restart() {
        // The folder is set after the reset, so that the reset cannot undo it.
        testkit::resetGameState();
        LocalStore::setDataDirectory(root_);
    }
    fs::path storeFile(const std::string& name = SaveManagerCookies::PLAYER_COOKIE) const {
        return root_ / name;
    }
    // A missing file reads as an empty vector, the same as an empty file.
    Bytes fileBytes(const std::string& name = SaveManagerCookies::PLAYER_COOKIE) const {
        std::ifstream in(storeFile(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void writeStore(const Bytes& bytes) {
        std::ofstream out(storeFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The stored profile as the game reads it.
    pugi::xml_document storedDocument() {
        // The inflated text is capped at 1 MiB. EXPECT is used because ASSERT cannot leave a
        // method that returns a value. When the store cannot be unpacked the document stays empty,
        // and lookups in it give empty strings.
        pugi::xml_document doc;
        auto text = platform::zlibDecompress(fileBytes(), size_t{1} << 20);
        EXPECT_TRUE(text) << "the profile store is not zlib";
        if (text) {
            EXPECT_TRUE(platform::parseXml(std::span<const uint8_t>(*text), doc));
        }
        return doc;
    }
    bool logHas(const std::string& s) { return Config::debugTextString.find(s) != std::string::npos; }
    void expectDefaults() {
        EXPECT_TRUE(Player::doneLoading());
        EXPECT_TRUE(Player::firstPlay());
        EXPECT_TRUE(Player::music());
        EXPECT_TRUE(Player::sound());
        EXPECT_FALSE(Player::harshLanguage());
        EXPECT_TRUE(Player::tutorial());
        EXPECT_TRUE(Player::showAttack());
        EXPECT_EQ(Player::username(), std::nullopt);
        for (const auto& stat : Player::STATS)
            EXPECT_EQ(Player::getStat(stat), std::nullopt) << stat;
        for (const auto& id : GameCenterManager::ACHIEVEMENTS)
            EXPECT_EQ(Player::getAchievement(id), 0) << id;
    }

    testkit::Harness harness;
    fs::path root_;
};

// Before the first load neither the setters nor a direct autosavePlayer() write anything;
// otherwise a change during start-up could replace a stored profile that had not been read yet.
TEST_F(PlayerTest, ChangesAreSavedOnlyOnceLoaded) {
    Player::setSound(false);
    Player::setStat(Player::STAT_LAST_SEASON, "winter");
    SaveManager::autosavePlayer();
    EXPECT_FALSE(fs::exists(storeFile()));

    SaveManager::loadPlayer();
    EXPECT_TRUE(logHas("first time loading player data."));
    EXPECT_TRUE(logHas("No player data loaded, using defaults"));
    EXPECT_FALSE(fs::exists(storeFile()));  // loading writes nothing

    Player::setStat(Player::STAT_CLICKED_RATE, 1);
    ASSERT_TRUE(fs::exists(storeFile()));
    EXPECT_STREQ(storedDocument().child("data").child("stat_clickedRateButton").text().get(), "1");
    Player::setHarshLanguage(true);
    EXPECT_STREQ(storedDocument().child("data").child("harshLanguage").text().get(), "1");
}

TEST_F(PlayerTest, TheProfileSurvivesAFreshStart) {
    SaveManager::loadPlayer();
    Player::setMusic(false);
    Player::setSound(false);
    Player::setHarshLanguage(true);
    Player::setTutorial(false);
    Player::setShowAttack(false);
    // These characters have a meaning in XML, so the name comes back whole only if it is escaped
    // on writing and unescaped on reading.
    Player::setUsername("Ann-Marie <&> \"O'Neil\"");
    Player::setStat(Player::STAT_BEST_WON_DIFFICULTY, "Seriously Hard");
    Player::setStat(Player::STAT_ENDINGS_FOUND, "lose,cure");
    Player::setStat(Player::STAT_CUMULATIVE_ZOMBIES_KILLED, 123456789012);
    Player::setStat(Player::STAT_PROPER_SHUTDOWN, 0);
    Player::setAchievement(GameCenterManager::FOUND_WEAPON, 0);  // pending
    Player::setAchievement(GameCenterManager::LEADER_DIES, 1);   // awarded
    SaveManager::autosavePlayer();

    restart();
    // The statics are back at their defaults here, so the changed values checked after the load
    // come from the file.
    EXPECT_FALSE(Player::doneLoading());
    EXPECT_TRUE(Player::sound());
    SaveManager::loadPlayer();
    EXPECT_TRUE(Player::doneLoading());
    EXPECT_FALSE(Player::firstPlay());
    EXPECT_FALSE(Player::music());
    EXPECT_FALSE(Player::sound());
    EXPECT_TRUE(Player::harshLanguage());
    EXPECT_FALSE(Player::tutorial());
    EXPECT_FALSE(Player::showAttack());
    EXPECT_EQ(Player::username(), "Ann-Marie <&> \"O'Neil\"");
    EXPECT_EQ(Player::getStat(Player::STAT_BEST_WON_DIFFICULTY), "Seriously Hard");
    EXPECT_EQ(Player::getStatNumber(Player::STAT_CUMULATIVE_ZOMBIES_KILLED), 123456789012);
    EXPECT_TRUE(Player::hasLostGame());
    // A stat of 0 comes back as "0" and still equals 0; a stat never set stays unset.
    EXPECT_EQ(Player::getStat(Player::STAT_PROPER_SHUTDOWN), "0");
    EXPECT_TRUE(Player::statEquals(Player::STAT_PROPER_SHUTDOWN, 0));
    EXPECT_EQ(Player::getStat(Player::STAT_LAST_SEASON), std::nullopt);
    EXPECT_FALSE(Player::statEquals(Player::STAT_LAST_SEASON, 0));
    // Any earned state returns as awarded, and is written so at the next save.
    EXPECT_EQ(Player::getAchievement(GameCenterManager::FOUND_WEAPON), Player::ACHIEVEMENT_AWARDED);
    EXPECT_EQ(Player::getAchievement(GameCenterManager::LEADER_DIES), Player::ACHIEVEMENT_AWARDED);
    EXPECT_EQ(Player::getAchievement(GameCenterManager::WON_GAME), Player::ACHIEVEMENT_NOT_EARNED);
    // A setter saves the whole profile, so changing the sound is enough to write the achievement
    // again. It was stored as 1 while pending, loaded as awarded, and is now written as 2.
    Player::setSound(true);
    EXPECT_STREQ(storedDocument().child("data").child("achievement_foundWeapon").text().get(), "2");
}

TEST_F(PlayerTest, NoUserNameIsWrittenAsNullAndReadBackAsNone) {
    SaveManager::loadPlayer();
    // No name, the word null and an empty name are all stored as the text null, so a player who
    // types null has no name after the next start. The restart makes sure that the answer comes
    // from the file and not from memory.
    for (const std::optional<std::string>& name :
         {std::optional<std::string>{}, std::optional<std::string>{"null"}, std::optional<std::string>{""}}) {
        Player::setUsername(name);
        EXPECT_STREQ(storedDocument().child("data").child("username").text().get(), "null");
        restart();
        SaveManager::loadPlayer();
        EXPECT_EQ(Player::username(), std::nullopt);
    }
}

TEST_F(PlayerTest, ElementsInTheOrderOfTheProfile) {
    SaveManager::loadPlayer();
    // Set in another order than they are written.
    Player::setStat(Player::STAT_SHOW_HALDRUNE3, 1);
    Player::setStat(Player::STAT_HIGHEST_SCORE, 900);
    Player::setStat(Player::STAT_LAST_CITY_SIZE, "huge");
    Player::setStat(Player::STAT_WINTER_DISABLED, "  ");  // blank: not written
    Player::setAchievement(GameCenterManager::SHOT_TURRET, 1);
    Player::setAchievement(GameCenterManager::WON_GAME, 0);
    Player::setUsername("Sam");

    std::vector<std::string> names;
    // The document is held in a variable because the children belong to it; looping over the
    // children of a temporary would leave them pointing at freed memory.
    const pugi::xml_document stored = storedDocument();
    for (auto child : stored.child("data").children())
        names.push_back(child.name());
    // The fixed settings come first, then the stats, then the achievements, in an order that does
    // not follow the calls above: highestScore is written before showHaldrune3 although it was set
    // later. Stats never set and achievements not earned leave no element.
    const std::vector<std::string> expected{"version",
                                            "music",
                                            "sound",
                                            "harshLanguage",
                                            "tutorial",
                                            "showAttack",
                                            "username",
                                            "stat_highestScore",
                                            "stat_lastCitySize",
                                            "stat_showHaldrune3",
                                            "achievement_wonGame",
                                            "achievement_shotTurret"};
    EXPECT_EQ(names, expected);
    EXPECT_STREQ(storedDocument().child("data").child("version").text().get(), "3.11");
    // Pending is set with 0 but stored as 1, which keeps it apart from an achievement not earned.
    EXPECT_STREQ(storedDocument().child("data").child("achievement_wonGame").text().get(), "1");
}

// The store is a plain zlib stream of an XML document: tools that are not
// ours read it.
TEST_F(PlayerTest, OtherToolsCanReadTheStore) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    SaveManager::loadPlayer();
    Player::setUsername("Zoë");
    Player::setStat(Player::STAT_LAST_DIFFICULTY, "Challenging");
    // Prints the root tag, two texts and the number of children. The 8 expected below are the
    // seven fixed elements from version to username plus the one stat that was set.
    const std::string script =
        "import sys, zlib, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zlib.decompress(open(sys.argv[1], 'rb').read()))\n"
        "print(root.tag, root.find('username').text, root.find('stat_lastDifficulty').text, "
        "len(list(root)))\n";
    const fs::path scriptFile = root_ / "read.py";
    std::ofstream(scriptFile) << script;
    // The encoding is forced so that the ë prints the same under any locale. The paths go to the
    // shell without quotes, so they must hold no spaces.
    const std::string command =
        "PYTHONIOENCODING=utf-8 python3 " + scriptFile.string() + " " + storeFile().string();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 256> buf{};
    std::string out;
    while (std::fgets(buf.data(), buf.size(), pipe))
        out += buf.data();
    EXPECT_EQ(::pclose(pipe), 0) << out;
    EXPECT_EQ(out, "data Zoë Challenging 8\n");
}

TEST_F(PlayerTest, ElementsReadAsTheProfileSays) {
    // A missing or empty music element marks a first play and reads as music off, not as the
    // default on. Music and sound are on only for the exact text 1, so "true" and " 1" are off.
    // The showAttack switch is off only for 0, so "no" or a missing element leaves it on.
    struct Case {
        const char* name;
        const char* body;
        bool firstPlay, music, sound, showAttack;
    } cases[] = {
        {"no music element", "<sound>1</sound>", true, false, true, true},
        {"an empty music element", "<music/><showAttack>0</showAttack>", true, false, false, false},
        {"music on, no showAttack", "<music>1</music>", false, true, false, true},
        {"only 1 is on, only 0 is off", "<music>true</music><sound> 1</sound><showAttack>no</showAttack>",
         false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        writeStore(zlibOf(std::string("<data>") + c.body + "</data>"));
        SaveManager::loadPlayer();
        EXPECT_EQ(Player::firstPlay(), c.firstPlay);
        EXPECT_EQ(Player::music(), c.music);
        EXPECT_EQ(Player::sound(), c.sound);
        EXPECT_EQ(Player::showAttack(), c.showAttack);
    }
    // A declared entity is never expanded: the text stays as written.
    restart();
    writeStore(
        zlibOf("<!DOCTYPE data [<!ENTITY a \"aaaaaaaaaa\">]><data><music>1</music>"
               "<username>&a;&a;</username></data>"));
    SaveManager::loadPlayer();
    EXPECT_EQ(Player::username(), "&a;&a;");
}

TEST_F(PlayerTest, LoadingWritesNothingBack) {
    const Bytes stored =
        zlibOf("<data><music>1</music><stat_smallerBuildings>1</stat_smallerBuildings></data>");
    writeStore(stored);
    // A store write passes the step of opening its temporary file, so counting that step counts
    // the writes.
    int writes = 0;
    LocalStore::setWriteStepHook([&](platform::StoreWriteStep s) {
        writes += s == platform::StoreWriteStep::TempOpened;
        return true;
    });
    SaveManager::loadPlayer();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(fileBytes(), stored);
    // The map scale follows the loaded stat.
    EXPECT_NE(Config::mapScale, 1);

    // Except when the test switch turns the tutorial off: that saves at once.
    restart();
    // Set after the restart, which puts the statics back. The counter is still 0, so exactly one
    // write has to come from this load.
    Config::DISABLE_TUTORIAL = true;
    LocalStore::setWriteStepHook([&](platform::StoreWriteStep s) {
        writes += s == platform::StoreWriteStep::TempOpened;
        return true;
    });
    SaveManager::loadPlayer();
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(Player::tutorial());
    EXPECT_STREQ(storedDocument().child("data").child("tutorial").text().get(), "0");
}

// Whatever the store holds, start-up gets the first-run defaults and a log
// line, and the bytes are kept aside before a fresh profile replaces them.
TEST_F(PlayerTest, BadStoresLoadTheDefaults) {
    std::mt19937 gen(7);
    Bytes noise(300);
    for (auto& b : noise)
        b = static_cast<uint8_t>(gen());
    const Bytes good = zlibOf("<data><music>0</music><stat_endingsFound>cure</stat_endingsFound></data>");
    // A gzip header followed by the good store without its two zlib header bytes. The compressed
    // data inside is intact, but the wrapper is the wrong one and the store must be refused.
    Bytes gzip = {0x1f, 0x8b, 0x08, 0x00, 0, 0, 0, 0, 0, 3};
    gzip.insert(gzip.end(), good.begin() + 2, good.end());
    // 4 MiB of spaces pack into a very small store, so the limit has to work on the inflated size
    // and not on the size of the file.
    const std::string bomb(size_t{4} << 20, ' ');
    // A profile is taken whole or not at all: several cases hold a readable music 0, yet the
    // defaults with music on are expected. The truncated store lacks its last 5 bytes, which are
    // the 4-byte zlib checksum and one byte of data.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    } cases[] = {
        {"truncated zlib", Bytes(good.begin(), good.begin() + static_cast<long>(good.size()) - 5),
         "playerCookie data could not be loaded in loadPlayer"},
        {"random bytes", noise, "playerCookie data could not be loaded in loadPlayer"},
        {"gzip, not zlib", gzip, "playerCookie data could not be loaded in loadPlayer"},
        {"plain XML, not compressed", bytesOf("<data><music>0</music></data>"),
         "playerCookie data could not be loaded in loadPlayer"},
        {"zlib of text", zlibOf("just some words"), "not an XML document"},
        {"zlib of broken XML", zlibOf("<data><music>0</data>"), "not an XML document"},
        {"two roots", zlibOf("<data/><data/>"), "not an XML document"},
        {"over the inflated cap", zlibOf("<data><username>" + bomb + "</username></data>"),
         "playerCookie data could not be loaded in loadPlayer"},
        {"the wrong root", zlibOf("<fort><music>0</music></fort>"),
         "Player data holds the root element <fort>"},
        {"an unknown element", zlibOf("<data><music>0</music><stat_gold>9</stat_gold></data>"),
         "Player data holds an unknown element <stat_gold>"},
        {"an oversized element",
         zlibOf("<data><music>0</music><username>" + std::string(5000, 'x') + "</username></data>"),
         "Player data holds an oversized element <username>"},
    };
    // All cases share one folder, and the number in the kept name goes up with each bad store: the
    // third is kept under a name ending in 3, beside the first two. A restart must not start the
    // numbers again, or an older copy would be overwritten.
    int keptCount = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        writeStore(c.bytes);
        SaveManager::loadPlayer();
        expectDefaults();
        EXPECT_TRUE(logHas(c.logged)) << Config::debugTextString;
        EXPECT_TRUE(logHas("No player data loaded, using defaults"));
        // The bytes are kept aside, whole, under a name of their own.
        const std::string kept = SaveManagerCookies::PLAYER_COOKIE + SaveManagerCookies::UNREADABLE_SUFFIX +
                                 std::to_string(++keptCount);
        EXPECT_EQ(fileBytes(kept), c.bytes);
        // The log never holds the raw bytes.
        EXPECT_LT(Config::debugTextString.size(), 2000u);
        // The next save writes a fresh, readable profile.
        Player::setStat(Player::STAT_LAST_SEASON, "spring");
        restart();
        SaveManager::loadPlayer();
        EXPECT_EQ(Player::getStat(Player::STAT_LAST_SEASON), "spring");
        EXPECT_FALSE(Player::firstPlay());
        EXPECT_EQ(fileBytes(kept), c.bytes);
    }
}

TEST_F(PlayerTest, AnEmptyProfileIsAFirstRun) {
    // Zero bytes are not a valid zlib stream, yet they count as an empty profile, as does a root
    // element holding nothing or only blanks.
    for (const Bytes& bytes : {Bytes{}, zlibOf("<data/>"), zlibOf("<data>\n  \n</data>")}) {
        restart();
        writeStore(bytes);
        SaveManager::loadPlayer();
        expectDefaults();
        EXPECT_TRUE(logHas("No player data loaded, using defaults"));
        EXPECT_FALSE(
            fs::exists(storeFile(SaveManagerCookies::PLAYER_COOKIE + SaveManagerCookies::UNREADABLE_SUFFIX)));
    }
}

TEST_F(PlayerTest, StatsReadAsNumbersAndTexts) {
    SaveManager::loadPlayer();
    // getStatNumber gives 0 for text it cannot read, while statEquals tells such text from a real
    // 0: "abc" is 0 as a number but does not equal 0. A value that is too large is cut to
    // 9000000000000000000, which still fits into 64 bits. NaN, 1e400 and hex digits give 0.
    struct Case {
        const char* text;
        int64_t number;
        bool isZero, isOne;
    } cases[] = {
        {"1", 1, false, true},
        {"0", 0, true, false},
        {" 1 ", 1, false, true},
        {"1.0", 1, false, true},
        {"abc", 0, false, false},
        {"", 0, false, false},
        {"-7", -7, false, false},
        {"NaN", 0, false, false},
        {"1e400", 0, false, false},
        {"0x10", 0, false, false},
        {"99999999999999999999999", 9000000000000000000, false, false},
    };
    for (const auto& c : cases) {
        Player::setStat(Player::STAT_CUMULATIVE_ZOMBIES_KILLED, c.text);
        EXPECT_EQ(Player::getStatNumber(Player::STAT_CUMULATIVE_ZOMBIES_KILLED), c.number) << c.text;
        EXPECT_EQ(Player::statEquals(Player::STAT_CUMULATIVE_ZOMBIES_KILLED, 0), c.isZero) << c.text;
        EXPECT_EQ(Player::statEquals(Player::STAT_CUMULATIVE_ZOMBIES_KILLED, 1), c.isOne) << c.text;
    }
    // Unknown names store nothing.
    Config::debugTextString.clear();
    Player::setStat("gold", 5);
    EXPECT_EQ(Player::getStat("gold"), std::nullopt);
    EXPECT_EQ(Config::debugTextString,
              "Unknown statName in Player.setStat: gold\nUnknown statName in Player.setStat: gold\n");
}

TEST_F(PlayerTest, EndingsAndWins) {
    // Winning is judged by the best difficulty, losing by "lose" among the endings. The six
    // endings from cure to allsquares are not enough for hasAllEndings; spring completes them, an
    // unknown name does not. Entries are not just counted: the fifth case has eight, but cure is
    // there twice and lose does not help, so it fails.
    struct Case {
        const char* best;
        const char* endings;
        bool won, wonImpossible, lost, all;
    } cases[] = {
        {"", "", false, false, false, false},
        {"Impossible", "lose", true, true, true, false},
        {"Challenging", "cure,gangs,embrace,airport,selfish,allsquares", true, false, false, false},
        {"Challenging", "cure,gangs,embrace,airport,selfish,allsquares,spring", true, false, false, true},
        {"Challenging", "cure,cure,gangs,embrace,airport,selfish,allsquares,lose", true, false, true, false},
        {"Challenging", "cure,gangs,embrace,airport,selfish,allsquares,unknown", true, false, false, false},
    };
    for (const auto& c : cases) {
        Player::setStat(Player::STAT_BEST_WON_DIFFICULTY, c.best);
        Player::setStat(Player::STAT_ENDINGS_FOUND, c.endings);
        EXPECT_EQ(Player::hasWonGame(), c.won) << c.endings;
        EXPECT_EQ(Player::hasWonImpossible(), c.wonImpossible) << c.endings;
        EXPECT_EQ(Player::hasLostGame(), c.lost) << c.endings;
        EXPECT_EQ(Player::hasAllEndings(), c.all) << c.endings;
    }
}

// No load runs here, so nothing is saved. A 0 makes an achievement pending, not unearned, and a 5
// is taken as awarded just as a 1 is; resetAchievements() brings it back to unearned.
TEST_F(PlayerTest, AchievementStates) {
    Player::setAchievement(GameCenterManager::ALL_TECHS, 0);
    EXPECT_EQ(Player::getAchievement(GameCenterManager::ALL_TECHS), Player::ACHIEVEMENT_PENDING);
    Player::setAchievement(GameCenterManager::ALL_TECHS, 5);
    EXPECT_EQ(Player::getAchievement(GameCenterManager::ALL_TECHS), Player::ACHIEVEMENT_AWARDED);
    Config::debugTextString.clear();
    Player::setAchievement("flewToTheMoon", 1);
    EXPECT_EQ(Player::getAchievement("flewToTheMoon"), 0);
    EXPECT_EQ(Config::debugTextString,
              "Unrecognized achievement: flewToTheMoon\nUnrecognized achievement: flewToTheMoon\n");
    Player::resetAchievements();
    EXPECT_EQ(Player::getAchievement(GameCenterManager::ALL_TECHS), 0);
}

// Start the program, change the profile, quit, and start again.
TEST(PlayerRestart, TheProgramReadsBackWhatItWrote) {
    char pattern[] = "/tmp/haldrune-restart-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    {
        // Each block is one run of the program, and the first harness is gone before the second is
        // made. The folder is set before startGame(), so that the profile is loaded from it.
        testkit::Harness h;
        LocalStore::setDataDirectory(dir);
        h.startGame();
        // The steps give the start-up time to load the profile. The check after them matters
        // because changes made before the load would not be saved.
        h.step(10);
        ASSERT_TRUE(Player::doneLoading()) << Config::debugTextString;
        EXPECT_TRUE(Player::firstPlay());
        Player::setShowAttack(false);
        Player::setStat(Player::STAT_LAST_DIFFICULTY, "Impossible");
        // Quits through the game's own exit; the second run expects to find STAT_PROPER_SHUTDOWN
        // at 1.
        ConfigDevice::handleExit();
    }
    {
        testkit::Harness h;
        LocalStore::setDataDirectory(dir);
        h.startGame();
        h.step(10);
        ASSERT_TRUE(Player::doneLoading());
        EXPECT_FALSE(Player::firstPlay());
        EXPECT_FALSE(Player::showAttack());
        EXPECT_TRUE(Player::music());
        EXPECT_EQ(Player::getStat(Player::STAT_LAST_DIFFICULTY), "Impossible");
        EXPECT_TRUE(Player::statEquals(Player::STAT_PROPER_SHUTDOWN, 1));
    }
    fs::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(PlayerTest, AProfileThatLoadsCanAlwaysBeSavedAgain) {
    // Raw control characters in every text: loaded, they used to be written
    // back as references five times their size, over the cap.
    std::string body = "<data><music>0</music>";
    // 4000 characters pass the size limit for one element, while the 5000 in
    // BadStoresLoadTheDefaults are refused. Filling each stat and the name makes the profile as a
    // whole very large too.
    const std::string noise(4000, '\x01');
    for (const auto& stat : Player::STATS)
        body += "<stat_" + stat + ">" + noise + "</stat_" + stat + ">";
    body += "<username>" + noise + "</username></data>";
    writeStore(zlibOf(body));
    SaveManager::loadPlayer();
    EXPECT_FALSE(Player::firstPlay());
    // Each control character becomes one question mark, so the text keeps its length and does not
    // grow when it is saved.
    EXPECT_EQ(Player::username(), std::string(4000, '?'));
    Player::setMusic(true);
    restart();
    SaveManager::loadPlayer();
    EXPECT_TRUE(Player::music()) << "the change was saved";
    EXPECT_EQ(Player::getStat(Player::STATS.front()), std::string(4000, '?'));
}

TEST_F(PlayerTest, AProfileThatCannotBeReadIsLeftAloneForTheRun) {
    // A folder with something in it stands where the store should be, so opening it as a file
    // cannot give a profile.
    fs::create_directories(storeFile() / "inside");
    restart();
    SaveManager::loadPlayer();
    expectDefaults();
    EXPECT_TRUE(logHas("could not be read and is left as it is")) << Config::debugTextString;
    // The change stays in memory. After the failed read neither the setter nor autosave touches
    // the store, so a profile that could not be read is not replaced by defaults.
    Player::setMusic(false);
    SaveManager::autosave();
    EXPECT_TRUE(fs::is_directory(storeFile() / "inside"));
    EXPECT_EQ(SaveManagerCookies::saveErrors(), 0) << "no storage notice for it";
}

}  // namespace
