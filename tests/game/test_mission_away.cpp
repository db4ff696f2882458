#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotCannibalism.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/MissionAway.h"
#include "haldrune/mission/MissionTech.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using fortfixture::FortTest;

// An away kind with no effect of its own.
class TestAway : public MissionAway {
public:
    explicit TestAway(MapSquarePtr square) : MissionAway(std::move(square)) { actionText = "testing"; }
    using MissionAway::doInjuryResult;
    using MissionAway::missionFailed;
};

class MissionAwayTest : public FortTest {
protected:
    MapSquarePtr fortSquare;
    void SetUp() override {
        FortTest::SetUp();
        build();
    }
    void build() {
        fortSquare = square(5, 5, MapSquareType::police, true);
        // Row 2 and two cells below it stay free for the two-cell story squares.
        for (int x = 3; x <= 8; ++x)
            for (int y = 3; y <= 8; ++y)
                if ((x != 5 || y != 5) && !(y == 3 && x >= 7)) square(x, y, MapSquareType::office);
        finishMap();
    }
    MapSquarePtr at(int x, int y) { return Context::map->getMapsquare(x, y); }
    // Started yesterday with a frozen danger, so that the danger stays as set.
    std::shared_ptr<TestAway> running(const MapSquarePtr& sq, const std::vector<QuenloPtr>& crew,
                                      int danger) {
        auto m = startMission<TestAway>(sq, crew);
        m->dangerSaved = danger;
        ++fort().day;
        return m;
    }
};

TEST_F(MissionAwayTest, DangerAddsDistanceZombiesAndFogLessTheCrewsDefence) {
    auto untrained = survivor();
    auto far = at(5, 7);  // two steps from the fort, unscouted
    far->setScouted(false);
    far->setNumZombies(5);
    TestAway m(far);
    m.addQuenlo(untrained);
    EXPECT_EQ(m.dangerRawCalculated(), 37);
    fort().techProgress[MissionTech::TECH_ZOMBIE_STEALTH] = 100;
    EXPECT_EQ(m.dangerRawCalculated(), 29);

    // The zombie term, next to the fort on a scouted square: 5 base less 5 defence.
    auto near = at(5, 6);
    near->setScouted(true);
    TestAway z(near);
    z.addQuenlo(untrained);
    const std::pair<int, int> terms[] = {{0, 0},  {1, 3},  {2, 6},   {3, 9},   {4, 12},  {5, 12},  {6, 15},
                                         {7, 18}, {8, 21}, {10, 24}, {12, 30}, {15, 33}, {20, 45}, {35, 45}};
    for (auto [zombies, term] : terms) {
        near->setNumZombies(zombies);
        EXPECT_EQ(z.dangerRawCalculated(), term) << zombies << " zombies";
    }

    // A crew too small reads 100; a lone selfish-story survivor adds 25; the
    // antivenom strengthens the defence by a tenth.
    near->setNumZombies(0);
    TestAway empty(near);
    EXPECT_EQ(empty.dangerRawCalculated(), 100);
    EXPECT_EQ(empty.danger(), 100);
    auto blackmailer = survivor();
    blackmailer->npcValue = Quenlo::NPC_SELFISH_BLACKMAILER;
    TestAway selfish(near);
    selfish.addQuenlo(blackmailer);
    EXPECT_EQ(selfish.dangerRawCalculated(), 25);
    auto soldier = survivor({{Quenlo::SKILL_SOLDIERING, 20}});
    TestAway guarded(near);
    guarded.addQuenlo(soldier);
    EXPECT_EQ(guarded.dangerRawCalculated(), 5 - 12);
    EXPECT_EQ(guarded.danger(), 0);
    fort().techProgress[MissionTech::TECH_ZOMBIE_ANTIVENOM] = 100;
    EXPECT_EQ(guarded.dangerRawCalculated(), 5 - 13);
}

