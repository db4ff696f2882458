// Mission planning: what opening and closing it does to the fort's missions,
// the info slots, START and DONE, CANCEL, and the ways out that keep a
// running mission's crew as it was.

#include "test_panel_fixture.h"

#include "haldrune/events/DayManager.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/gui/quenlos/EquipmentListItem.h"
#include "haldrune/gui/quenlos/EquipmentMenu.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/mission/MissionAwayClear.h"
#include "haldrune/mission/MissionPostLead.h"

using namespace haldrune;

namespace {

// A mission whose danger a test sets.
class RiskyMission : public Mission {
public:
    // One survivor is enough for START, so a test doesn't have to gather a larger crew first.
    RiskyMission(MapSquarePtr square, int danger) : Mission(std::move(square)), raw(danger) {
        minQuenlosRequired = 1;
    }
    // Must be true for the danger warning to be in play; how high the danger is comes from raw
    // alone.
    bool isDangerous() const override { return true; }
    int dangerRawCalculated() const override { return raw; }
    void subclassFinish() override {}
    int raw;
};

// Plays the planning screen as a player would, with taps on rows and presses of buttons, and reads
// the result from what is shown and from the mission itself. Opening planning already puts a crew
// on the mission and the mission in the fort's list, so a test has to end with START or a cancel,
// or check what ending the day does.
class MissionPlanning : public PanelScreens {
protected:
    // Opens the panel on the square and presses the kind's button.
    MissionPtr openFromPanel(const MapSquarePtr& sq, const std::string& kind) {
        panel().setSquare(sq);
        panel().show();
        for (size_t i = 0; i < panel().missions().size(); ++i)
            if (panel().missions()[i]->classname() == kind) {
                // Missions and buttons of the panel share one order, so the index found in the
                // first picks the button in the second. The mission is held here before the click,
                // so the caller gets it whatever the panel does with its list.
                auto m = panel().missions()[i];
                panel().missionButtonClicked(panel().currentButtons()[i].get());
                // Opening planning can bring up the missions message, which would otherwise stay
                // in front for the rest of the test.
                closeTutorial();
                return m;
            }
        // Records the failure and returns null, since an ASSERT can't be used in a function with a
        // result. Callers that go on to use the mission check it first.
        ADD_FAILURE() << kind << " is not offered";
        return nullptr;
    }
    // Taps each survivor's row, each after the last tap's click lock.
    void pick(std::initializer_list<int> ids) {
        // A tap is a toggle: it adds a survivor who isn't in the crew and takes out one who is. So
        // pick({4, 5}) on a crew of 3 and 4 leaves 3 and 5.
        for (int id : ids)
            tapRow(survivor(id));
    }
    // Moves the clock past the row's click lock after the tap; without that the next tap could be
    // swallowed.
    void tapRow(const QuenloPtr& q) {
        q->listItem->clicked();
        harness.advance(QuenlosListItem::CLICK_LOCK_MS);
    }
    void unpickAll() {
        // A copy, because each tap takes someone out of the very list this loop would be walking
        // through.
        auto preselected = planning().quenlosList()->selectedQuenlos;
        for (auto& q : preselected)
            tapRow(q);
    }
    // Every slot shown: symbol and value.
    std::vector<std::pair<std::string, std::string>> slots() {
        // Hidden slots are left out, so a position in the result isn't a slot number. The tests
        // therefore look at the first and last entries, or search by symbol.
        std::vector<std::pair<std::string, std::string>> out;
        for (int s = 1; s <= MissionMenu::NUM_SLOTS; ++s)
            if (planning().part("infoSymbols" + std::to_string(s))->visible())
                out.emplace_back(shown(planning(), "infoSymbols" + std::to_string(s)),
                                 text(planning(), "infoValue" + std::to_string(s)));
        return out;
    }
    static QuenloEditorMenu& card() { return *Context::gui->quenloEditorMenu; }
    static QuenlosList& list() { return *planning().quenlosList(); }
    std::string slotValue(const std::string& symbol) {
        for (auto& [sym, value] : slots())
            if (sym == symbol) return value;
        // A text that no real value equals, so a missing slot shows up in the failure message by
        // name.
        return "<no " + symbol + " slot>";
    }
    static std::vector<int> ids(const std::vector<QuenloPtr>& list) {
        std::vector<int> out;
        for (auto& q : list)
            out.push_back(q->quenloId);
        return out;
    }
};

// On seed 7 the mall at 6,5 offers scavenging (its third button) and killing
// zombies. The leader (Leading 20, Soldiering 10 with his pistol) comes first
// in the roster; Noralyn Oakemp (2) and Ainadia (8) are the scavengers, of
// whom planning takes Ainadia; Linassa Blane (6, Soldiering 12) is the best
// soldier.
TEST_F(MissionPlanning, TheCrewIsPickedByTheMissionsSkillAndTheCardShowsIt) {
    // The kind of mission to open, the id of the survivor planning should choose, and the job
    // whose badge should stand last on his row.
    struct Case {
        std::string kind;
        int picked;
        std::string job;
    };
    for (auto& c : {Case{"MissionAwayScavenge", 8, "scavenger"}, Case{"MissionAwayClear", 6, "soldier"}}) {
        SCOPED_TRACE(c.kind);
        // The survivors screen shows someone else on its card first.
        Context::gui->quenlosMenu->show();
        Context::gui->quenlosMenu->quenlosList->selectOnlyQuenlo(survivor(1));
        Context::gui->quenlosMenu->hide();

        auto m = openFromPanel(at(6, 5), c.kind);
        ASSERT_TRUE(m);
        // Exactly one survivor is chosen beforehand, and he is also moved to the top of the list,
        // ahead of survivor 1 who leads the roster.
        EXPECT_EQ(ids(m->quenlosClone()), std::vector<int>{c.picked});
        ASSERT_FALSE(list().quenlos.empty());
        EXPECT_EQ(list().quenlos.front(), survivor(c.picked));
        auto& row = *survivor(c.picked)->listItem;
        EXPECT_TRUE(row.selectedShown());
        ASSERT_FALSE(row.drawn().badges.empty());
        EXPECT_EQ(row.drawn().badges.back().first, c.job);
        EXPECT_EQ(survivor(1)->listItem->drawn().badges.size(), 2u);  // soldier 1, leader 2
        EXPECT_TRUE(card().showing());
        EXPECT_EQ(card().quenlo, survivor(c.picked));
        EXPECT_EQ(text(card(), "quenloName"), survivor(c.picked)->quenloName());
        // Takes the unstarted mission off the square again, so that the second kind is planned
        // with the first crew free.
        planning().cancelClicked();
    }

    // The driver's planning reads the same.
    ASSERT_TRUE(run("tap 6,5")) << lastAnswer;
    closeTutorial();
    ASSERT_TRUE(run("panel-press 3")) << lastAnswer;
    ASSERT_TRUE(run("planning")) << lastAnswer;
    EXPECT_NE(lastAnswer.find("\"card\": {\"id\": 8, \"name\": \"Ainadia\""), std::string::npos)
        << lastAnswer;
    EXPECT_NE(lastAnswer.find("\"survivors\": [{\"id\": 8, \"name\": \"Ainadia\""), std::string::npos)
        << lastAnswer;
    EXPECT_NE(lastAnswer.find("\"selected\": true, \"badges\": [{\"job\": \"scavenger\", \"level\": 1}], "
                              "\"enabled\": true"),
              std::string::npos)
        << lastAnswer;
}

TEST_F(MissionPlanning, TheCardShowsTheLastTappedAndItsEquipChangesTheFiguresAtOnce) {
    auto m = std::dynamic_pointer_cast<MissionAwayClear>(openFromPanel(at(6, 5), "MissionAwayClear"));
    ASSERT_TRUE(m);
    // Survivor 6 was chosen by planning, so 1 joins behind him and the crew reads 6, 1. The card
    // follows the last tap.
    pick({1});
    EXPECT_EQ(card().quenlo, survivor(1));
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{6, 1}));
    // Kept so that the very same item can be found in the list later, after it has left the
    // survivor.
    auto pistol = survivor(1)->equipment();
    ASSERT_TRUE(pistol);
    std::string armed = slotValue("bullseye"), armedDanger = slotValue("danger");
    EXPECT_EQ(armed, std::to_string(m->killPower()));

    // UNEQUIP takes the pistol: the crew's figures follow at once.
    card().equipClicked();
    EXPECT_FALSE(survivor(1)->equipment());
    EXPECT_EQ(slotValue("bullseye"), std::to_string(m->killPower()));
    // The two figures are compared as one string, so it is enough that either the kill power or
    // the danger has changed.
    EXPECT_NE(slotValue("bullseye") + slotValue("danger"), armed + armedDanger);

    // EQUIP opens the item list; the tap on the pistol gives it back.
    card().equipClicked();
    auto& items = *Context::gui->equipmentMenu;
    ASSERT_TRUE(items.showing());
    // Looks for the same object, not for a pistol by name, so that another of its kind can't be
    // taken for it.
    auto row = std::find_if(items.rows().begin(), items.rows().end(),
                            [&](const auto& r) { return r->equipment() == pistol; });
    ASSERT_NE(row, items.rows().end());
    (*row)->clicked();
    EXPECT_EQ(survivor(1)->equipment(), pistol);
    EXPECT_FALSE(items.showing());
    // With the same item back, both figures must return to exactly what they were, so nothing of
    // the change may linger.
    EXPECT_EQ(slotValue("bullseye"), armed);
    EXPECT_EQ(slotValue("danger"), armedDanger);
    planning().cancelClicked();
}

