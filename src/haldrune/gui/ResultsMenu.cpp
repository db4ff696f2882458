/*
 * Keeps the queue of a day's reports and shows them as pages on one screen. Reports enter through
 * addResult, show opens the first, and paging, answers and replacements all go through
 * setCurrentResult, which draws the whole page and then runs its sounds, tutorials and
 * achievements. The queue and the set of answered questions are static, so they work without an
 * interface; screen() links them to the one screen when there is one. An open question takes away
 * the page buttons until answer has run.
 */
#include "haldrune/gui/ResultsMenu.h"

#include <algorithm>
#include <map>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/TextManager.h"
#include "haldrune/game/sound/SoundPlayer.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/StatsMenu.h"
#include "haldrune/gui/TutorialMenu.h"
#include "haldrune/gui/VanticBitmap.h"
#include "haldrune/gui/ZombieAttackMenu.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

using platform::Container;
using platform::DisplayObjectPtr;

namespace {

const std::string SYMBOLS_CLASS = "GfxResultsIconSymbols";
const std::string COUNT_CLASS = "GfxResultsIconCount";
const std::string TOOLTIP_CLASS = "GfxTooltipCentered";
// Also the number of the last icon that build looks for in the art, "icon1" to "icon3".
constexpr size_t MAX_ICONS = 3;

// The page order of a type; an answer and an unknown type are not listed
// and go first.
int typeRank(const std::string& type) {
    auto it = std::find(Result::TYPES.begin(), Result::TYPES.end(), type);
    return it == Result::TYPES.end() ? -1 : static_cast<int>(it - Result::TYPES.begin());
}

// Maps a report type to a frame label of the paper clip. A type without an entry is logged by
// setCurrentResult and drawn on "blank".
const std::map<std::string, std::string>& paperFrames() {
    static const std::map<std::string, std::string> frames = {
        {Result::TYPE_OPTIONS_OUTCOME, "yellow"},
        {Result::TYPE_WIN, "folded"},
        {Result::TYPE_ATTACK, "pink"},
        {Result::TYPE_STARVATION, "notebook"},
        {Result::TYPE_TECH, "blue"},
        {Result::TYPE_OPTIONS, "yellow"},
        {Result::TYPE_EVENT, "notebook"},
        {Result::TYPE_MISSION, "folded"},
        {Result::TYPE_NOTHING, "blank"},
    };
    return frames;
}

// Titles are plain text, but the names filled into them are escaped for the
// rich text of the pages.
std::string unescapeHtml(std::string s) {
    s = Utils::replaceAll(s, "&lt;", "<");
    s = Utils::replaceAll(s, "&gt;", ">");
    // The ampersand must come last: "&amp;lt;" then becomes the text "&lt;", while replacing it
    // first would turn it into "<".
    return Utils::replaceAll(s, "&amp;", "&");
}

std::shared_ptr<platform::TextField> fieldOf(const DisplayObjectPtr& o) {
    return std::dynamic_pointer_cast<platform::TextField>(o);
}

bool showingNow(const std::shared_ptr<Menu>& m) {
    return m && m->showing();
}

void takeOff(const DisplayObjectPtr& o) {
    if (o) o->removeFromParent();
}

void hideIfShowing(const std::shared_ptr<Menu>& m) {
    if (showingNow(m)) m->hide();
}

}  // namespace

ResultsMenu::~ResultsMenu() {
    // The listener sits on the stage and not on this menu, so it has to be taken off by hand. An
    // id of 0 means build never got as far as adding it.
    if (keyListener_) Context::removeStageEventListener(keyListener_);
}

std::shared_ptr<ResultsMenu> ResultsMenu::screen() {
    // Null without an interface; the static methods then work on the queue and modelShowing_
    // alone.
    return Context::gui ? Context::gui->resultsMenu : nullptr;
}

