/*
 * Checks how text templates with keys in square brackets become finished sentences. Most tests
 * hand filterText a template with a survivor, a plural flag, and lists of the killed or of
 * squares, then compare the whole result. Others go through Result, which picks singular or plural
 * from the survivors involved, or call the helpers for lists, tutorial texts and coloured markup
 * directly. The expected texts rest on the fixture's city name and its two survivors, and keys
 * that can't be filled are looked for in the log, which is cleared before each such check.
 */
#include <gtest/gtest.h>

#include "haldrune/events/Result.h"
#include "haldrune/game/TextManager.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

// Gives every test one man and one woman with different skills, so gender, job and name forms can
// be told apart.
class TextManagerTest : public FortTest {
protected:
    QuenloPtr man, woman;
    void SetUp() override {
        FortTest::SetUp();
        fort().cityName = "Haldrune";
        // The 40 in Soldiering is what makes his job read "soldier" in the name test. The quoted
        // nickname has to come through the filling unchanged.
        man = survivor({{"Soldiering", 40}}, true, "Bo \"Hex\" Roan");
        woman = survivor({{"Science", 40}}, false, "Doctor Ada Vale");
    }
};

// The plural flag outweighs gender: "[They're]" with the woman gives "She's", but "They're" once
// the flag is set. "[!s]" adds its s in the singular, while "[s]" and "[es]" add theirs in the
// plural, so "run[!s], box[es]" becomes "runs, box" or "run, boxes". "[are]" becomes "am" in the
// singular, but "[aren't]" becomes "isn't".
TEST_F(TextManagerTest, WordFormsFollowGenderAndNumber) {
    struct Case {
        const char* text;
        int who;  // 0 nobody, 1 a man, 2 a woman
        bool plural;
        const char* filled;
    } cases[] = {
        {"[We] [are] here.", 0, false, "I am here."},
        {"[We] [are] here.", 0, true, "We are here."},
        {"[we're] [ourselves]", 2, false, "I'm myself"},
        {"[we're] [ourselves]", 2, true, "we're ourselves"},
        {"[They're] back.", 2, false, "She's back."},
        {"[They're] back.", 1, false, "He's back."},
        {"[They're] back.", 0, false, "He's back."},
        {"[They're] back.", 2, true, "They're back."},
        {"[They are] sure [they] [have] [their] gun[s].", 2, false, "She is sure she has her gun."},
        {"[They are] sure [they] [have] [their] gun[s].", 1, true, "They are sure they have their guns."},
        {"It run[!s], box[es].", 0, false, "It runs, box."},
        {"They run[!s], box[es].", 0, true, "They run, boxes."},
        {"[He] hurt [himself]; the bag is [hiss].", 2, false, "She hurt herself; the bag is hers."},
        {"[Bastard]! That [guy] is a [man], not a [boy].", 1, false,
         "Bastard! That guy is a man, not a boy."},
        {"[Bastard]! That [guy] is a [man], not a [boy].", 2, false,
         "Bitch! That chick is a woman, not a girl."},
        {"[Them] and [theirs] and [Us] and [our] [ours]", 2, false, "Her and hers and Me and my mine"},
        {"[We've] [were] [weren't] [aren't] [we'll]", 0, true, "We've were weren't aren't we'll"},
        {"[We've] [were] [weren't] [aren't] [we'll]", 0, false, "I've was wasn't isn't I'll"},
    };
    for (auto& c : cases) {
        // Code 0 passes no survivor, and the pronouns then fall back to the masculine forms.
        QuenloPtr who = c.who == 1 ? man : c.who == 2 ? woman : nullptr;
        EXPECT_EQ(TextManager::filterText(c.text, who, c.plural), c.filled) << c.text;
    }
}

TEST_F(TextManagerTest, NamesJobsAndTheCity) {
    EXPECT_EQ(TextManager::filterText("[Name] ([name]) of [CityName]", man),
              "Bo \"Hex\" Roan (Bo \"Hex\" Roan) of Haldrune");
    EXPECT_EQ(TextManager::filterText("[CasualName], [casualName]", woman),
              "Doctor Ada Vale, Doctor Ada Vale");  // a title keeps the last name
    // "[FormalName]" puts the capitalised job in front of the full name. "[job]" and "[Job]"
    // differ only in their first letter.
    EXPECT_EQ(TextManager::filterText("[FormalName] the [job]. [Job]!", man),
              "Soldier Bo \"Hex\" Roan the soldier. Soldier!");
    // A missing text stays missing and doesn't turn into an empty string.
    EXPECT_EQ(TextManager::filterText(std::optional<std::string>()), std::nullopt);
    EXPECT_EQ(TextManager::filterText(std::optional<std::string>("[CityName]")), "Haldrune");
}