TEST_F(MissionPlanning, TheListKeepsOnlyWhomTheMissionAllowsAndGreysTheBusy) {
    auto away = std::make_shared<RiskyMission>(ring(), 0);
    planning().showMission(away);
    closeTutorial();
    // Clears planning's own choice first, so that survivor 3 alone goes out and is the only busy
    // one later.
    unpickAll();
    pick({3});
    planning().startClicked();
    closeTutorial();
    ASSERT_TRUE(away->started());
    survivor(8)->setDead(true);

    auto m = std::make_shared<RiskyMission>(at(6, 5), 0);
    // The two settings together turn the skill from a sorting rule into a condition: survivors 2
    // and 5 drop out for want of a soldiering level, and 8, who is dead, isn't listed either.
    m->bestQuenloSkills = {Quenlo::SKILL_SOLDIERING};
    m->onlyAllowBestSkill = true;
    planning().showMission(m);
    closeTutorial();
    std::vector<int> listed = ids(list().quenlos);
    // Sorted only to compare who is listed. The order itself is checked separately, on the last
    // entry.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int>{1, 3, 4, 6, 7}));  // level 1 in soldiering
    // The busy one is last of the living, greyed with the mission mark, and
    // a tap on him only shows him on the card.
    EXPECT_EQ(list().quenlos.back(), survivor(3));
    auto& busy = *survivor(3)->listItem;
    EXPECT_TRUE(busy.drawn().busy && busy.drawn().grey);
    EXPECT_FALSE(busy.enabled());
    tapRow(survivor(3));
    EXPECT_EQ(card().quenlo, survivor(3));
    // Survivor 6 was chosen by planning, and the tap on the busy one must not have added him.
    EXPECT_EQ(ids(m->quenlosClone()), std::vector<int>{6});
    planning().cancelClicked();

    // A story role keeps only its bearer; the dead are listed last, greyed,
    // and cannot be picked.
    survivor(8)->npcValue = Quenlo::NPC_CURE_SCIENTIST;
    // Two bearers of the role, one dead and one living. The living one is listed first and is also
    // the one planning chooses.
    survivor(5)->npcValue = Quenlo::NPC_CURE_SCIENTIST;
    auto story = std::make_shared<RiskyMission>(at(6, 5), 0);
    story->requiredNpc = Quenlo::NPC_CURE_SCIENTIST;
    planning().showMission(story);
    closeTutorial();
    EXPECT_EQ(ids(list().quenlos), (std::vector<int>{5, 8}));
    EXPECT_EQ(ids(story->quenlosClone()), std::vector<int>{5});
    EXPECT_TRUE(survivor(8)->listItem->drawn().dead && survivor(8)->listItem->drawn().grey);
    EXPECT_FALSE(survivor(8)->listItem->enabled());
    planning().cancelClicked();
}

