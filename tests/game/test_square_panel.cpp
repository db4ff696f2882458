// The square panel: its gauges, its title and place, the mission buttons it
// offers and dresses, and what a tap on them opens.

#include "test_panel_fixture.h"

#include <algorithm>

#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionInstant.h"
#include "platform/art/art_library.h"

using namespace haldrune;

namespace {

// Drives the square panel on a live game screen and checks what it shows, offers and opens. A
// square goes in through setSquare and the panel is then shown, so the gauges, place and mission
// buttons follow the state the square has at that moment. After changing a square or the map, a
// test has to open the panel again to see the change. Taps go on to the planning screen, which
// shares the fort's mission list and the log with the panel.
class SquarePanel : public PanelScreens {
protected:
    void open(const MapSquarePtr& sq) {
        panel().setSquare(sq);
        panel().show();
    }
    // A square of the ring around the start block: scouted, not reclaimed.
    std::vector<std::string> kinds() {
        // Class names in the order the panel offers its missions, so an index found here also fits
        // panel().missions().
        std::vector<std::string> k;
        for (auto& m : panel().missions())
            k.push_back(m->classname());
        return k;
    }
};

// The rows sit on the edges between gauge steps. Food 0 is none, 1 and 14 are some, 15 is lots.
// Zombies 3 stay at level1 and 4 reach level2. Seven recruits show quenlos4, so the gauge does not
// follow the count one to one. A horde shows mob even with a zombie count of 0.
TEST_F(SquarePanel, GaugesShowWhatIsKnownOfTheSquare) {
    struct Case {
        const char* name;
        int recruits, food, zombies;
        bool mob;
        const char* survivors;
        const char* foodLevel;
        const char* threat;
    } cases[] = {
        {"seven to recruit", 7, 0, 0, false, "quenlos4", "none", "level1"},
        {"none to recruit", 0, 14, 3, false, "quenlos0", "some", "level1"},
        {"fifteen food", 2, 15, 4, false, "quenlos2", "lots", "level2"},
        {"a horde", 1, 1, 0, true, "quenlos1", "some", "mob"},
        {"forty zombies", 0, 0, 40, false, "quenlos0", "none", "level5"},
    };
    auto sq = ring();
    ASSERT_TRUE(sq->isScouted());
    // One square serves for the whole table, so a row has to set the four values it depends on.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        sq->numQuenlos = c.recruits;
        sq->numFood = c.food;
        sq->setNumZombies(c.zombies);
        sq->setHasZombieMob(c.mob);
        // The panel is still open from the row before; giving it the same square again is what
        // refreshes the gauges.
        open(sq);
        EXPECT_EQ(shown(panel(), "quenlosHolder"), c.survivors);
        EXPECT_EQ(shown(panel(), "foodHolder"), c.foodLevel);
        EXPECT_EQ(shown(panel(), "threatHolder"), c.threat);
        EXPECT_FALSE(panel().part("notScouted")->visible());
        EXPECT_FALSE(panel().part("fortified")->visible());
        // The next row sets its zombie count before its horde flag, so the flag is lowered here
        // and the count goes onto a square without a horde.
        sq->setHasZombieMob(false);
    }
}

// Three states follow one another on the same panel: a reclaimed square with its type's
// description in place of gauges, an unscouted one with only the notScouted mark, and the closed
// panel. No hide comes between the first two, so the second open must also turn off what the first
// had turned on.
TEST_F(SquarePanel, ReclaimedAndUnscoutedSquares) {
    auto police = Context::map->firstPoliceStation();
    open(police);
    EXPECT_EQ(text(panel(), "squareName"), "Police");
    EXPECT_TRUE(panel().part("fortified")->visible());
    EXPECT_EQ(text(panel(), "fortifiedDetails.details"), police->type()->description());
    EXPECT_FALSE(panel().part("quenlosHolder")->visible());

    auto unscouted = unscoutedInSight();
    ASSERT_FALSE(unscouted->isScouted());
    open(unscouted);
    EXPECT_TRUE(panel().part("notScouted")->visible());
    for (const char* hidden :
         {"fortified", "fortifiedDetails", "quenlosHolder", "foodHolder", "threatHolder"})
        EXPECT_FALSE(panel().part(hidden)->visible()) << hidden;
    // Still offered, as far as each kind may show.
    EXPECT_FALSE(panel().missions().empty());
    EXPECT_EQ(kinds().front(), "MissionAwayScout");

    // Hiding lets go of the square and puts the name back to UNKNOWN, so nothing of the last
    // square lingers in a closed panel.
    panel().hide();
    EXPECT_EQ(text(panel(), "squareName"), "UNKNOWN");
    EXPECT_FALSE(panel().square());
}