TEST_F(MissionAwayTest, DangerDecidesTheOneCasualty) {
    // Danger 0 never hurts anyone and scouts the square.
    auto a = survivor(), b = survivor();
    auto target = at(6, 6);
    target->setScouted(false);
    auto safe = running(target, {a, b}, 0);
    safe->finish();
    EXPECT_TRUE(safe->result->killedQuenlos.empty() && safe->result->injuredQuenlos.empty());
    EXPECT_TRUE(target->isScouted());
    EXPECT_EQ(safe->result->title(), "Mision Complete");

    // Danger 100 always hurts exactly one, whatever the losses drawn; two
    // went, so the mission has not failed.
    auto c = survivor(), d = survivor();
    auto risky = running(at(6, 4), {c, d}, 100);  // next to the fort
    risky->finish();
    EXPECT_EQ(risky->result->killedQuenlos.size() + risky->result->injuredQuenlos.size(), 1u);
    EXPECT_EQ(risky->result->title(), "Mision Complete");

    // A lone survivor hurt: the mission failed and the square stays unscouted.
    auto e = survivor();
    auto lonely = at(4, 6);
    lonely->setScouted(false);
    auto alone = running(lonely, {e}, 100);
    alone->finish();
    EXPECT_TRUE(e->dead() || e->isInjured());
    EXPECT_EQ(alone->result->title(), "Mission failed");
    EXPECT_FALSE(lonely->isScouted());
    if (e->dead()) {
        EXPECT_TRUE(e->howDied && e->howDied->find("Killed while testing") != std::string::npos);
    }
}