TEST_F(MissionPlanning, ClosingTakesAnUnstartedMissionOutAgain) {
    // A copy of the list, so that the comparison at the end covers both the missions in it and
    // their order.
    auto before = fort().missions;
    auto m = openFromPanel(ring(), "MissionAwayScavenge");
    ASSERT_TRUE(planning().showing());
    EXPECT_EQ(fort().missions.size(), before.size() + 1);
    // A separate copy of the crew, still there to be asked after the cancel has taken them off the
    // mission.
    auto crew = m->quenlosClone();
    ASSERT_EQ(static_cast<int>(crew.size()), m->minQuenlosRequired);
    // Being planned for a mission already counts as busy, before START has been pressed.
    EXPECT_FALSE(crew.front()->isIdle());
    EXPECT_EQ(text(planning(), "missionTitle"), Utils::capitalize(m->buttonTitle));

    planning().cancelClicked();
    EXPECT_FALSE(planning().showing());
    EXPECT_EQ(fort().missions, before);
    EXPECT_TRUE(crew.front()->isIdle());
}

TEST_F(MissionPlanning, SlotsAndStartFollowTheCrew) {
    auto m = openFromPanel(ring(), "MissionAwayScavenge");
    unpickAll();
    // As long as the crew is too small, the first slot says how many are missing instead of the
    // days. With nobody picked that is the full minimum.
    EXPECT_EQ(slots().front(), (std::pair<std::string, std::string>{
                                   "quenlo", "pick " + std::to_string(m->minQuenlosRequired) + " more"}));
    // The qualified call reads the base button's own state and passes by whatever a derived class
    // answers.
    EXPECT_FALSE(planning().startButton()->SimpleButton::enabled());
    // The handler is called directly, so it has to refuse by itself; the disabled button alone
    // wouldn't stop this call.
    planning().startClicked();
    EXPECT_FALSE(m->started());
    EXPECT_TRUE(logged("Start button is disabled"));

    // The limit doesn't block the third tap: all three are taken and the slot reads 3 - 2 = 1 too
    // many. A second tap on 4 takes him out again.
    m->maxQuenlos = 2;
    pick({2, 3, 4});
    EXPECT_EQ(slots().front(), (std::pair<std::string, std::string>{"quenlo", "1 too many"}));
    pick({4});
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{2, 3}));
    auto shownSlots = slots();
    ASSERT_GE(shownSlots.size(), 3u);
    EXPECT_EQ(shownSlots.front(), (std::pair<std::string, std::string>{"clock", m->daysToGoDisplay()}));
    // Counted from the end, because the number of slots between the days and the food isn't fixed
    // here.
    EXPECT_EQ(shownSlots[shownSlots.size() - 2].first, "food");
    EXPECT_EQ(shownSlots.back().first, "equipment");
    EXPECT_TRUE(planning().startButton()->SimpleButton::enabled());
    EXPECT_EQ(planning().startButton()->text(), "START");
}

