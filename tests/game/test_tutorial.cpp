// The tutorial: its 24 messages, the window's queue, paging back, switching
// it off by hand and by itself, and requests with no game in progress.

#include "test_panel_fixture.h"

#include "haldrune/game/Player.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/TutorialMessage.h"

using namespace haldrune;

namespace {

using Tutorial = PanelScreens;

// What the player can see of the window at one moment, copied out so that it can be compared after
// the window has moved on.
struct Shown {
    std::string title;
    std::string button;
    bool back;
};

// Reads the live window. No current message, or a close button that is missing or has no text,
// gives an empty string, but the back button is used directly, so the window's art must be built
// before this is called.
Shown onScreen() {
    auto& t = *Context::gui->tutorialMenu;
    auto close = t.part<VanticButton>("closeButton");
    auto* m = t.currentMessage();
    return {m ? m->title : "", close ? close->text().value_or("") : "", t.part("backButton")->visible()};
}

TEST(TutorialMessages, TwentyFourInOrderWithOneSharedTitle) {
    auto& all = TutorialMessage::TUTORIALS();
    ASSERT_EQ(all.size(), 24u);
    EXPECT_EQ(all.front(), &TutorialMessage::TUTORIAL_WELCOME);
    EXPECT_EQ(all.back(), &TutorialMessage::TUTORIAL_WINTER);
    // Two messages bear the title "Danger" and the lookup returns this one, so
    // TUTORIAL_DANGER_HIGH can't be reached by its title.
    EXPECT_EQ(TutorialMessage::getByTitle("Danger"), &TutorialMessage::TUTORIAL_DANGER);
    EXPECT_EQ(TutorialMessage::TUTORIAL_DANGER_HIGH.title, "Danger");
    EXPECT_EQ(TutorialMessage::getByTitle("Nope"), nullptr);
    for (auto* m : all)
        EXPECT_FALSE(m->text.empty()) << m->title;
}

TEST_F(Tutorial, ANewGameWelcomesThenShowsTheMapAndPagesBack) {
    // Starting the game asks for two messages. The button reads NEXT while another one waits and
    // OKAY on the last, and there is no way back from the first.
    ASSERT_TRUE(run("newgame seed=3 size=small"));
    EXPECT_TRUE(tutorial().showing());
    auto s = onScreen();
    EXPECT_EQ(s.title, "Welcome");
    EXPECT_EQ(s.button, "NEXT");
    EXPECT_FALSE(s.back);
    // The welcome text has the city's name filled in, so it depends on the fort of this game.
    EXPECT_NE(tutorial().shownText().find(fort().cityName), std::string::npos);

    // hide() does what the close button does: it steps to the next waiting message and closes the
    // window only when none is left.
    tutorial().hide();
    s = onScreen();
    EXPECT_EQ(s.title, "The Map");
    EXPECT_EQ(s.button, "OKAY");
    EXPECT_TRUE(s.back);

    // Going back must not lose "The Map": it waits again behind "Welcome", so the button returns
    // to NEXT and the next hide() leads to it.
    tutorial().backClicked();
    s = onScreen();
    EXPECT_EQ(s.title, "Welcome");
    EXPECT_EQ(s.button, "NEXT");
    tutorial().hide();
    EXPECT_EQ(onScreen().title, "The Map");
    tutorial().hide();
    EXPECT_FALSE(tutorial().showing());
    // Seen once: a second request shows nothing.
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_MAP);
    EXPECT_FALSE(tutorial().showing());
}

TEST_F(Tutorial, AMessageAskedTwiceBehindAnotherShowsTwice) {
    // Forgets what the fixture's game has already shown, or these requests would be dropped as
    // seen.
    fort().seenTutorialMessages.clear();
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_FARM);
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_TECH);
    // A message counts as seen once it is shown, not when it is queued. The research message still
    // waits behind the farm one here, so the second request is accepted too.
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_TECH);
    // The farm message is on screen and no longer in the queue, which leaves the two research
    // requests.
    EXPECT_EQ(tutorial().messageQueue().size(), 2u);
    tutorial().hide();
    EXPECT_EQ(onScreen().title, "Research");
    EXPECT_EQ(onScreen().button, "NEXT");
    // The second copy appears although the first has now been seen: the check is made on request
    // and not repeated when the queue moves on.
    tutorial().hide();
    EXPECT_EQ(onScreen().title, "Research");
    EXPECT_EQ(onScreen().button, "OKAY");
}

// Seen messages are remembered by title, so showing one of the two "Danger" messages marks the
// other as well.
TEST_F(Tutorial, TheSharedDangerTitleCountsForBoth) {
    fort().seenTutorialMessages.clear();
    EXPECT_FALSE(TutorialMenu::hasSeenMessage(TutorialMenu::TUTORIAL_DANGER_HIGH));
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_DANGER);
    EXPECT_TRUE(TutorialMenu::hasSeenMessage(TutorialMenu::TUTORIAL_DANGER_HIGH));
}

