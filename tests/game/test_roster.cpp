/*
 * Checks the survivor roster: its name and portrait tables, the creation of survivors, injuries
 * and deaths, and the sums that rate a group. The creation tests hang on one shared seeded
 * generator: they fix a seed, run the real code, count the draws it took, and compare the outcome
 * with the same draws worked through by hand. Both the order and the number of draws therefore
 * count as results, and an extra or missing draw shows up even when the value looks right. The
 * later tests build survivors, squares and missions through the fixture and then read the fort's
 * state, its log and the returned lists. Many of them change the roster or the mission list as
 * they go, so the steps inside a test can't be freely reordered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionRecovery.h"
#include "haldrune/mission/MissionTech.h"
#include "platform/display/text_field.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;
using platform::Random;
using Names = std::vector<std::string>;

namespace {

class RosterTest : public FortTest {};

// Copying into a set drops the repeats, so the gap to list.size() is the number of surplus
// entries: 191 male first names with 182 distinct ones leave 9.
size_t distinct(const Names& list) {
    return std::set<std::string>(list.begin(), list.end()).size();
}
int countOf(const Names& list, const std::string& s) {
    return static_cast<int>(std::count(list.begin(), list.end(), s));
}
// Length is measured by utf8Length, so an accented letter isn't counted by its bytes. The
// comparison is strict, so the first of several equally long entries is kept, and lists without
// entries give an empty string.
std::string longest(const std::vector<const Names*>& lists) {
    std::string best;
    for (auto* l : lists)
        for (auto& s : *l)
            if (platform::utf8Length(s) > platform::utf8Length(best)) best = s;
    return best;
}

// ---- the tables ------------------------------------------------------------------------

TEST_F(RosterTest, NameTablesHaveTheirSizes) {
    // Size and distinct count are pinned separately because both affect a draw. An entry is chosen
    // by scaling a draw by the table's size, so adding one name changes what a given seed yields,
    // while a repeated name comes up more often than its neighbours.
    struct Case {
        const char* name;
        const Names& list;
        size_t size, unique;
    } cases[] = {
        {"male first", QuenloManager::MALE_FIRST_NAMES, 191, 182},
        {"female first", QuenloManager::FEMALE_FIRST_NAMES, 145, 139},
        {"nick", QuenloManager::NICK_NAMES, 126, 126},
        {"soldier nick", QuenloManager::SOLDIER_NICK_NAMES, 39, 38},
        {"scientist nick", QuenloManager::SCIENTIST_NICK_NAMES, 10, 10},
        {"eyeless nick", QuenloManager::EYELESS_NICK_NAMES, 8, 8},
        {"last", QuenloManager::LAST_NAMES, 208, 183},
        {"male leader", QuenloManager::MALE_LEADER_FIRST_NAMES, 14, 14},
        {"female leader", QuenloManager::FEMALE_LEADER_FIRST_NAMES, 11, 11},
        {"male soldier", QuenloManager::MALE_SOLDIER_FIRST_NAMES, 11, 11},
        {"female soldier", QuenloManager::FEMALE_SOLDIER_FIRST_NAMES, 7, 7},
        {"male scientist", QuenloManager::MALE_SCIENTIST_FIRST_NAMES, 4, 4},
        {"female scientist", QuenloManager::FEMALE_SCIENTIST_FIRST_NAMES, 5, 5},
        {"titles", QuenloManager::TITLE_NAMES, 52, 52},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.list.size(), c.size) << c.name;
        EXPECT_EQ(distinct(c.list), c.unique) << c.name;
    }
    // The name rules swap first and last names differently for a nickname that starts with "The ",
    // so at least one such entry must exist for that branch to be reachable. Calling rfind with
    // position 0 is a prefix test: it can match at index 0 only.
    EXPECT_TRUE(std::any_of(QuenloManager::NICK_NAMES.begin(), QuenloManager::NICK_NAMES.end(),
                            [](const std::string& n) { return n.rfind("The ", 0) == 0; }));
    // A parsed name must come back as it was saved: no quotes, and first and
    // last names of one word.
    for (auto* list : {&QuenloManager::MALE_FIRST_NAMES, &QuenloManager::FEMALE_FIRST_NAMES,
                       &QuenloManager::LAST_NAMES, &QuenloManager::TITLE_NAMES})
        for (auto& s : *list)
            EXPECT_EQ(s.find_first_of("\" "), std::string::npos) << s;
}

// A full name's length is the sum of its parts' lengths and its fixed quotes
// and blanks, so a name made of one entry and the longest entries of the
// other two parts is the longest that entry can be in. Checking that for
// every entry of every table covers every combination, the swapped forms
// (which reorder the same parts) included.
TEST_F(RosterTest, EveryNameTheTablesCanMakeFitsIn25Characters) {
    std::vector<const Names*> firsts = {
        &QuenloManager::MALE_FIRST_NAMES,           &QuenloManager::FEMALE_FIRST_NAMES,
        &QuenloManager::MALE_LEADER_FIRST_NAMES,    &QuenloManager::FEMALE_LEADER_FIRST_NAMES,
        &QuenloManager::MALE_SOLDIER_FIRST_NAMES,   &QuenloManager::FEMALE_SOLDIER_FIRST_NAMES,
        &QuenloManager::MALE_SCIENTIST_FIRST_NAMES, &QuenloManager::FEMALE_SCIENTIST_FIRST_NAMES};
    std::vector<const Names*> nicks = {&QuenloManager::NICK_NAMES, &QuenloManager::SOLDIER_NICK_NAMES,
                                       &QuenloManager::SCIENTIST_NICK_NAMES,
                                       &QuenloManager::EYELESS_NICK_NAMES};
    std::vector<const Names*> lasts = {&QuenloManager::LAST_NAMES};
    // These three stand in for the worst case. Each loop below varies one part over its tables and
    // holds the other two at their longest, which needs a sum of table sizes instead of their
    // product.
    std::string f = longest(firsts), n = longest(nicks), l = longest(lasts);
    auto fits = [](const std::string& name) {
        return platform::utf8Length(name) <= QuenloManager::MAX_NAME_LENGTH;
    };
    for (auto* list : firsts)
        for (auto& first : *list)
            EXPECT_TRUE(fits(Quenlo::makeQuenloName(first, n, l))) << first;
    for (auto* list : nicks)
        for (auto& nick : *list)
            EXPECT_TRUE(fits(Quenlo::makeQuenloName(f, nick, l))) << nick;
    for (auto& last : QuenloManager::LAST_NAMES)
        EXPECT_TRUE(fits(Quenlo::makeQuenloName(f, n, last))) << last;
    // Confirms the premise of the loops above. The 4 is two quotes and two blanks: Bo "Hex" Roan
    // is 2 + 3 + 4 letters plus 4, which makes 13.
    EXPECT_EQ(platform::utf8Length(Quenlo::makeQuenloName(f, n, l)),
              platform::utf8Length(f) + platform::utf8Length(n) + platform::utf8Length(l) + 4);
}

TEST_F(RosterTest, PortraitTablesHaveTheirSizesAndSchemes) {
    EXPECT_EQ(Quenlo::FACES_MALE.size(), 38u);
    EXPECT_EQ(distinct(Quenlo::FACES_MALE), 38u);
    EXPECT_EQ(Quenlo::FACES_FEMALE.size(), 15u);
    EXPECT_EQ(distinct(Quenlo::FACES_FEMALE), 15u);
    EXPECT_EQ(Quenlo::HAIR_MALE.size(), 9u);
    EXPECT_EQ(distinct(Quenlo::HAIR_MALE), 9u);
    // The position matters as well as the value: LooksRepeatOnlyOnceATableIsUsedUp walks every
    // entry but the last and counts on "none" being the one left over.
    EXPECT_EQ(Quenlo::HAIR_MALE.back(), "none");
    EXPECT_EQ(Quenlo::HAIR_FEMALE.size(), 13u);
    EXPECT_EQ(distinct(Quenlo::HAIR_FEMALE), 13u);
    EXPECT_EQ(countOf(Quenlo::HAIR_FEMALE, "none"), 0);
    for (auto& s : Quenlo::FACES_MALE)
        EXPECT_EQ(s.rfind("face", 0), 0u) << s;
    for (auto& s : Quenlo::FACES_FEMALE)
        EXPECT_EQ(s.rfind("femaleface", 0), 0u) << s;
    for (auto& s : Quenlo::HAIR_FEMALE)
        EXPECT_EQ(s.rfind("femalehair", 0), 0u) << s;

    EXPECT_EQ(Quenlo::ACCESSORIES_MALE.size(), 51u);
    EXPECT_EQ(Quenlo::ACCESSORIES_FEMALE.size(), 46u);
    // The repeats act as weights for a uniform pick: 18 of 51 entries are "none", about 35
    // percent. The counts listed here add up to 51, so together with the size check they leave no
    // room for any other label.
    std::pair<const char*, int> male[] = {{"none", 18},
                                          {"accessoryglassesround", 9},
                                          {"accessoryglassessquare", 9},
                                          {"accessorycross", 3},
                                          {"accessoryglassessun", 3},
                                          {"accessoryhatbaseball", 3},
                                          {"accessoryhatmilitary", 2},
                                          {"accessoryskimask", 2},
                                          {"accessoryhatshemagh", 1},
                                          {"accessorygasmask", 1}};
    for (auto [label, n] : male)
        EXPECT_EQ(countOf(Quenlo::ACCESSORIES_MALE, label), n) << label;
    // These add up to 46, the size of the female table, so here too an unlisted label would break
    // one of the checks.
    std::pair<const char*, int> female[] = {{"none", 15},
                                            {"femaleaccessoryglassesround", 9},
                                            {"femaleaccessoryglassessquare", 9},
                                            {"accessorycross", 3},
                                            {"femaleaccessoryglassessun", 3},
                                            {"femaleaccessoryhatbaseball", 3},
                                            {"femaleaccessoryhatmilitary", 2},
                                            {"femaleaccessoryhatshemagh", 1},
                                            {"femaleaccessorygasmask", 1}};
    for (auto [label, n] : female)
        EXPECT_EQ(countOf(Quenlo::ACCESSORIES_FEMALE, label), n) << label;
    // Ten and nine are the numbers of different labels in the two weighted lists above, "none"
    // included.
    EXPECT_EQ(Quenlo::ACCESSORIES_MALE_UNIQUE.size(), 10u);
    EXPECT_EQ(Quenlo::ACCESSORIES_FEMALE_UNIQUE.size(), 9u);
    EXPECT_EQ(Quenlo::HAIR_COLLISIONS_MALE.size(), 12u);
    EXPECT_EQ(distinct(Quenlo::HAIR_COLLISIONS_MALE), 11u);
    EXPECT_EQ(Quenlo::HAIR_COLLISIONS_FEMALE.size(), 10u);
}

// ---- creation ----------------------------------------------------------------------------

// The rules of a random name, read straight off a run of draws.
struct NameRules {
    // The generator's output for one seed, fetched beforehand. It is read through at(), so a walk
    // that needs more draws than were fetched throws instead of reading past the end.
    std::vector<double> r;
    // Index of the next unused draw, and so also the number used so far. The tests compare it with
    // the draws the real code took.
    size_t at = 0;
    // Uses up one draw whatever the answer. The comparison is strict: for 1 in 5, a draw of 0.19
    // succeeds and 0.2 does not.
    bool chance(double a, double b) { return r.at(at++) < a / b; }
    // A list of one entry is answered without a draw, which changes the count. Otherwise the draw
    // is scaled to an index and rounded down: 0.5 over 39 entries gives 19.5, so entry 19. Draws
    // below 1 keep the index inside the list.
    std::optional<std::string> pick(const Names& list) {
        if (list.size() == 1) return list[0];
        return list[static_cast<size_t>(std::floor(r.at(at++) * static_cast<double>(list.size())))];
    }
    // everyPartTaken: the roster already uses every part that can be drawn.
    std::string name(const std::string& skill, bool male, bool everyPartTaken = false) {
        using QM = QuenloManager;
        bool soldier = skill == "Soldiering", science = skill == "Science", leading = skill == "Leading";
        int tries = 1;
        while (true) {
            // The general roll is made even when a skill's own roll overwrites it straight after.
            // The first answer is thrown away but its draw is spent, so leaving out the seemingly
            // useless call would shift every later decision. A soldier spends two draws on each of
            // nick, first and last.
            bool nick = chance(1, 5), first, last;
            if (soldier) nick = chance(1, 3);
            if (science || leading) nick = chance(1, 7);
            first = chance(4, 5);
            if (science || leading) first = chance(9, 10);
            if (soldier) first = chance(3, 5);
            last = chance(4, 5);
            if (science || leading) last = chance(9, 10);
            // Short-circuiting decides the number of draws: a man takes none here, and a woman who
            // comes out plain skips the two rolls below. A woman who is no soldier ends up plain
            // with 4/5 + 1/5 x 3/4, or 95 percent, while for a male soldier it is 50 percent.
            bool plain = !male && chance(4, 5);
            if (!plain && !soldier) plain = chance(3, 4);
            if (!plain && soldier) plain = chance(1, 2);
            // A plain name is first and last without a nickname, whatever the three rolls above
            // said. Their draws stay spent.
            if (plain) {
                first = last = true;
                nick = false;
            }
            std::optional<std::string> n, f, l;
            // The 1 in 3 roll happens only for a skill that has its own nicknames. When it fails,
            // the general table is used, at the cost of that one extra draw.
            if (nick)
                n = soldier && chance(1, 3)   ? pick(QM::SOLDIER_NICK_NAMES)
                    : science && chance(1, 3) ? pick(QM::SCIENTIST_NICK_NAMES)
                                              : pick(QM::NICK_NAMES);
            if (first) {
                // A first name from a skill's own table forces a last name too, even if the roll
                // for one failed. For that reason the last name must be picked after this block.
                if (leading && chance(1, 3))
                    f = pick(male ? QM::MALE_LEADER_FIRST_NAMES : QM::FEMALE_LEADER_FIRST_NAMES), last = true;
                else if (soldier && chance(1, 3))
                    f = pick(male ? QM::MALE_SOLDIER_FIRST_NAMES : QM::FEMALE_SOLDIER_FIRST_NAMES),
                    last = true;
                else if (science && chance(1, 3))
                    f = pick(male ? QM::MALE_SCIENTIST_FIRST_NAMES : QM::FEMALE_SCIENTIST_FIRST_NAMES),
                    last = true;
                else
                    f = pick(male ? QM::MALE_FIRST_NAMES : QM::FEMALE_FIRST_NAMES);
            }
            if (last) l = pick(QM::LAST_NAMES);
            // All three parts can fail their rolls. The name is then started afresh with the
            // following draws, and the count of tries goes back to 1.
            if (!n && !f && !l) {
                tries = 1;
                continue;
            }
            // With a nickname that has no "The " in it, a lone first name moves to the last-name
            // slot. The next line does the reverse for a nickname that begins with "The ": a lone
            // last name moves to the front. The two conditions exclude each other, so a name can't
            // be swapped there and back.
            if (n && n->find("The ") == std::string::npos && f && !l) std::swap(f, l);
            if (n && n->rfind("The ", 0) == 0 && !f && l) std::swap(f, l);
            // Stands for the rejection of a name whose parts are in use. The count starts at 1 and
            // goes up with each rejection, so four names are turned down and the fifth is accepted
            // as it is. Each rejected name has already used its draws.
            if (everyPartTaken && tries < 5) {
                ++tries;
                continue;
            }
            return Quenlo::makeQuenloName(f, n, l);
        }
    }
};

// Covers 6 skills, 2 genders and 60 seeds, 720 names in all. "none" and the skills without special
// tables run through the general branches.
TEST_F(RosterTest, RandomNamesTakeTheirDrawsInOrder) {
    for (const char* skill : {"Leading", "Soldiering", "Scavenging", "Building", "Science", "none"})
        for (bool male : {true, false})
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                SCOPED_TRACE(std::string(skill) + (male ? " man, seed " : " woman, seed ") +
                             std::to_string(seed));
                // The draws are fetched first, and nothing reseeds before getRandomName runs. The
                // comparison therefore relies on drawsAt leaving the generator at the start of
                // that seed's run.
                NameRules rules{drawsAt(seed, 400)};
                std::string expected = rules.name(skill, male);
                std::string name;
                // Comparing the count as well catches a change that happens to give the same name
                // but would put whatever is drawn next out of step.
                EXPECT_EQ(drawsOf([&] { name = QuenloManager::getRandomName(skill, male); }), rules.at);
                EXPECT_EQ(name, expected);
            }
}

TEST_F(RosterTest, AFifthNameIsTakenWhenEveryPartIsInUse) {
    // Every part is stored as some survivor's first name, nicknames and last names included, so a
    // part has to count as taken whichever slot it sits in. The first-name tables of the skills
    // aren't listed, but a name drawn from one also carries a last name, and those are all in use.
    for (auto* list :
         {&QuenloManager::MALE_FIRST_NAMES, &QuenloManager::FEMALE_FIRST_NAMES, &QuenloManager::NICK_NAMES,
          &QuenloManager::SOLDIER_NICK_NAMES, &QuenloManager::SCIENTIST_NICK_NAMES,
          &QuenloManager::LAST_NAMES, &QuenloManager::TITLE_NAMES})
        for (auto& part : *list) {
            auto q = survivor();
            q->firstName = part;
        }
    for (uint32_t seed : {3u, 11u, 29u}) {
        // More draws are fetched than for a single name, since five tries have to fit.
        NameRules rules{drawsAt(seed, 600)};
        std::string expected = rules.name("Soldiering", true, true);
        std::string name;
        EXPECT_EQ(drawsOf([&] { name = QuenloManager::getRandomName("Soldiering", true); }), rules.at);
        EXPECT_EQ(name, expected);
    }
}

// Skill, value, gender, name, accessory, face, hair, then the split of a
// "none" value over two skills.
TEST_F(RosterTest, ARandomSurvivorTakesItsDrawsInOrder) {
    newGame("Pretty Easy");
    fort().day = 21;
    // The look of this survivor is what the two removals further down take out of the tables,
    // "faceround" and "hairbuzz".
    survivor();  // a roster with a face and hair in use
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE(seed);
        Random::setCurrentSeed(seed);
        uint64_t before = Random::drawCount();
        // The final false keeps the new survivor off the roster. If each were added, their faces
        // and hair would count as in use and the later seeds would choose from shorter lists than
        // the ones rebuilt below.
        auto q = QuenloManager::createAndAddQuenlo(std::nullopt, -1, std::nullopt, std::nullopt, false);
        uint64_t taken = Random::drawCount() - before;

        // Going back to the same seed replays the same draws. The calls that follow must stay in
        // the order in which creation makes them, or each would receive a draw meant for another.
        Random::setCurrentSeed(seed);
        before = Random::drawCount();
        std::string skill = DifficultyManager::pickFoundQuenloSkill();
        int value = DifficultyManager::pickFoundQuenloSkillValue();
        bool male = Utils::getRandChance(2, 3);
        std::string name = QuenloManager::getRandomName(skill, male);
        auto accessory = Utils::pickRandom(male ? Quenlo::ACCESSORIES_MALE : Quenlo::ACCESSORIES_FEMALE);
        // Both lines make copies, so that the removals below leave the shared tables whole for the
        // other seeds and tests.
        auto faces = male ? Quenlo::FACES_MALE : Quenlo::FACES_FEMALE;
        auto hairs = male ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE;
        Utils::removeFromVector(std::string("faceround"), faces);
        Utils::removeFromVector(std::string("hairbuzz"), hairs);
        auto face = Utils::pickRandom(faces);
        auto hair = Utils::pickRandom(hairs);
        std::map<std::string, int> raw;
        if (skill == "none") {
            // The first pick gets the larger half of an odd value: 7 splits into 4 and 3. Both
            // picks may land on the same skill, so the halves are added, not assigned, and that
            // skill then holds the full 7.
            raw[*Utils::pickRandom(Quenlo::SKILLS)] += value - value / 2;
            raw[*Utils::pickRandom(Quenlo::SKILLS)] += value / 2;
        } else {
            raw[skill] = value;
        }
        EXPECT_EQ(taken, Random::drawCount() - before);
        EXPECT_EQ(q->isMale, male);
        EXPECT_EQ(q->quenloName(), name);
        EXPECT_EQ(q->accessory, accessory);
        EXPECT_EQ(q->face, face);
        EXPECT_EQ(q->hair, hair);
        std::string job = Quenlo::getJobName(skill);
        std::transform(job.begin(), job.end(), job.begin(), ::tolower);
        EXPECT_EQ(q->outfit, job);
        for (auto& s : Quenlo::SKILLS)
            EXPECT_EQ(q->getSkillRaw(s), raw[s]) << s;
    }
    EXPECT_EQ(roster().allQuenlos.size(), 1u);  // none of them was added
}

TEST_F(RosterTest, GivenValuesTakeNoDraws) {
    Random::setCurrentSeed(5);
    uint64_t draws = drawsOf([] { QuenloManager::createAndAddQuenlo("Building", 30, "Ada Vale", false); });
    // the accessory, the face and the hair
    EXPECT_EQ(draws, 3u);
    auto q = roster().allQuenlos.back();
    EXPECT_EQ(q->quenloName(), "Ada Vale");
    EXPECT_EQ(q->getSkillValue("Building"), 30);
    EXPECT_EQ(q->outfit, "builder");
    EXPECT_EQ(q->quenloId, 2);
}

TEST_F(RosterTest, LooksRepeatOnlyOnceATableIsUsedUp) {
    // Eight men with every hair but "none": the ninth is bald, with no draw for his hair.
    for (size_t i = 0; i + 1 < Quenlo::HAIR_MALE.size(); ++i)
        QuenloManager::createAndAddQuenloSet("Building", 10, "Bo Vale", true, Quenlo::FACES_MALE[i],
                                             Quenlo::HAIR_MALE[i], "none", "builder", std::nullopt);
    // After the eight men, "none" is the one hair not in use. A choice from a single entry costs
    // no draw, hence two draws instead of three.
    Random::setCurrentSeed(9);
    uint64_t draws = drawsOf([] { QuenloManager::createAndAddQuenlo("Building", 10, "Bo Vale", true); });
    auto ninth = roster().allQuenlos.back();
    EXPECT_EQ(ninth->hair, "none");
    EXPECT_EQ(draws, 2u);  // accessory and face
    std::set<std::string> faces;
    for (auto& q : roster().allQuenlos)
        faces.insert(q->face);
    // The first eight men took the first eight faces, so nine different ones show that the ninth
    // man's face was drawn from those not in use.
    EXPECT_EQ(faces.size(), 9u);

    // Every hair is in use now: the pick is over the whole table again.
    Random::setCurrentSeed(9);
    draws = drawsOf([] { QuenloManager::createAndAddQuenlo("Building", 10, "Bo Vale", true); });
    EXPECT_EQ(draws, 3u);
    EXPECT_TRUE(Utils::vectorContains(Quenlo::HAIR_MALE, roster().allQuenlos.back()->hair));
}

// ---- hurting ---------------------------------------------------------------------------------

TEST_F(RosterTest, WhoGetsHurtSparesTheLeaderAndTheUnhurtable) {
    auto home = square(2, 3, MapSquareType::burbs, true);
    auto leader = survivor();
    leader->npcValue = Quenlo::NPC_MAIN_LEADER;
    auto writer = survivor();
    writer->npcValue = Quenlo::NPC_EMBRACE_WRITER;
    auto other = survivor(), dead = survivor(), hurt = survivor();
    dead->setDead(true);
    startMission<MissionRecovery>(home, {hurt});

    // The draw count sits beside the expected survivor because it shows how the choice was made:
    // when the leader is the last one left who can be hurt, he is returned without any draw.
    struct Case {
        const char* what;
        std::vector<QuenloPtr> list;
        QuenloPtr expected;
        uint64_t draws;
    } cases[] = {
        {"only the leader can be hurt", {leader, writer, dead, hurt}, leader, 0},
        {"the leader and one other", {leader, other}, other, 1},
        {"nobody can be hurt", {writer, dead, hurt}, nullptr, 0},
        {"nobody at all", {}, nullptr, 0},
    };
    for (auto& c : cases) {
        QuenloPtr picked;
        EXPECT_EQ(drawsOf([&] { picked = QuenloManager::pickQuenloToHurt(c.list); }), c.draws) << c.what;
        EXPECT_EQ(picked, c.expected) << c.what;
    }

    clearLog();
    // Three are asked for, but the writer can't be hurt, so two come back and the shortage is
    // logged. The order matters too: the leader follows once the others are used up.
    auto two = QuenloManager::pickQuenlosToHurt(3, {leader, other, writer});
    EXPECT_EQ(two, (std::vector<QuenloPtr>{other, leader}));
    EXPECT_TRUE(logHas("Can't hurt as many quenlos as we wanted to"));
}

TEST_F(RosterTest, InjuryChanceComesFromBaseDangerAndSkill) {
    // "Kind of Tough": 33 + 50/3 + 60/3, about 69.67 percent.
    auto farm = square(2, 3, MapSquareType::farm, true);
    auto q = survivor({{"Soldiering", 60}});
    // The two ranges lie just below and just above the limit of 0.69667, so a small shift in the
    // formula would fail one of the checks. A draw under the limit injures.
    seedWithFirstDraw(0.6960, 0.6966);
    EXPECT_TRUE(QuenloManager::maybeInjureQuenlo(q, 50));
    EXPECT_TRUE(q->isInjured());
    EXPECT_EQ(q->mission()->square, farm);

    auto r = survivor({{"Soldiering", 60}});
    // Frees the farm, the one reclaimed square. With a recovery still on it no other could start,
    // and the false expected below would then say nothing about the roll.
    fort().missions.clear();
    seedWithFirstDraw(0.6968, 0.6975);
    EXPECT_FALSE(QuenloManager::maybeInjureQuenlo(r, 50));
    EXPECT_TRUE(r->isIdle());

    // Danger 100 and no skill: the base alone.
    auto novice = survivor();
    seedWithFirstDraw(0.3290, 0.3299);
    EXPECT_TRUE(QuenloManager::maybeInjureQuenlo(novice, 100));
    // The farm has to be free again for the same reason, so that the refusal comes from the roll
    // alone.
    fort().missions.clear();
    seedWithFirstDraw(0.3301, 0.3310);
    EXPECT_FALSE(QuenloManager::maybeInjureQuenlo(novice, 100));
}

TEST_F(RosterTest, InjuredSurvivorsRecoverOnAHospitalFirst) {
    auto home = square(2, 2, MapSquareType::burbs, true);
    auto office = square(2, 3, MapSquareType::office, true);
    auto hospital = square(3, 2, MapSquareType::hospital, true);
    auto motel = square(3, 3, MapSquareType::motel, true);
    // The squares were made in another order, so creation order can't explain the result. Each
    // recovery keeps its square busy, which pushes the next survivor on to the next choice in this
    // list.
    std::vector<MapSquarePtr> expected = {hospital, home, motel, office};
    for (auto& where : expected) {
        auto q = survivor();
        // With the last argument true the outcome doesn't hang on a roll, so no seed is set here.
        ASSERT_TRUE(QuenloManager::maybeInjureQuenlo(q, 0, nullptr, true));
        EXPECT_EQ(q->mission()->square, where);
    }
    // Every reclaimed square busy: no recovery can start, and the caller kills.
    auto away = survivor();
    auto park = square(4, 4, MapSquareType::park);
    auto mission = startMission<Mission>(park, {away});
    clearLog();
    EXPECT_FALSE(QuenloManager::maybeInjureQuenlo(away, 0, nullptr, true));
    EXPECT_TRUE(logHas("Couldn't find a square to start an injury mission on, havta kill him"));
    // A recovery that finds no square must leave the survivor's current mission as it was, so the
    // search has to succeed before that mission is given up.
    EXPECT_EQ(away->mission(), mission);
    EXPECT_FALSE(mission->finished);
}

TEST_F(RosterTest, AnInjuryIsRecordedAndTheMissionLeftAsInjured) {
    auto hospital = square(3, 2, MapSquareType::hospital, true);
    auto park = square(4, 4, MapSquareType::park);
    fort().setMorale(50);
    auto q = survivor();
    auto dog = Equipment::make(EquipType::DOG_SMALL, false, q);
    auto scavenging = startMission<Mission>(park, {q});
    auto report = std::make_shared<Result>(Result::TYPE_MISSION, "Trouble", park);

    // A dog holder needs no roll.
    EXPECT_EQ(drawsOf([&] { EXPECT_TRUE(QuenloManager::maybeInjureQuenlo(q, 100, report)); }), 1u);
    EXPECT_TRUE(scavenging->finished);  // he was its last member; the one draw is its report's text
    // The cast gives null if he is on any other kind of mission, and the ASSERT then stops the
    // test before the pointer is used.
    auto recovery = std::dynamic_pointer_cast<MissionRecovery>(q->mission());
    ASSERT_TRUE(recovery);
    EXPECT_EQ(recovery->square, hospital);
    EXPECT_EQ(report->injuryMission, recovery);
    EXPECT_EQ(report->injuredQuenlos, std::vector<QuenloPtr>{q});
    EXPECT_EQ(report->getStatChange(Result::STAT_INJURED_QUENLOS), 1);
    EXPECT_EQ(fort().morale(), 45);
    EXPECT_EQ(recovery->daysRequired(), 2);
    EXPECT_EQ(hospital->safeUntilDay, fort().day);
    EXPECT_EQ(recovery->startDay, fort().day);
    EXPECT_TRUE(Utils::vectorContains(fort().missions, std::static_pointer_cast<Mission>(recovery)));

    // Injured already, and the story roles that are never injured.
    EXPECT_FALSE(QuenloManager::maybeInjureQuenlo(q, 0, nullptr, true));
    for (const std::string& role :
         {Quenlo::NPC_SELFISH_DISCOVERER, Quenlo::NPC_SELFISH_BLACKMAILER, Quenlo::NPC_CURE_SCIENTIST,
          Quenlo::NPC_CURE_ASSISTANT, Quenlo::NPC_EMBRACE_WRITER}) {
        auto npc = survivor();
        npc->npcValue = role;
        EXPECT_FALSE(QuenloManager::maybeInjureQuenlo(npc, 0, nullptr, true)) << role;
        EXPECT_TRUE(npc->isIdle());
    }
}

TEST_F(RosterTest, DeathKeepsTheRecordAndFreesTheItem) {
    // False makes her a woman, and this is what turns "[his]" into "her" in the recorded cause of
    // death.
    auto q = survivor({}, false, "Ada Vale");
    auto gun = Equipment::make(EquipType::PISTOL, false, q);
    fort().equipment.push_back(gun);
    roster().killQuenlo(q, "Bitten while scouting with [his] friends.");
    EXPECT_TRUE(q->dead());
    EXPECT_EQ(q->howDied, "Bitten while scouting with her friends.");
    EXPECT_TRUE(roster().livingQuenlos.empty());
    EXPECT_EQ(roster().allQuenlos, std::vector<QuenloPtr>{q});
    EXPECT_EQ(roster().deadQuenlos(), std::vector<QuenloPtr>{q});
    EXPECT_FALSE(gun->equipped());
    EXPECT_EQ(q->equipment(), nullptr);
    // The pistol was on the fort's list before she died, so it must still be there exactly once:
    // death takes it from her hands but neither removes it nor adds it again.
    EXPECT_EQ(fort().equipment, std::vector<EquipmentPtr>{gun});

    // Killing him again is logged and goes ahead.
    clearLog();
    roster().killQuenlo(q, "");
    EXPECT_TRUE(logHas("Tried to kill a dead quenlo. Going ahead."));
    EXPECT_TRUE(logHas("how did this quenlo die?"));
    // The second kill replaces the cause recorded by the first.
    EXPECT_EQ(q->howDied, "Unknown causes");

    auto scientist = survivor();
    scientist->npcValue = Quenlo::NPC_CURE_SCIENTIST;
    clearLog();
    roster().killQuenlo(scientist, "Eaten");
    EXPECT_FALSE(scientist->dead());
    EXPECT_TRUE(logHas("Tried to kill an npc at the wrong time."));
    // The third argument overrides the protection of this role, so the same call now goes through.
    roster().killQuenlo(scientist, "Eaten", true);
    EXPECT_TRUE(scientist->dead());
}

// ---- picking and valuing groups ------------------------------------------------------------

TEST_F(RosterTest, TheMostSeniorSpeaksForAGroup) {
    auto home = square(2, 3, MapSquareType::burbs, true);
    auto leader = survivor({{"Leading", 10}});
    leader->npcValue = Quenlo::NPC_MAIN_LEADER;
    auto expert = survivor({{"Science", 100}, {"Building", 80}});
    auto writer = survivor({{"Science", 100}});
    writer->npcValue = Quenlo::NPC_EMBRACE_WRITER;
    auto a = survivor({{"Building", 21}}), b = survivor({{"Building", 20}}),
         hurt = survivor({{"Science", 100}});
    startMission<MissionRecovery>(home, {hurt});

    // Half of the summed skills counts, plus 100 for the main leader: the expert has (100 + 80) /
    // 2 = 90, the leader 10 / 2 + 100 = 105.
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({expert, leader}), leader);  // 5 + 100 against 90
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({expert, leader}, false, nullptr, true), expert);
    // By skill the writer would win with 50 against 10, but the role brings the score down to 0.
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({writer, a}), a);
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({b, a}), b);  // 10 each: the earlier wins
    // An injured survivor is passed over unless the second argument is true. The third argument
    // names someone to leave out, and null comes back if nobody else remains.
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({hurt, a}), a);
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({hurt, a}, true), hurt);
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({a}, false, a), nullptr);
    // Once this plot is set the main leader scores 0 as well, losing both the bonus and the
    // skills, so even a score of 10 beats him.
    fort().addPlot(PlotSelfish::DISCOVERER_TALKED);
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({leader, writer}), leader);  // 0 against 0
    EXPECT_EQ(QuenloManager::findSeniorQuenlo({leader, a}), a);
}

TEST_F(RosterTest, DefenceAndKillPowerAreWholeThirds) {
    auto three = [&](int soldiering) {
        return std::vector<QuenloPtr>{survivor({{"Soldiering", soldiering}}),
                                      survivor({{"Soldiering", soldiering}}),
                                      survivor({{"Soldiering", soldiering}})};
    };
    // Power 5 each: 3 x (5 + 10/3) is 25 exactly, 3 x (2 + 10/3) is 16.
    auto fives = three(8);
    ASSERT_EQ(Quenlo::getDiminishingPower(8), 5);
    // Rounding must wait until the thirds are summed. Rounded for each survivor, 5 + 3 and 2 + 3
    // would give only 24 and 15.
    EXPECT_EQ(QuenloManager::getDefenseValue(fives), 25);
    EXPECT_EQ(QuenloManager::getKillPower(fives), 16);

    auto rookie = survivor(), veteran = survivor({{"Soldiering", 100}});
    EXPECT_EQ(QuenloManager::getDefenseValue({rookie}), 5);
    EXPECT_EQ(QuenloManager::getDefenseValue({veteran}), 25);
    EXPECT_EQ(QuenloManager::getDefenseValue({}), 0);
    EXPECT_EQ(QuenloManager::getKillPower({rookie}), 2);
    EXPECT_EQ(QuenloManager::getKillPower({veteran}), 22);
    // With scavenging, half of it (rounded down) joins the soldiering first.
    auto scout = survivor({{"Soldiering", 5}, {"Scavenging", 11}});
    EXPECT_EQ(QuenloManager::getDefenseValue({scout}), 7);        // power 3: 5 + 2
    EXPECT_EQ(QuenloManager::getDefenseValue({scout}, true), 9);  // power of 10 is 6: 5 + 4

    fort().techProgress[MissionTech::TECH_ZOMBIE_VITALS] = 100;
    // Both results are a quarter higher, rounded down: 22 becomes 27.5 and so 27, and 16 becomes
    // 20.
    EXPECT_EQ(QuenloManager::getKillPower({veteran}), 27);
    EXPECT_EQ(QuenloManager::getKillPower(fives), 20);
}

TEST_F(RosterTest, BuildersSaveDaysBySteps) {
    // Each pair of entries sits on either side of a step, at 10, 30, 70 and 110.
    std::pair<int, int> table[] = {{9, 0}, {10, 1}, {29, 1}, {30, 2}, {69, 2}, {70, 3}, {109, 3}, {110, 4}};
    for (auto [building, saved] : table) {
        // Splitting the skill over two builders shows that the sum is what counts. At 70 each has
        // 35, which alone would save 2 days; added per builder that would be 4, not 3.
        auto a = survivor({{"Building", building / 2}}),
             b = survivor({{"Building", building - building / 2}});
        EXPECT_EQ(QuenloManager::getBuildDaysMinus({a, b}), saved) << building;
    }
}

TEST_F(RosterTest, GroupsHousingAndNameLists) {
    auto leaderA = survivor({{"Leading", 10}}, true, "Ada Vale");
    auto soldier = survivor({{"Soldiering", 35}}, true, "Bo \"Hex\" Roan");
    auto nobody = survivor({{"Science", 9}}, true, "Cal Orr");
    auto park = square(4, 4, MapSquareType::park);
    startMission<Mission>(park, {soldier});
    // Ten points put a survivor in a skill's group, and the 9 in Science fall short, so the third
    // one is listed as having no skill. A soldier on a mission still counts as a soldier but not
    // as an idle one.
    EXPECT_EQ(roster().leaders(), std::vector<QuenloPtr>{leaderA});
    EXPECT_EQ(roster().soldiers(), std::vector<QuenloPtr>{soldier});
    EXPECT_TRUE(roster().idleSoldiers().empty());
    EXPECT_EQ(QuenloManager::getLivingQuenlosWithSkill(std::nullopt, roster().livingQuenlos),
              std::vector<QuenloPtr>{nobody});
    // Ten points make a level and the rest is dropped: 35 gives 3.
    EXPECT_EQ(roster().totalLevels("Soldiering"), 3);

    // "Kind of Tough": 8 houses and no housing square.
    EXPECT_EQ(roster().quenloSlotsAvail(), 5);
    for (int i = 0; i < 6; ++i)
        survivor();
    EXPECT_EQ(roster().quenloSlotsAvail(), 0);

    EXPECT_EQ(QuenloManager::listQuenloNames({}), "");
    EXPECT_EQ(QuenloManager::listQuenloNames({leaderA}), "Ada Vale");
    EXPECT_EQ(QuenloManager::listQuenloNames({leaderA, soldier}), "Ada Vale and Bo \"Hex\" Roan");
    EXPECT_EQ(QuenloManager::listQuenloNames({leaderA, soldier, nobody}),
              "Ada Vale, Bo \"Hex\" Roan, and Cal Orr");
    EXPECT_EQ(roster().getNpc(Quenlo::NPC_MAIN_LEADER), nullptr);
    nobody->npcValue = Quenlo::NPC_MAIN_LEADER;
    roster().killQuenlo(nobody, "Old age");
    // The lookup by role also finds the dead, so a null result means that nobody on record holds
    // the role, not that its holder has died.
    EXPECT_EQ(roster().getNpc(Quenlo::NPC_MAIN_LEADER), nobody);
}

}  // namespace
