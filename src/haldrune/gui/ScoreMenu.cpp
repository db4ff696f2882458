/*
 * Turns the state of a game into a final score, records the ending in the profile and fills the
 * score screen. computeScore reads the fort and the roster into a Score, raw adds its terms and
 * applyMultiplier scales the sum by the difficulty; none of these touches the profile. showScore
 * runs that chain once, updates the profile, reports the total and then writes the texts and shows
 * the menu. It keeps the total and the ending in currentScore and currentEnding, from which
 * gameCenterClicked sends them again.
 */
#include "haldrune/gui/ScoreMenu.h"

#include <cmath>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/mission/MissionTech.h"
#include "platform/art/art_library.h"
#include "platform/display/text_field.h"

namespace haldrune {

using namespace platform;

namespace {

// Zero takes the ending too: "0 Missions", "1 Mission", "2 Missions".
std::string plural(int n) {
    return n == 1 ? "" : "s";
}

// The sign is fixed, whatever the value. The day term can fall below zero and is therefore printed
// without this helper.
std::string plus(int64_t n) {
    return "+" + Utils::formatNumber(static_cast<double>(n));
}

// The survivor with the greatest half skill, dead and injured included,
// without the leader's bonus; the earliest in the roster on a tie.
std::shared_ptr<Quenlo> topSurvivor() {
    if (!Context::quenloManager) return nullptr;
    return QuenloManager::findSeniorQuenlo(Context::quenloManager->allQuenlos, true, nullptr, true);
}

// Whether a comma-separated list holds the id.
bool listed(const std::string& list, const std::string& id) {
    size_t start = 0;
    // start may equal the size, which is the empty piece after a trailing comma. compare accepts
    // that position but throws for one beyond it, so the loop has to end there.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        // Whole pieces are compared, so an id that is only the beginning of a longer one does not
        // count as found.
        if (list.compare(start, comma - start, id) == 0 && comma - start == id.size()) return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace

int64_t ScoreMenu::Score::raw() const {
    // The first operand is widened so that the sum runs in 64 bits; eleven 32-bit terms can exceed
    // an int.
    return int64_t{dayTerm} + squaresTerm + foodTerm + happinessTerm + missionsTerm + zombiesTerm + topTerm +
           livingTerm + deadTerm + techTerm + endingsTerm;
}

int64_t ScoreMenu::applyMultiplier(int64_t raw, double multiplier) {
    // The multipliers are whole hundredths; in hundredths the rounding of a
    // half is exact.
    const int64_t hundredths = std::llround(multiplier * 100);
    const int64_t scaled = raw * hundredths;
    int64_t q = scaled / 100, r = scaled % 100;
    // Division truncates towards zero, so a negative remainder is moved into 0..99 and the
    // quotient lowered to match. With raw -5 and 1.5, scaled is -750, q and r go from -7 and -50
    // to -8 and 50, and the result is -7. With raw 5 it is 7.5, which gives 8.
    if (r < 0) r += 100, --q;
    return r >= 50 ? q + 1 : q;
}

ScoreMenu::Score ScoreMenu::computeScore() {
    Score s;
    auto& fort = Context::fort;
    // Without a fort the score stays all zero. Without a roster only the living, dead and top
    // survivor terms do.
    if (!fort) return s;
    s.F = fort->getScore(Fort::SCORE_MAX_FORTIFIED);
    s.M = fort->getScore(Fort::SCORE_MORALE_GAINED);
    s.Z = fort->getScore(Fort::SCORE_ZOMBIES_KILLED);
    s.P = fort->getScore(Fort::SCORE_FOOD_PRODUCED);
    s.K = fort->getScore(Fort::SCORE_MISSIONS_COMPLETED);
    if (auto& qm = Context::quenloManager) {
        s.D = static_cast<int>(qm->deadQuenlos().size());
        s.L = qm->numLivingQuenlos();
    }
    for (auto& tech : MissionTech::TECH_TYPES)
        if (fort->hasTech(tech)) ++s.T;
    // Each win flag the fort holds counts, so W can exceed one and is not tied to the ending being
    // shown.
    for (auto& flag : PlotManager::WIN_PLOTS)
        if (fort->hasPlot(flag)) {
            Utils::log("has won plot", flag);
            ++s.W;
        }
    s.top = topSurvivor();
    // Each term is a 32-bit whole number, as the board takes it.
    auto term = [](int64_t v) { return static_cast<int32_t>(v); };
    // The products are formed in 64 bits before term narrows them. Day 30 gives 500 * 170 = 85000,
    // day 200 gives 0 and day 210 gives -5000, so a long game lowers the score.
    s.dayTerm = term(500LL * (200 - fort->day));
    s.squaresTerm = term(700LL * s.F);
    s.foodTerm = term(5LL * s.P);
    s.happinessTerm = term(50LL * s.M);
    s.missionsTerm = term(50LL * s.K);
    s.zombiesTerm = term(5LL * s.Z);
    // A total skill of 12 and 3 missions give 120 + 300 = 420.
    s.topTerm = s.top ? term(10LL * s.top->totalSkill() + 100LL * s.top->numMissions) : 0;
    s.livingTerm = term(500LL * s.L);
    s.deadTerm = term(100LL * s.D);
    s.techTerm = term(2500LL * s.T);
    s.endingsTerm = term(10000LL * s.W);
    // Comes last because raw reads every term set above.
    s.total = applyMultiplier(s.raw(), DifficultyManager::scoreMultiplier);
    return s;
}

void ScoreMenu::build() {
    Menu::build();
    // The handler is kept by a button that this menu keeps, so a shared pointer in it would form a
    // cycle and neither would be freed.
    std::weak_ptr<ScoreMenu> weak = std::static_pointer_cast<ScoreMenu>(shared_from_this());
    sendScoreButton_ = VanticButton::replaceButton(
        part("inner.sendScoreButton"),
        [weak] {
            if (auto m = weak.lock()) m->gameCenterClicked();
        },
        "GAME CENTER");
    quitButton_ =
        VanticButton::replaceButton(part("inner.quitButton"), call(&ScoreMenu::quitClicked), "QUIT");
    keepPlayingButton_ = VanticButton::replaceButton(part("inner.keepPlayingButton"),
                                                     call(&ScoreMenu::keepPlayingClicked), "KEEP PLAYING");
    // The photo card of the top survivor, drawn by the card's own art.
    auto& lib = platform::ArtLibrary::instance();
    // If the holder or the card's art is absent, polaroid stays null and showScore writes the name
    // into the holder's own text instead.
    if (auto holder = part<Container>("inner.polaroid"); holder && lib.has("GfxPolaroid")) {
        if (auto card = std::dynamic_pointer_cast<Container>(lib.create("GfxPolaroid"))) {
            holder->removeChildren();
            holder->addChild(card);
            polaroid = Polaroid::make(card, Polaroid::MODE_QUENLO);
            // A card object that has no parent yet would not be drawn, so the holder takes it.
            if (polaroid && !polaroid->parent()) holder->addChild(polaroid);
        }
    }
    viewQuenlosButton_ = VanticButton::replaceButton(part("inner.viewQuenlosButton"),
                                                     call(&ScoreMenu::viewQuenlosClicked), "VIEW SURVIVORS");
}

void ScoreMenu::showScore(const std::optional<std::string>& ending) {
    currentEnding = ending;
    if (sendScoreButton_)
        sendScoreButton_->setVisible(GameCenterManager::hasGameCenter() && !GameCenterManager::isConnected());
    // An absent ending is unequal to both constants, so play can go on after it.
    if (keepPlayingButton_)
        keepPlayingButton_->setEnabled(ending != EndMenu::END_LOSE && ending != EndMenu::END_EMBRACE);

    Score s = computeScore();
    currentScore = static_cast<double>(s.total);
    const std::string& difficulty = DifficultyManager::difficulty;

    // With no ending the profile is left alone; the score is still reported below, with an empty
    // ending.
    if (ending) {
        // Anything but END_LOSE counts as a win here, END_EMBRACE included.
        if (*ending != EndMenu::END_LOSE) {
            auto best = Player::getStat(Player::STAT_BEST_WON_DIFFICULTY);
            // The first win is stored whatever its difficulty; after that only a higher rank
            // replaces the stored one.
            bool raised = Utils::isEmpty(best) || DifficultyManager::rankOf(difficulty) >
                                                      DifficultyManager::rankOf(best.value_or(""));
            if (raised) Player::setStat(Player::STAT_BEST_WON_DIFFICULTY, difficulty);
            LogManager::win(raised);
        }
        auto found = Player::getStat(Player::STAT_ENDINGS_FOUND).value_or("");
        // The first ending is stored alone, so the list never starts with a comma, and an ending
        // already listed is not added twice.
        if (found.empty()) {
            Player::setStat(Player::STAT_ENDINGS_FOUND, *ending);
        } else {
            if (!listed(found, *ending)) Player::setStat(Player::STAT_ENDINGS_FOUND, found + "," + *ending);
        }
    }
    GameCenterManager::reportFinalScore(difficulty, static_cast<int>(s.total), ending.value_or(""));

    auto& fort = Context::fort;
    const int day = fort ? fort->day : 0;
    const std::string city = fort ? fort->cityName : "";
    auto n = [](int64_t v) { return Utils::formatNumber(static_cast<double>(v)); };
    // A multiplier of 1.25 reads "x 125%".
    const std::string multiplier = "x " + n(std::llround(DifficultyManager::scoreMultiplier * 100)) + "%";
    std::string stats1 = "The City of " + city + "\n\nDay " + std::to_string(day) + "\n" +
                         std::to_string(s.F) + " Square" + plural(s.F) + " Reclaimed\n" +
                         std::to_string(s.P) + " Food Produced\n" + std::to_string(s.M) +
                         " Happiness Gained\n" + std::to_string(s.K) + " Mission" + plural(s.K) +
                         " Completed\n" + std::to_string(s.Z) + " Zombie" + plural(s.Z) + " Killed\n";
    // Labels and figures are separate fields that match only by line count. The two leading
    // newlines skip the city line and the blank one, so the first figure stands beside "Day". A
    // line added to one string needs its partner in the other.
    std::string scores1 = "\n\n" + n(s.dayTerm) + "\n" + plus(s.squaresTerm) + "\n" + plus(s.foodTerm) +
                          "\n" + plus(s.happinessTerm) + "\n" + plus(s.missionsTerm) + "\n" +
                          plus(s.zombiesTerm) + "\n";
    std::string stats2 = "\n\nTop Survivor\n" + std::to_string(s.L) + " Living Survivor" + plural(s.L) +
                         "\n" + std::to_string(s.D) + " Dead Survivor" + plural(s.D) + "\n" +
                         std::to_string(s.T) + " Tech" + plural(s.T) + " Researched\n" + std::to_string(s.W) +
                         " Ending" + plural(s.W) +
                         " Found\nDifficulty: " + (fort ? fort->difficulty : difficulty) + "\n\n";
    // Paired with stats2 in the same way: the top survivor's figure comes first, and the
    // multiplier stands beside the difficulty.
    std::string scores2 = "\n\n" + plus(s.topTerm) + "\n" + plus(s.livingTerm) + "\n" + plus(s.deadTerm) +
                          "\n" + plus(s.techTerm) + "\n" + plus(s.endingsTerm) + "\n" + multiplier + "\n\n";
    auto set = [this](const char* path, const std::string& text) {
        if (auto f = part<TextField>(path)) f->setText(text);
    };
    set("inner.title", "Final Score: " + n(s.total));
    set("inner.stats1", stats1);
    set("inner.scores1", scores1);
    set("inner.stats2", stats2);
    set("inner.scores2", scores2);

    // An empty roster has no top survivor: its card stays hidden.
    if (auto card = part<Container>("inner.polaroid")) {
        card->setVisible(s.top != nullptr);
        if (s.top && polaroid)
            polaroid->setQuenlo(s.top, s.top->dead());
        else if (s.top)
            set("inner.polaroid.nameText", s.top->quenloName());
    }
    if (auto inner = part("inner")) inner->setVisible(true);
    // The other menus go before this one shows; in the other order this one could be removed with
    // them.
    if (Context::gui) Context::gui->removeAllMenus();
    show();
}

// Sends what showScore kept instead of computing anew, so the figure matches the one on the
// screen.
void ScoreMenu::gameCenterClicked() const {
    GameCenterManager::reportFinalScore(DifficultyManager::difficulty, static_cast<int>(currentScore),
                                        currentEnding.value_or(""));
}

void ScoreMenu::quitClicked() {
    if (Context::gui) Context::gui->endAnimation();
    Context::resetGame();
}

// The days resume last, once the screen is hidden and the map has been told to redraw.
void ScoreMenu::keepPlayingClicked() {
    if (Context::gui) Context::gui->endAnimation();
    hide();
    if (Context::map) Context::map->forceUpdateGraphics();
    DayManager::resumeAfterEndgame();
}

// This screen is not hidden, so the score is still there when the roster is closed.
void ScoreMenu::viewQuenlosClicked() {
    if (Context::gui && Context::gui->quenlosMenu) Context::gui->quenlosMenu->show();
}

}  // namespace haldrune
