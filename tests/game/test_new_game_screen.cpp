// The new-game screen: its pages, choices, draws and hidden codes, played
// through the real screen.

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/VanticButton.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/LogOverlay.h"
#include "haldrune/gui/main/MainMenu.h"
#include "haldrune/gui/main/StartMenu.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "platform/display/text_field.h"
#include "platform/services/random.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

using namespace haldrune;

namespace {

// Dotted paths name objects from the root of the display tree down. The continue and back buttons
// hang on the screen itself, the choices on their page. PAGE1 and PAGE2 are built from SCREEN when
// the program starts, so SCREEN must stay above them.
const std::string SCREEN = "haldruneBase.guiMain.menuContainer.startMenu.gfx.";
const std::string PAGE1 = SCREEN + "parts.part1.";
const std::string PAGE2 = SCREEN + "parts.part2.";

// Searches the whole log text, so a hit shows that the line was written at some point, not which
// step wrote it.
bool logHas(const std::string& s) {
    return Config::debugTextString.find(s) != std::string::npos;
}

// The checks run left to right: the gui may not exist yet, and the list of menus is empty once a
// game is running. Only past both is the main menu asked for.
bool mainMenuShowing() {
    return Context::gui && !GuiMain::menus.empty() && Context::gui->guiMain->getMenu<MainMenu>()->showing();
}

// The city as the list of its squares' types, in the map's order.
std::vector<std::string> city() {
    // Equal lists mean the same type of square at every position, which is how two cities are
    // compared below.
    std::vector<std::string> types;
    for (auto& sq : Context::map->allSquares)
        types.push_back(sq->type()->gfxClass);
    return types;
}

class NewGameScreen : public ::testing::Test {
protected:
    void SetUp() override {
        harness.startGame();
        // Bounded, so that a start that never reaches the menu fails with the log in hand instead
        // of hanging.
        for (int i = 0; i < 600 && !mainMenuShowing(); ++i)
            harness.step();
        ASSERT_TRUE(mainMenuShowing()) << Config::debugTextString;
        harness.step(40);
    }
    StartMenu& screen() { return *Context::gui->guiMain->getMenu<StartMenu>(); }
    // A path that leads nowhere gives "(none)", which keeps it apart from a field that is there
    // but empty.
    std::string text(const std::string& path) { return harness.text(path).value_or("(none)"); }
    void click(const std::string& path) {
        // A failed ASSERT leaves this helper alone, not the test that called it, so the test
        // carries on and later checks may fail as well. The frames afterwards let the screen
        // answer before the next step.
        ASSERT_TRUE(harness.click(path)) << path;
        harness.step(20);
    }
    // Clicks the field (which empties it, as on the phone) and types.
    void typeInto(const std::string& path, const std::string& s) {
        click(path);
        harness.type(s);
    }
    // Runs frames until the new game is on the screen.
    bool played() {
        // The fort is tested first because it is null outside a game. The map must have finished
        // loading and the fade must be over, or clicks would meet a screen still changing. Callers
        // assert the result.
        for (int i = 0; i < 600; ++i) {
            if (Context::fort && Context::map && Context::map->doneLoading &&
                !Context::gui->fadeoutMenu->showing())
                return true;
            harness.step();
        }
        return false;
    }
    testkit::Harness harness;
};

TEST_F(NewGameScreen, AFirstRunOpensOnSpringAndTheProfileRemembersTheSeason) {
    screen().start();
    EXPECT_TRUE(screen().showing());
    EXPECT_FALSE(mainMenuShowing());
    EXPECT_EQ(screen().page(), 1);
    EXPECT_EQ(text(PAGE1 + "season.text"), "spring");
    EXPECT_EQ(text(PAGE1 + "date"), "March 1st 2014");
    EXPECT_EQ(screen().startDay, 0);
    // Stored by the opening itself, before any press.
    EXPECT_EQ(Player::getStat(Player::STAT_LAST_SEASON), "spring");
    // The leader is made outside any roster and shown by name.
    ASSERT_TRUE(screen().leader);
    EXPECT_EQ(screen().leader->quenloId, 1);
    EXPECT_FALSE(Context::quenloManager && !Context::quenloManager->allQuenlos.empty());
    EXPECT_EQ(text(PAGE1 + "leaderName"), screen().leader->quenloName());
    EXPECT_EQ(screen().polaroid->nameLine(), screen().leader->quenloName());
    // The name field takes 25 characters, so a drawn name has to fit it too.
    EXPECT_LE(screen().leader->quenloName().size(), 25u);
    EXPECT_TRUE(Utils::vectorContains(screen().equipmentOptions, text(PAGE1 + "equipment.text")));

    click(PAGE1 + "season");
    EXPECT_EQ(text(PAGE1 + "season.text"), "winter");
    // Days are counted from March 1st: March to November have 275 days together, which makes day
    // 275 December 1st.
    EXPECT_EQ(screen().startDay, 275);
    EXPECT_EQ(text(PAGE1 + "date"), "December 1st 2014");
    EXPECT_EQ(Player::getStat(Player::STAT_LAST_SEASON), "winter");

    click(SCREEN + "continueButton");
    EXPECT_EQ(screen().page(), 2);
    EXPECT_EQ(text(PAGE2 + "mapsize.text"), "typical");
    EXPECT_EQ(text(PAGE2 + "difficulty.text"), "pretty easy");
    // The city page is dated three days after the first page. startDay does not include them.
    EXPECT_EQ(text(PAGE2 + "date"), "December 4th 2014");

    // Back twice: page 1, then the main menu; the next opening keeps winter.
    click(SCREEN + "backButton");
    EXPECT_EQ(screen().page(), 1);
    click(SCREEN + "backButton");
    EXPECT_TRUE(mainMenuShowing());
    EXPECT_FALSE(screen().showing());
    screen().start();
    EXPECT_EQ(text(PAGE1 + "season.text"), "winter");
    EXPECT_EQ(screen().startDay, 275);
}

TEST_F(NewGameScreen, OptionListsWrapAndAnUnknownTextGivesTheFirst) {
    const std::vector<std::string> list{"a", "b", "c"};
    struct Case {
        const char* from;
        const char* next;
        const char* prev;
    };
    for (const Case& c : {Case{"a", "b", "c"}, Case{"c", "a", "b"}, Case{"b", "c", "a"}}) {
        // Next from the last entry gives the first, and previous from the first gives the last.
        EXPECT_EQ(StartMenu::getNextOption(c.from, list), c.next);
        EXPECT_EQ(StartMenu::getPrevOption(c.from, list), c.prev);
    }
    // The comparison minds case, so "B" is not "b" and counts as unknown.
    EXPECT_EQ(StartMenu::getNextOption("B", list), "a");
    EXPECT_TRUE(logHas("Couldn't find existing option B"));

    // A remembered "huge" on a device with light animations shows as it is;
    // the first press finds it missing and starts over at "small".
    Config::LIGHT_ANIMATIONS = true;
    // Has to be stored before start, which is when the screen takes over the remembered choices.
    Player::setStat(Player::STAT_LAST_CITY_SIZE, "huge");
    screen().start();
    click(SCREEN + "continueButton");
    EXPECT_EQ(text(PAGE2 + "mapsize.text"), "huge");
    click(PAGE2 + "mapsize");
    EXPECT_EQ(text(PAGE2 + "mapsize.text"), "small");
    EXPECT_TRUE(logHas("Couldn't find existing option huge"));
    click(PAGE2 + "difficulty");
    EXPECT_EQ(text(PAGE2 + "difficulty.text"), "kind of tough");
}

TEST_F(NewGameScreen, TheNameTheyTypeIsKeptThroughEmptyingAndGenderPresses) {
    screen().start();
    EXPECT_FALSE(screen().userSetLeaderName);
    typeInto(PAGE1 + "leaderName", "Ann Smith");
    EXPECT_EQ(screen().leader->quenloName(), "Ann Smith");
    EXPECT_EQ(screen().polaroid->nameLine(), "Ann Smith");
    // "Ann Smith" has nine characters, so the ninth press leaves the field empty.
    for (int i = 0; i < 9; ++i)
        harness.key("BACKSPACE");
    // Each deletion renamed the leader; the empty text at the end did not.
    EXPECT_EQ(text(PAGE1 + "leaderName"), "");
    EXPECT_EQ(screen().leader->quenloName(), "A");

    const bool wasMale = screen().leader->isMale;
    click(PAGE1 + "gender");
    EXPECT_NE(screen().leader->isMale, wasMale);
    EXPECT_EQ(text(PAGE1 + "gender.text"), wasMale ? "woman" : "man");
    // The typed name counts as the player's own even while the field is empty, so the press does
    // not draw another.
    EXPECT_EQ(screen().leader->quenloName(), "A");

    // The field takes what a name may hold, up to 25 characters.
    typeInto(PAGE1 + "leaderName", "Jo-9 \"Ace\" O_Neil the Very Last Survivor");
    // The hyphen and the digit are dropped, the quotes and the underscore stay. What is left is
    // cut at 25 characters, the last of them a space.
    EXPECT_EQ(text(PAGE1 + "leaderName"), "Jo \"Ace\" O_Neil the Very ");
    // Only quotes hold no name at all.
    typeInto(PAGE1 + "leaderName", "\"\"");
    EXPECT_EQ(screen().leader->quenloName(), "Survivor");

    // Before any typing a gender press draws a fresh name.
    screen().start();
    const std::string first = screen().leader->quenloName();
    click(PAGE1 + "gender");
    EXPECT_NE(screen().leader->quenloName(), first);
}

TEST_F(NewGameScreen, PortraitButtonsStepThroughTheGendersTables) {
    screen().start();
    // This reference is good while no gender press comes between, since that draws another leader.
    auto& leader = *screen().leader;
    const auto& hairs = leader.isMale ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE;
    const auto& faces = leader.isMale ? Quenlo::FACES_MALE : Quenlo::FACES_FEMALE;
    // The last hair and the first face are set by hand, so that one press in each direction has to
    // wrap round.
    leader.hair = hairs.back();
    leader.face = faces.front();
    click(PAGE1 + "faceEditor.hairButtonNext");
    EXPECT_EQ(leader.hair, hairs.front());
    click(PAGE1 + "faceEditor.faceButtonPrev");
    EXPECT_EQ(leader.face, faces.back());
    // An accessory missing from the table makes the next press start at the first entry, as with
    // the option lists.
    leader.accessory = "not a thing";
    click(PAGE1 + "faceEditor.accessoryButtonNext");
    EXPECT_EQ(leader.accessory, "none");
}

// The card's picture, pixel for pixel.
std::string pixels(const Polaroid& card) {
    const auto& raster = card.raster();
    auto data = raster ? raster->bitmapData() : nullptr;
    // A card without a picture gives an empty string. Two of those would compare equal, so a
    // caller must first check that its starting picture is not empty.
    cairo_surface_t* s = data ? data->surface() : nullptr;
    if (!s) return {};
    // Cairo may still hold drawing back; without the flush the bytes could be out of date.
    cairo_surface_flush(s);
    const auto* bytes = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
    return {bytes,
            static_cast<size_t>(cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s))};
}

