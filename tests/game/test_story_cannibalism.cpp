// The winter story of hunger: its daily events, its points and its two
// endings on the first day of spring.

#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/EndMenu.h"
#include "test_story_fixture.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;
using C = PlotCannibalism;

// Plays the winter story a day at a time: a test sets the day, food and points, silences the other
// events with onlyEvent(), and calls step() for that day's event or null. A question is settled
// with answer(), whose outcome may itself be another question. What carries over from day to day
// is the set of flags with their days, since events wait a number of days after a flag or come
// once only. The day must therefore be set before flags are stamped with it. The last tests go
// through endDay() to show that the real day cycle reaches the same events and endings.
class Cannibalism : public StoryTest {
protected:
    static PlotCannibalism& story() { return *PlotManager::plotCannibalism; }

    // Every winter event but one is spent or waiting, so the daily step can
    // only give that one.
    // (by their flags; "pork" for the pork offers).
    void onlyEvent(const std::vector<std::string>& keep) {
        // The stamps carry the present day, so call this after setDay(). For an event that comes
        // back, such as the stray dog after 30 days, the silence lasts only as long as that wait.
        for (auto& key : {C::EAT_STRAY_DOG, C::EAT_MURDERER, C::EAT_THE_RICH, C::MANPOWER, C::SOYLENT_GREEN,
                          C::SANTA_VISITS})
            if (!Utils::vectorContains(keep, key)) stamp(key, fort().day);
        // The pork offers have several flags, one for each stage, so they are kept by a word of
        // their own and shut off by the flag that ends them all.
        if (!Utils::vectorContains(keep, std::string("pork"))) stamp(C::BUY_PORK_NEVER, fort().day);
    }
    void onlyEvent(const std::string& keep) { onlyEvent(std::vector<std::string>{keep}); }
    ResultPtr step() {
        // Restarts the day's random numbers before the story draws from them. The restart takes
        // one draw itself, which the count in the silent season includes.
        DayManager::setRandomPointer();
        return story().doPlot();
    }
    void stampPoints(int n, int day) { stampAll({C::POINT_FLAGS.begin(), C::POINT_FLAGS.begin() + n}, day); }
    // A first of March on this day, in a game started in winter.
    void springOn(int day) {
        // Start day and day always add up to 362, so the date is the same for whichever day is
        // asked: day 60 gets 302, day 450 gets -88. The start day goes in first so that setDay()
        // can work out the season from it.
        fort().startDay = 362 - day;
        setDay(day);
        ASSERT_TRUE(Fort::isFirstDayOfSpring);
    }
};

// Two ways lead to true: at least n points, or at most 20 food together with a death by hunger in
// the last 15 days. Neither half of the second way is enough alone, as 21 food after a death and
// no food without a death both show.
TEST_F(Cannibalism, PointsOrStarvationReadsPointsFoodAndTheLastStarvation) {
    struct Case {
        const char* name;
        int points, food, starvedDaysAgo;  // -1: nobody starved
        bool want;
    } cases[] = {
        {"points reach n", 4, 100, -1, true},
        {"points below n, plenty of food", 3, 100, 0, false},
        {"21 food just after a starvation", 0, 21, 0, false},
        {"20 food, starved today", 0, 20, 0, true},
        {"20 food, starved 15 days ago", 0, 20, 15, true},
        {"20 food, starved 16 days ago", 0, 20, 16, false},
        {"no food, nobody starved", 0, 0, -1, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity();
        setDay(40);
        stampPoints(c.points, 5);
        fort().setNumFood(c.food);
        // With 15 days ago the stamp is 40 - 15 = 25, the oldest that still counts. At -1 no flag
        // is set at all, which is different from a very old one.
        if (c.starvedDaysAgo >= 0) stamp(C::SOMEONE_STARVED, 40 - c.starvedDaysAgo);
        EXPECT_EQ(story().hasPointsOrStarvation(4), c.want);
    }
    // A point flag set twice counts once.
    stampPoints(12, 3);
    stamp(C::BUY_PORK_SUBTLE, 30);
    EXPECT_EQ(story().pointsNow(), 12);
}

TEST_F(Cannibalism, OutsideWinterTheStoryIsSilent) {
    startCity(SPRING_START);
    // Day 40 in both halves: only the season in which the game started differs, so the silence
    // comes from the season and not from the day.
    setDay(40);
    ASSERT_FALSE(Fort::isWinter);
    EXPECT_EQ(drawsOf([&] { EXPECT_EQ(step(), nullptr); }), 1u);  // the day's restart only
    startCity(WINTER_START);
    setDay(40);
    ASSERT_TRUE(Fort::isWinter);
    onlyEvent(C::SANTA_VISITS);
    auto r = step();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), "Old Saint Nick");
    // Santa's visit is told and not asked, so the food is already on the report and no answer is
    // needed.
    EXPECT_EQ(r->type, Result::TYPE_EVENT);
    EXPECT_EQ(r->getStatChange(Result::STAT_FOOD), 20);
}

