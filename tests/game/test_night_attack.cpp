/*
 * Runs the nightly zombie attack against a small hand-made fort and checks who is trained, hurt or
 * killed, what is lost and what is reported. The fixture's build() starts a new game, lays four
 * squares and sets the day directly, so no earlier nights have to be played. Tests then place
 * survivors or a horde, set switches or the random seed, and call
 * ZombieAttackManager::zombiesAttack(). Results are read from squares and survivors, from the
 * report queued in ResultsMenu, and from ZombieAttackMenu::lastAttack. The last test reaches the
 * attack through the driver's end-day command instead.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "haldrune/Config.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ZombieAttackManager.h"
#include "haldrune/events/ZombieMobManager.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/mission/MissionAwayScout.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "test_fort_fixture.h"
#include "testkit/driver.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

class NightAttackTest : public FortTest {
protected:
    // The fort: a police station at (2,2) (defence 15) and a park at (3,2);
    // (4,2) stands next to the park, (6,6) far off.
    MapSquarePtr police, park, front, far;

    // The squares are added before finishMap(), and the day is set last. Without the police
    // station a second park takes its place: the fort still has two fortified squares but loses
    // the station's defence of 15, which brings the danger to 90.
    void build(int day, int zombiesInFront, bool withPolice = true) {
        newGame("Kind of Tough");
        police = square(2, 2, withPolice ? MapSquareType::police : MapSquareType::park, true);
        park = square(3, 2, MapSquareType::park, true);
        front = square(4, 2, MapSquareType::park, false, zombiesInFront);
        far = square(6, 6, MapSquareType::park);
        finishMap();
        fort().day = day;
    }
    // A scout mission to the far square gives a fort with a living survivor but no defender at
    // home.
    QuenloPtr away() {
        auto q = survivor({}, true, "Away Survivor");
        startMission<MissionAwayScout>(far, {q});
        return q;
    }
    ResultPtr attackReport() const {
        for (auto& r : ResultsMenu::results())
            if (r->title() == "Zombie Attack!") return r;
        return nullptr;
    }
};

// The mission count of one idle survivor shows whether the attack ran, since an attack counts as a
// mission for those at home. On day 3 nothing happens, on day 4 the attack is certain, and later a
// draw decides unless a horde stands next to the fort. A won draw still comes to nothing when no
// zombies are around, or too few late in the game.
TEST_F(NightAttackTest, WhetherTheZombiesComeTonight) {
    struct Case {
        const char* name;
        int day, zombies;
        bool hordeNext, drawSucceeds, attacks;
        const char* log;
    } cases[] = {
        {"before the first attack", 3, 10, false, true, false, nullptr},
        {"the first attack is certain, even with nobody to attack", 4, 0, false, false, true, nullptr},
        {"a failed draw", 5, 10, false, false, false, nullptr},
        {"a successful draw", 5, 10, false, true, true, nullptr},
        {"a draw with nobody next to the fort", 5, 0, false, true, false, "No zombies surrounding the city."},
        {"a horde next to the fort", 5, 0, true, false, true, nullptr},
        {"late, with too few to matter", 70, 1, false, true, false,
         "So few zombies the attack would be futile."},
        {"late, with enough", 70, 40, false, true, true, nullptr},
    };
    for (auto& c : cases) {
        build(c.day, c.zombies);
        Config::NOBODY_DIES = true;
        auto q = survivor();
        if (c.hordeNext) square(3, 3, MapSquareType::park)->setHasZombieMob(true);
        if (c.drawSucceeds)
            seedWithFirstDraw(0, 0.1);
        else
            seedWithFirstDraw(0.9, 1);
        clearLog();
        uint64_t draws = drawsOf([] { ZombieAttackManager::zombiesAttack(); });
        EXPECT_EQ(q->numMissions, c.attacks ? 1 : 0) << c.name;
        if (c.log) {
            EXPECT_TRUE(logHas(c.log)) << c.name;
        }
        // Without an attack the draw count is exact: none on day 3, one on the later days. That
        // one is spent even when no zombies turn out to be near. An attack makes further draws, so
        // its count is left unchecked.
        if (!c.attacks) {
            EXPECT_EQ(draws, c.day > 4 ? 1u : 0u) << c.name;
        }
    }
}

// With no zombies around and the police station standing, strength and danger are both 0, so what
// a survivor gains comes from having been a defender. Guard duty earns one mission and 5
// soldiering; the scout is away and earns nothing.
TEST_F(NightAttackTest, AnAttackThatCostsNothingStillTrainsTheDefenders) {
    struct Case {
        bool showAttack;
        bool guards;
        bool queued;
        // How many texts the report can choose from: 8 with a defender, 11 without. The 0 belongs
        // to the case without a report, where the size is not read.
        size_t texts;
    } cases[] = {{true, true, false, 0}, {false, true, true, 8}, {false, false, true, 11}};
    for (auto& c : cases) {
        build(4, 0);
        Player::setShowAttack(c.showAttack);
        auto guard = survivor();
        if (c.guards)
            startMission<MissionPostGuard>(park, {guard});
        else
            startMission<MissionAwayScout>(far, {guard});
        ZombieAttackManager::zombiesAttack();

        EXPECT_EQ(guard->numMissions, c.guards ? 1 : 0);
        EXPECT_EQ(guard->getSkillRaw(Quenlo::SKILL_SOLDIERING), c.guards ? 5 : 0);
        EXPECT_FALSE(guard->dead() || guard->isInjured());
        auto report = attackReport();
        EXPECT_EQ(report != nullptr, c.queued);
        if (report) {
            EXPECT_EQ(report->type, Result::TYPE_ATTACK);
            EXPECT_EQ(report->possibleText.size(), c.texts);
        }
        EXPECT_EQ(ZombieAttackMenu::attacking, c.showAttack);
        if (c.showAttack) {
            EXPECT_EQ(ZombieAttackMenu::lastAttack.strength, 0);
            EXPECT_EQ(ZombieAttackMenu::lastAttack.danger, 0);
            EXPECT_EQ(ZombieAttackMenu::lastAttack.defenders, std::vector<QuenloPtr>{guard});
        }
    }

    // Without any defence the danger is 90, zombies or not.
    build(4, 0, false);
    ZombieAttackManager::zombiesAttack();
    EXPECT_EQ(ZombieAttackMenu::lastAttack.danger, 90);
}

TEST_F(NightAttackTest, AnyoneLivingMayFallIncludingThoseAway) {
    build(4, 10, false);
    Config::EVERYBODY_DIES = true;  // one loss, and no injury survives it
    auto q = away();
    // Read before the attack, which takes 5 off. The expected value stops at 0, so a morale of 3
    // would end at 0.
    int morale = fort().morale();
    ZombieAttackManager::zombiesAttack();

    EXPECT_TRUE(q->dead());
    EXPECT_EQ(q->howDied, "Died during a zombie attack");
    EXPECT_EQ(far->mission(), nullptr) << "the mission he was on is called off";
    auto report = attackReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->killedQuenlos, std::vector<QuenloPtr>{q});
    EXPECT_EQ(fort().morale(), std::max(morale - 5, 0));
    ASSERT_EQ(report->possibleText.size(), 1u);
    auto text = *report->text();
    EXPECT_NE(text.find("Nobody was on guard duty"), std::string::npos) << text;
    EXPECT_NE(text.find(q->quenloName()), std::string::npos) << text;
    EXPECT_EQ(text.find('['), std::string::npos) << text;
    EXPECT_EQ(ZombieAttackMenu::lastAttack.killed, std::vector<QuenloPtr>{q});
}

TEST_F(NightAttackTest, ANearMissInjuresButNeverKills) {
    // No loss rolled; a danger of 90 makes the near miss certain.
    build(4, 10, false);
    Config::NOBODY_DIES = true;
    auto q = away();
    // The near miss strikes when a draw is under danger x 2 / 100. At a danger of 90 that is 1.8,
    // above any draw, so no seed has to be chosen.
    ZombieAttackManager::zombiesAttack();

    EXPECT_FALSE(q->dead());
    EXPECT_TRUE(q->isInjured());
    auto report = attackReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->injuredQuenlos, std::vector<QuenloPtr>{q});
    EXPECT_TRUE(report->killedQuenlos.empty());
    auto text = *report->text();
    EXPECT_NE(text.find(q->quenloName()), std::string::npos) << text;
    EXPECT_EQ(text.find('['), std::string::npos) << text;
}

TEST_F(NightAttackTest, ABreachCostsASquareAndSaysWhich) {
    build(4, 10, false);
    Config::EVERYBODY_DIES = true;  // one loss, and with nobody living it falls on a square
    ZombieAttackManager::zombiesAttack();

    auto report = attackReport();
    ASSERT_TRUE(report);
    ASSERT_EQ(report->squares.size(), 1u);
    auto lost = report->squares.front();
    EXPECT_FALSE(lost->isFortified());
    EXPECT_EQ(fort().fortifiedSquares.size(), 1u);
    EXPECT_EQ(report->getStatChange(Result::STAT_SQUARES), -1);
    EXPECT_EQ(ZombieAttackMenu::lastAttack.lostSquares, report->squares);
    auto text = *report->text();
    EXPECT_NE(text.find(lost->squareName()), std::string::npos) << text;
    EXPECT_EQ(text.find('['), std::string::npos) << text;
}

// The defenders kill each zombie next to the fort with a chance of 100 x
// their kill power over those zombies, the horde left out, at most 15 %.
TEST_F(NightAttackTest, TheKillChanceIsCappedAndCutToAWholePercent) {
    // One survivor has a kill power of 2, so 17 zombies give 100 x 2 / 17 = 11.76, cut to 11; ten
    // survivors give 117.6, capped at 15. A draw of 0.115 would kill if 11.76 were rounded to 12,
    // and one of 0.3 would kill without the cap. In the horde case a draw of 0.05 has to kill,
    // which it would not if the horde swelled the divisor enough.
    struct Case {
        const char* name;
        int survivors, zombies;
        bool horde;
        int percent;
        // A kill draw in [lo, hi) tells this percentage from the wrong one.
        double lo, hi;
    } cases[] = {
        {"11.76 is cut to 11, not rounded", 1, 17, false, 11, 0.11, 0.12},
        {"117 is capped at 15", 10, 17, false, 15, 0.15, 0.5},
        {"the horde does not thin out the kills", 1, 17, true, 11, 0.03, 0.11},
    };
    for (auto& c : cases) {
        const int day = c.horde ? 26 : 4;
        for (uint32_t seed = 1;; ++seed) {
            build(day, c.zombies);
            Config::NOBODY_DIES = true;
            for (int i = 0; i < c.survivors; ++i)
                survivor();
            if (c.horde) square(3, 3, MapSquareType::park)->setHasZombieMob(true);
            ASSERT_EQ(QuenloManager::getKillPower(roster().livingQuenlos), 2 * c.survivors);

            // Draws before the kills: the chance attack after day 4, the
            // near miss, and an injury roll when the near miss strikes.
            std::vector<double> r = drawsAt(seed, c.zombies + 3);
            // Becomes the index of the first kill draw. On day 26 with a near miss it goes 1, 2,
            // 3; on day 4 without one it ends at 1. At most three draws come before the one draw
            // per zombie, so zombies + 3 values are enough.
            size_t first = day > 4 ? 1 : 0;
            double danger = FortUtils::getCustomAttackDanger(ZombieAttackManager::surroundingThreat(),
                                                             fort().defenseValue());
            if (r[first] < danger * 2 / 100) first += 1;
            first += 1;
            int expected = 0, between = 0;
            for (int i = 0; i < c.zombies; ++i) {
                double d = r[first + i];
                if (d < c.percent / 100.0) ++expected;
                if (d >= c.lo && d < c.hi) ++between;
            }
            // Without a draw in the telling range, the right and the wrong percentage would kill
            // the same number, so this seed proves nothing and the next is tried.
            if (between == 0) {
                ASSERT_LT(seed, 1000u) << c.name << ": no telling seed";
                continue;
            }

            ZombieAttackManager::zombiesAttack();
            EXPECT_EQ(front->numZombies(), c.zombies - expected) << c.name << ", seed " << seed;
            break;
        }
    }
}

TEST_F(NightAttackTest, AnAttackWithNobodyNextToTheFortKillsNothing) {
    // No ordinary zombie next to the fort and no defenders: nothing to
    // divide by.
    struct Case {
        const char* name;
        int day;
        bool horde;
    } cases[] = {{"the first attack on day 4", 4, false}, {"a horde alone", 26, true}};
    for (auto& c : cases) {
        build(c.day, 0);
        if (c.horde) square(3, 3, MapSquareType::park)->setHasZombieMob(true);
        Player::setShowAttack(false);
        Config::NOBODY_DIES = true;
        clearLog();
        ZombieAttackManager::zombiesAttack();
        // The attack uses up the horde; in the first case there was none to begin with.
        EXPECT_FALSE(ZombieMobManager::zombieMobSquare()) << c.name;
        auto report = attackReport();
        ASSERT_TRUE(report) << c.name;
        EXPECT_EQ(report->getStatChange(Result::STAT_KILLED_ZOMBIES), 0) << c.name;
        EXPECT_EQ(front->numZombies(), 0) << c.name;
        EXPECT_FALSE(logHas("NaN")) << c.name;
    }
}

}  // namespace

// Through END DAY on a new game: the zombies spread every night, and the
// fourth day brings the first attack, which trains everybody at home.
TEST(NightAttackPlayTest, TheFirstAttackComesOnTheFourthDay) {
    testkit::Harness harness;
    testkit::Driver driver{harness};
    std::ostringstream out;
    ASSERT_TRUE(driver.runLine("newgame seed=11 size=small difficulty=\"Kind of Tough\"", out)) << out.str();
    // Counts are kept per square in the map's order, so a move between squares shows even when the
    // total stays the same.
    auto zombies = [] {
        std::vector<int> counts;
        for (auto& sq : Context::map->allSquares)
            counts.push_back(sq->numZombies());
        return counts;
    };
    // Packs both gains into one number per survivor: 5 soldiering and 1 mission add 5 x 100 + 1 =
    // 501. The two parts stay apart while the mission count is under 100.
    auto soldiering = [] {
        std::vector<int> raw;
        for (auto& q : Context::quenloManager->livingQuenlos)
            raw.push_back(q->getSkillRaw(Quenlo::SKILL_SOLDIERING) * 100 + q->numMissions);
        return raw;
    };
    auto before = soldiering();
    // Two end-day commands bring days 2 and 3; the third one, after the loop, brings day 4.
    for (int day = 2; day <= 3; ++day) {
        auto map = zombies();
        ASSERT_TRUE(driver.runLine("end-day", out)) << out.str();
        EXPECT_NE(zombies(), map) << "day " << day;
        EXPECT_EQ(soldiering(), before) << "no attack on day " << day;
    }
    ASSERT_TRUE(driver.runLine("end-day", out)) << out.str();
    ASSERT_EQ(Context::fort->day, 4);
    auto after = soldiering();
    // The list holds only the living, so the lengths must agree before survivors can be matched by
    // index.
    ASSERT_EQ(after.size(), before.size()) << "nobody fell in this attack";
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i] + 5 * 100 + 1) << "survivor " << i;
    EXPECT_EQ(Config::debugTextString.find("Error while advancing zombies"), std::string::npos);
}