void ResultsMenu::build() {
    Menu::build();
    if (!gfx_) return;
    buttonContainer_ = part<Container>("buttonContainer");
    resultsHolder_ = part<Container>("results");
    date_ = part<platform::TextField>("date");
    paper_ = part<platform::Clip>("paperContainer");
    // Returning here leaves the buttons, text fields and icons unset, which is why the drawing
    // methods test their members before use.
    if (!buttonContainer_ || !resultsHolder_) {
        Utils::logError("Results art without its buttons or page holder.");
        return;
    }
    prevPage_ = VanticButton::replaceButton(buttonContainer_->getChildByName("prevPage"),
                                            call(&ResultsMenu::prevPageClicked));
    nextPage_ = VanticButton::replaceButton(buttonContainer_->getChildByName("nextPage"),
                                            call(&ResultsMenu::nextPageClicked));
    doneButton_ =
        VanticButton::replaceButton(buttonContainer_->getChildByName("doneButton"), call(&ResultsMenu::hide));

    title_ = fieldOf(resultsHolder_->getChildByName("title"));
    if (title_) {
        // The bottom edge is measured before auto-sizing is switched on, as setTitle later anchors
        // titles of any height to it.
        resultTitleBottomCoord_ = title_->y() + title_->height();
        title_->setAutoSize(platform::TextField::AutoSize::Center);
    }
    details_ = fieldOf(resultsHolder_->getChildByName("resultDetails"));

    icons_ = resultsHolder_->child<Container>("icons");
    // One picture per stat symbol, shared by every look of every icon.
    std::map<std::string, VanticBitmapPtr> symbolPictures;
    for (int i = 1; icons_ && i <= static_cast<int>(MAX_ICONS); ++i) {
        auto art = icons_->getChildByName("icon" + std::to_string(i));
        auto icon = VanticButton::replaceButton(art);
        // Icons missing from the art are left out, so the list can be shorter than MAX_ICONS and
        // setIcons checks its size. Without "icon2", "icon3" is at index 1.
        if (!icon) continue;
        icon->clickNoise = false;
        icon->setUseHandCursor(false);
        for (auto& holder : Utils::buttonClasses(icon->originalButton, SYMBOLS_CLASS)) {
            auto symbols = std::dynamic_pointer_cast<Container>(holder);
            for (auto& key : Result::STATS) {
                auto symbol = symbols ? symbols->getChildByName(key) : nullptr;
                if (!symbol) {
                    Utils::logError("Couldn't find symbol for " + key);
                    continue;
                }
                // The map makes an empty entry on first use; the first symbol found for a key
                // fills it, and later looks and icons reuse that picture.
                auto& picture = symbolPictures[key];
                if (!picture) picture = std::make_shared<VanticBitmap>(symbol, 1);
                Utils::replaceWithBitmap(symbol, picture);
            }
        }
        // The symbols inside the button's looks have just been replaced, so its bitmaps are
        // refreshed after the loop and not before.
        icon->updateBitmaps();
        iconButtons_.push_back(icon);
    }

    if (auto top = resultsHolder_->child<Container>("polaroid1"))
        polaroidTop = Polaroid::make(top, Polaroid::MODE_COMBINED_TOP);
    if (auto bottom = resultsHolder_->child<Container>("polaroid2"))
        polaroidBottom = Polaroid::make(bottom, Polaroid::MODE_COMBINED_BOTTOM);

    // The screen owns these buttons, so their callbacks hold it weakly; a strong pointer would
    // form a cycle and the destructor would never run.
    std::weak_ptr<ResultsMenu> weak = std::static_pointer_cast<ResultsMenu>(shared_from_this());
    option1_ = VanticButton::replaceButton(resultsHolder_->getChildByName("option1Button"), [weak] {
        if (auto m = weak.lock()) m->optionClicked(1);
    });
    option2_ = VanticButton::replaceButton(resultsHolder_->getChildByName("option2Button"), [weak] {
        if (auto m = weak.lock()) m->optionClicked(2);
    });
    // The option buttons stay off the page until setCurrentResult draws an open question.
    takeOff(option1_);
    takeOff(option2_);

    if (paper_) paper_->gotoAndStop(paper_->currentFrame());
    keyListener_ = Context::addStageEventListener(platform::EventType::KeyDown, [weak](platform::Event& e) {
        if (auto m = weak.lock()) m->keyPressed(e);
    });
}