// Three offers follow one another, and a yes moves to the next after 10 days: a yes on day 20
// gives nothing on day 29 and the next title on day 30. One refusal of the first offer is forgiven
// and the same title returns; a second refusal, or one of a later title, ends them. Each yes is a
// point.
TEST_F(Cannibalism, ThePorkOffersClimbOneStageInTenDays) {
    // Each row is one day of the ladder: the title asked (none: no offer)
    // and the answer given.
    struct Row {
        int day;
        const char* title;
        bool yes;
    };
    struct Case {
        const char* name;
        std::vector<Row> days;
        // The flags that must stand when the row's days are over. Others may be set as well; they
        // are not looked at.
        std::vector<std::string> setAfter;
        int points;
    } cases[] = {
        {"refused once, then three yeses",
         {{10, "Pork for Sale", false},
          {19, nullptr, false},
          {20, "Pork for Sale", true},
          {29, nullptr, false},
          {30, "The Other\nWhite Meat", true},
          {40, "Long Pork\nfor Sale", true},
          {60, nullptr, false}},
         {C::BUY_PORK_REFUSED, C::BUY_PORK_SUBTLE, C::BUY_PORK_DUBIOUS, C::BUY_PORK_OBVIOUS,
          C::PORK_FARMERS_OUSTED},
         3},
        {"a second refusal ends the offers",
         {{10, "Pork for Sale", false}, {20, "Pork for Sale", false}, {40, nullptr, false}},
         {C::BUY_PORK_REFUSED, C::BUY_PORK_NEVER},
         0},
        {"a refusal at the third stage ends them",
         {{10, "Pork for Sale", true}, {20, "The Other\nWhite Meat", false}, {40, nullptr, false}},
         {C::BUY_PORK_SUBTLE, C::BUY_PORK_NEVER},
         1},
        {"the last offer ousts the farmers even when refused",
         {{10, "Pork for Sale", true},
          {20, "The Other\nWhite Meat", true},
          {30, "Long Pork\nfor Sale", false},
          {45, nullptr, false}},
         {C::BUY_PORK_DUBIOUS, C::BUY_PORK_NEVER, C::PORK_FARMERS_OUSTED},
         2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity(WINTER_START);
        // The days of a case run in one city, since each offer depends on the answers given before
        // it.
        for (auto& row : c.days) {
            SCOPED_TRACE(row.day);
            setDay(row.day);
            ASSERT_TRUE(Fort::isWinter);
            // Repeated daily because a case can span more than 30 days, after which the stray dog
            // would come back; the new stamp starts its wait again.
            onlyEvent("pork");
            auto q = step();
            if (!row.title) {
                EXPECT_EQ(q, nullptr);
                continue;
            }
            ASSERT_TRUE(q);
            EXPECT_EQ(q->title(), row.title);
            EXPECT_EQ(q->type, Result::TYPE_OPTIONS);
            // Taken after the question has come, so only the answer's 20 food, or nothing for a
            // no, is measured.
            int before = fort().numFood();
            auto r = answer(q, row.yes);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->type, Result::TYPE_OPTIONS_OUTCOME);
            EXPECT_EQ(r->title(), row.title);
            EXPECT_TRUE(r->text());
            EXPECT_EQ(fort().numFood() - before, row.yes ? 20 : 0);
        }
        for (auto& key : c.setAfter)
            EXPECT_TRUE(has(key)) << key;
        EXPECT_EQ(story().pointsNow(), c.points);
    }
}

