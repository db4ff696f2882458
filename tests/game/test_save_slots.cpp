/*
 * Puts small hand-made documents through the save slots and the log store, and judges the outcome
 * by what loads back, by the raw files in the data directory and by the text gathered in
 * Config::debugTextString. Broken disks are staged with LocalStore's write-step hook: it is called
 * at the steps of a write, and returning false stops the write there. The hook, the failure count
 * and the log text outlive a single save, so a test that repeats saves has to clear or reset them
 * before it looks for a fresh message or count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/game/SavedGame.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "platform/display/text_field.h"
#include "platform/services/local_store.h"
#include "platform/services/xml_util.h"
#include "platform/services/zlib_util.h"
#include "testkit/harness.h"

using namespace haldrune;
using platform::LocalStore;
using platform::StoreWriteStep;
using SMC = SaveManagerCookies;
namespace fs = std::filesystem;

namespace {

// The day is stored twice because two readers want it: the slot list hands back only the synopsis,
// while the checks on a whole game read the day directly under the root.
pugi::xml_document gameDocument(const std::string& city, int day) {
    pugi::xml_document doc;
    auto root = doc.append_child("fort");
    auto synopsis = root.append_child("synopsis");
    synopsis.append_child("cityName").text().set(city.c_str());
    synopsis.append_child("day").text().set(day);
    root.append_child("day").text().set(day);
    return doc;
}

// A null document becomes "(none)", so a load that failed shows up as a readable mismatch instead
// of a crash.
std::string cityOf(const XmlDocPtr& doc) {
    if (!doc) return "(none)";
    return doc->document_element().child("synopsis").child("cityName").text().get();
}

class SaveSlotsTest : public ::testing::Test {
protected:
    testkit::Harness harness;
    fs::path file(const std::string& store) const { return LocalStore::dataDirectory() / store; }
    // Goes round the store: no compression, no temporary file and no hook. The folder is made
    // first because it does not exist before something is saved, and the stream is closed when its
    // statement ends, so the bytes are there for the next call.
    void writeFile(const std::string& store, const std::string& bytes) {
        fs::create_directories(LocalStore::dataDirectory());
        std::ofstream(file(store), std::ios::binary | std::ios::trunc) << bytes;
    }
    // A file that does not exist reads as an empty string; tests that must tell the two apart ask
    // fs::exists.
    std::string readFile(const std::string& store) const {
        std::ifstream in(file(store), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    size_t logCount(const std::string& s) {
        size_t n = 0;
        for (size_t p = Config::debugTextString.find(s); p != std::string::npos;
             p = Config::debugTextString.find(s, p + 1))
            ++n;
        return n;
    }
};

TEST_F(SaveSlotsTest, SlotsHoldTheirGames) {
    EXPECT_FALSE(SMC::hasFort(0));
    EXPECT_TRUE(SMC::loadFortList().empty());
    ASSERT_TRUE(SMC::saveFort(gameDocument("Dunmere", 4), 0));
    EXPECT_TRUE(Config::debugTextString.find(
                    "currentFortCookie data was not XML, saving for the first time.") != std::string::npos);
    ASSERT_TRUE(SMC::saveFort(gameDocument("Ostrava", 12), 2));
    ASSERT_TRUE(SMC::saveFort(gameDocument("Dunmere", 5), 0));  // replaces the autosave

    EXPECT_TRUE(SMC::hasFort(0));
    EXPECT_FALSE(SMC::hasFort(1));
    EXPECT_TRUE(SMC::hasFort(2));
    EXPECT_TRUE(SaveManager::hasAutosave());
    EXPECT_EQ(cityOf(SMC::loadFort(2)), "Ostrava");
    EXPECT_EQ(SMC::loadFort(0)->document_element().child("day").text().as_int(), 5);

    // The list runs in slot order and skips empty slots, so an index is not a slot number: with
    // slots 0 and 2 filled, list[1] is slot 2. Its entries have the synopsis as their root.
    auto list = SaveManager::loadFortList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::string(list[0]->document_element().name()), "synopsis");
    EXPECT_STREQ(list[0]->document_element().child("cityName").text().get(), "Dunmere");
    EXPECT_STREQ(list[1]->document_element().child("cityName").text().get(), "Ostrava");
    EXPECT_TRUE(fs::exists(file("Haldrune2_Fort_0")));
    EXPECT_TRUE(fs::exists(file("Haldrune2_Fort_2")));
}

// Saving does not demand a synopsis, listing does: slot 1 is stored without complaint, and list[0]
// is then the game in slot 3.
TEST_F(SaveSlotsTest, AGameWithoutASummaryIsLeftOutOfTheList) {
    pugi::xml_document bare;
    bare.append_child("fort").append_child("day").text().set(3);
    ASSERT_TRUE(SMC::saveFort(bare, 1));
    ASSERT_TRUE(SMC::saveFort(gameDocument("Kell", 1), 3));
    auto list = SMC::loadFortList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0]->document_element().child("cityName").text().get(), "Kell");
}

TEST_F(SaveSlotsTest, SlotsOutsideZeroToThreeAreRefused) {
    for (int slot : {-1, 4, 10, 1000}) {
        Config::debugTextString.clear();
        EXPECT_FALSE(SMC::saveFort(gameDocument("Nowhere", 1), slot));
        EXPECT_EQ(SMC::loadFort(slot), nullptr);
        // rfind with position 0 matches only at the very start, so the refusal must be the first
        // thing logged. That is why the log is cleared for every slot number.
        EXPECT_EQ(Config::debugTextString.rfind("Invalid save slot: " + std::to_string(slot), 0), 0u);
    }
    // The refusal comes before any disk work: not even the data folder is made, and nothing is
    // counted as a storage failure.
    EXPECT_FALSE(fs::exists(LocalStore::dataDirectory()));
    EXPECT_EQ(SMC::saveErrors(), 0);
}

// An interrupted save leaves the old game or the new one, whole, in its slot.
TEST_F(SaveSlotsTest, AnInterruptedSaveKeepsAWholeGame) {
    const StoreWriteStep steps[] = {StoreWriteStep::TempOpened,   StoreWriteStep::TempHalfWritten,
                                    StoreWriteStep::TempWritten,  StoreWriteStep::TempSynced,
                                    StoreWriteStep::TempVerified, StoreWriteStep::Renamed,
                                    StoreWriteStep::FolderSynced};
    // Follows what the slot really holds. The five steps before Renamed each try to store day 2
    // and leave day 1; stopping at Renamed leaves day 2 in place, so the last round tries day 3
    // and finds it stored.
    int day = 1;
    ASSERT_TRUE(SMC::saveFort(gameDocument("Vell", day), 1));
    for (StoreWriteStep step : steps) {
        // Puts the failure count back to zero, so that exactly one failure is expected per round.
        SMC::reset();
        LocalStore::setWriteStepHook([step](StoreWriteStep s) { return s != step; });
        EXPECT_FALSE(SMC::saveFort(gameDocument("Vell", day + 1), 1));
        LocalStore::setWriteStepHook(nullptr);
        auto doc = SMC::loadFort(1, false);
        ASSERT_NE(doc, nullptr) << static_cast<int>(step);
        int stored = doc->document_element().child("day").text().as_int();
        // From the rename on, the new game already stands in the slot although saveFort returns
        // false. A failed save therefore does not prove that the old game is still there.
        bool replaced = step == StoreWriteStep::Renamed || step == StoreWriteStep::FolderSynced;
        EXPECT_EQ(stored, replaced ? day + 1 : day) << static_cast<int>(step);
        day = stored;
        EXPECT_EQ(SMC::saveErrors(), 1);
    }
}

// The disk hands back other bytes than were written: the slot gets its
// previous game back, or no game when it had none.
TEST_F(SaveSlotsTest, ASaveThatDoesNotReadBackIsReverted) {
    // Only the first write lands badly; putting the old game back works.
    auto corruptAfterRename = [this](const std::string& store) {
        // Held by shared_ptr because the hook runs after this helper has returned. The flag limits
        // the damage to one rename; without it the write that restores the old game would be
        // spoiled too.
        auto done = std::make_shared<bool>(false);
        LocalStore::setWriteStepHook([this, store, done](StoreWriteStep s) {
            if (s == StoreWriteStep::Renamed && !*done) {
                std::ofstream(file(store), std::ios::trunc) << "garbage";
                *done = true;
            }
            return true;
        });
    };
    ASSERT_TRUE(SMC::saveFort(gameDocument("Before", 7), 2));
    // Compared as raw bytes, so the revert has to restore the very file and not merely an equal
    // game.
    const std::string before = readFile("Haldrune2_Fort_2");
    corruptAfterRename("Haldrune2_Fort_2");
    EXPECT_FALSE(SMC::saveFort(gameDocument("After", 8), 2));
    LocalStore::setWriteStepHook(nullptr);
    EXPECT_NE(Config::debugTextString.find("Just saved fort but new xml is null, reverting."),
              std::string::npos);
    EXPECT_EQ(readFile("Haldrune2_Fort_2"), before);
    EXPECT_EQ(cityOf(SMC::loadFort(2)), "Before");

    // Slot 3 had no earlier game, so reverting means that its file is gone again.
    corruptAfterRename("Haldrune2_Fort_3");
    EXPECT_FALSE(SMC::saveFort(gameDocument("After", 8), 3));
    LocalStore::setWriteStepHook(nullptr);
    EXPECT_FALSE(SMC::hasFort(3));
    EXPECT_FALSE(fs::exists(file("Haldrune2_Fort_3")));
}

TEST_F(SaveSlotsTest, AnUnreadableSlotIsKeptAsideBeforeItIsWrittenOver) {
    // A zlib header with no valid stream behind it: the slot is occupied, yet holds nothing that
    // can be loaded.
    writeFile("Haldrune2_Fort_1", "\x78\x9c not really");
    EXPECT_FALSE(SMC::hasFort(1));
    ASSERT_TRUE(SMC::saveFort(gameDocument("Fresh", 1), 1));
    EXPECT_EQ(cityOf(SMC::loadFort(1)), "Fresh");
    EXPECT_EQ(readFile("Haldrune2_Fort_1-unreadable-1"), "\x78\x9c not really");
}

TEST_F(SaveSlotsTest, OnlyTheFirstTwoFailuresOfARunAreReported) {
    LocalStore::setWriteStepHook([](StoreWriteStep s) { return s != StoreWriteStep::TempWritten; });
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(SMC::saveFort(gameDocument("Lost", i), 1));
    SMC::savePlayer(gameDocument("Lost", 9));
    // Five fort saves and one profile save share a single count, 6, although only the first two
    // were logged.
    EXPECT_EQ(SMC::saveErrors(), 6);
    EXPECT_EQ(logCount("Couldn't save cookie: "), 2u);
    EXPECT_FALSE(SMC::hasFort(1));
}

TEST_F(SaveSlotsTest, AStorageFailureShowsTheNoticeTwiceARun) {
    harness.startGame();
    harness.step(10);
    if (!Context::gui || !Context::gui->noticeMenu) GTEST_SKIP() << "the screens did not build";
    auto notice = Context::gui->noticeMenu;
    LocalStore::setWriteStepHook([](StoreWriteStep s) { return s != StoreWriteStep::TempSynced; });
    for (int i = 0; i < 3; ++i) {
        SMC::saveFort(gameDocument("Lost", i), 2);
        EXPECT_EQ(notice->showing(), i < 2) << i;
        if (!notice->showing()) continue;
        bool shown = false;
        for (const auto& field : Utils::findTextFields(notice))
            shown |= field->text() == SMC::STORAGE_ERROR_NOTICE;
        EXPECT_TRUE(shown);
        // Without this the second round's notice would still be up in the third, where none may
        // appear.
        notice->hide();
    }
}

TEST_F(SaveSlotsTest, ACorruptSlotAskedForWithTheErrorGivesTheFatalNotice) {
    writeFile("Haldrune2_Fort_0", "definitely not a game");
    Config::debugTextString.clear();
    EXPECT_EQ(SMC::loadFort(0, false), nullptr);
    EXPECT_EQ(Config::debugTextString.find("load failed"), std::string::npos);
    EXPECT_EQ(SMC::loadFort(0), nullptr);
    EXPECT_NE(Config::debugTextString.find(
                  "found byte cookie data during load but could not convert to xml, load failed.saveSlot,0"),
              std::string::npos)
        << Config::debugTextString;
    // Described, never copied: the bytes do not reach the log.
    EXPECT_NE(Config::debugTextString.find("21 bytes \"definitely not "), std::string::npos);
    // The text is 21 characters long. The log may quote its opening, at least the 15 characters of
    // "definitely not ", but has to break off before the end.
    EXPECT_EQ(Config::debugTextString.find("not a game"), std::string::npos);
}

TEST_F(SaveSlotsTest, TheLogStore) {
    EXPECT_EQ(SMC::loadLog(), "");
    EXPECT_EQ(Config::debugTextString, "No cookie log found.\n");

    SMC::saveLog("line two\nline one\x01\x1b[0m\n");
    // The two control characters, which XML 1.0 cannot hold, come back as question marks; the line
    // breaks are kept.
    EXPECT_EQ(SMC::loadLog(), "line two\nline one??[0m\n");
    const std::string good = readFile("Haldrune2_Log");

    // A log too large to read back is not written; the old one stays.
    SMC::saveLog(std::string(SMC::MAX_LOG_XML_BYTES + 10, 'x'));
    EXPECT_EQ(readFile("Haldrune2_Log"), good);
    EXPECT_EQ(SMC::saveErrors(), 1);

    writeFile("Haldrune2_Log", "\x78\x9c\x01\x02");
    Config::debugTextString.clear();
    EXPECT_EQ(SMC::loadLog(), "");
    EXPECT_NE(Config::debugTextString.find("Couldn't parse xml in log cookie"), std::string::npos);
}

TEST_F(SaveSlotsTest, ASlotBeyondTheCapsIsRefusedBeforeItIsParsedAndKeptAside) {
    auto compressed = [](const std::string& xml) {
        auto packed = platform::zlibCompress({reinterpret_cast<const uint8_t*>(xml.data()), xml.size()});
        return std::string(packed.begin(), packed.end());
    };
    // Well-formed XML with n empty four-character tags, which packs into a small file and inflates
    // to a large one. The 64 spare bytes cover the 59 characters around the tags.
    auto tiny = [](size_t n) {
        std::string xml = "<fort><synopsis><cityName>Bomb</cityName></synopsis>";
        xml.reserve(n * 4 + 64);
        for (size_t i = 0; i < n; ++i)
            xml += "<a/>";
        return xml + "</fort>";
    };
    // The first case holds cap / 4 + 1 tags of four bytes, so the tags alone pass the byte cap:
    // were it 400, 101 tags would make 404 bytes. The second has as many tags as allowed, and the
    // elements around them tip it over. The third is not compressed and is too large as it lies on
    // the disk.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"inflates past the byte cap", compressed(tiny(SMC::MAX_FORT_XML_BYTES / 4 + 1))},
        {"more tags than the cap", compressed(tiny(SMC::MAX_FORT_XML_TAGS))},
        {"stored bytes past the cap", std::string(SMC::MAX_FORT_XML_BYTES + 4096, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("Haldrune2_Fort_1", c.bytes);
        Config::debugTextString.clear();
        EXPECT_FALSE(SMC::hasFort(1));
        EXPECT_TRUE(SMC::loadFortList().empty());
        EXPECT_NE(Config::debugTextString.find("problem while uncompressing and reading cookie xml."),
                  std::string::npos);
        ASSERT_TRUE(SMC::saveFort(gameDocument("Fresh", 1), 1));
        EXPECT_EQ(cityOf(SMC::loadFort(1)), "Fresh");
        // Removes only the slot's own file. The copies kept aside stay and are numbered upward, so
        // after three rounds the last case is found under 3.
        fs::remove(file("Haldrune2_Fort_1"));
    }
    // Each kept aside, the newest three.
    EXPECT_EQ(readFile("Haldrune2_Fort_1-unreadable-3").size(), SMC::MAX_FORT_XML_BYTES + 4096);
    EXPECT_TRUE(fs::exists(file("Haldrune2_Fort_1-unreadable-1")));
    // A pasted document meets the same caps.
    std::string error;
    EXPECT_FALSE(SavedGame::parse(tiny(SMC::MAX_FORT_XML_TAGS), &error));
    EXPECT_NE(error.find("tags"), std::string::npos) << error;
}

}  // namespace
