/*
 * Keeps the record of one event: who it befell, who tells it, its alternative texts and the
 * changes it made. The constructor settles the people first, since every later text is filled in
 * at once with the names and deaths known then. Food, morale and equipment calls change the fort
 * as well as the record, while the calls for found, injured and killed people note something that
 * has already happened. Gains in killed zombies and morale also feed the fort's score through
 * addStatChange.
 */
#include "haldrune/events/Result.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/TextManager.h"
#include "platform/display/text_field.h"

namespace haldrune {

namespace {

// The red-text markup takes no room on the page.
std::string withoutRedMarkup(std::string text) {
    // The opening tag is cut out of what redText itself produces, up to and including the first
    // '>', so a change of colour there needs no change here.
    const std::string red = TextManager::redText("");
    const std::string open = red.substr(0, red.find('>') + 1), close = "</font>";
    for (const std::string& tag : {open, close})
        for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.erase(at, tag.size());
    return text;
}

}  // namespace

Result::Result(std::string type, const std::optional<std::string>& title, const MapSquarePtr& square,
               const std::optional<std::string>& text, const QuenloPtr& mentioned,
               const std::vector<QuenloPtr>& involved)
    : type(std::move(type)) {
    // Stamped once, so the report keeps its day when the fort moves on.
    day = Context::fort ? Context::fort->day : 0;
    // Nobody is known yet: only the city and the default word forms fill here.
    setTitle(title);
    if (square) squares = {square};
    involved_ = involved;
    if (mentioned) {
        mentionedQuenlo_ = mentioned;
        // A named survivor with no group becomes the whole group.
        if (involved_.empty()) involved_ = {mentioned};
    } else {
        // Nobody was named, so one of the group is drawn; this is how the morale events get their
        // victim.
        mentionedQuenlo_ = QuenloManager::pickQuenloToHurt(involved_);
    }
    // The search for a teller widens in three steps: the people involved, then the idle, then all
    // the living. For a group of one the third argument is the person the caller named, or null,
    // and not the one just drawn.
    QuenloPtr reporter = QuenloManager::findSeniorQuenlo(
        involved_, false, involved_.size() == 1 ? mentioned : mentionedQuenlo_);
    if (!reporter && Context::quenloManager) {
        reporter =
            QuenloManager::findSeniorQuenlo(Context::quenloManager->idleQuenlos(), false, mentionedQuenlo_);
        if (!reporter)
            reporter = QuenloManager::findSeniorQuenlo(Context::quenloManager->livingQuenlos, false,
                                                       mentionedQuenlo_);
    }
    reportingQuenlo_ = reporter;
    // Last, because the text needs the mentioned survivor and the square set above.
    if (text) addText(*text);
}

void Result::setTitle(const std::optional<std::string>& title) {
    // Filled in with the present state and stored finished, so a death or square added later
    // doesn't change it. Callers that kill must do so before they set the title.
    title_ = TextManager::filterText(title, mentionedQuenlo_, plural(), killedQuenlos, squares);
}

std::optional<std::string> Result::text() {
    // Picked at the first call and then kept, so every reader of the report sees the same text.
    // Texts added after that pick are not considered unless the pick was empty.
    if (Utils::isEmpty(chosenText_) && !possibleText.empty()) chosenText_ = Utils::pickRandom(possibleText);
    if (possibleText.empty()) return std::nullopt;
    return chosenText_;
}

void Result::addText(const std::string& text, const QuenloPtr& about) {
    const QuenloPtr& who = about ? about : mentionedQuenlo_;
    possibleText.push_back(TextManager::filterText(text, who, plural(), killedQuenlos, squares));
    if (Config::DEBUG_MODE) {
        // Counts characters and not bytes, without the red tags, so the warning matches what a
        // reader sees. It only logs; the text is kept whole.
        size_t length = platform::utf8Length(withoutRedMarkup(possibleText.back()));
        if (length > 200)
            Utils::log("LONG result text (" + std::to_string(length) + "): " + possibleText.back());
    }
}

void Result::setSquare(const MapSquarePtr& square) {
    // Replaces the list rather than adding to it, and null leaves the report without a square.
    // Texts already added keep the wording they got.
    squares.clear();
    if (square) squares.push_back(square);
}

// Checks the teller at each call, because the event may have killed or injured them since the
// report was built, and stores any replacement. A report that never had a teller returns null
// without a new search.
QuenloPtr Result::reportingQuenlo() {
    if (!reportingQuenlo_) return nullptr;
    if ((reportingQuenlo_->dead() || reportingQuenlo_->isInjured()) && Context::quenloManager)
        reportingQuenlo_ =
            QuenloManager::findSeniorQuenlo(Context::quenloManager->livingQuenlos, false, mentionedQuenlo_);
    // Someone else should tell the story if possible: the first involved person who is alive,
    // unhurt and not the mentioned one takes over. If there is none, the mentioned survivor stays
    // the teller.
    if (reportingQuenlo_ && reportingQuenlo_ == mentionedQuenlo_) {
        for (auto& q : involved_)
            if (!q->dead() && !q->isInjured() && q != mentionedQuenlo_) {
                reportingQuenlo_ = q;
                break;
            }
    }
    return reportingQuenlo_;
}

void Result::addStatChange(const std::string& key, int n) {
    (*statChanges)[key] += n;
    // Losses stay in the report's own tally and never lower the score: morale +4 then -5 leaves -1
    // in the report and 4 scored.
    if (n <= 0 || !Context::fort) return;
    if (key == STAT_KILLED_ZOMBIES) {
        // Counted twice on purpose of scope: once for this fort's score and once in the player's
        // running total.
        Context::fort->addScore(Fort::SCORE_ZOMBIES_KILLED, n);
        Player::setStat(Player::STAT_CUMULATIVE_ZOMBIES_KILLED,
                        Player::getStatNumber(Player::STAT_CUMULATIVE_ZOMBIES_KILLED) + n);
    } else if (key == STAT_MORALE) {
        Context::fort->addScore(Fort::SCORE_MORALE_GAINED, n);
    }
}

int Result::getStatChange(const std::string& key) const {
    // Looked up with find, so asking for an unknown key doesn't add a zero entry to the shared
    // map.
    auto it = statChanges->find(key);
    return it == statChanges->end() ? 0 : it->second;
}

std::string Result::getStatChangeText(const std::string& key) const {
    int n = getStatChange(key);
    if (n == 0) return "";
    // Kill counts are plain numbers, not gains: 5 zombies give "5", while 5 food give "+5" and a
    // loss of 3 gives "-3". No change gives an empty string.
    if (key == STAT_KILLED_ZOMBIES || key == STAT_KILLED_QUENLOS || n < 0) return std::to_string(n);
    std::string text = "+";
    text += std::to_string(n);
    return text;
}

void Result::addFood(int n) {
    auto& fort = Context::fort;
    int before = fort->numFood();
    fort->setNumFood(before + n);
    // Records the difference measured after the call, not the one asked for. If the store were
    // held at zero, taking 5 from 3 would be recorded as -3. A fort must exist here.
    addStatChange(STAT_FOOD, fort->numFood() - before);
}

int Result::addMorale(int n) {
    auto& fort = Context::fort;
    int before = fort->morale();
    fort->setMorale(before + n);
    // Measured in the same way as food, and returned so that the caller learns the real change.
    int change = fort->morale() - before;
    addStatChange(STAT_MORALE, change);
    return change;
}

void Result::addEquipment(const EquipmentPtr& item) {
    auto& items = Context::fort->equipment;
    // An item the fort already holds isn't added a second time, but the report still lists it and
    // counts it as found.
    if (Utils::vectorContains(items, item))
        Utils::log("fort already contains equipment.");
    else
        items.push_back(item);
    foundEquipment.push_back(item);
    addStatChange(STAT_EQUIPMENT, 1);
}

void Result::loseEquipment(const EquipmentPtr& item) {
    auto& items = Context::fort->equipment;
    if (!Utils::vectorContains(items, item)) Utils::log("Can't lose equipment we don't have.");
    // Taken from its holder before it leaves the fort's list, so no survivor goes on carrying a
    // lost item. The loss is listed in lostEquipment and not in the stat figures.
    item->setQuenlo(nullptr);
    Utils::removeFromVector(item, items);
    lostEquipment.push_back(item);
}

void Result::killMentionedQuenlo(const std::string& cause) {
    if (!mentionedQuenlo_) {
        Utils::log("No mentioned quenlo to kill.");
        return;
    }
    if (mentionedQuenlo_->dead()) {
        Utils::log("Mentioned quenlo is already dead");
        return;
    }
    Context::quenloManager->killQuenlo(mentionedQuenlo_, cause);
    // The record follows the outcome: if the kill didn't take effect, no death is listed and no
    // morale is lost.
    if (!mentionedQuenlo_->dead()) {
        Utils::log("Failed to kill mentioned quenlo");
        return;
    }
    // From here on, titles and texts added to this report are filtered with this death in the
    // list.
    killedQuenlos.push_back(mentionedQuenlo_);
    addStatChange(STAT_KILLED_QUENLOS, 1);
    addMorale(-5);
    Utils::log("Killed mentioned quenlo (out of " + std::to_string(involved_.size()) + ")");
}

void Result::addFoundQuenlo(const QuenloPtr& quenlo) {
    foundQuenlos.push_back(quenlo);
    addStatChange(STAT_FOUND_QUENLOS, 1);
}

void Result::addInjuredQuenlo(const QuenloPtr& quenlo) {
    if (Utils::vectorContains(injuredQuenlos, quenlo)) {
        Utils::log("Result already contains injured quenlo");
        return;
    }
    // The injury must be in place before this call, which only notes it and lowers morale. The
    // duplicate test above keeps one injury from costing morale twice.
    if (!quenlo || !quenlo->isInjured()) {
        Utils::log("Quenlo isn't injured in result.addInjuredQuenlo");
        return;
    }
    injuredQuenlos.push_back(quenlo);
    addStatChange(STAT_INJURED_QUENLOS, 1);
    addMorale(-5);
}

void Result::addKilledQuenlo(const QuenloPtr& quenlo, bool loseHappiness) {
    if (!quenlo) {
        Utils::log("Can't addKilledQuenlo a null quenlo");
        return;
    }
    if (Utils::vectorContains(killedQuenlos, quenlo)) {
        Utils::log("Result already contains killed quenlo");
        return;
    }
    // Notes a death that has already happened, unlike killMentionedQuenlo, which brings it about.
    if (!quenlo->dead()) {
        Utils::log("Quenlo isn't dead in result.addKilledQuenlo");
        return;
    }
    killedQuenlos.push_back(quenlo);
    addStatChange(STAT_KILLED_QUENLOS, 1);
    // Passing false records the death without the drop in morale, for callers that don't want it
    // charged here.
    if (loseHappiness) addMorale(-5);
}

std::shared_ptr<Result> Result::nullResult() {
    // Blank title and text, but the constructor still runs in full, so the report carries the day
    // and may have a teller.
    return std::make_shared<Result>(TYPE_NOTHING, "", nullptr, "");
}

std::string Result::getStatTooltip(const std::string& key) {
    // Each caption spans two lines; the single words start with a line break so that they sit on
    // the lower one.
    static const std::map<std::string, std::string> captions = {{STAT_KILLED_QUENLOS, "Killed\nSurvivors"},
                                                                {STAT_INJURED_QUENLOS, "Injured\nSurvivors"},
                                                                {STAT_FOOD, "\nFood"},
                                                                {STAT_FOUND_QUENLOS, "Found\nSurvivors"},
                                                                {STAT_MORALE, "\nHappiness"},
                                                                {STAT_HOUSES, "\nHouses"},
                                                                {STAT_SQUARES, "\nBuildings"},
                                                                {STAT_KILLED_ZOMBIES, "Killed\nZombies"},
                                                                {STAT_EQUIPMENT, "\nEquipment"},
                                                                {STAT_DEFENSE, "\nDefense"}};
    auto it = captions.find(key);
    if (it != captions.end()) return it->second;
    Utils::log("Unexpected stat " + key);
    return "";
}

void Result::showReportingQuenlo() {
    auto reporter = reportingQuenlo();
    if (!reporter) {
        Utils::log("Can't show reporting quenlo when there isn't one.");
        return;
    }
    // Goes straight into the list and past addFoundQuenlo, so the person is listed without raising
    // the count of found survivors.
    foundQuenlos.push_back(reporter);
}

void Result::showMentionedQuenlo() {
    if (!mentionedQuenlo_) {
        Utils::log("Can't show mentioned quenlo when there isn't one.");
        return;
    }
    foundQuenlos.push_back(mentionedQuenlo_);
}

std::string Result::toString() const {
    return "Result[type=" + type + ", title=" + logText(title_) + "]";
}

}  // namespace haldrune
