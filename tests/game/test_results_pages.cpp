// The results pages through the real screen: the order of the pages, paging
// by keys and buttons, questions, stat icons, photo cards and escaping.

#include <gtest/gtest.h>

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/TextManager.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/VanticButton.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "test_game_screen_fixture.h"

using namespace haldrune;
using gamescreen::RESULTS;

namespace {

// Reads what the player would see from the display objects themselves: buttons by path, the paper
// by its frame label, and icon numbers from their text fields. The tests compare these with the
// queue in ResultsMenu, so a page that is right in the data but drawn wrongly still fails.
class ResultsPages : public gamescreen::GameScreenTest {
protected:
    bool has(const std::string& path) { return harness->find(RESULTS + path) != nullptr; }
    // Lists the buttons that can be found, in a fixed order: paging first, then the two answers.
    // The order says nothing about their places on the screen.
    std::vector<std::string> pagingButtons() {
        std::vector<std::string> shown;
        for (const char* b : {"prevPage", "nextPage", "doneButton"})
            if (has(std::string("buttonContainer.") + b)) shown.push_back(b);
        for (const char* b : {"option1Button", "option2Button"})
            if (has(std::string("results.") + b)) shown.push_back(b);
        return shown;
    }
    // Answers "" while no page is shown, so a test can compare without checking for null.
    std::string shownType() { return pages().shownResult() ? pages().shownResult()->type : ""; }
    std::string paper() { return pages().gfx()->child<platform::Clip>("paperContainer")->currentLabel(); }
    // The path must lead to an existing text field, because the child is dereferenced unchecked.
    platform::TextField& field(const std::string& path) {
        return *pages().gfx()->child<platform::TextField>(path);
    }
    // Returns the number on each icon in the order the icons were placed. A button holds its count
    // once per look, and the first is read. An icon with no count part gives "?", so it fails the
    // comparison instead of disappearing from it.
    std::vector<std::string> iconCounts() {
        std::vector<std::string> counts;
        for (auto& c : pages().gfx()->child<platform::Container>("results.icons")->children()) {
            auto b = std::dynamic_pointer_cast<VanticButton>(c);
            auto parts = Utils::buttonClasses(b->originalButton, "GfxResultsIconCount");
            counts.push_back(parts.empty() ? "?" : Utils::findTextFields(parts.front()).at(0)->text());
        }
        return counts;
    }
};

// The reports are added in the reverse of the order they are shown in: attack, event, mission.
// Each type has its own paper, and the buttons follow the position: the first page has no way back
// and the last has "done" in place of "next".
TEST_F(ResultsPages, PagesComeInTypeOrderAndTurnByKeysAndButtons) {
    ResultsMenu::addResult(report(Result::TYPE_MISSION, "Back from the mall."));
    ResultsMenu::addResult(report(Result::TYPE_EVENT, "A quiet night."));
    ResultsMenu::addResult(report(Result::TYPE_ATTACK, "They came over the wall."));
    ResultsMenu::showResults();
    ASSERT_TRUE(pages().showing());
    EXPECT_EQ(shownType(), "attack");
    EXPECT_EQ(paper(), "pink");
    EXPECT_EQ(pagingButtons(), (std::vector<std::string>{"nextPage"}));

    harness->key("SPACE");
    EXPECT_EQ(shownType(), "event");
    EXPECT_EQ(paper(), "notebook");
    EXPECT_EQ(pagingButtons(), (std::vector<std::string>{"prevPage", "nextPage"}));
    tap(RESULTS + "buttonContainer.prevPage");
    EXPECT_EQ(shownType(), "attack");
    // The second of two taps in a row has to wait for the lock; the key presses around them need
    // no wait.
    waitLock();
    tap(RESULTS + "buttonContainer.nextPage");
    EXPECT_EQ(shownType(), "event");
    harness->key("ENTER");
    EXPECT_EQ(shownType(), "mission");
    EXPECT_EQ(paper(), "folded");
    EXPECT_EQ(pagingButtons(), (std::vector<std::string>{"prevPage", "doneButton"}));

    harness->key("ENTER");  // the last page closes
    EXPECT_FALSE(pages().showing());
    // A new day's queue closes pages left open (the driver ends days directly).
    ResultsMenu::showResults();
    // Clearing the queue while pages are open closes them as well, leaves no current result and
    // sets the paper to a label of its own.
    ResultsMenu::clearResults();
    EXPECT_FALSE(pages().showing());
    EXPECT_EQ(ResultsMenu::result(), nullptr);
    EXPECT_EQ(paper(), "bugCrusher");
    harness->key("SPACE");  // and keys no longer reach it
    EXPECT_FALSE(pages().showing());
}

TEST_F(ResultsPages, AnEmptyQueueOpensOnTheBlankPage) {
    ResultsMenu::showResults();
    ASSERT_TRUE(pages().showing());
    // The blank page is not part of the queue, so it has no index and the id is -1.
    EXPECT_EQ(pages().currentResultId(), -1);
    EXPECT_EQ(shownType(), "nothing");
    EXPECT_EQ(paper(), "blank");
    EXPECT_EQ(field("date").text(), "March 5th 2014");
    // Title and details are hidden and not just left empty; the date stays on the page.
    EXPECT_FALSE(field("results.title").visible());
    EXPECT_FALSE(field("results.resultDetails").visible());
    EXPECT_TRUE(iconCounts().empty());
    EXPECT_FALSE(pages().polaroidTop->onStage());
    EXPECT_FALSE(pages().polaroidBottom->onStage());
    EXPECT_EQ(pagingButtons(), (std::vector<std::string>{"doneButton"}));
    tap(RESULTS + "buttonContainer.doneButton");
    EXPECT_FALSE(pages().showing());
}

// Answers a question in three ways: with an outcome, with no page at all and with a further
// question. Until it is answered, the keys must not turn the page.
TEST_F(ResultsPages, AQuestionHidesPagingAndTakesOneAnswer) {
    struct Case {
        const char* name;
        const char* followUp;  // the type the answer returns; nullptr returns none
        // After an answer the page is still the second of two, hence "previous" and "done", unless
        // a new question brings the two options back.
        std::vector<std::string> buttonsAfter;
    };
    for (const Case& c : {Case{"an outcome", "outcome", {"prevPage", "doneButton"}},
                          Case{"no page", nullptr, {"prevPage", "doneButton"}},
                          Case{"another question", "options", {"option1Button", "option2Button"}}}) {
        SCOPED_TRACE(c.name);
        // Rounds share the static queue, so each starts by emptying it.
        ResultsMenu::clearResults();
        int asked = 0;
        auto q = survivor(1);
        auto question = std::make_shared<ResultWithOptions>(
            "A Stranger", "Let her in?", q, nullptr, "Yes",
            [&]() -> ResultPtr {
                ++asked;
                // Returning nothing is allowed; the question then stays in the queue, marked as
                // answered.
                if (!c.followUp) return nullptr;
                if (std::string(c.followUp) == "options")
                    return std::make_shared<ResultWithOptions>(
                        "Again", "Sure?", q, nullptr, "Yes", [] { return report("outcome", "Fine."); }, "No",
                        [] { return report("outcome", "Fine."); });
                return report(c.followUp, "She joins you.", q);
            },
            "No", [] { return report("outcome", "She walks on."); });
        question->addStatChange(Result::STAT_FOOD, 5);  // a question shows no icons
        ResultsMenu::addResult(report(Result::TYPE_ATTACK, "Quiet."));
        ResultsMenu::addResult(question);
        // Pages left open by the round before are closed first, so that showResults() opens on the
        // first page.
        if (pages().showing()) pages().hide();
        ResultsMenu::showResults();
        // The attack report sorts before the question, so one key press leads to it.
        harness->key("SPACE");
        ASSERT_EQ(pages().shownResult(), question);
        EXPECT_EQ(pagingButtons(), (std::vector<std::string>{"option1Button", "option2Button"}));
        EXPECT_TRUE(iconCounts().empty());
        EXPECT_EQ(field("results.resultDetails").text(), "Let her in?");  // no signer
        // Neither key may leave an unanswered question.
        harness->key("SPACE");
        harness->key("ENTER");
        EXPECT_EQ(pages().shownResult(), question);

        tap(RESULTS + "results.option1Button");
        EXPECT_EQ(asked, 1);
        // The answer replaces the question in its slot and adds no page, so the size stays 2 and
        // the index 1.
        EXPECT_EQ(ResultsMenu::results().size(), 2u);
        EXPECT_EQ(pages().currentResultId(), 1);
        EXPECT_EQ(pagingButtons(), c.buttonsAfter);
        // Answering again, by the page or by the queue, runs nothing more.
        waitLock();
        harness->click(RESULTS + "results.option1Button");
        // Goes past the page and straight to the queue, to show that the guard against a second
        // answer does not depend on the button.
        ResultsMenu::answer(1, 1);
        // The third round checks nothing here: the click and the call then reach the follow-up
        // question, which has not been answered before.
        if (!c.followUp) {
            EXPECT_EQ(ResultsMenu::results()[1], question);
            EXPECT_EQ(asked, 1);
            harness->key("ENTER");  // never stuck: the last page closes
            EXPECT_FALSE(pages().showing());
        } else if (std::string(c.followUp) == "outcome") {
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(shownType(), "outcome");
            EXPECT_EQ(paper(), "yellow");
        }
    }
}

// Adds stat changes to a report and reads back the icons. Their order is fixed and not that of the
// changes: in the third case morale is added before food, but food is shown first. In the second
// case the tutorial hides morale, which leaves "+3" alone.
TEST_F(ResultsPages, IconsShowUpToThreeStatsInOrder) {
    using Stats = std::vector<std::pair<std::string, int>>;
    struct Case {
        bool tutorial;  // with the tutorial on, day 1 hides morale
        Stats changes;
        std::vector<std::string> counts;
        std::vector<std::string> symbols;
    };
    for (const Case& c : {
             Case{true,
                  {{Result::STAT_KILLED_QUENLOS, 1},
                   {Result::STAT_INJURED_QUENLOS, 1},
                   {Result::STAT_FOOD, -3},
                   {Result::STAT_MORALE, 2}},
                  {"1", "+1", "-3"},
                  {"killedQuenlos", "injured", "food"}},
             Case{true, {{Result::STAT_MORALE, 2}, {Result::STAT_FOOD, 3}}, {"+3"}, {"food"}},
             Case{
                 false, {{Result::STAT_MORALE, 2}, {Result::STAT_FOOD, 3}}, {"+3", "+2"}, {"food", "morale"}},
             Case{true,
                  {{Result::STAT_KILLED_ZOMBIES, 12}, {Result::STAT_DEFENSE, -2}},
                  {"12", "-2"},
                  {"killedZombies", "defense"}},
         }) {
        // Set before the pages open, and set in every round, because the flag would otherwise
        // carry over from the previous case.
        Player::setTutorial(c.tutorial);
        ResultsMenu::clearResults();
        auto r = report(Result::TYPE_MISSION, "Done.");
        for (auto& [key, n] : c.changes)
            r->addStatChange(key, n);
        ResultsMenu::addResult(r);
        if (pages().showing()) pages().hide();
        ResultsMenu::showResults();
        EXPECT_EQ(iconCounts(), c.counts);
        // Each placed icon shows only its stat's symbol, in every look.
        auto icons = pages().gfx()->child<platform::Container>("results.icons")->children();
        // Must hold before the loop, which uses the same index for both lists.
        ASSERT_EQ(icons.size(), c.symbols.size());
        for (size_t i = 0; i < icons.size(); ++i) {
            auto b = std::dynamic_pointer_cast<VanticButton>(icons[i]);
            // There is one symbol holder per look of the button, with a child for each stat named
            // by its key. Only the child named like the expected stat may be visible.
            for (auto& holder : Utils::buttonClasses(b->originalButton, "GfxResultsIconSymbols"))
                for (auto& s : std::dynamic_pointer_cast<platform::Container>(holder)->children())
                    EXPECT_EQ(s->visible(), s->name() == c.symbols[i]) << s->name();
        }
    }
}

// Two cards at most are filled from the report's lists. Survivors killed come before a found item,
// injured ones before a found item, and found ones before a lost item. In the second case the two
// dead take both cards and the pistol is left out.
TEST_F(ResultsPages, PhotoCardsShowTheReportsPictures) {
    auto a = survivor(1), b = survivor(2), c = survivor(3);
    auto pistol = Equipment::make(EquipType::PISTOL, false);
    // The dog has a name of its own, which the card shows; the pistol has none and appears under
    // the name of its type.
    auto dog = Equipment::make(EquipType::DOG_HAPPY, false, nullptr, std::string("Rex"));
    struct Card {
        std::string name;  // "" for a card off the page
        // In the cases below, 1 goes with the killed, 2 with the injured and with lost items, and
        // 0 with what was found.
        int mark;
    };
    struct Case {
        const char* name;
        std::function<void(Result&)> fill;
        // A single card sits at -43; when there are two, the top one moves up to -93. It is not
        // checked when the top card is off the page.
        double topY;
        Card top, bottom;
    };
    std::vector<Case> cases = {
        {"one killed", [&](Result& r) { r.killedQuenlos = {a}; }, -43, {a->quenloName(), 1}, {"", 0}},
        {"two killed and an item",
         [&](Result& r) {
             r.killedQuenlos = {a, b}, r.foundEquipment = {pistol};
         },
         -93,
         {a->quenloName(), 1},
         {b->quenloName(), 1}},
        {"injured and a found item",
         [&](Result& r) { r.injuredQuenlos = {c}, r.foundEquipment = {pistol}; },
         -93,
         {c->quenloName(), 2},
         {"Pistol", 0}},
        {"two lost items",
         [&](Result& r) {
             r.lostEquipment = {dog, pistol};
         },
         -93,
         {"Rex", 2},
         {"Pistol", 2}},
        {"found survivor before a lost item",
         [&](Result& r) { r.foundQuenlos = {b}, r.lostEquipment = {dog}; },
         -93,
         {b->quenloName(), 0},
         {"Rex", 2}},
        {"nothing to show", [](Result&) {}, -43, {"", 0}, {"", 0}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        ResultsMenu::clearResults();
        auto r = std::make_shared<Result>(Result::TYPE_MISSION, "t", nullptr, "Report.");
        // The lists are filled directly, without killing or injuring anyone, because the same
        // survivors are used again in later cases.
        k.fill(*r);
        ResultsMenu::addResult(r);
        if (pages().showing()) pages().hide();
        ResultsMenu::showResults();
        auto& top = *pages().polaroidTop;
        auto& bottom = *pages().polaroidBottom;
        // An empty name in the table means that the card must not be on stage.
        EXPECT_EQ(top.onStage(), !k.top.name.empty());
        EXPECT_EQ(bottom.onStage(), !k.bottom.name.empty());
        if (!k.top.name.empty()) {
            EXPECT_EQ(top.y(), k.topY);
            EXPECT_EQ(top.nameLine(), k.top.name);
            EXPECT_EQ(top.bloodMark(), k.top.mark);
            // Checked before the picture is read; the width then rules out a tiny or empty image.
            ASSERT_NE(top.raster(), nullptr);
            EXPECT_GT(top.raster()->width(), 100);
        }
        if (!k.bottom.name.empty()) {
            EXPECT_EQ(bottom.nameLine(), k.bottom.name);
            EXPECT_EQ(bottom.bloodMark(), k.bottom.mark);
        }
    }
}

// Names containing tags must appear letter by letter, while markup that belongs to the report
// still works.
TEST_F(ResultsPages, NamesNeverChangeThePagesMarkup) {
    auto q = survivor(1);
    q->setQuenloName("Al<b>x & Co");
    fort().cityName = "Fort <i>";
    // Both placeholders are filled with names that look like markup, next to a word coloured by
    // redText(), so one page shows the two treatments side by side.
    auto r = std::make_shared<Result>(Result::TYPE_EVENT, "Welcome To [CityName]", nullptr,
                                      "[name] reached [CityName] " + TextManager::redText("today") + ".", q);
    // The signer must differ from the mentioned survivor, so that two odd names reach the page.
    // The mentioned one is survivor 1, so survivor 0 signs; he is renamed afterwards, but before
    // the page is shown.
    r->setReportingQuenlo(q == survivor(0) ? survivor(1) : survivor(0));
    survivor(0)->setQuenloName("Sig<u>ner");
    ResultsMenu::addResult(r);
    ResultsMenu::showResults();
    auto& details = field("results.resultDetails");
    // rfind() with position 0 tests only the start of the text, because the signature follows the
    // report.
    EXPECT_EQ(details.text().rfind("Al<b>x & Co reached Fort <i> today.", 0), 0u) << details.text();
    EXPECT_NE(details.text().find("Sig<u>ner"), std::string::npos);
    EXPECT_NE(details.htmlText().find("#950B0F"), std::string::npos);  // the report's own colour stays
    EXPECT_EQ(field("results.title").text(), "Welcome To Fort <i>");
}

TEST_F(ResultsPages, AReportAddedToTheEndOpensThePagesOnIt) {
    ResultsMenu::addResult(report(Result::TYPE_MISSION, "First."));
    // With the second argument true, the report goes to the end of the queue and the pages open on
    // it at once.
    ResultsMenu::addResult(report(Result::TYPE_WIN, "Second."), true);
    ASSERT_TRUE(pages().showing());
    EXPECT_EQ(pages().currentResultId(), 1);
    EXPECT_EQ(shownType(), "win");  // not sorted in
    // An ordinary addResult() sorts the whole queue again, so the win that was left at the end now
    // moves to the front.
    ResultsMenu::addResult(report(Result::TYPE_EVENT, "Third."));
    EXPECT_EQ(ResultsMenu::results().front()->type, "win");
}

// Compares two views of the same reports: the "reports" listing and the "page" command. The
// listing is taken before the pages open and is sorted already, with the attack first although it
// was added last.
TEST_F(ResultsPages, TheDriversPagesAgreeWithItsReportListing) {
    auto q = survivor(1);
    auto r = report(Result::TYPE_MISSION, "Found food.", q, "mission complete");
    r->addStatChange(Result::STAT_FOOD, 4);
    ResultsMenu::addResult(r);
    ResultsMenu::addResult(report(Result::TYPE_ATTACK, "Walls held.", q, "zombie attack!"));
    std::string listing = run("reports");
    ResultsMenu::showResults();
    std::string first = run("page");
    harness->key("SPACE");
    std::string second = run("page");
    EXPECT_NE(listing.find("\"Walls held.\""), std::string::npos);
    EXPECT_LT(listing.find("Walls held."), listing.find("Found food."));
    // The driver counts pages from 1, while currentResultId() counts from 0.
    EXPECT_NE(first.find("\"page\": 1, \"of\": 2, \"type\": \"attack\""), std::string::npos) << first;
    // The title was given as "zombie attack!"; the page capitalises its words.
    EXPECT_NE(first.find("\"title\": \"Zombie Attack!\""), std::string::npos) << first;
    EXPECT_NE(second.find("\"type\": \"mission\""), std::string::npos) << second;
    EXPECT_NE(second.find("\"icons\": [\"+4\"]"), std::string::npos) << second;
    EXPECT_NE(listing.find("\"food\": \"+4\""), std::string::npos) << listing;
    // The second page is the last, so this key closes the pages and the "page" command has nothing
    // left to describe.
    harness->key("SPACE");
    std::ostringstream out;
    // Calls the driver directly, because the return value false is the expected outcome.
    EXPECT_FALSE(driver->runLine("page", out));
}

}  // namespace
