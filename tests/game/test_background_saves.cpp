// Saves as the windowed game makes them, written on the stores' thread: what
// a load reads is the game last saved, and a save that fails is reported on
// the main thread, once its write has ended.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "platform/display/text_field.h"
#include "platform/services/local_store.h"
#include "testkit/driver.h"

using namespace haldrune;

namespace {

class BackgroundSavesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::LocalStore::setWritesInBackground(true); }
    void TearDown() override {
        platform::LocalStore::finishWrites();
        platform::LocalStore::setWritesInBackground(false);
    }

    bool run(const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        EXPECT_TRUE(ok) << line << ": " << out.str();
        return ok;
    }

    std::string noticeText() const {
        auto& notice = Context::gui->noticeMenu;
        if (!notice || !notice->showing()) return "";
        std::string all;
        for (const auto& field : Utils::findTextFields(notice))
            all += field->text() + "|";
        return all;
    }

    testkit::Harness harness;
    testkit::Driver driver{harness};
};

TEST_F(BackgroundSavesTest, ALoadReadsTheGameLastSavedAndAFailureIsToldOnTheMainThread) {
    ASSERT_TRUE(run("newgame seed=5 size=small"));
    harness.step(5);
    // Two saves of one slot in a row, days apart: the load waits for the last.
    ASSERT_TRUE(SaveManager::saveFort(2));
    ASSERT_TRUE(run("end-day"));
    const int day = Context::fort->day;
    ASSERT_TRUE(SaveManager::saveFort(2));
    ASSERT_TRUE(SaveManager::loadFort(2));
    EXPECT_EQ(Context::fort->day, day);

    // A disk that fails during the write: the save is under way when it
    // returns, the slot keeps its game, and the player is told from the
    // next frame.
    platform::LocalStore::setWriteStepHook(
        [](platform::StoreWriteStep s) { return s != platform::StoreWriteStep::TempSynced; });
    Context::gui->noticeMenu->hide();
    EXPECT_TRUE(SaveManager::saveFort(2)) << Config::debugTextString;
    platform::LocalStore::waitForWrites();
    platform::LocalStore::setWriteStepHook(nullptr);
    EXPECT_EQ(noticeText(), "");
    harness.step(1);
    EXPECT_NE(noticeText().find(SaveManager::SAVE_FAILED_NOTICE), std::string::npos) << noticeText();
    EXPECT_NE(Config::debugTextString.find(
                  "Couldn't save fort in slot 2: Haldrune2_Fort_2: interrupted after flushing"),
              std::string::npos);
    Context::gui->noticeMenu->hide();
    ASSERT_TRUE(SaveManager::loadFort(2));
    EXPECT_EQ(Context::fort->day, day);
}

}  // namespace