TEST_F(Tutorial, ClosingTheLastMessageSwitchesItselfOffWhenEnoughWereSeen) {
    // Before day 50 only a complete set switches the tutorial off; from day 50 up to 4 of the 24
    // may be missing. The rows stand on both sides of each limit.
    struct Case {
        int day, unseen;
        bool staysOn;
    } cases[] = {{49, 1, true}, {49, 0, false}, {50, 4, false}, {50, 5, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + " day, unseen " + std::to_string(c.unseen));
        // The row before may have switched the tutorial off, so it is turned on again and any open
        // window is closed before the new state is laid out.
        Player::setTutorial(true);
        closeTutorial();
        fort().day = c.day;
        fort().seenTutorialMessages.clear();
        auto& all = TutorialMessage::TUTORIALS();
        // Marks messages from the front and leaves the last ones unseen: with 4 unseen, indexes 0
        // to 19 are marked, as 19 + 4 is below 24 and 20 + 4 is not.
        for (size_t i = 0; i + static_cast<size_t>(c.unseen) < all.size(); ++i)
            TutorialMenu::skipMessage(all[i]->title);
        // The flag shows the message although it was just marked as seen. Being marked already, it
        // leaves the number of unseen ones as the row set it.
        TutorialMenu::showMessage(TutorialMenu::TUTORIAL_WELCOME, true);
        tutorial().hide();
        EXPECT_EQ(Player::tutorial(), c.staysOn);
    }
}

TEST_F(Tutorial, SwitchedOffNothingShowsAndEveryMessageCountsAsSeen) {
    fort().seenTutorialMessages.clear();
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_FARM);
    ASSERT_TRUE(tutorial().showing());
    tutorial().disableClicked();
    EXPECT_FALSE(Player::tutorial());
    EXPECT_FALSE(tutorial().showing());
    EXPECT_FALSE(tutorial().gfx());  // the window's art is gone with it
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_TECH);
    EXPECT_FALSE(tutorial().showing());
    // Only the farm message was really shown. The others count as seen because the setting is off,
    // not because they were recorded.
    for (auto* m : TutorialMessage::TUTORIALS())
        EXPECT_TRUE(TutorialMenu::hasSeenMessage(m->title)) << m->title;

    // The options dialog's way: the setting alone also drops the window.
    Player::setTutorial(true);
    closeTutorial();
    // The art must be back first, or the check after switching off would pass without proving
    // anything.
    ASSERT_TRUE(tutorial().gfx());
    Player::setTutorial(false);
    EXPECT_FALSE(tutorial().gfx());
}

TEST_F(Tutorial, WithNoGameInProgressAMessageShowsButIsRecordedNowhere) {
    ASSERT_TRUE(run("start"));
    harness.step(200);
    // The record of seen messages belongs to the fort. Without one, the window still opens, but
    // the message goes on counting as unseen.
    ASSERT_FALSE(Context::fort);
    TutorialMenu::showMessage(TutorialMenu::TUTORIAL_WELCOME);
    EXPECT_TRUE(tutorial().showing());
    EXPECT_FALSE(TutorialMenu::hasSeenMessage(TutorialMenu::TUTORIAL_WELCOME));
    tutorial().backClicked();  // nothing seen to go back to
    tutorial().hide();
    EXPECT_FALSE(tutorial().showing());
    // Closing the last message is also where the tutorial may switch itself off; without a fort it
    // must stay on.
    EXPECT_TRUE(Player::tutorial());
}

// The pictures: a desktop shows them (light bitmaps off); a weak phone
// (light bitmaps on) shows every message in the wide text, with no card.
class TutorialPictures : public ::testing::Test {
protected:
    testkit::Harness harness;
    // The driver holds on to the harness, so it must be declared after it: members are built in
    // this order and destroyed in reverse.
    testkit::Driver driver{harness};
    // Taken when the test object is built, before newGame() changes the global setting, so that
    // TearDown() can put it back for later tests.
    bool savedLight = Config::LIGHT_BITMAPS;

    void TearDown() override { Config::LIGHT_BITMAPS = savedLight; }
    // A new game on a device with or without light bitmaps; the window's
    // art is built by the game's first message.
    void newGame(bool lightBitmaps) {
        std::ostringstream out;
        // A failed assertion here leaves only this function and the calling test runs on, so the
        // tests check the window's state again afterwards.
        ASSERT_TRUE(driver.runLine("start", out));
        harness.step(200);
        // Has to be set before the new game, whose first message builds the art with or without
        // the card; changing it later would come too late for this window.
        Config::LIGHT_BITMAPS = lightBitmaps;
        ASSERT_TRUE(driver.runLine("newgame seed=3 size=small", out)) << out.str();
    }
    static TutorialMenu& tutorial() { return *Context::gui->tutorialMenu; }
    static platform::DisplayObjectPtr field(const char* name) { return tutorial().part(name); }
    static std::string fieldText(const char* name) {
        auto f = tutorial().part<platform::TextField>(name);
        // The marker tells a missing field from one that is there but empty.
        return f ? f->text() : "<none>";
    }
    // A card that exists is not enough: its holder must be visible and the card must hang in that
    // very holder.
    static bool cardShows() {
        auto holder = tutorial().part("polaroid");
        return holder && holder->visible() && tutorial().polaroid && tutorial().polaroid->parent() == holder;
    }
};