// ---- the queue ----------------------------------------------------------------------------

void ResultsMenu::clearResults() {
    results_.clear();
    answered_.clear();
    modelShowing_ = false;
    if (auto s = screen()) {
        // A new day's queue never shows under the old day's page.
        if (s->showing()) s->hide();
        s->result_.reset();
        s->currentResultId_ = -1;
    }
}

void ResultsMenu::addResult(const ResultPtr& result, bool addToEndAndShow) {
    if (!result) {
        Utils::log("IGNORING null result.");
        return;
    }
    // Taking a report reads its text, which draws it from its candidates.
    if (Utils::isEmpty(result->text())) {
        Utils::log("IGNORING result with null text: " + result->toString());
        return;
    }
    results_.push_back(result);
    if (addToEndAndShow) {
        // When the pages are closed, show opens them on the first report and the next line turns
        // to the new one, index 3 of 4 for example. When they are already open, show does nothing
        // and only the turn happens. If show refuses, the report just waits in the queue.
        if (auto s = screen()) {
            s->show();
            if (s->showing()) s->setCurrentResult(static_cast<int>(results_.size()) - 1);
        }
        return;
    }
    // The sort is stable, so reports of one type keep the order in which they were added. It
    // covers the whole queue, including a report that was earlier put at the end unsorted.
    std::stable_sort(results_.begin(), results_.end(), [](const ResultPtr& a, const ResultPtr& b) {
        return typeRank(a->type) < typeRank(b->type);
    });
}

void ResultsMenu::showResults() {
    if (auto s = screen())
        s->show();
    else if (!EndMenu::showingEnd)
        modelShowing_ = true;
}

bool ResultsMenu::pagesShowing() {
    auto s = screen();
    return s ? s->showing() : modelShowing_;
}

ResultPtr ResultsMenu::result() {
    if (auto s = screen()) return s->result_;
    // Without a screen there is no paging, so the first report counts as the one shown.
    return modelShowing_ && !results_.empty() ? results_.front() : nullptr;
}

bool ResultsMenu::isOpenQuestion(const ResultPtr& result) {
    // Questions are told apart by pointer in answered_, so the mark belongs to this one object.
    // Null is not a question.
    return std::dynamic_pointer_cast<ResultWithOptions>(result) && !answered_.count(result);
}

ResultPtr ResultsMenu::answer(size_t index, int option) {
    if (index >= results_.size()) return nullptr;
    // This copy keeps the question alive while the outcome overwrites its place in the queue.
    ResultPtr asked = results_[index];
    auto question = std::dynamic_pointer_cast<ResultWithOptions>(asked);
    if (!question || answered_.count(asked)) return asked;
    // An answer applies its effects once: the buttons take no second click.
    answered_.insert(asked);
    // The question was marked before its option runs, so even a call of answer from inside
    // optionChosen would stop at the check above.
    auto outcome = question->optionChosen(option);
    bool usable = outcome && !Utils::isEmpty(outcome->text());
    if (!usable)
        Utils::logError("Can't replace with null result.", outcome ? outcome->toString() : "null");
    else
        results_[index] = outcome;
    // The page is drawn again only if this question is the one on it; an answer elsewhere in the
    // queue changes just the queue. The redraw also brings the page buttons back, since the
    // question is no longer open.
    auto s = screen();
    if (s && s->showing() && s->currentResultId_ == static_cast<int>(index))
        s->setCurrentResult(s->currentResultId_);
    return results_[index];
}

void ResultsMenu::reset() {
    clearResults();
}

// ---- opening and closing ------------------------------------------------------------------

void ResultsMenu::show() {
    if (Config::DISABLE_RESULTS || showing() || ZombieAttackMenu::attacking || EndMenu::showingEnd) return;
    auto& gui = Context::gui;
    // Checked apart from the other conditions because it needs the interface, which may be null.
    if (gui && showingNow(gui->fadeoutMenu)) return;
    if (gui) {
        hideIfShowing(gui->squareMenu);
        hideIfShowing(gui->missionMenu);
        hideIfShowing(gui->quenlosMenu);
        hideIfShowing(gui->statsMenu);
    }
    // With no reports, -1 selects the empty page. The daily submission comes after all the checks,
    // so a refused call submits nothing.
    setCurrentResult(results_.empty() ? -1 : 0);
    GameCenterManager::submitDaily();
    Menu::show();
}