// The dog costs food when it appears, before any answer, but only above 20: 25 becomes 23, and a
// yes then adds 10 to make 33.
TEST_F(Cannibalism, TheStrayDogTakesFoodWhenThereIsPlentyAndComesBackAfterThirtyDays) {
    setDay(40);
    fort().setNumFood(25);
    onlyEvent(C::EAT_STRAY_DOG);
    auto q = step();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), "Stray Dog BBQ");
    EXPECT_EQ(fort().numFood(), 23);
    EXPECT_TRUE(q->mentionedQuenlo());
    EXPECT_NE(q->text()->find("food stores"), std::string::npos);
    auto r = answer(q, true);
    EXPECT_EQ(fort().numFood(), 33);
    EXPECT_TRUE(has(C::EAT_STRAY_DOG_YES));
    EXPECT_EQ(r->mentionedQuenlo(), q->mentionedQuenlo());

    // 69 - 40 = 29 days, one too few. The other events stay silent without a new onlyEvent(),
    // because the flags it set on day 40 still hold.
    setDay(69);
    EXPECT_EQ(step(), nullptr);
    setDay(70);
    // Exactly 20 is the limit where the dog takes nothing, and the text must not speak of the
    // stores then.
    fort().setNumFood(20);
    q = step();
    ASSERT_TRUE(q);
    EXPECT_EQ(fort().numFood(), 20);  // nothing taken at 20
    EXPECT_EQ(q->text()->find("food stores"), std::string::npos);
    answer(q, false);
    EXPECT_EQ(fort().numFood(), 20);
}

// The event needs day 20, four points in a fort with plenty of food, and somebody it is allowed to
// harm. The answer decides only whether there is meat: the mad survivor dies and 5 morale is lost
// either way.
TEST_F(Cannibalism, TheMadSurvivorIsEatenOrBanished) {
    struct Case {
        const char* name;
        int day, points;
        bool asked, yes;
        const char* cause;
        bool nobodyToHurt = false;
    } cases[] = {
        {"before day 20", 19, 4, false, false, nullptr},
        {"too few points, plenty of food", 25, 3, false, false, nullptr},
        {"eaten", 25, 4, true, true, "Eaten after going crazy"},
        {"banished", 25, 4, true, false, "Banished after going crazy"},
        {"nobody left who can be hurt", 25, 4, false, false, nullptr, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity();
        setDay(c.day);
        stampPoints(c.points, 1);
        onlyEvent(C::EAT_MURDERER);
        // A role on everybody living leaves no candidate: the event passes over people whom the
        // other stories need.
        if (c.nobodyToHurt)
            for (auto& q : living())
                q->npcValue = Quenlo::NPC_CURE_SCIENTIST;
        auto q = step();
        ASSERT_EQ(q != nullptr, c.asked);
        if (!q) continue;
        EXPECT_EQ(q->title(), "Price of Pork");
        auto mad = q->mentionedQuenlo();
        ASSERT_TRUE(mad);
        EXPECT_EQ(q->foundQuenlos, std::vector<QuenloPtr>{mad});  // the photo card
        int food = fort().numFood(), morale = fort().morale();
        auto r = answer(q, c.yes);
        EXPECT_TRUE(mad->dead());
        // The cause of death is what tells the two answers apart on the roster; the killed list of
        // the outcome is the same for both.
        EXPECT_EQ(mad->howDied, c.cause);
        EXPECT_EQ(r->killedQuenlos, std::vector<QuenloPtr>{mad});
        EXPECT_EQ(fort().morale(), morale - 5);
        EXPECT_EQ(fort().numFood() - food, c.yes ? 20 : 0);
        EXPECT_EQ(has(C::EAT_MURDERER_YES), c.yes);
        // Once a game.
        EXPECT_EQ(step(), nullptr);
    }
}

// The first yes lets him in and brings a second question; only a second yes is a meal. The loop
// runs the whole path with and without harsh language, which changes the wording of the second
// question and nothing else checked here.
TEST_F(Cannibalism, TheGourmandIsLetInThenEatenOrSentAway) {
    for (bool harsh : {false, true}) {
        SCOPED_TRACE(harsh);
        startCity();
        // Set after startCity(), which puts the game's statics back and could undo it.
        Player::setHarshLanguage(harsh);
        setDay(31);
        stampPoints(4, 1);
        onlyEvent(C::EAT_THE_RICH);
        auto q = step();
        ASSERT_TRUE(q);
        EXPECT_EQ(q->title(), "The Gourmand");
        EXPECT_EQ(q->mentionedQuenlo(), nullptr);
        auto second = answer(q, true);
        // The answer to the first question must itself be a question, otherwise there would be
        // nothing to answer below.
        ASSERT_TRUE(asQuestion(second));
        EXPECT_EQ(second->title(), "The Gourmand");
        EXPECT_EQ(second->text()->find("prick") != std::string::npos, harsh);
        // Read between the two answers, so the 20 food belongs to the second yes.
        int food = fort().numFood();
        auto r = answer(second, true);
        EXPECT_EQ(r->type, Result::TYPE_OPTIONS_OUTCOME);
        EXPECT_EQ(fort().numFood() - food, 20);
        EXPECT_TRUE(has(C::EAT_THE_RICH_YES));
    }
    // "No" to either question sends him away and is no point.
    startCity();
    setDay(31);
    stampPoints(4, 1);
    onlyEvent(C::EAT_THE_RICH);
    auto q = step();
    ASSERT_TRUE(q);
    // The list is evaluated from left to right: the same question is first refused, then accepted
    // with the second one refused. Each path must end in an outcome with a text.
    for (auto& r : {answer(q, false), answer(answer(q, true), false)}) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->type, Result::TYPE_OPTIONS_OUTCOME);
        EXPECT_TRUE(r->text());
    }
    EXPECT_FALSE(has(C::EAT_THE_RICH_YES));
    // Only the four points stamped at the start remain.
    EXPECT_EQ(story().pointsNow(), 4);
}