TEST_F(TextManagerTest, LeftoverKeysStayAndAreLogged) {
    // The log is emptied before each case, so a message left by an earlier one can't satisfy the
    // check.
    clearLog();
    // Without a survivor there is no name to put in, so "[Name]" stays as it is, while "[him]"
    // still gets its fallback.
    EXPECT_EQ(TextManager::filterText("[Name] saw [him]."), "[Name] saw him.");
    EXPECT_TRUE(logHas("square brace still found in text after filterText: [Name] saw him."));
    clearLog();
    // Keys are case-sensitive: "[We]" is known but "[WE]" is not. "[square]" stays because no
    // square was passed.
    EXPECT_EQ(TextManager::filterText("[WE] [square]", man), "[WE] [square]");
    EXPECT_TRUE(logHas("square brace still found in text after filterText: "));
    clearLog();
    // A single open bracket that arrives with a name is reported too, since the check looks at the
    // finished text and not at the template.
    auto odd = survivor({}, true, "Cal [Orr");
    EXPECT_EQ(TextManager::filterText("[Name]", odd), "Cal [Orr");
    EXPECT_TRUE(logHas("square brace still found in text after filterText: Cal [Orr"));
}

// Keys are filled in order, each over the text the earlier ones left: a key
// that a name brings in, or that forms as an inner key is filled, is filled
// too.
TEST_F(TextManagerTest, KeysFormedByEarlierFillsAreFilledToo) {
    auto odd = survivor({}, true, "Cal [his] [We]");
    EXPECT_EQ(TextManager::filterText("[Name] left", odd), "Cal his I left");
    // "[he]" is filled first and turns "[t[he]y]" into "[they]", which then becomes "he" for one
    // man and "they" in the plural. This works only as long as "[he]" comes before "[they]" in the
    // filling order.
    EXPECT_EQ(TextManager::filterText("[t[he]y] left, [we] stay", man), "he left, I stay");
    EXPECT_EQ(TextManager::filterText("[t[he]y] left", man, true), "they left");
}

TEST_F(TextManagerTest, KilledSurvivorsAreNamedAndListed) {
    auto cal = survivor({}, true, "Cal Orr");
    // With no survivor given, "[Name]" takes the first of the killed, here the woman. Two names
    // are joined by a plain "and".
    EXPECT_EQ(
        TextManager::filterText("[Name] fell. [We] miss [killedQuenloNames].", nullptr, true, {woman, man}),
        "Doctor Ada Vale fell. We miss Doctor Ada Vale and Bo \"Hex\" Roan.");
    // The number follows the flag and not the length of the list, so three dead with the flag
    // unset still give "am". Three names also get a comma before the "and".
    EXPECT_EQ(TextManager::filterText("[killedQuenloNames] [are] gone; [he] was first.", nullptr, false,
                                      {man, woman, cal}),
              "Bo \"Hex\" Roan, Doctor Ada Vale, and Cal Orr am gone; he was first.");
    // A survivor who is given wins over the killed, so the pronoun speaks of her and not of the
    // dead man.
    EXPECT_EQ(TextManager::filterText("[He] buried [killedQuenloNames].", woman, false, {man}),
              "She buried Bo \"Hex\" Roan.");
}