TEST_F(NewGameScreen, TheCardShowsTheLeaderAndRedrawsOnEveryChange) {
    screen().start();
    auto card = screen().polaroid;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->quenlo, screen().leader);
    // On page 1, under the portrait buttons, with no hand over it.
    auto page = screen().pageGfx(1);
    ASSERT_EQ(card->parent(), page);
    // Children with a lower index are drawn first, so the card lies below the buttons.
    EXPECT_LT(page->getChildIndex(card.get()), page->getChildIndex(page->getChildByName("faceEditor").get()));
    EXPECT_FALSE(card->useHandCursor());

    // Without an accessory (a hat may hide the hair) every label shows when it changes.
    auto& leader = *screen().leader;
    const auto& accessories =
        leader.isMale ? Quenlo::ACCESSORIES_MALE_UNIQUE : Quenlo::ACCESSORIES_FEMALE_UNIQUE;
    // From the last accessory one press wraps to "none". This is asserted because the hair checks
    // below mean nothing under a hat.
    leader.accessory = accessories.back();
    click(PAGE1 + "faceEditor.accessoryButtonNext");
    ASSERT_EQ(leader.accessory, "none");
    // From a full head of hair: on some faces no hair and the buzz cut look
    // alike on the card, and the drawn leader may start with either.
    const auto& hairs = leader.isMale ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE;
    // Setting the field does not go through the screen, but the press does, and it moves on to
    // hairs[2]. The first two presses of the loop then go one further and back again.
    leader.hair = hairs[1];
    click(PAGE1 + "faceEditor.hairButtonNext");
    std::string before = pixels(*card);
    ASSERT_FALSE(before.empty());
    for (const char* button : {"hairButtonNext", "hairButtonPrev", "faceButtonPrev", "accessoryButtonNext"}) {
        click(PAGE1 + "faceEditor." + button);
        // Compared with the picture just before, not with the first one: the press back brings the
        // first hair again, and its picture may match. The plain comparison also keeps a failure
        // from printing the raw bytes.
        const std::string now = pixels(*card);
        EXPECT_TRUE(now != before) << button;
        before = now;
    }

    typeInto(PAGE1 + "leaderName", "Ann Smith");
    EXPECT_EQ(card->nameLine(), "Ann Smith");
    EXPECT_TRUE(pixels(*card) != before);
    before = pixels(*card);

    click(PAGE1 + "gender");
    // The card must follow to the leader drawn by the press and not keep the one before.
    EXPECT_EQ(card->quenlo, screen().leader);
    EXPECT_TRUE(pixels(*card) != before);
    // Nothing to open before a game runs.
    click(PAGE1 + "polaroid");
    EXPECT_FALSE(Context::gui->quenlosMenu && Context::gui->quenlosMenu->showing());
}