// Lending him out on day 31 kills him on the roster at once, but the player hears of it only 10
// days later. The two rounds differ in whether the farmers were ousted, which picks the text of
// his fate.
TEST_F(Cannibalism, TheFarmHandIsLentThenHisFateIsTold) {
    for (bool ousted : {false, true}) {
        SCOPED_TRACE(ousted);
        startCity();
        setDay(31);
        stamp(C::BUY_PORK_DUBIOUS, 5);
        stampPoints(3, 5);
        if (ousted) stamp(C::PORK_FARMERS_OUSTED, 20);
        // The pork offers are over (the third point is the last offer), not refused.
        onlyEvent({C::MANPOWER, C::SOYLENT_GREEN, "pork"});
        auto q = step();
        ASSERT_TRUE(q);
        EXPECT_EQ(q->title(), "Manpower");
        auto hand = q->mentionedQuenlo();
        ASSERT_TRUE(hand);
        int food = fort().numFood(), morale = fort().morale();
        auto r = answer(q, true);
        // The loan pays 30 food. Morale must not move, since the fort doesn't know yet that he is
        // dead.
        EXPECT_EQ(fort().numFood() - food, 30);
        EXPECT_EQ(fort().morale(), morale);
        EXPECT_TRUE(hand->dead());
        EXPECT_EQ(hand->howDied, "Working for the pig farmers");
        // The role marks him as the one whose fate is to be told; the later event looks for him on
        // the roster by it.
        EXPECT_EQ(hand->npcValue, Quenlo::NPC_CANNIBAL_WORKER);
        // The outcome shows him as found, for his picture, and not as killed, which would give his
        // fate away.
        EXPECT_TRUE(r->killedQuenlos.empty());
        EXPECT_EQ(r->foundQuenlos, std::vector<QuenloPtr>{hand});

        // 40 - 31 = 9 days is too early, and day 41 completes the ten.
        setDay(40);
        EXPECT_EQ(step(), nullptr);
        setDay(41);
        auto fate = step();
        ASSERT_TRUE(fate);
        EXPECT_EQ(fate->title(), "Soylent Green\nIs People");
        EXPECT_EQ(fate->type, Result::TYPE_EVENT);
        EXPECT_EQ(fate->killedQuenlos, std::vector<QuenloPtr>{hand});
        // He is listed as dead, but the count stays at 0 because his death already took place when
        // he was lent.
        EXPECT_EQ(fate->getStatChange(Result::STAT_KILLED_QUENLOS), 0);
        EXPECT_EQ(fate->text()->find("I knew what they were") != std::string::npos, ousted) << *fate->text();
        EXPECT_EQ(step(), nullptr);
    }
}