TEST_F(MissionPlanning, KindsShowTheirOwnFigures) {
    auto unscouted = unscoutedInSight();
    ASSERT_FALSE(unscouted->isScouted());
    auto clear = std::make_shared<MissionAwayClear>(unscouted);
    planning().showMission(clear);
    closeTutorial();
    auto s = slots();
    ASSERT_GE(s.size(), 2u);
    // The number of zombies is withheld until the square is scouted, while the crew's kill power
    // is known at once.
    EXPECT_EQ(s[s.size() - 2], (std::pair<std::string, std::string>{"zombie", "?"}));
    EXPECT_EQ(s.back(),
              (std::pair<std::string, std::string>{"bullseye", std::to_string(clear->killPower())}));
    planning().cancelClicked();

    auto lead = std::make_shared<MissionPostLead>(Context::map->firstPoliceStation());
    // The morale slot shows a rate instead of a total, taken from the mission's own figure for the
    // planned crew.
    planning().showMission(lead);
    closeTutorial();
    EXPECT_EQ(slots().back(), (std::pair<std::string, std::string>{
                                  "morale", "+1 every " + std::to_string(lead->daysPerMorale()) + " days"}));
    planning().cancelClicked();
}

TEST_F(MissionPlanning, ADangerousMissionWarnsOnceFromTenPercent) {
    for (int danger : {9, 10}) {
        SCOPED_TRACE(danger);
        // Messages already seen aren't shown again, so without this the second round could miss
        // its warning.
        fort().seenTutorialMessages.clear();
        auto m = std::make_shared<RiskyMission>(ring(), danger);
        planning().showMission(m);
        closeTutorial();  // the missions message
        planning().startClicked();
        if (danger >= 10) {
            // At 10 the first press only brings up the warning. It counts as seen from then on,
            // and the second press starts the mission; at 9 the first press is enough.
            EXPECT_FALSE(m->started());
            EXPECT_EQ(tutorial().currentMessage(), &TutorialMenu::TUTORIAL_MISSION_DANGER);
            closeTutorial();
            planning().startClicked();
        }
        EXPECT_TRUE(m->started());
        EXPECT_FALSE(planning().showing());
        closeTutorial();
        // Ends the started mission, so that the next round finds its square and crew free again.
        m->cancel();
    }
}