TEST_F(NewGameScreen, TheDebugCodeGivesTheOptionsDialogItsPanelAtOnce) {
    // Out of a game the dialog shows on the top layer.
    const std::string options = "haldruneBase.tutorialContainer.configMenu.gfx.";
    auto& dialog = *Context::gui->configMenu;
    screen().start();
    typeInto(PAGE1 + "leaderName", "wakeconsole");
    dialog.show();
    harness.step(2);
    // The clock has to pass the buttons' click lock, or the press could be dropped.
    harness.advance(VanticButton::CLICK_LOCK_MS + 10);
    ASSERT_TRUE(harness.click(options + "debugButton"));
    harness.step(2);
    EXPECT_TRUE(harness.find(options + "debugMenu.button1"));
    dialog.hide();

    typeInto(PAGE1 + "leaderName", "quietconsole");
    dialog.show();
    harness.step(2);
    // The dialog is the same object as before, so what the first showing added must be gone from
    // the second.
    EXPECT_FALSE(harness.find(options + "debugButton"));
    EXPECT_FALSE(harness.find(options + "debugMenu"));
    dialog.hide();
}

// The roster of the game before stays until the next fort replaces it, and
// the next leader's looks avoid it while a table lasts.
TEST_F(NewGameScreen, TheLeaderAvoidsTheLooksOfTheGameBefore) {
    screen().start();
    click(SCREEN + "continueButton");
    click(SCREEN + "continueButton");
    ASSERT_TRUE(played());
    // Every face and hair of both tables but the last is taken.
    auto& roster = *Context::quenloManager;
    // The people of the running game are all moved to the first face and hair, so that none of
    // them holds a last entry by chance.
    for (auto& q : roster.allQuenlos) {
        q->face = (q->isMale ? Quenlo::FACES_MALE : Quenlo::FACES_FEMALE).front();
        q->hair = (q->isMale ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE).front();
    }
    for (bool male : {true, false}) {
        const auto& faces = male ? Quenlo::FACES_MALE : Quenlo::FACES_FEMALE;
        const auto& hairs = male ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE;
        // Runs for the longer table and holds the shorter one at its last but one entry. With 5
        // faces and 8 hairs, i goes from 0 to 6: the hairs follow it, the faces go 0, 1, 2, 3 and
        // stay at 3. The last entry of both is left free.
        for (size_t i = 0; i + 1 < std::max(faces.size(), hairs.size()); ++i)
            QuenloManager::createAndAddQuenloSet(
                Quenlo::SKILL_BUILDING, 10, "Old Hand", male, faces[std::min(i, faces.size() - 2)],
                hairs[std::min(i, hairs.size() - 2)], "none", "builder", std::nullopt);
    }
    // Holding the pointer keeps the roster alive for the reference above and lets the test show
    // that the reset did not replace it.
    const auto old = Context::quenloManager;
    Context::resetGame();
    for (int i = 0; i < 600 && !mainMenuShowing(); ++i)
        harness.step();
    ASSERT_FALSE(Context::fort);
    ASSERT_EQ(Context::quenloManager, old);

    // The gender and looks are drawn anew at each opening, so one right answer could be luck;
    // several in a row, with the roster untouched, are not.
    for (int i = 0; i < 4; ++i) {
        screen().start();
        auto& leader = *screen().leader;
        EXPECT_EQ(leader.face, (leader.isMale ? Quenlo::FACES_MALE : Quenlo::FACES_FEMALE).back());
        EXPECT_EQ(leader.hair, (leader.isMale ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE).back());
        EXPECT_EQ(&roster, Context::quenloManager.get());
        click(SCREEN + "backButton");
    }
}