void ResultsMenu::hide() {
    if (paper_) paper_->gotoAndStop("bugCrusher");
    auto shown = result_;
    // Cleared before the squares redraw, so result() no longer gives this report while they do.
    // The local copy keeps it and its list of squares alive for the loop.
    result_.reset();
    if (shown)
        for (auto& sq : shown->squares)
            if (sq) sq->updateGraphics();
    Menu::hide();
    if (!DayManager::hideMorale()) TutorialMenu::showMessage(TutorialMenu::TUTORIAL_MORALE);
    if (!DayManager::hideSquares()) TutorialMenu::showMessage(TutorialMenu::TUTORIAL_WINNING);
    if (Context::fort && Context::fort->day == 3 && Fort::isWinter)
        TutorialMenu::showMessage(TutorialMenu::TUTORIAL_WINTER);
}

// ---- paging -------------------------------------------------------------------------------

void ResultsMenu::prevPageClicked() {
    // The empty page has id -1 and stops here too.
    if (currentResultId_ <= 0) {
        Utils::log("already showing the first result.");
        return;
    }
    setCurrentResult(currentResultId_ - 1);
}

void ResultsMenu::nextPageClicked() {
    // With 3 reports, id 2 gives 3 >= 3 and stops. The empty page gives 0 >= 0 and stops as well.
    if (currentResultId_ + 1 >= static_cast<int>(results_.size())) {
        Utils::log("no more results to show.");
        return;
    }
    setCurrentResult(currentResultId_ + 1);
}

void ResultsMenu::keyPressed(const platform::Event& e) {
    // The listener hears keys pressed anywhere on the stage, also while the pages are closed.
    if (!showing()) return;
    bool pageKey = e.keyCode == platform::Key::SPACE || e.keyCode == platform::Key::ENTER ||
                   e.charCode == 32 || e.charCode == 13;
    if (!pageKey) return;
    if (auto& gui = Context::gui) {
        // While one of these menus is open, the key is not meant for the pages, so it turns
        // nothing.
        for (const std::shared_ptr<Menu>& other : {std::static_pointer_cast<Menu>(gui->zombieAttackMenu),
                                                   std::static_pointer_cast<Menu>(gui->statsMenu),
                                                   std::static_pointer_cast<Menu>(gui->quenlosMenu),
                                                   std::static_pointer_cast<Menu>(gui->quenloEditorMenu),
                                                   std::static_pointer_cast<Menu>(gui->tutorialMenu)})
            if (showingNow(other)) return;
    }
    // Being on the stage is the test for whether a button applies now. setPageButtons attaches
    // either the next or the done button, and neither for an open question, so the keys can't skip
    // a question.
    if (nextPage_ && nextPage_->onStage())
        nextPageClicked();
    else if (doneButton_ && doneButton_->onStage())
        hide();
}

void ResultsMenu::optionClicked(int option) {
    // Turns away a click on the empty page and a second click on a question already answered.
    if (currentResultId_ < 0 || !isOpenQuestion(result_)) return;
    answer(static_cast<size_t>(currentResultId_), option);
}

void ResultsMenu::replaceCurrentResult(const ResultPtr& result) {
    if (!result || Utils::isEmpty(result->text())) {
        Utils::logError("Can't replace with null result.", result ? result->toString() : "null");
        return;
    }
    // The id is -1 on the empty page and after clearResults, when there is no place to fill.
    // Unlike answer, this marks no question and runs no option.
    if (currentResultId_ < 0 || currentResultId_ >= static_cast<int>(results_.size())) return;
    results_[static_cast<size_t>(currentResultId_)] = result;
    setCurrentResult(currentResultId_);
}

// ---- drawing a page -----------------------------------------------------------------------