// START with another message on screen (the missions message opens with
// planning): the danger message comes at once, in front of it, over planning.
TEST_F(MissionPlanning, TheDangerMessageShowsAtOnceOverPlanningAndTheNextStartStarts) {
    fort().seenTutorialMessages.clear();
    auto m = std::make_shared<RiskyMission>(ring(), 12);
    planning().showMission(m);
    // The message is left open on purpose here, where the other tests close it, because the
    // warning must be able to push in front of it.
    ASSERT_EQ(tutorial().currentMessage(), &TutorialMenu::TUTORIAL_MISSION);
    planning().startClicked();
    EXPECT_FALSE(m->started());
    EXPECT_TRUE(planning().showing());
    EXPECT_EQ(tutorial().currentMessage(), &TutorialMenu::TUTORIAL_MISSION_DANGER);
    EXPECT_TRUE(tutorial().showing());
    // The window has to sit in the container meant for tutorials, so that it is drawn over
    // planning instead of inside it.
    EXPECT_EQ(tutorial().parent().get(), Context::gui->tutorialContainer.get());
    // The missions message comes back after it.
    tutorial().hide();
    EXPECT_EQ(tutorial().currentMessage(), &TutorialMenu::TUTORIAL_MISSION);
    // Pressed with the missions message still open: that message doesn't hold START back, and the
    // warning has had its one showing.
    planning().startClicked();
    EXPECT_TRUE(m->started());
    EXPECT_FALSE(planning().showing());
    closeTutorial();
    m->cancel();
}

TEST_F(MissionPlanning, ARunningMissionIsEditedOnItsFirstDayOnly) {
    auto m = openFromPanel(ring(), "MissionAwayScavenge");
    unpickAll();
    pick({3, 4});
    planning().startClicked();
    closeTutorial();
    ASSERT_TRUE(m->started());

    // Edited and closed: the old crew comes back.
    planning().showMission(m);
    closeTutorial();
    EXPECT_EQ(planning().startButton()->text(), "DONE");
    // The button that calls off a running mission, unlike cancelClicked below, which only closes
    // planning.
    EXPECT_TRUE(planning().part("cancelMissionButton")->onStage());
    // Survivor 4 is in the crew and goes out, 5 comes in. The mission has the new crew at once,
    // and closing without DONE must undo that.
    pick({4, 5});
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{3, 5}));
    planning().cancelClicked();
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{3, 4}));
    EXPECT_TRUE(survivor(5)->isIdle());

    // Edited and DONE: the new crew stays, with its days frozen again.
    planning().showMission(m);
    closeTutorial();
    pick({4, 5});
    planning().startClicked();
    closeTutorial();
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{3, 5}));
    // The saved number of days must be worked out anew for the changed crew; the figure from the
    // first START would belong to 3 and 4.
    EXPECT_EQ(m->daysRequiredSaved, m->daysRequiredCalculated());

    // From the next day on nothing can be changed, and DONE only closes.
    m->startDay = fort().day - 1;
    planning().showMission(m);
    closeTutorial();
    EXPECT_FALSE(survivor(3)->listItem->enabled());
    // With the rows locked, the tap must neither add 4 nor disturb the crew.
    pick({4});
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{3, 5}));
    EXPECT_TRUE(planning().startButton()->SimpleButton::enabled());
    planning().startClicked();
    EXPECT_FALSE(planning().showing());
}

TEST_F(MissionPlanning, EndingTheDayPutsBackUnconfirmedEditsAndDropsUnstartedMissions) {
    auto police = Context::map->firstPoliceStation();
    ASSERT_TRUE(run("mission " + std::to_string(police->xIndex) + "," + std::to_string(police->yIndex) +
                    " MissionPostGuard 1"))
        << lastAnswer;
    // Fetched from the square, since the mission was created by the driver's command and not by
    // this test.
    auto guard = police->mission();
    planning().showMission(guard);
    closeTutorial();
    // Added to the running guard but not confirmed with DONE, so ending the day must send him
    // back.
    pick({2});
    EXPECT_EQ(ids(guard->quenlosClone()), (std::vector<int>{1, 2}));
    ASSERT_TRUE(run("end-day")) << lastAnswer;
    EXPECT_FALSE(planning().showing());
    EXPECT_EQ(ids(guard->quenlosClone()), (std::vector<int>{1}));
    // The night itself may kill him, so death is accepted as well; what he must not be is still on
    // guard.
    EXPECT_TRUE(survivor(2)->isIdle() || survivor(2)->dead());

    closeTutorial();
    auto planned = openFromPanel(ring(), "MissionAwayScavenge");
    ASSERT_TRUE(planned);
    // Ended with planning still open and START never pressed, so the mission must not live on in
    // the fort's list.
    ASSERT_TRUE(run("end-day")) << lastAnswer;
    EXPECT_FALSE(Utils::vectorContains(fort().missions, planned));
}