// The event may only take somebody without a role, as a lent hand dies and gets a new role, which
// would break the story that needs him.
TEST_F(Cannibalism, TheFarmHandIsNeverAStoryCharacter) {
    setDay(31);
    stamp(C::BUY_PORK_DUBIOUS, 5);
    stampPoints(3, 5);
    onlyEvent({C::MANPOWER, "pork"});
    auto people = living();
    // Stops one short of the end, so the last survivor is the only one without a role. With a
    // single candidate the choice is certain, whatever the random draw.
    for (size_t i = 0; i + 1 < people.size(); ++i)
        people[i]->npcValue = i == 0 ? Quenlo::NPC_SELFISH_DISCOVERER : Quenlo::NPC_GANGS_DEFECTOR;
    auto q = step();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->mentionedQuenlo(), people.back());

    // With a role on everybody there is no offer.
    startCity();
    setDay(31);
    stamp(C::BUY_PORK_DUBIOUS, 5);
    stampPoints(3, 5);
    onlyEvent({C::MANPOWER, "pork"});
    for (auto& p : living())
        p->npcValue = Quenlo::NPC_AIRPORT_BUILDER;
    EXPECT_EQ(step(), nullptr);

    // The fate of a farm hand who is not on the roster is logged.
    startCity();
    setDay(50);
    // Sets the flag of a loan that never took place: the wait is long over (50 - 30 = 20 days),
    // yet nobody on the roster has the worker's role.
    stamp(C::MANPOWER_YES, 30);
    onlyEvent(C::SOYLENT_GREEN);
    clearLog();
    EXPECT_EQ(step(), nullptr);
    EXPECT_TRUE(logHas("Manpower is complete yet there is no cannibal worker."));
    // Since nothing was told, the event must not be marked as spent.
    EXPECT_FALSE(has(C::SOYLENT_GREEN));
}

// An ending needs the first day of spring and day 60 or later. None or one point wins the spring,
// seven or more win for the cannibals, and two to six end nothing. Either ending comes once, but a
// spring already won doesn't prevent the cannibals' ending in a later year.
TEST_F(Cannibalism, TheFirstDayOfSpringFromDaySixtyEndsTheGameByPoints) {
    struct Case {
        const char* name;
        int day, points;
        std::vector<std::string> already;
        const char* ending;
    } cases[] = {
        {"day 59", 59, 0, {}, nullptr},
        {"no point", 60, 0, {}, "canibalSpringWin"},
        {"one point", 60, 1, {}, "canibalSpringWin"},
        {"two points", 60, 2, {}, nullptr},
        {"four points", 60, 4, {}, nullptr},
        {"six points", 60, 6, {}, nullptr},
        {"seven points", 60, 7, {}, "canibalWin"},
        {"spring already won", 60, 0, {C::WIN_SPRING}, nullptr},
        {"cannibals after an earlier spring", 450, 7, {C::WIN_SPRING}, "canibalWin"},
        {"cannibals already", 450, 9, {C::WIN_CANNIBALISM}, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity();
        springOn(c.day);
        stampPoints(c.points, 10);
        stampAll(c.already, 20);
        // Clears what the row before left behind; otherwise a row without an ending would read the
        // old one.
        EndMenu::reset();
        EXPECT_EQ(PlotCannibalism::maybeWinGame(), c.ending != nullptr);
        EXPECT_EQ(EndMenu::lastEnding.value_or(""), c.ending ? c.ending : "");
        if (c.ending) {
            // The ending's name is also the key of its flag, and the stamp on it is what keeps the
            // ending from coming a second time.
            EXPECT_EQ(stampOf(c.ending), c.day);
        }
    }
    // Not the first of March: nothing.
    startCity();
    // A plain city whose day 100 is not the first day of spring, so the late day alone must not
    // end the game.
    setDay(100);
    EXPECT_FALSE(PlotCannibalism::maybeWinGame());
}

TEST_F(Cannibalism, BothEndingsComeThroughTheDayCycle) {
    struct Case {
        int points;
        const char* ending;
    } cases[] = {{0, "canibalSpringWin"}, {1, "canibalSpringWin"}, {7, "canibalWin"}, {4, nullptr}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.points);
        startCity(WINTER_START);
        // The last winter day of a game started in winter; endDay() moves to day 87, the first of
        // spring, and has to ask for the ending itself.
        setDay(86);
        ASSERT_TRUE(Fort::isWinter);
        stampPoints(c.points, 40);
        endDay();
        EXPECT_EQ(fort().day, 87);
        EXPECT_TRUE(Fort::isFirstDayOfSpring);
        EXPECT_EQ(EndMenu::lastEnding.value_or(""), c.ending ? c.ending : "");
        EXPECT_EQ(EndMenu::showingEnd, c.ending != nullptr);
    }
}