void ResultsMenu::setCurrentResult(int resultId) {
    // Kept for highlightSquares, which redraws the old report's squares once result_ has changed.
    ResultPtr previous = result_;
    if (resultId >= static_cast<int>(results_.size())) resultId = -1;
    currentResultId_ = resultId;
    // The drawing methods below use result_ without a null check, so the empty page needs a report
    // object of its own instead of a null pointer.
    result_ = resultId < 0 ? Result::nullResult() : results_[static_cast<size_t>(resultId)];
    auto& r = *result_;
    auto& fort = Context::fort;

    // The report's day counts from the fort's start: day 3 in a fort with startDay 10 is 13 days
    // after DAY_ZERO.
    if (date_) date_->setText(Utils::getDateString(Fort::DAY_ZERO, r.day + (fort ? fort->startDay : 0)));
    setTitle(r.title().value_or(""));

    std::string text = r.text().value_or("");
    // A question is never signed, open or answered, and neither is the empty page.
    auto signer =
        resultId >= 0 && !isOpenQuestion(result_) && !std::dynamic_pointer_cast<ResultWithOptions>(result_)
            ? r.reportingQuenlo()
            : nullptr;
    if (details_) {
        std::string html = text;
        // The report reads from the left; the signer's line sits on the right.
        if (signer)
            html = "<p align=\"left\">" + text + "</p><br><p align=\"right\">" +
                   TextManager::escapeHtml(signer->quenloName()) + "</p>";
        details_->setHtmlText(html);
        details_->setVisible(!Utils::isEmpty(text));
    }

    if (paper_) {
        auto it = paperFrames().find(r.type);
        if (it == paperFrames().end()) Utils::logError("Unexpected result type: " + r.type);
        paper_->gotoAndStop(it == paperFrames().end() ? "blank" : it->second);
    }

    if (polaroidBottom) polaroidBottom->setResult(result_);
    if (polaroidTop) polaroidTop->setResult(result_);
    setIcons();
    setPageButtons();
    highlightSquares(previous);

    // Both come off on every draw, so a page that follows a question doesn't keep its options.
    takeOff(option1_);
    takeOff(option2_);
    if (auto q = std::dynamic_pointer_cast<ResultWithOptions>(result_); q && isOpenQuestion(result_)) {
        // An option without a title gets no button.
        if (option1_ && q->option1Title) {
            option1_->setText(*q->option1Title);
            resultsHolder_->addChild(option1_);
        }
        if (option2_ && q->option2Title) {
            option2_->setText(*q->option2Title);
            resultsHolder_->addChild(option2_);
        }
    }
    // Runs last, when the page is fully drawn.
    pageSideEffects();
}

void ResultsMenu::setTitle(const std::string& title) {
    if (!title_) return;
    title_->setText(unescapeHtml(Utils::capitalize(title)));
    title_->setVisible(!Utils::isEmpty(title));
    // The text is set before the height is read, since the field sizes itself to it. Titles grow
    // upwards from a fixed bottom edge: with a bottom of 100, a two-line title 60 high starts at
    // 40, and a one-line title 30 high starts at 70 and is raised by 20 to 50.
    double y = resultTitleBottomCoord_ - title_->height();
    if (title_->numLines() <= 1) y -= 20;
    title_->setY(y);
}

void ResultsMenu::setIcons() {
    if (!icons_) return;
    icons_->removeChildren();
    auto& r = *result_;
    // A question shows no stat changes.
    if (r.type == Result::TYPE_OPTIONS) return;
    size_t placed = 0;
    for (auto& key : Result::STATS) {
        // Morale stays off the page for as long as DayManager hides it, and takes no icon place.
        if (key == Result::STAT_MORALE && DayManager::hideMorale()) continue;
        int change = r.getStatChange(key);
        if (change == 0) continue;
        // Places fill in the order of Result::STATS, so with four changed stats the last one in
        // that order is logged and not shown.
        if (placed >= MAX_ICONS) {
            Utils::log("No room for more result icons", key, change);
            continue;
        }
        auto icon = placed < iconButtons_.size() ? iconButtons_[placed] : nullptr;
        // Counted before the check below, so a missing icon still uses up its place and the next
        // stat tries the next one.
        ++placed;
        if (!icon) {
            Utils::logError("Couldn't get results icon.");
            continue;
        }
        // Each look of the button has its own set of symbols, and all of them must switch or the
        // icon would change its symbol with its state.
        for (auto& holder : Utils::buttonClasses(icon->originalButton, SYMBOLS_CLASS)) {
            auto symbols = std::dynamic_pointer_cast<Container>(holder);
            if (!symbols || !symbols->getChildByName(key)) {
                Utils::logError("Couldn't find symbol " + key);
                continue;
            }
            Utils::toggleChildVisibility(symbols, key);
        }
        icon->setTextInClass(r.getStatChangeText(key), COUNT_CLASS);
        icon->setTextInClass(Result::getStatTooltip(key), TOOLTIP_CLASS);
        icons_->addChild(icon);
    }
}