class NewGameDraws : public ::testing::Test {
protected:
    std::vector<std::string> play(int genderPresses) {
        // The harness before must be gone before the next is built. Assigning the new one directly
        // would have both alive for a moment, over the same global Context.
        harness.reset();
        harness = std::make_unique<testkit::Harness>();
        harness->startGame();
        for (int i = 0; i < 600 && !mainMenuShowing(); ++i)
            harness->step();
        auto& s = *Context::gui->guiMain->getMenu<StartMenu>();
        s.startAtSeed(4242);
        // The presses and both continues are direct calls with no frames in between, so the number
        // of gender presses is what differs between two plays.
        for (int i = 0; i < genderPresses; ++i)
            s.pressChoice("gender");
        s.continueClicked();
        s.continueClicked();
        for (int i = 0; i < 600 && !(Context::map && Context::map->doneLoading); ++i)
            harness->step();
        EXPECT_TRUE(Context::fort);
        return city();
    }
    std::unique_ptr<testkit::Harness> harness;
};

TEST_F(NewGameScreen, EveryOpeningPicksASeedThatIsTheWholeOfItsDraws) {
    struct Opening {
        uint32_t seed;
        std::string leader, item, city;
    };
    // Takes the seed together with what the player sees drawn from it: the leader's name, the item
    // and the city's name, which can be read from page 2 while page 1 is showing.
    auto opening = [&] {
        return Opening{Utils::originalRandomSeed(), screen().leader->quenloName(),
                       text(PAGE1 + "equipment.text"), text(PAGE2 + "cityName")};
    };
    screen().start();
    const Opening first = opening();
    click(SCREEN + "backButton");
    screen().start();
    const Opening second = opening();
    EXPECT_NE(second.seed, first.seed);
    // The seed alone gives the same opening again.
    screen().startAtSeed(first.seed);
    const Opening again = opening();
    EXPECT_EQ(again.leader, first.leader);
    EXPECT_EQ(again.item, first.item);
    EXPECT_EQ(again.city, first.city);
}