TEST_F(MissionAwayTest, TheCityHallAndTheHeliportAreAnnouncedOnce) {
    struct Case {
        const char* title;
        MapSquareTypePtr type;
        std::pair<int, int> cells[2];
    } cases[] = {{"City Hall", MapSquareType::cityHall, {{3, 2}, {5, 2}}},
                 {"Heliport", MapSquareType::airport, {{7, 2}, {8, 2}}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto first = square(c.cells[0].first, c.cells[0].second, c.type);
        auto second = square(c.cells[1].first, c.cells[1].second, c.type);
        for (auto& sq : {first, second})
            sq->setScouted(false);
        auto count = [&] {
            return std::count_if(ResultsMenu::results().begin(), ResultsMenu::results().end(),
                                 [&](const ResultPtr& r) { return r->title() == c.title; });
        };
        ResultsMenu::clearResults();
        running(first, {survivor()}, 0)->finish();
        EXPECT_EQ(count(), 1);
        running(first, {survivor()}, 0)->finish();  // scouted now
        EXPECT_EQ(count(), 1);
        // A second city hall is announced too; the heliport only once a game.
        running(second, {survivor()}, 0)->finish();
        EXPECT_EQ(count(), c.type == MapSquareType::cityHall ? 2 : 1);
    }
    EXPECT_TRUE(fort().hasPlot(PlotAirport::SCOUTED_AIRPORT));
}

// The injury texts: which case applies and the size of its pool.
TEST_F(MissionAwayTest, InjuryTextsComeFromOneCaseWithItsPool) {
    struct Case {
        const char* name;
        int crew;  // 1: the injured went alone, so the mission failed
        int danger;
        std::function<void(QuenloPtr&)> prepare;
        bool hospital, antivenom;
        double draw;  // the first draw after the injury, where a chance is asked
        size_t pool;
        bool itemLost;
    } cases[] = {
        {"failed, alone", 1, 30, [](QuenloPtr&) {}, false, false, 0.9, 10, false},
        {"failed, alone, dangerous, untrained", 1, 50, [](QuenloPtr&) {}, false, false, 0.9, 12, false},
        {"not failed", 2, 30, [](QuenloPtr&) {}, false, false, 0.9, 8, false},
        {"not failed, antivenom", 2, 30, [](QuenloPtr&) {}, false, true, 0.9, 11, false},
        {"not failed, at the hospital", 2, 30, [](QuenloPtr&) {}, true, false, 0.9, 11, false},
        {"the wandering dog", 2, 30,
         [](QuenloPtr& q) { Equipment::make(EquipType::DOG_HAPPY, false, q)->properName = "London"; }, false,
         false, 0.9, 1, true},
        {"a dog", 2, 30,
         [](QuenloPtr& q) {
             Equipment::make(EquipType::DOG_HAPPY, false, q)->properName = "Rex";
             // A dog was buried today: the story asks about no other for a while.
             Context::fort->addPlot(PlotCannibalism::EAT_KILLED_DOG_NO);
         },
         false, false, 0.9, 5, true},
        {"a gun lost", 2, 30, [](QuenloPtr& q) { Equipment::make(EquipType::PISTOL, false, q); }, false,
         false, 0.1, 5, true},
        {"a tool lost", 2, 30, [](QuenloPtr& q) { Equipment::make(EquipType::WRENCH, false, q); }, false,
         false, 0.1, 2, true},
        {"a tool kept", 2, 30, [](QuenloPtr& q) { Equipment::make(EquipType::WRENCH, false, q); }, false,
         false, 0.9, 8, false},
        {"the kitten is never lost", 2, 30,
         [](QuenloPtr& q) { Equipment::make(EquipType::KITTEN, false, q); }, false, false, 0.1, 8, false},
        {"an eye, with a gun", 2, 30,
         [](QuenloPtr& q) {
             q->nickName.reset();
             Equipment::make(EquipType::PISTOL, false, q);
         },
         false, false, 0.1, 3, false},
        {"an eye", 2, 30, [](QuenloPtr& q) { q->nickName.reset(); }, false, false, 0.1, 2, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        newGame("Kind of Tough");
        build();
        if (c.hospital) square(4, 5, MapSquareType::hospital, true);
        if (c.antivenom) fort().techProgress[MissionTech::TECH_ZOMBIE_ANTIVENOM] = 100;
        auto q = survivor();
        q->nickName = "Ace";  // no eye lost unless a case takes the nickname away
        c.prepare(q);
        std::vector<QuenloPtr> crew = {q};
        if (c.crew == 2) crew.push_back(survivor());
        auto m = running(at(6, 6), crew, c.danger);
        m->finished = true;
        m->result = std::make_shared<Result>(Result::TYPE_MISSION, "", m->square, std::nullopt, q, crew);
        ASSERT_TRUE(QuenloManager::maybeInjureQuenlo(q, c.danger, m->result, true));
        auto item = q->equipment();
        seedWithFirstDraw(c.draw, c.draw + 0.05);
        m->doInjuryResult();
        EXPECT_EQ(m->result->possibleText.size(), c.pool);
        EXPECT_EQ(!m->result->lostEquipment.empty(), c.itemLost);
        if (c.itemLost) {
            EXPECT_FALSE(Utils::vectorContains(fort().equipment, item));
        }
    }
}

TEST_F(MissionAwayTest, TheHarshSettingPicksEachPairsCoarseOrMildTwin) {
    std::vector<std::string> pools[2];
    for (bool harsh : {false, true}) {
        newGame("Kind of Tough");
        build();
        Player::setHarshLanguage(harsh);
        auto q = survivor();
        q->nickName = "Ace";
        auto m = running(at(6, 6), {q, survivor()}, 30);
        m->finished = true;
        m->result = std::make_shared<Result>(Result::TYPE_MISSION, "", m->square, std::nullopt, q,
                                             std::vector<QuenloPtr>{q});
        ASSERT_TRUE(QuenloManager::maybeInjureQuenlo(q, 30, m->result, true));
        m->doInjuryResult();
        pools[harsh] = m->result->possibleText;
    }
    ASSERT_EQ(pools[0].size(), pools[1].size());
    int differing = 0;
    for (size_t i = 0; i < pools[0].size(); ++i)
        differing += pools[0][i] != pools[1][i];
    EXPECT_EQ(differing, 5);  // the four pairs of a clean outcome and the one always added
    auto coarse = [](const std::vector<std::string>& pool) {
        return std::any_of(pool.begin(), pool.end(), [](const std::string& t) {
            return t.find("damn") != std::string::npos || t.find("hell") != std::string::npos;
        });
    };
    EXPECT_FALSE(coarse(pools[0]));
    EXPECT_TRUE(coarse(pools[1]));
}

}  // namespace