void ResultsMenu::setPageButtons() {
    for (auto& b : {prevPage_, nextPage_, doneButton_})
        takeOff(b);
    if (!buttonContainer_ || isOpenQuestion(result_)) return;
    int count = static_cast<int>(results_.size());
    // With 3 reports, id 0 gets next, id 1 gets previous and next, and id 2 gets previous and
    // done. The empty page, id -1 of 0 reports, gets just done, so it can be closed.
    if (prevPage_ && currentResultId_ > 0) buttonContainer_->addChild(prevPage_);
    if (nextPage_ && currentResultId_ + 1 < count) buttonContainer_->addChild(nextPage_);
    if (doneButton_ && currentResultId_ + 1 >= count) buttonContainer_->addChild(doneButton_);
}

void ResultsMenu::highlightSquares(const ResultPtr& previous) {
    // Must run after result_ has changed, so these squares redraw with the new report as the
    // current one.
    if (previous)
        for (auto& sq : previous->squares)
            if (sq) sq->updateGraphics();
    auto first = result_->square();
    if (!first) return;
    if (Context::map) Context::map->centerMap(first);
    for (auto& sq : result_->squares)
        if (sq) sq->updateGraphics();
}

void ResultsMenu::pageSideEffects() {
    // These run on each draw of a page, so turning back to a report plays its sound and asks for
    // its messages and achievements again.
    auto& r = *result_;
    // The growl is for the case where Player::showAttack() is false.
    if (r.type == Result::TYPE_ATTACK && !Player::showAttack()) SoundPlayer::playGrowl();

    if (r.type == Result::TYPE_STARVATION) TutorialMenu::showMessage(TutorialMenu::TUTORIAL_STARVATION);
    if (!r.injuredQuenlos.empty() || !r.killedQuenlos.empty())
        TutorialMenu::showMessage(TutorialMenu::TUTORIAL_HURT);
    if (!r.foundEquipment.empty()) TutorialMenu::showMessage(TutorialMenu::TUTORIAL_EQUIPMENT);

    if (r.type == Result::TYPE_ATTACK && !r.killedQuenlos.empty())
        GameCenterManager::achieve(GameCenterManager::DEATH_DURING_ATTACK);
    // Looks at the first found item alone; a weapon further down the list doesn't count.
    if (!r.foundEquipment.empty() && r.foundEquipment.front() && r.foundEquipment.front()->type->isWeapon())
        GameCenterManager::achieve(GameCenterManager::FOUND_WEAPON);
    if (auto sq = r.square(); sq && sq->type() == MapSquareType::bigGraveyard && sq->isFortified())
        GameCenterManager::achieve(GameCenterManager::RECLAIMED_BIG_GRAVEYARD);
    if (!r.lostEquipment.empty()) {
        // Here too just the first item is tested, and it must be a dog with exactly this proper
        // name.
        auto& lost = r.lostEquipment.front();
        if (lost && lost->type->isDog() && lost->properName == PlotOther::LITTLEST_HOBO_NAME)
            GameCenterManager::achieve(GameCenterManager::LITTLEST_HOBO_LEFT);
    }
}

namespace {
// Registers reset during static initialisation. The queue and the answered set are static and
// outlive any one screen, so they need a reset of their own.
const platform::ResetRegistrar registered("ResultsMenu", &ResultsMenu::reset);
}  // namespace

}  // namespace haldrune