TEST_F(NewGameDraws, TheScreensDrawsComeBeforeTheCityAndAGenderPressMovesThem) {
    // The city is drawn from the same sequence as the screen, after it. One more draw on the
    // screen therefore gives another city for the same seed.
    const auto plain = play(0);
    EXPECT_EQ(play(0), plain);  // the same seed, the same city
    EXPECT_NE(play(2), plain);  // the same gender again, but two more leaders drawn
}

TEST_F(NewGameScreen, ContinueOnTheCityPageStartsTheGameChosen) {
    Player::setStat(Player::STAT_LAST_SEASON, "winter");
    screen().start();
    typeInto(PAGE1 + "leaderName", "Ann Smith");
    // The item shown at first is drawn, so the test presses on until it comes round. It must be
    // among the options, or the loop has no end.
    while (text(PAGE1 + "equipment.text") != "binoculars")
        click(PAGE1 + "equipment");
    click(SCREEN + "continueButton");
    typeInto(PAGE2 + "cityName", "New Dunmere");
    // One press each from the defaults: "typical" becomes "big", "pretty easy" becomes "kind of
    // tough". The fort keeps the difficulty in its own spelling, "Kind of Tough".
    click(PAGE2 + "mapsize");
    click(PAGE2 + "difficulty");
    click(SCREEN + "continueButton");
    ASSERT_TRUE(played()) << Config::debugTextString;
    EXPECT_EQ(Context::fort->cityName, "New Dunmere");
    EXPECT_EQ(Context::fort->mapsize, "big");
    EXPECT_EQ(Context::fort->difficulty, "Kind of Tough");
    EXPECT_EQ(Context::fort->startDay, 275);
    auto leader = Context::quenloManager->allQuenlos.front();
    EXPECT_EQ(leader->quenloName(), "Ann Smith");
    ASSERT_TRUE(leader->equipment());
    EXPECT_EQ(leader->equipment()->type->shortName(), "Binoculars");
    EXPECT_TRUE(GuiMain::menus.empty());  // the out-of-game screens are gone
}