TEST_F(Cannibalism, FromDaySixTheDayCycleLetsTheWinterStorySpeak) {
    // Every other story is silent in this city; the winter story has the
    // pork offer and the stray dog to tell.
    setDay(4);
    // Two events are left open on purpose, to show below that a day tells only one of them.
    onlyEvent({C::EAT_STRAY_DOG, "pork"});
    endDay();
    EXPECT_EQ(fort().day, 5);
    EXPECT_FALSE(queuedTitled("Pork for Sale") || queuedTitled("Stray Dog BBQ"));
    endDay();
    EXPECT_EQ(fort().day, 6);
    // Which of the two comes is left to the day's draw, so the test counts them and accepts
    // either.
    int told = (queuedTitled("Pork for Sale") != nullptr) + (queuedTitled("Stray Dog BBQ") != nullptr);
    EXPECT_EQ(told, 1);
    // Answered on the results pages, the outcome takes the question's page.
    auto q = queuedTitled("Pork for Sale") ? queuedTitled("Pork for Sale") : queuedTitled("Stray Dog BBQ");
    // Finds the question's place in the queue, because pages are answered by index and other
    // reports may stand before it.
    size_t page = 0;
    while (queued()[page] != q)
        ++page;
    auto r = ResultsMenu::answer(page, 2);
    EXPECT_EQ(queued()[page], r);
    EXPECT_EQ(r->type, Result::TYPE_OPTIONS_OUTCOME);
}

// Everything the story goes on from lives in the game: its flags with their
// days, the survivors (dead ones too) with their roles, the food. A game
// rebuilt from those alone, as a saved game is loaded, tells the same story.
TEST_F(Cannibalism, AGameRebuiltFromItsStateMidStoryGoesOnTheSame) {
    // The copied state and nothing more: no question, report or random position is kept, so
    // whatever the story still needed beyond this would show up as a difference.
    struct Saved {
        std::map<std::string, int> flags;
        std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> roster;  // role, death
        int food = 0, morale = 0;
    };
    // Plays up to the lent farm hand and, given a place to save, copies the state after the
    // answer, when the worker is already dead and marked.
    auto play = [this](Saved* save) {
        setDay(31);
        stamp(C::BUY_PORK_DUBIOUS, 5);
        stampPoints(3, 5);
        onlyEvent({C::MANPOWER, C::SOYLENT_GREEN, "pork"});
        answer(step(), true);
        if (save) {
            save->flags = fort().plotEventDays;
            // Dead survivors are copied too, as the farm hand is one of them. The order matters,
            // because people are matched by index later.
            for (auto& q : roster().allQuenlos)
                save->roster.emplace_back(q->npcValue, q->dead() ? q->howDied : std::nullopt);
            save->food = fort().numFood();
            save->morale = fort().morale();
        }
    };
    auto fate = [this] {
        setDay(41);
        auto r = step();
        // An EXPECT and not an ASSERT, because an ASSERT returns without a value and this lambda
        // returns a string.
        EXPECT_TRUE(r);
        return r ? r->title().value_or("") + "|" + r->text().value_or("") + "|" +
                       r->killedQuenlos[0]->quenloName()
                 : std::string();
    };
    Saved saved;
    play(&saved);
    // The same game played on without a break gives the text to compare with.
    std::string straightOn = fate();
    ASSERT_NE(straightOn, "");

    startCity();  // every static of the game put back
    fort().plotEventDays = saved.flags;
    auto& all = roster().allQuenlos;
    // The new city must hold as many people as the saved one, or matching them by index would give
    // roles and deaths to the wrong survivors.
    ASSERT_EQ(all.size(), saved.roster.size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->npcValue = saved.roster[i].first;
        // Killed through the roster, as in play, and not by setting fields, so that whatever the
        // roster does at a death is done here too.
        if (saved.roster[i].second) roster().killQuenlo(all[i], *saved.roster[i].second);
    }
    fort().setNumFood(saved.food);
    // Food and morale go in after the deaths, so a change that the killing makes to them can't
    // remain.
    fort().setMorale(saved.morale);
    // Title, text and the dead man's name must all agree, so the same survivor was found again by
    // his role.
    EXPECT_EQ(fate(), straightOn);
}

}  // namespace