TEST_F(TutorialPictures, TheFirstMessageShowsOurHomeBaseBesideTheNarrowText) {
    newGame(false);
    ASSERT_TRUE(tutorial().showing());
    ASSERT_EQ(tutorial().currentMessage(), &TutorialMessage::TUTORIAL_WELCOME);
    auto& card = tutorial().polaroid;
    ASSERT_TRUE(card);
    EXPECT_TRUE(cardShows());
    EXPECT_EQ(card->nameLine(), "Our Home Base");
    auto picture = TutorialMessage::TUTORIAL_WELCOME.picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name(), "welcome");
    EXPECT_TRUE(picture->parent()) << "the picture is on the card";
    ASSERT_TRUE(card->raster());
    EXPECT_GT(card->raster()->width(), 100);
    EXPECT_TRUE(field("tutorialTextNarrow")->visible());
    EXPECT_FALSE(field("tutorialTextWide")->visible());
    EXPECT_NE(fieldText("tutorialTextNarrow").find(Context::fort->cityName), std::string::npos);

    // "The Map" has no picture: the card goes and the wide text takes over.
    tutorial().hide();
    ASSERT_EQ(tutorial().currentMessage(), &TutorialMessage::TUTORIAL_MAP);
    EXPECT_FALSE(cardShows());
    EXPECT_TRUE(field("tutorialTextWide")->visible());
    EXPECT_FALSE(field("tutorialTextNarrow")->visible());
    EXPECT_NE(fieldText("tutorialTextWide").find("Drag the map"), std::string::npos);

    // Back to "Welcome": its picture comes back.
    tutorial().backClicked();
    EXPECT_TRUE(cardShows());
    EXPECT_EQ(card->nameLine(), "Our Home Base");
}

TEST_F(TutorialPictures, EveryMessageShowsItsOwnPictureAndCaption) {
    newGame(false);
    // Clears the messages the new game has queued. Otherwise the first request would wait behind
    // them and currentMessage() would not be the one asked for.
    testtutorial::closeTutorialWindow();
    for (auto* m : TutorialMessage::TUTORIALS()) {
        SCOPED_TRACE(m->title);
        TutorialMenu::showMessage(*m, true);
        ASSERT_EQ(tutorial().currentMessage(), m);
        // Messages without a picture are checked too: for them the card left by the message before
        // must be gone.
        EXPECT_EQ(cardShows(), m->pictureId.has_value());
        if (m->pictureId) {
            ASSERT_TRUE(m->picture);
            EXPECT_EQ(m->picture->name(), *m->pictureId);
            EXPECT_EQ(tutorial().polaroid->nameLine(), m->caption.value_or("?"));
            // Long captions shrink to the card's name line instead of being cut.
            auto line = tutorial().polaroid->gfx()->child<platform::TextField>("quenloName");
            ASSERT_TRUE(line);
            // The text field keeps a gutter on both sides, so the room for the caption is the box
            // width less two gutters.
            EXPECT_LE(line->textWidth(), line->boxWidth() - 2 * platform::TextField::GUTTER);
        }
        // Empties the window again, so that the next message is shown at once instead of being
        // queued.
        tutorial().hide();
    }
    // Two messages share each of "danger" and "food": one picture serves both.
    EXPECT_EQ(TutorialMessage::TUTORIAL_DANGER.picture, TutorialMessage::TUTORIAL_DANGER_HIGH.picture);
    EXPECT_EQ(TutorialMessage::TUTORIAL_FARM.picture, TutorialMessage::TUTORIAL_STARVATION.picture);
}

TEST_F(TutorialPictures, WithLightBitmapsTheCardIsGoneAndTheWideTextShowsEveryMessage) {
    newGame(true);
    ASSERT_EQ(tutorial().currentMessage(), &TutorialMessage::TUTORIAL_WELCOME);
    // Neither the card nor its holder exists in this mode, so even a message that has a picture
    // falls back to the wide text.
    EXPECT_FALSE(tutorial().polaroid);
    EXPECT_FALSE(tutorial().part("polaroid"));
    EXPECT_TRUE(field("tutorialTextWide")->visible());
    EXPECT_FALSE(field("tutorialTextNarrow")->visible());
    EXPECT_NE(fieldText("tutorialTextWide").find(Context::fort->cityName), std::string::npos);
}

}  // namespace