TEST_F(NewGameScreen, AFailedSetUpGoesBackToTheMainMenu) {
    screen().start();
    click(SCREEN + "continueButton");
    // Taken away on page 2, so that it is the set-up itself that fails. The half-made fort must be
    // gone afterwards.
    Context::map.reset();  // the city has nowhere to go
    click(SCREEN + "continueButton");
    harness.step(60);
    EXPECT_TRUE(logHas("Couldn't create the new game: "));
    EXPECT_FALSE(Context::fort);
    EXPECT_TRUE(mainMenuShowing());
}

TEST_F(NewGameScreen, ANewCityIsOneStepHarderAndHasNoWayBack) {
    struct Case {
        const char* remembered;
        const char* offered;
    };
    for (const Case& c : {Case{"Impossible", "kind of tough"}, Case{"Seriously Hard", "impossible"},
                          Case{"", "kind of tough"}}) {
        SCOPED_TRACE(c.remembered);
        Player::setStat(Player::STAT_LAST_DIFFICULTY, c.remembered);
        std::vector<QuenloPtr> crew;
        for (const char* name : {"Ann Smith", "Bo Reyes"})
            crew.push_back(std::make_shared<Quenlo>(std::string(name), true, 0, 0, std::nullopt, false,
                                                    Quenlo::FACES_MALE.front(), "none", "none", "survivor",
                                                    std::nullopt));
        // A crew opens page 3 instead of page 1. Day 40 is April 10th, and with the same three
        // days added the page shows April 13th.
        screen().start(crew, {}, 40);
        EXPECT_EQ(screen().page(), 3);
        EXPECT_EQ(screen().choiceText(3, "difficulty"), c.offered);
        EXPECT_EQ(text(SCREEN + "parts.part3.date"), "April 13th 2014");
        auto back = std::dynamic_pointer_cast<VanticButton>(screen().part("backButton"));
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->enabled());
    }
    // Its own field decides.
    screen().pressChoice("difficulty");
    EXPECT_EQ(screen().choiceText(3, "difficulty"), "challenging");
    screen().continueClicked();
    ASSERT_TRUE(played()) << Config::debugTextString;
    EXPECT_EQ(Context::fort->difficulty, "Challenging");
    EXPECT_EQ(Context::fort->startDay, 40);
    std::vector<std::string> names;
    for (auto& q : Context::quenloManager->allQuenlos)
        names.push_back(q->quenloName());
    EXPECT_TRUE(Utils::vectorContains(names, std::string("Ann Smith")));
    EXPECT_TRUE(Utils::vectorContains(names, std::string("Bo Reyes")));
}