TEST_F(MissionPlanning, CopesWithAMissionWithoutASquare) {
    auto m = std::make_shared<RiskyMission>(nullptr, 20);
    planning().showMission(m);
    closeTutorial();
    EXPECT_TRUE(planning().showing());
    planning().cancelClicked();
    // Converted to the base pointer, so that the item has the same type as the entries of the list
    // it is looked up in.
    EXPECT_FALSE(Utils::vectorContains(fort().missions, MissionPtr(m)));
    // Nothing to open: the call has to come back with a log entry instead of reaching into the
    // missing mission.
    planning().showMission(nullptr);
    EXPECT_TRUE(logged("mission is null in showMission."));
}

TEST_F(MissionPlanning, StartingTheThirdMissionPointsToTheEndOfTheDay) {
    fort().seenTutorialMessages.clear();
    // The message depends on how many missions are started, so the count has to begin at zero.
    // None is cancelled in the loop, and the third round therefore has three.
    fort().missions.clear();
    auto [cx, cy] = Context::map->centerPoint();
    for (auto& [sq, expected] : {std::pair{at(cx - 1, cy + 1), &TutorialMenu::TUTORIAL_IDLE},
                                 std::pair{at(cx + 1, cy - 1), &TutorialMenu::TUTORIAL_IDLE},
                                 std::pair{at(cx - 1, cy - 2), &TutorialMenu::TUTORIAL_ENDTURN}}) {
        auto m = std::make_shared<RiskyMission>(sq, 0);
        planning().showMission(m);
        // Closes the missions message first, so that the message read after START is the one START
        // raised. A danger of 0 keeps the warning out of the way.
        closeTutorial();
        planning().startClicked();
        EXPECT_EQ(tutorial().currentMessage(), expected);
        closeTutorial();
        // Forgets what was shown, so the idle message can appear in the second round as it did in
        // the first.
        fort().seenTutorialMessages.clear();
    }
}

}  // namespace

namespace {

// Rectangles that only touch don't overlap: one from 0 with width 10 and one starting at 10 fail
// the test 10 < 10.
bool overlap(const platform::Rect& a, const platform::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// At each window size neither the survivor list nor the card lies over the
// mission's own title, hint, slots or buttons, and each of those lies inside
// the window.
TEST(MissionPlanningLayout, NothingCoversTheMissionsColumnAtEverySize) {
    for (auto [w, h] : {std::pair{800, 480}, std::pair{1280, 800}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Built anew for each window size, so the whole screen is laid out for it from the start.
        testkit::Harness harness({w, h});
        testkit::Driver driver(harness);
        std::ostringstream out;
        ASSERT_TRUE(driver.runLine("newgame seed=7 size=small", out)) << out.str();
        testtutorial::closeTutorialWindow();
        // A running mission, so that CANCEL shows too.
        ASSERT_TRUE(driver.runLine("mission 6,5 MissionAwayClear 7 6", out)) << out.str();
        auto& planning = *Context::gui->missionMenu;
        planning.showMission(Context::map->getMapsquare(6, 5)->mission());
        testtutorial::closeTutorialWindow();
        ASSERT_TRUE(planning.showing());
        // Both taken in the same coordinates as the parts below, so they can be compared with each
        // other and with the window's edges.
        auto card = Context::gui->quenloEditorMenu->getBounds(nullptr);
        auto list = planning.part("quenlosList")->getBounds(nullptr);
        // A card that wasn't laid out has no width, and the overlap checks would then prove
        // nothing.
        ASSERT_GT(card.width, 0);
        for (std::string name : {"missionTitle", "tipDetails", "infoSymbols1", "infoValue1", "infoSymbols2",
                                 "infoValue2", "infoSymbols3", "infoValue3", "infoSymbols4", "infoValue4",
                                 "startButton", "cancelMissionButton", "cancelButton"}) {
            SCOPED_TRACE(name);
            auto part = planning.part(name);
            // Being on stage is asked for, not being visible, so slots that this mission leaves
            // unused have their places checked too.
            ASSERT_TRUE(part && part->onStage());
            auto b = part->getBounds(nullptr);
            EXPECT_FALSE(overlap(b, card));
            EXPECT_FALSE(overlap(b, list));
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= w && b.y + b.height <= h);
        }
        planning.cancelClicked();
    }
}

}  // namespace