// The panel changes sides at screen x 500: a square at 499 puts it at RIGHT_X, one at 500 at
// LEFT_X.
TEST_F(SquarePanel, StandsOppositeTheSquare) {
    auto sq = ring();
    auto& map = *Context::map;
    for (auto [x, place] : {std::pair{499.0, SquareMenu::RIGHT_X}, std::pair{500.0, SquareMenu::LEFT_X}}) {
        // Moves the map by the gap between the wanted and the present screen position. A square at
        // 620 that should stand at 499 shifts the map by -121.
        map.setX(map.x() + x - map.screenPosition(*sq).x);
        open(sq);
        EXPECT_EQ(panel().x(), place) << x;
    }
}

// A square with a mission under way swaps the button container for the details part, and the
// details button leads to planning for that same mission.
TEST_F(SquarePanel, ARunningMissionShowsItsDetailsInsteadOfButtons) {
    auto police = Context::map->firstPoliceStation();
    ASSERT_TRUE(run("mission " + std::to_string(police->xIndex) + "," + std::to_string(police->yIndex) +
                    " MissionPostGuard 1"))
        << lastAnswer;
    open(police);
    EXPECT_TRUE(panel().part("missionDetails")->onStage());
    EXPECT_FALSE(panel().part("buttonsContainer"));  // out of the panel
    EXPECT_EQ(text(panel(), "missionDetails.daysRemaining"), "99");
    EXPECT_EQ(text(panel(), "missionDetails.numQuenlos"), "1");
    EXPECT_TRUE(panel().currentButtons().empty());

    harness.click(testkit::Harness::pathOf(*panel().part("missionDetails.detailsButton")));
    EXPECT_FALSE(panel().showing());
    ASSERT_TRUE(planning().showing());
    // The very mission object of the square, not a fresh one of the same kind; the start button
    // reads DONE because the mission already runs.
    EXPECT_EQ(planning().mission(), police->mission());
    EXPECT_EQ(planning().startButton()->text(), "DONE");
}

// The ring square is scouted already, so its scouting mission is offered but denied. The button
// must tell the reason and look struck out, and a tap on it must change nothing until the denial
// is gone.
TEST_F(SquarePanel, AGreyedButtonShowsWhyAndOpensOnlyOnceTheMissionCanStart) {
    auto sq = ring();
    open(sq);
    ASSERT_EQ(kinds().front(), "MissionAwayScout");
    // Held for the rest of the test, so the taps before and after the change go through one and
    // the same button.
    auto scout = panel().currentButtons().front();
    auto tips = Utils::buttonClasses(scout->originalButton, "GfxMenuButtonTooltip");
    auto inner = Utils::buttonClasses(scout->originalButton, "GfxMenuButtonInner");
    ASSERT_FALSE(tips.empty());
    ASSERT_FALSE(inner.empty());
    // The fallback "?" makes the comparison fail if the mission is denied without giving a reason.
    EXPECT_EQ(platform::as<platform::Container>(tips[0])->child<platform::TextField>("tooltip")->text(),
              panel().missions().front()->executeDeniedReason.value_or("?"));
    EXPECT_EQ(inner[0]->colorTransform(), Utils::GREY_TRANSFORM);
    auto inside = platform::as<platform::Container>(inner[0]);
    EXPECT_TRUE(inside->getChildByName("strikethrough")->visible());
    EXPECT_FALSE(inside->getChildByName("icons")->visible());
    EXPECT_EQ(platform::as<platform::TextField>(inside->getChildByName("missionTitle"))->text(),
              "- " + panel().missions().front()->buttonTitle);

    // Counted before the tap, since a denied tap must not leave a new mission in the fort.
    size_t missions = fort().missions.size();
    panel().missionButtonClicked(scout.get());
    EXPECT_TRUE(panel().showing());
    EXPECT_FALSE(planning().showing());
    EXPECT_EQ(fort().missions.size(), missions);

    // The panel is not opened again here, so the tap itself has to ask whether the mission can
    // start; the grey dressing from before does not decide it.
    sq->setScouted(false);  // scouting is needed again: the same button now opens planning
    panel().missionButtonClicked(scout.get());
    EXPECT_FALSE(panel().showing());
    ASSERT_TRUE(planning().showing());
    EXPECT_EQ(planning().mission()->classname(), "MissionAwayScout");

    // A button the panel cannot match to a mission is logged and otherwise ignored, null included.
    panel().missionButtonClicked(nullptr);
    EXPECT_TRUE(logged("Couldn't identify button "));
}

