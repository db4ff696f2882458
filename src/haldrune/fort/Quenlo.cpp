/*
 * Keeps one survivor's name, skills, status and portrait, and works out what happens when they
 * leave a mission. Raw skill points are stored apart from the effective values, which
 * recalculateSkills derives from points, plot bonus and held item; the skill readers and chances
 * then use those cached values. The mission is not stored but looked up in the fort's mission list
 * on each call, so injury and mission status follow from that list. Changes of name, skill, item
 * and death also refresh the survivor's list row, which has to exist before any of them runs.
 */
#include "haldrune/fort/Quenlo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionRecovery.h"
#include "platform/services/text_util.h"

namespace haldrune {

// The order matters: a skill's place here is its index in rawSkills_ and skills_, and on equal
// values the earlier skill wins.
const std::vector<std::string> Quenlo::SKILLS = {SKILL_LEADING, SKILL_SOLDIERING, SKILL_SCAVENGING,
                                                 SKILL_BUILDING, SKILL_SCIENCE};
const std::vector<std::string> Quenlo::SKILLS_PLUS_NONE = {SKILL_LEADING,  SKILL_SOLDIERING, SKILL_SCAVENGING,
                                                           SKILL_BUILDING, SKILL_SCIENCE,    SKILL_NONE};

namespace {

// Callers dereference the optional after this returns false, so a missing value has to count as
// blank.
bool isBlank(const std::optional<std::string>& s) {
    return Utils::isEmpty(s);
}

// Gives at least one piece, even for empty text, so callers may read the first without a check.
// Neighbouring separators give empty pieces: "a  b" split at spaces becomes "a", "" and "b".
std::vector<std::string> splitAt(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string withoutQuotes(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '"') out += c;
    return out;
}

// A blank piece, or the word null in any case, counts as a missing name part.
std::optional<std::string> quotedPiece(const std::string& piece) {
    std::string t = Utils::trimSpaces(piece);
    if (t.empty()) return std::nullopt;
    if (platform::equalsNoCase(t, "null")) return std::nullopt;
    return t;
}

}  // namespace

// ---- portrait tables ------------------------------------------------------------------------

const std::vector<std::string> Quenlo::FACES_MALE = {
    "faceangular",   "facebeard",     "facebeardgrey", "facebigchin",   "facebignose",    "facebruised",
    "facechubby",    "facecleft",     "facecrooked",   "facedimples",   "facefreckles",   "facegaunt",
    "facegoatee",    "facegrizzled",  "facehandlebar", "facejowls",     "facelantern",    "facelongface",
    "facemoustache", "facenarrow",    "faceoldtimer",  "facepale",      "facepockmarked", "faceround",
    "faceruddy",     "facescarcheek", "facescarbrow",  "facesideburns", "facesquare",     "facestubble",
    "facesunburnt",  "facetanned",    "facetired",     "faceweathered", "facewideeyes",   "facewrinkled",
    "faceyoung",     "facesquint",
};
const std::vector<std::string> Quenlo::FACES_FEMALE = {
    "femalefaceround",   "femalefacefreckles", "femalefacesharp",  "femalefaceoval",   "femalefaceheart",
    "femalefacetired",   "femalefaceyoung",    "femalefaceolder",  "femalefacescar",   "femalefacebeauty",
    "femalefacedimples", "femalefacepale",     "femalefacetanned", "femalefacenarrow", "femalefacebruised",
};
const std::vector<std::string> Quenlo::HAIR_MALE = {
    "hairbuzz",  "haircrew",  "hairmullet", "hairlong", "hairmohawk",
    "hairspiky", "hairslick", "haircurly",  "none",
};
const std::vector<std::string> Quenlo::HAIR_FEMALE = {
    "femalehairbob",      "femalehairponytail", "femalehairpixie",  "femalehairbraid",    "femalehairbun",
    "femalehairlong",     "femalehaircurly",    "femalehairshaved", "femalehairpigtails", "femalehairwavy",
    "femalehairundercut", "femalehairmohawk",   "femalehairafro",
};
// Repeated entries act as weights when one is picked at random: the gas mask appears once among 51
// entries, so an even pick gives it 1 time in 51.
const std::vector<std::string> Quenlo::ACCESSORIES_MALE = {
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "accessoryglassesround",
    "accessoryglassesround",
    "accessoryglassesround",
    "accessoryglassesround",
    "accessoryglassesround",
    "accessoryglassesround",
    "accessoryglassesround",
    "accessoryglassesround",
    "accessoryglassesround",
    "accessoryglassessquare",
    "accessoryglassessquare",
    "accessoryglassessquare",
    "accessoryglassessquare",
    "accessoryglassessquare",
    "accessoryglassessquare",
    "accessoryglassessquare",
    "accessoryglassessquare",
    "accessoryglassessquare",
    "accessorycross",
    "accessorycross",
    "accessorycross",
    "accessoryglassessun",
    "accessoryglassessun",
    "accessoryglassessun",
    "accessoryhatbaseball",
    "accessoryhatbaseball",
    "accessoryhatbaseball",
    "accessoryhatmilitary",
    "accessoryhatmilitary",
    "accessoryskimask",
    "accessoryskimask",
    "accessoryhatshemagh",
    "accessorygasmask",
};
// Weighted like the male list, with 46 entries, and the plain cross is shared between both.
const std::vector<std::string> Quenlo::ACCESSORIES_FEMALE = {
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "none",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessquare",
    "accessorycross",
    "accessorycross",
    "accessorycross",
    "femaleaccessoryglassessun",
    "femaleaccessoryglassessun",
    "femaleaccessoryglassessun",
    "femaleaccessoryhatbaseball",
    "femaleaccessoryhatbaseball",
    "femaleaccessoryhatbaseball",
    "femaleaccessoryhatmilitary",
    "femaleaccessoryhatmilitary",
    "femaleaccessoryhatshemagh",
    "femaleaccessorygasmask",
};
// Each accessory of the weighted list once, where the weights would get in the way. A new
// accessory has to go into both lists to be found in both.
const std::vector<std::string> Quenlo::ACCESSORIES_MALE_UNIQUE = {
    "none",
    "accessoryhatshemagh",
    "accessorygasmask",
    "accessorycross",
    "accessoryglassesround",
    "accessoryglassessquare",
    "accessoryglassessun",
    "accessoryhatbaseball",
    "accessoryhatmilitary",
    "accessoryskimask",
};
const std::vector<std::string> Quenlo::ACCESSORIES_FEMALE_UNIQUE = {
    "none",
    "femaleaccessoryhatshemagh",
    "femaleaccessorygasmask",
    "femaleaccessoryglassesround",
    "femaleaccessoryglassessquare",
    "femaleaccessoryglassessun",
    "femaleaccessoryhatbaseball",
    "femaleaccessoryhatmilitary",
    "accessorycross",
};
const std::vector<std::string> Quenlo::HAIR_COLLISIONS_MALE = {
    "hairlong",   "hairmullet", "hairmohawk",           "hairspiky",           "haircurly",
    "hairmohawk", "hairafro",   "accessoryhatbaseball", "accessoryhatshemagh", "accessoryhatmilitary",
    "hatcowboy",  "hattophat",
};
const std::vector<std::string> Quenlo::HAIR_COLLISIONS_FEMALE = {
    "femalehairponytail",
    "femalehairbun",
    "femalehairmohawk",
    "femalehairafro",
    "femalehairlong",
    "femaleaccessoryhatbaseball",
    "femaleaccessoryhatshemagh",
    "femaleaccessoryhatmilitary",
    "hatcowboy",
    "hattophat",
};

// The row is created first because setQuenloName and setDead update it. An id of 0 asks for a new
// one: the fort's next number, or 1 when there is no fort. An id that is passed in is kept and
// does not raise the fort's counter.
Quenlo::Quenlo(const std::optional<std::string>& name, bool isMale, int numMissions, int quenloId,
               const std::optional<std::string>& howDied, bool dead, const std::string& face,
               const std::string& hair, const std::string& accessory, const std::string& outfit,
               const std::optional<std::string>& npcValue)
    : listItem(std::make_shared<QuenlosListItem>(this)) {
    setQuenloName(name.value_or(""));
    this->isMale = isMale;
    this->numMissions = numMissions;
    if (quenloId == 0) {
        if (Context::fort)
            quenloId = ++Context::fort->maxQuenloId;
        else
            quenloId = 1;
    }
    this->quenloId = quenloId;
    this->howDied = howDied;
    setDead(dead);
    this->face = face;
    this->hair = hair;
    this->accessory = accessory;
    this->outfit = outfit;
    this->npcValue = npcValue;
}

Quenlo::~Quenlo() {
    // The row may still sit in a list: it must not outlive its survivor there.
    listItem->ownerGone();
}

// ---- names ------------------------------------------------------------------------------------

std::string Quenlo::makeQuenloName(const std::optional<std::string>& first,
                                   const std::optional<std::string>& nick,
                                   const std::optional<std::string>& last) {
    // The nickname carries its own spaces, depending on which neighbours exist: all three parts
    // give Ann "Red" Lee, without a first name it is "Red" Lee, and without a nickname a single
    // space joins Ann Lee.
    std::string middle = isBlank(nick) ? "" : "\"" + *nick + "\"";
    if (!isBlank(first) && !middle.empty()) middle = " " + middle;
    if (!isBlank(last) && !middle.empty()) middle += " ";
    if (!isBlank(first) && !isBlank(last) && middle.empty()) middle = " ";
    std::string name = Utils::trimSpaces(first.value_or("") + middle + last.value_or(""));
    if (name.empty()) {
        Utils::log("Couldn't generate full name for quenlo (" + logText(first) + "/" + logText(nick) + "/" +
                   logText(last) + ")");
        return "Survivor";
    }
    return name;
}

std::string Quenlo::quenloName() const {
    return makeQuenloName(firstName, nickName, lastName);
}

// Reads back what makeQuenloName writes, and looser forms too. All three parts are cleared first,
// so nothing of the old name remains. The parts can end up missing or empty, which is why readers
// test them with isBlank.
void Quenlo::setQuenloName(const std::string& name) {
    firstName = nickName = lastName = std::nullopt;
    auto pieces = splitAt(name, '"');
    // Exactly two quote marks give three pieces: Ann "Red" Lee splits into Ann, Red and Lee with
    // their spaces, which quotedPiece trims. This form also allows a nickname of several words.
    if (pieces.size() == 3) {
        firstName = quotedPiece(pieces[0]);
        nickName = quotedPiece(pieces[1]);
        lastName = quotedPiece(pieces[2]);
    } else {
        // Without a proper pair of quotes the name is read word by word. A quote mark at the start
        // of the first or second word marks that word alone as the nickname; otherwise the first
        // word is the first name and the rest the last name, so Ann Mary Lee gives Ann and Mary
        // Lee.
        auto words = splitAt(name, ' ');
        std::string w1 = words[0];
        std::string w2 = words.size() > 1 ? words[1] : "";
        std::string rest;
        for (size_t i = 2; i < words.size(); ++i)
            rest += (i > 2 ? " " : "") + words[i];
        if (!w1.empty() && w1[0] == '"') {
            nickName = withoutQuotes(w1);
            lastName = w2 + " " + rest;
        } else if (!w2.empty() && w2[0] == '"') {
            firstName = w1;
            nickName = withoutQuotes(w2);
            lastName = rest;
        } else {
            firstName = w1;
            lastName = w2 + " " + rest;
        }
    }
    // Joining the second word and the rest leaves a stray space when either is empty; it goes
    // here. For a one-word name the last name becomes an empty string.
    for (auto* part : {&firstName, &nickName, &lastName})
        if (*part) **part = Utils::trimSpaces(**part);
    if (isBlank(firstName) && isBlank(nickName) && isBlank(lastName)) {
        Utils::log("Failed to parse any quenlo name from ", name);
        firstName = "Survivor";
    }
    listItem->update();
}

// Prefers the nickname, then the first name. A first name that is only a title can't stand alone,
// so it is joined with the last name when there is one.
std::string Quenlo::casualName() const {
    if (!isBlank(nickName)) return *nickName;
    if (!isBlank(firstName)) {
        if (!isBlank(lastName) && Utils::vectorContains(QuenloManager::TITLE_NAMES, *firstName))
            return *firstName + " " + *lastName;
        return *firstName;
    }
    return lastName.value_or("");
}

std::string Quenlo::formalName() const {
    return getJobName(highestSkill_) + " " + quenloName();
}

void Quenlo::loseEye() {
    nickName = Utils::pickRandom(QuenloManager::EYELESS_NICK_NAMES);
    // A survivor known by a first name only has it moved behind the new nickname, so Ann becomes
    // "nick" Ann.
    if (!isBlank(firstName) && isBlank(lastName)) {
        lastName = firstName;
        firstName = std::nullopt;
    }
    accessory = isMale ? EYEPATCH_MALE : EYEPATCH_FEMALE;
}

// No skill, SKILL_NONE and unknown skills share one title, but only an unknown skill is logged.
std::string Quenlo::getJobName(const std::optional<std::string>& skill) {
    if (!skill || *skill == SKILL_NONE) return "Survivor";
    if (*skill == SKILL_LEADING) return "Leader";
    if (*skill == SKILL_SOLDIERING) return "Soldier";
    if (*skill == SKILL_SCAVENGING) return "Scavenger";
    if (*skill == SKILL_BUILDING) return "Builder";
    if (*skill == SKILL_SCIENCE) return "Scientist";
    Utils::log("Unknown skill", *skill);
    return "Survivor";
}

// ---- skills -----------------------------------------------------------------------------------

double Quenlo::getDiminishingPower(double value) {
    double x = Utils::minMax(value, 0, 100);
    if (x == 0) return 0;
    // The curve flattens as the skill grows: 50 gives 825 / 40, rounded to 21, while 100 gives
    // 1650 / 55 = 30, so the second fifty points add only 9.
    return Utils::roundHalfUp(16.5 * x / (0.3 * x + 25));
}

// Raw points may go below 0 or above 100; only the effective value is limited. A survivor at raw
// 130 who loses 20 therefore still shows 100 if no bonus applies. Skills outside SKILLS are kept
// in a separate map and affect neither the effective values nor the highest skill.
void Quenlo::adjustSkill(const std::string& skill, int delta) {
    if (delta == 0) return;
    // Raw skills have no upper bound, but a sum past the int range would wrap.
    int64_t sum = int64_t{getSkillRaw(skill)} + delta;
    int raw = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (int i = skillIndex(skill); i >= 0)
        rawSkills_[static_cast<size_t>(i)] = raw;
    else
        otherRawSkills_[skill] = raw;
    // The effective values are a cache, so they must be rebuilt before the row is refreshed.
    recalculateSkills();
    listItem->update();
}

// Must run after each change to raw points or the held item. The plot bonus is read only here, so
// a change to it shows only after the next run. Raw 95 with an item bonus of 10 and no plot bonus
// gives 105, stored as 100.
void Quenlo::recalculateSkills() {
    highestSkill_ = SKILL_NONE;
    int best = 0;
    for (size_t i = 0; i < SKILLS.size(); ++i) {
        const std::string& skill = SKILLS[i];
        int64_t sum = int64_t{rawSkills_[i]} + PlotOther::getSkillBonus(skill);
        if (equipment_) sum += equipment_->type->getBonus(skill);
        int value = static_cast<int>(std::clamp<int64_t>(sum, 0, 100));
        skills_[i] = value;
        // The strict comparison leaves a tie with the earlier skill. If no value is above 0, the
        // highest skill stays SKILL_NONE.
        if (value > best) {
            highestSkill_ = skill;
            best = value;
        }
    }
}

int Quenlo::skillIndex(const std::string& skill) {
    for (size_t i = 0; i < SKILLS.size(); ++i)
        if (SKILLS[i] == skill) return static_cast<int>(i);
    return -1;
}

// Returns the cached value with bonuses, from 0 to 100, and 0 for a name outside SKILLS, even if
// raw points are stored for it.
int Quenlo::getSkillValue(const std::string& skill) const {
    int i = skillIndex(skill);
    return i < 0 ? 0 : skills_[static_cast<size_t>(i)];
}

int Quenlo::getSkillRaw(const std::string& skill) const {
    if (int i = skillIndex(skill); i >= 0) return rawSkills_[static_cast<size_t>(i)];
    auto it = otherRawSkills_.find(skill);
    return it == otherRawSkills_.end() ? 0 : it->second;
}

// Whole-number division drops the remainder: 87 is level 8, and level 10 needs the full 100.
int Quenlo::getSkillLevel(const std::string& skill) const {
    return getSkillValue(skill) / 10;
}

double Quenlo::getDiminishingSkillPower(const std::string& skill) const {
    return getDiminishingPower(getSkillValue(skill));
}

int Quenlo::totalSkill() const {
    int total = 0;
    for (int value : skills_)
        total += value;
    return total;
}

int Quenlo::highestLevel() const {
    return highestSkill_ == SKILL_NONE ? 0 : getSkillLevel(highestSkill_);
}

// The stable sort keeps the order of SKILLS among equal values. The first entry therefore agrees
// with the highest skill whenever any value is above 0.
std::vector<std::string> Quenlo::orderedSkills() const {
    std::vector<std::string> ordered = SKILLS;
    std::stable_sort(ordered.begin(), ordered.end(), [this](const std::string& a, const std::string& b) {
        return getSkillValue(a) > getSkillValue(b);
    });
    return ordered;
}

// ---- status -------------------------------------------------------------------------------------

MissionPtr Quenlo::mission() const {
    // Walks the crew of each mission in the fort on every call, so callers that need the result
    // more than once keep it in a variable.
    if (!Context::fort) return nullptr;
    MissionPtr found;
    for (auto& m : Context::fort->missions) {
        bool inCrew = false;
        for (auto& q : m->crew())
            if (q.get() == this) inCrew = true;
        if (!inCrew) continue;
        // An unfinished mission replaces a finished one, whatever their order in the list. Among
        // several of the same kind the first stays, so a finished mission can be returned when
        // there is no other, and callers that care must test for it.
        if (!found || (found->finished && !m->finished)) {
            found = m;
        } else if (!found->finished && !m->finished) {
            // Not toString(): it reads the mission again.
            Utils::log("Quenlo is on two unfinished missions", found, m,
                       "Quenlo[id=" + std::to_string(quenloId) + ", name=" + quenloName() + "]");
        }
    }
    return found;
}

bool Quenlo::onStartedMission() const {
    auto m = mission();
    return m && m->started();
}

bool Quenlo::isInjured() const {
    // The cast of a null mission is null, so a survivor without a mission is not injured.
    return std::dynamic_pointer_cast<MissionRecovery>(mission()) != nullptr;
}

bool Quenlo::isUnhurtable() const {
    return npcValue && (*npcValue == NPC_CURE_SCIENTIST || *npcValue == NPC_CURE_ASSISTANT ||
                        *npcValue == NPC_EMBRACE_WRITER);
}

bool Quenlo::hasDog() const {
    return equipment_ && equipment_->type->isDog();
}

// Changes only the flag and the row. The mission, the held item and the cause of death are left
// for the caller to handle.
void Quenlo::setDead(bool dead) {
    dead_ = dead;
    listItem->update();
}

// Sets only the survivor's side of the link; the item's own holder is not touched here. Skills are
// recalculated because the item's bonus is part of them, and null takes that bonus away.
void Quenlo::setEquipment(const EquipmentPtr& item) {
    if (item == equipment_) return;
    equipment_ = item;
    recalculateSkills();
    listItem->update();
}

// ---- chances --------------------------------------------------------------------------------------

double Quenlo::weightOfDying() const {
    // With a total skill of 75 the start is 15. On an ordinary mission that gives (20 - 15) * 0.45
    // + 1 = 3.25; idle or on guard duty it drops to 5 and gives 7.75. The 10 comes off before the
    // clamp, so a total of 150 still reaches the lowest weight when idle.
    double w = totalSkill() / 5.0;
    auto m = mission();
    if (!m || std::dynamic_pointer_cast<MissionPostGuard>(m)) w -= 10;
    w = std::clamp(w, 0.0, 20.0);
    return (20 - w) * 0.45 + 1;
}

int Quenlo::chanceOfInjury() const {
    return std::clamp(totalSkill(), 0, 100);
}

// ---- leaving a mission -------------------------------------------------------------------------------

void Quenlo::leaveMission(bool asInjured) {
    auto m = mission();
    if (!m || m->finished) return;
    Utils::log("Quenlo leaving an unfinished mission.", m);
    auto self = shared_from_this();
    // The local pointers keep both the mission and the survivor alive through the removal and the
    // report.
    m->removeQuenlo(self);
    // The mission goes on as long as someone is left in the crew.
    if (m->numQuenlos() > 0) return;
    if (m->reportWhenLastQuenloIsHurt) {
        Utils::log("Last quenlo left mission, cancelling mission");
        // By now this mission no longer lists the survivor, so isInjured() in the report can't see
        // it and would answer only from other missions. The asInjured flag tells the report about
        // an injury whose recovery hasn't started. The report comes before cancel because it
        // quotes the mission's text and square.
        ResultsMenu::addResult(missionCancelledReport(m, asInjured));
    }
    m->cancel();
}

std::shared_ptr<Result> Quenlo::missionCancelledReport(const MissionPtr& m, bool asInjured) {
    auto report = std::make_shared<Result>(Result::TYPE_MISSION, "Mission Cancelled", m->square, std::nullopt,
                                           shared_from_this());
    const std::string& action = m->actionText;
    // Death is tested before injury, so a survivor who is both gets the texts for the dead.
    if (dead_) {
        report->addText("With [CasualName] killed, nobody is left at the [square] to finish " + action +
                        ". We're calling it quits.");
        report->addText("Now that [CasualName] is dead, nobody is around the [square] to keep " + action +
                        ". We'll have to send someone new.");
        report->addText("[CasualName] will be missed at the [square]. Someone else will have to go finish " +
                        action + ". Even the writer of these reports is taking the day off.");
    } else if (asInjured || isInjured()) {
        report->addText("[CasualName] was the only one " + action + ", so that's cancelled for now.");
        report->addText("[CasualName] was the only one at the [square], and [he] needs bed rest. Nobody is " +
                        action + " there until we send someone else.");
        // The hospital text is added only for the injured, and only when the mission's square is a
        // hospital.
        if (m->square && m->square->type() == MapSquareType::hospital)
            report->addText("Nobody can finish " + action +
                            " now that [CasualName] is stuck in the hospital. " + "We'll try again later.");
    } else {
        report->addText("[CasualName] was the only one " + action + ", so that's cancelled for now.");
        report->addText(
            "[CasualName] was the only one at the [square], and [he]'s busy elsewhere now. Nobody is " +
            action + " until we send someone to join [him].");
    }
    return report;
}

// Looks up the mission, so mission() must not log through it: with two unfinished missions the two
// would call each other without end.
std::string Quenlo::toString() const {
    auto m = mission();
    return "Quenlo[id=" + std::to_string(quenloId) + ", name=" + quenloName() + " (" + logText(firstName) +
           "/" + logText(nickName) + "/" + logText(lastName) + "), isMale=" + logText(isMale) +
           ", dead=" + logText(dead_) + ", highestSkill=" + highestSkill_ + ", npc=" + logText(npcValue) +
           ", mission=" + logText(m) + ", " + face + "/" + hair + "/" + accessory + "]";
}

}  // namespace haldrune