TEST_F(NewGameScreen, HiddenCodesSwitchDebugModeAndTheLogOverlay) {
    screen().start();
    for (const char* code : {"WakeConsole", "wakeconsole", "WAKECONSOLE"}) {
        // Switched off before each spelling, so that each has to turn it on by itself.
        Config::DEBUG_MODE = false;
        typeInto(PAGE1 + "leaderName", code);
        EXPECT_TRUE(Config::DEBUG_MODE) << code;
    }
    typeInto(PAGE1 + "leaderName", "quietconsole");
    EXPECT_FALSE(Config::DEBUG_MODE);
    EXPECT_TRUE(logHas("Debug mode enabled."));
    EXPECT_TRUE(logHas("Debug mode disabled."));
    // The codes are settings, and never reach the log.
    Config::DEBUG_CODE_ON = "open sesame";
    typeInto(PAGE1 + "leaderName", "Open Sesame");
    EXPECT_TRUE(Config::DEBUG_MODE);
    for (const char* code : {"wakeconsole", "WakeConsole", "quietconsole", "sesame"})
        EXPECT_FALSE(logHas(code)) << code;

    auto overlays = [] {
        int n = 0;
        for (auto& c : Config::haldruneBase->children())
            n += c->name() == "debugTextField";
        return n;
    };
    typeInto(PAGE1 + "leaderName", "peek pad");
    // The same code in another spelling, with the overlay already up, must not add a second one.
    typeInto(PAGE1 + "leaderName", "Peek Pad");
    EXPECT_EQ(overlays(), 1);
    auto overlay = LogOverlay::field();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(Config::debugTextField.lock(), overlay);
    // The last child is drawn on top, so the overlay covers the screens.
    EXPECT_EQ(Config::haldruneBase->getChildIndex(overlay.get()), Config::haldruneBase->numChildren() - 1);

    // The overlay outlives the screen that opened it and keeps showing the log.
    Context::gui->guiMain->destroyMenus();
    harness.step(2);
    Utils::log("after the screens went");
    EXPECT_NE(overlay->text().find("after the screens went"), std::string::npos);

    harness.click("haldruneBase.debugTextField");
    harness.click("haldruneBase.debugTextField");
    EXPECT_EQ(overlays(), 0);
    // The test still holds the field through overlay, so an expired pointer means that hiding
    // cleared it, not just that the object went away.
    EXPECT_TRUE(Config::debugTextField.expired());
    EXPECT_TRUE(logHas("Hiding log"));
}

// The driver's newgame and a player's clicks meet on the same screen.
TEST(NewGameDriver, APlayerCanStartAGameByClicksAndTyping) {
    testkit::Harness harness;
    testkit::Driver driver(harness);
    std::ostringstream out;
    // A click on a field has to come before the typing meant for it, and the steps give each page
    // time to appear. The final state is what prints the names checked below.
    const std::string lines[] = {
        "start",
        "step 300",
        "click haldruneBase.guiMain.menuContainer.mainMenu.gfx.startButton",
        "step 20",
        "click " + PAGE1 + "leaderName",
        "type Ann Smith",
        "click " + SCREEN + "continueButton",
        "step 20",
        "click " + PAGE2 + "cityName",
        "type Newtown",
        "click " + SCREEN + "continueButton",
        "step 200",
        "state",
    };
    // Stops at the first line that fails, with the output so far, since the later ones rely on the
    // screen it should have reached.
    for (const auto& line : lines)
        ASSERT_TRUE(driver.runLine(line, out)) << line << "\n" << out.str();
    EXPECT_NE(out.str().find("\"cityName\": \"Newtown\""), std::string::npos);
    EXPECT_NE(out.str().find("\"name\": \"Ann Smith\""), std::string::npos);
}

}  // namespace