// Three buttons are taken out of a private copy of the art, which leaves room for three missions.
// The surplus is dropped with a log line naming the square type.
TEST_F(SquarePanel, OffersOnlyAsManyMissionsAsTheArtHasButtons) {
    auto art = platform::as<platform::Container>(platform::ArtLibrary::instance().create("GfxSquareMenu"));
    auto buttons = art->child<platform::Container>("buttonsContainer");
    for (const char* gone : {"button2", "button5", "button6"})
        buttons->removeChild(buttons->getChildByName(gone).get());
    // A separate menu built on the reduced art, so the screen's own panel keeps its full set of
    // buttons.
    auto small = Menu::make<SquareMenu>(art);
    auto sq = ring();
    sq->setNumZombies(0);
    small->setSquare(sq);
    EXPECT_EQ(small->currentButtons().size(), 3u);
    EXPECT_TRUE(logged(sq->type()->typeName + " has too many missions to show."));
    // Each stands where the art put it.
    EXPECT_EQ(small->currentButtons()[1]->name(), "button3");
    // With button2 gone, the second mission goes to button3 at its own height of 108; the rows do
    // not close up.
    EXPECT_EQ(small->currentButtons()[1]->y(), 108);
    small->hide();
}

// An instant action takes two taps: one in the panel to arm it, one on the map to choose the
// target. Between them the action is pending and its possible squares carry a link back to it.
TEST_F(SquarePanel, ATowerActionOpensFromThePanelAndResolvesOnTheNextTap) {
    auto tower = fort().fortifiedSquares.front();
    tower->setType(MapSquareType::towerTurret);
    auto cell = [](const MapSquare& sq) {
        return std::to_string(sq.xIndex) + "," + std::to_string(sq.yIndex);
    };
    ASSERT_TRUE(run("tap " + cell(*tower))) << lastAnswer;
    ASSERT_EQ(panel().square(), tower);
    auto offered = kinds();
    auto at = std::find(offered.begin(), offered.end(), "MissionInstantScout");
    ASSERT_NE(at, offered.end());
    // The action object is kept because the panel closes later, while its pending state is still
    // to be checked.
    auto action = std::dynamic_pointer_cast<MissionInstant>(panel().missions()[at - offered.begin()]);
    // panel-press counts from 1, so an action at offset 0 is pressed as number 1.
    ASSERT_TRUE(run("panel-press " + std::to_string(at - offered.begin() + 1))) << lastAnswer;
    // Planning closed itself: the markers and the instruction wait for the target.
    EXPECT_FALSE(planning().showing());
    EXPECT_TRUE(Context::gui->noticeMenu->showing());
    EXPECT_TRUE(action->pending());
    MapSquarePtr target;
    // There is no break, so the last possible square clear of the fog becomes the target.
    for (auto& sq : action->possibleSquares)
        if (!sq->hiddenUnderFog()) target = sq;
    ASSERT_TRUE(target);
    // This link is how the next tap on the map finds the waiting action.
    EXPECT_EQ(target->missionInstant(), std::static_pointer_cast<MapSquare::InstantTarget>(action));
    // The tap resolves the action instead of opening the panel for the target square, as it would
    // with nothing pending.
    ASSERT_TRUE(run("tap " + cell(*target))) << lastAnswer;
    EXPECT_TRUE(target->isScouted());
    EXPECT_FALSE(action->pending());
    EXPECT_FALSE(panel().showing());
}

}  // namespace