// Reports fill their texts for the survivors involved: singular for none or
// one of them, plural for more.
TEST_F(TextManagerTest, ReportsSpeakForZeroOneTwoOrMany) {
    auto park = square(3, 3, MapSquareType::park);
    std::vector<QuenloPtr> all = {man, woman, survivor({}, true, "Cal Orr"), survivor({}, false, "Dee Orr")};
    struct Case {
        size_t involved;
        const char* filled;
    } cases[] = {
        {0, "I searched the park and he came back."},
        {1, "I searched the park and he came back."},
        {2, "We searched the park and they came back."},
        {4, "We searched the park and they came back."},
    };
    for (auto& c : cases) {
        // Takes the first n of the four. For n = 1 that is the man alone, hence "I" and "he"; from
        // n = 2 on the text turns plural.
        std::vector<QuenloPtr> involved(all.begin(), all.begin() + static_cast<long>(c.involved));
        auto report = std::make_shared<Result>(Result::TYPE_MISSION, "[CityName]", park, std::nullopt,
                                               nullptr, involved);
        report->addText("[We] searched the [square] and [they] came back.");
        EXPECT_EQ(report->possibleText.back(), c.filled) << c.involved;
        // The title goes through the same filling as the added text.
        EXPECT_EQ(report->title(), "Haldrune");
    }
    // Here the survivor is passed alone instead of in a list, and that is enough for both the name
    // and the gender.
    auto alone = std::make_shared<Result>(Result::TYPE_MISSION, "", park, std::nullopt, woman);
    alone->addText("[Name] searched the [Square]; [they're] fine.");
    EXPECT_EQ(alone->possibleText.back(), "Doctor Ada Vale searched the Park; she's fine.");
}

TEST_F(TextManagerTest, SquaresAreNamedAndListed) {
    auto noodles = square(2, 2, MapSquareType::mcnoodles);
    // The plain key keeps the inner capital of the name. The capitalised key leaves only the first
    // letter large.
    EXPECT_EQ(TextManager::filterText("[square] / [Square]", nullptr, false, {}, {noodles}),
              "McNoodles / Mcnoodles");
    auto mall = square(3, 2, MapSquareType::mall);
    auto farm1 = square(4, 2, MapSquareType::farm), farm2 = square(5, 2, MapSquareType::farm);
    auto bar = square(6, 2, MapSquareType::bar);
    auto church1 = square(2, 5, MapSquareType::church), church2 = square(3, 5, MapSquareType::church),
         church3 = square(4, 5, MapSquareType::church);
    // The secured mall is a type of its own but is counted together with the mall, which gives
    // "two malls".
    auto secured = square(7, 4, MapSquareType::mallDefenses);
    auto lab = square(6, 6, MapSquareType::laboratory);
    // Squares of one kind are gathered into a group, and the groups keep the order in which they
    // first appear. A group of one gets "the" and a larger one gets its number in words, so mall,
    // farm and secured mall become "two malls and the farm".
    struct Case {
        std::vector<MapSquarePtr> squares;
        const char* listed;
    } cases[] = {
        {{}, ""},
        {{lab}, "the laboratory"},
        {{mall, farm1, farm2}, "the mall and two farms"},
        {{farm1, farm2}, "two farms"},
        {{mall, farm1, bar}, "the mall, the farm, and the bar"},
        {{church1, church2, church3}, "three churches"},
        {{mall, secured}, "two malls"},
        {{mall, farm1, secured}, "two malls and the farm"},
    };
    for (auto& c : cases)
        EXPECT_EQ(TextManager::listSquares(c.squares), c.listed);
    EXPECT_EQ(TextManager::filterText("[SquaresList] fell; so did [squaresList].", nullptr, false, {},
                                      {mall, farm1, farm2}),
              "The mall and two farms fell; so did the mall and two farms.");
}

TEST_F(TextManagerTest, TutorialTextsAndMarkup) {
    fort().setNumFood(42);
    fort().setMorale(60);
    // The number of people is written as a word, the other numbers as digits. The two people are
    // the fixture's man and woman.
    EXPECT_EQ(TextManager::replaceTutorialVariables(
                  "[CityName]: [numQuenlos] people, [numFoodPerFarm] a farm, [numFood] food, "
                  "[numQuenlosPerSuburb] a suburb, goal [completionGoal], morale [morale]."),
              "Haldrune: two people, 3 a farm, 42 food, 2 a suburb, goal 25, morale 60.");
    // Both helpers wrap the text in a font colour, but only the blue one underlines it as well.
    EXPECT_EQ(TextManager::redText("Low food!"), "<font color=\"#950B0F\">Low food!</font>");
    EXPECT_EQ(TextManager::blueText("Help"), "<font color=\"#1e1ec1\"><u>Help</u></font>");
}

}  // namespace
