/*
 * Implements the driver's text commands for missions, reports and the end of the day, working
 * directly on the game's own objects. A command writes its answer to the stream and returns false
 * after an "error:" line. Planning checks the square, the kind and the crew first, then puts a
 * candidate mission with that crew in the fort's list; starting, cancelling and tower targeting
 * later reach it through its square. Ending the day first deals with open questions in the results
 * queue, using the automatic answer if one is set, and then advances the game.
 */
#include "testkit/mission_commands.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <sstream>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/SquareMenu.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionInstant.h"
#include "haldrune/mission/MissionRegistry.h"
#include "platform/display/text_field.h"
#include "testkit/driver.h"
#include "testkit/json.h"

namespace testkit {

using namespace haldrune;

namespace {

// The commands use these three statics without further null checks, so each one that touches the
// game calls this first. Only auto-answer skips it.
bool gameInProgress(std::ostream& out) {
    if (Context::fort && Context::map && Context::quenloManager) return true;
    out << "error: no game in progress\n";
    return false;
}

// Accepts a number only if it fills the whole string: "12" gives 12, while "12a", " 3", "+3" and
// an empty string fail, as does a value too large for int. On "12a" v has already been set to 12,
// so use v only after a true result.
bool toWhole(const std::string& s, int& v) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

// A square named by a cell "X,Y" (either cell of a two-cell square) or by
// its id.
MapSquarePtr findSquare(const std::string& arg, std::ostream& out) {
    int x = 0, y = 0;
    // A comma decides the form: "3,4" is looked up as a cell and "7" as an id. A cell that fails
    // is not tried as an id; both forms end in the same error.
    if (auto comma = arg.find(','); comma != std::string::npos) {
        if (toWhole(arg.substr(0, comma), x) && toWhole(arg.substr(comma + 1), y))
            if (auto sq = Context::map->getMapsquare(x, y)) return sq;
    } else if (int id = 0; toWhole(arg, id)) {
        for (auto& sq : Context::map->allSquares)
            if (sq->squareId == id) return sq;
    }
    out << "error: no square " << arg << " (name a square by its cell X,Y or its id)\n";
    return nullptr;
}

// Does not look at whether the survivor is alive or free; crewExists checks that afterwards.
QuenloPtr findSurvivor(const std::string& arg, std::ostream& out) {
    int id = 0;
    if (toWhole(arg, id))
        for (auto& q : Context::quenloManager->allQuenlos)
            if (q->quenloId == id) return q;
    out << "error: no survivor with id " << arg << "\n";
    return nullptr;
}

// Keeps what follows the last "::", so "a::B" becomes "B", and a name without it is returned
// unchanged. This lets callers pass a qualified or a plain kind.
std::string bareKind(const std::string& name) {
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::vector<std::string> offeredKinds(const MapSquare& sq) {
    // A fortified square offers the kinds of its own type; any other square offers the one shared
    // list.
    return sq.isFortified() ? sq.type()->getMissionClasses() : SquareMenu::AWAY_KINDS;
}

// Ids in brackets, parted by spaces: a crew of 4 and 9 gives "[4 9]", an empty crew "[]".
std::string crewText(const Mission& m) {
    std::string s = "[";
    auto crew = m.quenlosClone();
    for (size_t i = 0; i < crew.size(); ++i) {
        if (i) s += ' ';
        s += std::to_string(crew[i]->quenloId);
    }
    return s + "]";
}

std::string overUnderText(int n) {
    // The sign carries the direction: -2 reads "pick 2 more" and 3 reads "3 too many". Zero would
    // read "0 too many", so callers ask only when the count is off.
    return n < 0 ? "pick " + std::to_string(-n) + " more" : std::to_string(n) + " too many";
}

std::string missionLine(const Mission& m) {
    // Needs a mission with a square, since the pointer is followed unchecked. Callers here reach
    // the mission through a square.
    return m.classname() + " on " + cellText(*m.square) + ", crew " + crewText(m) + ", " +
           m.daysToGoDisplay() + " days to go, danger " + std::to_string(m.danger());
}

// The named survivors, each living, idle (or on the mission `picking`, whose
// crew is picked afresh) and named once.
bool crewExists(const Driver::Args& ids, std::vector<QuenloPtr>& crew, std::ostream& out,
                const MissionPtr& picking) {
    // Stops at the first bad id. Ids accepted before it stay in crew, so the list is of use only
    // when the result is true.
    for (auto& id : ids) {
        auto q = findSurvivor(id, out);
        if (!q) return false;
        if (q->dead()) {
            out << "error: survivor " << id << " is dead\n";
            return false;
        }
        // The crew of the story mission being replanned is not idle, yet may be named again,
        // because planMission replaces that crew as a whole. With no such mission, picking is null
        // and every survivor must be idle.
        if (!q->isIdle() && (!picking || q->mission() != picking)) {
            out << "error: survivor " << id << " is not idle\n";
            return false;
        }
        if (Utils::vectorContains(crew, q)) {
            out << "error: survivor " << id << " is named twice\n";
            return false;
        }
        crew.push_back(q);
    }
    return true;
}

// As the panel's button and mission planning: the candidate of the kind is
// added to the fort's missions with the crew. None, after writing why, when
// the player could not do it.
MissionPtr planMission(const Driver::Args& a, std::ostream& out) {
    MapSquarePtr sq;
    std::string kind;
    std::vector<QuenloPtr> crew;
    if (!checkPlanBeforePanel(a, sq, kind, crew, out)) return nullptr;
    // The candidates are the ones the square's panel would show. The kind may have passed the
    // earlier check and still be absent here, which ends in the "does not show" error below the
    // loop.
    for (auto& m : SquareMenu::candidates(sq)) {
        if (m->classname() != kind) continue;
        if (!m->canExecute()) {
            out << "error: " << kind << " is greyed: " << m->executeDeniedReason.value_or("") << "\n";
            return nullptr;
        }
        // Checked only now, because the required role and level are read from the mission object
        // itself.
        if (!crewFits(*m, crew, out)) return nullptr;
        // A tower action has no START: planning picks its one survivor, the
        // first of the idle in the order its list shows them.
        if (crew.empty() && std::dynamic_pointer_cast<MissionInstant>(m)) {
            // Runs only when no crew was named. With a minimum of 1 and idle survivors sorted as
            // 7, 3, the crew becomes just 7; with nobody idle it stays empty.
            auto idle = Context::quenloManager->idleQuenlos();
            QuenlosList order;
            order.mission = m;
            order.sortQuenlos(idle);
            for (auto& q : idle)
                if (!q->dead() && static_cast<int>(crew.size()) < m->minQuenlosRequired) crew.push_back(q);
        }
        m->replaceQuenlos(crew);
        // A waiting story mission may already be in the fort's list, and adding it again would
        // make it appear twice. The crew is set before this, so the mission is complete when the
        // menu call follows.
        if (!Utils::vectorContains(Context::fort->missions, m)) Context::fort->missions.push_back(m);
        m->viewingInMissionMenu();
        return m;
    }
    out << "error: the square " << a[0] << " does not show " << kind << " now\n";
    return nullptr;
}

bool startPlanned(const MissionPtr& m, std::ostream& out) {
    if (m->started()) {
        out << "error: " << missionLine(*m) << " has already started\n";
        return false;
    }
    // The crew size is enforced only for missions whose crew can be edited. An editable mission
    // with a count of -1 is refused with "pick 1 more" and stays planned; whether to undo the plan
    // is left to the caller.
    if (int n = m->numQuenlosOverUnder(); n != 0 && m->isEditable()) {
        out << "error: " << m->classname() << " can't start: " << overUnderText(n) << "\n";
        return false;
    }
    m->start();
    out << "started " << missionLine(*m) << "\n";
    return true;
}

// Closing mission planning on a mission that never started.
void unplan(const MissionPtr& m) {
    // The crew is cleared while the mission is still in the list, so no survivor is left assigned
    // to a mission the fort no longer holds.
    m->clearQuenlos();
    Utils::removeFromVector(m, Context::fort->missions);
}

std::string itemNames(const std::vector<EquipmentPtr>& items) {
    std::vector<std::string> names;
    for (auto& e : items)
        names.push_back(e->equipmentName());
    return jsonList(names);
}

std::string survivorNames(const std::vector<QuenloPtr>& list) {
    std::vector<std::string> names;
    for (auto& q : list)
        names.push_back(q->quenloName());
    return jsonList(names);
}

std::string reportJson(size_t index, const ResultPtr& r) {
    std::ostringstream out;
    // A page of the options type is written with a null signer, without asking for a reporting
    // survivor. Other pages may have none as well, which also gives null.
    auto signer = r->type == Result::TYPE_OPTIONS ? nullptr : r->reportingQuenlo();
    out << "{\"page\": " << index + 1 << ", \"type\": " << jsonText(r->type)
        << ", \"title\": " << jsonOptional(r->title()) << ", \"text\": " << jsonOptional(r->text())
        << ", \"signer\": " << (signer ? jsonText(signer->quenloName()) : "null") << ", \"effects\": {";
    // A flag is needed instead of the loop position: stats without a change are skipped, so the
    // first one written need not be the first in STATS.
    bool first = true;
    for (auto& key : Result::STATS) {
        std::string change = r->getStatChangeText(key);
        if (change.empty()) continue;
        out << (first ? "" : ", ") << jsonText(key) << ": " << jsonText(change);
        first = false;
    }
    out << "}, \"killed\": " << survivorNames(r->killedQuenlos)
        << ", \"injured\": " << survivorNames(r->injuredQuenlos)
        << ", \"found\": " << survivorNames(r->foundQuenlos)
        << ", \"foundItems\": " << itemNames(r->foundEquipment)
        << ", \"lostItems\": " << itemNames(r->lostEquipment);
    std::vector<std::string> squares;
    for (auto& sq : r->squares)
        squares.push_back(cellText(*sq));
    out << ", \"squares\": " << jsonList(squares);
    // The "question" key is present only on pages that are a ResultWithOptions, so its presence
    // tells a reader that the page has two options. An option without a title is written as null.
    if (auto q = std::dynamic_pointer_cast<ResultWithOptions>(r))
        out << ", \"question\": [" << jsonOptional(q->option1Title) << ", " << jsonOptional(q->option2Title)
            << "]";
    out << "}";
    return out.str();
}

// The first question in the queue at or after `from`, or npos.
size_t nextQuestion(size_t from = 0) {
    // The search includes `from` itself, which endDay relies on to look at the same page again
    // after answering it.
    auto& results = ResultsMenu::results();
    for (size_t i = from; i < results.size(); ++i)
        if (ResultsMenu::isOpenQuestion(results[i])) return i;
    return std::string::npos;
}

bool answerAt(size_t index, int option, std::ostream& out) {
    // Keeps its own pointer to the question, because the answer may put another page in its place.
    // It is needed afterwards both to detect that nothing changed and to print the title. The
    // index must be within the queue.
    auto question = ResultsMenu::results()[index];
    auto shown = ResultsMenu::answer(index, option);
    if (shown == question) {
        out << "error: the answer gave no page to show; the question stays\n";
        return false;
    }
    out << "answered " << (option == 1 ? "yes" : "no") << " to " << jsonOptional(question->title()) << ": "
        << reportJson(index, shown) << "\n";
    return true;
}

// How end-day answers questions still waiting: 0 = it refuses, else the option.
int autoAnswer = 0;

bool endDay(std::ostream& out) {
    // Checked before the questions, so a refused call answers nothing and changes nothing.
    if (EndMenu::showingEnd) {
        out << "error: an ending is showing (keep-playing goes on after a won ending)\n";
        return false;
    }
    // A question's page hides the paging until it is answered.
    for (size_t at = nextQuestion(); at != std::string::npos; at = nextQuestion(at)) {
        // With no automatic answer the day does not advance. Pages are counted from 1 in the
        // output, so index 0 is reported as page 1.
        if (!autoAnswer) {
            out << "error: a question waits on page " << at + 1 << ": "
                << jsonOptional(ResultsMenu::results()[at]->title()) << " (answer it first)\n";
            return false;
        }
        // The search then resumes at this same index, so a follow-up question that takes the
        // answered page's place is answered too. A failed answer has to stop here, or the loop
        // would find the same question again without end.
        if (!answerAt(at, autoAnswer, out)) return false;
    }
    try {
        DayManager::advanceDay();
    } catch (const std::exception& e) {
        // The guard around the END DAY button.
        Utils::logError("endDayButton click err ", e);
        out << "error: the day stopped: " << e.what() << "\n";
        return false;
    }
    // Advancing the day can leave no fort, so this comes before the day number is read. It counts
    // as success, because the day did end.
    if (!Context::fort) {
        out << "day ended; no game is left in progress\n";
        return true;
    }
    // With three pages queued on day 5 this reads "day 5: 3 reports", followed by the ending's
    // name if one is showing.
    out << "day " << Context::fort->day << ": " << ResultsMenu::results().size() << " reports";
    if (EndMenu::showingEnd && EndMenu::lastEnding) out << ", ending " << *EndMenu::lastEnding;
    out << "\n";
    return true;
}

}  // namespace

// Writes the same "X,Y" form that findSquare reads, so a cell taken from one command's output can
// be passed to another.
std::string cellText(const MapSquare& sq) {
    return std::to_string(sq.xIndex) + "," + std::to_string(sq.yIndex);
}

// Used where the player would tap a square to see its missions. The commands for starting,
// cancelling and tower targets use findSquare, so forest and fog do not stop those.
MapSquarePtr findTappableSquare(const std::string& arg, std::ostream& out) {
    auto sq = findSquare(arg, out);
    if (!sq) return nullptr;
    if (sq->type() == MapSquareType::outside) {
        out << "error: the square " << arg << " is forest\n";
        return nullptr;
    }
    if (sq->hiddenUnderFog()) {
        out << "error: the square " << arg << " is under the fog\n";
        return nullptr;
    }
    return sq;
}

bool checkPlanBeforePanel(const Driver::Args& a, MapSquarePtr& sq, std::string& kind,
                          std::vector<QuenloPtr>& crew, std::ostream& out) {
    // The crew may be left out here; a missing or wrong number is dealt with later. The outputs
    // are filled step by step and are complete only on true, and crew is appended to, so pass it
    // in empty.
    if (a.size() < 2) {
        out << "error: name a square, a mission kind and the crew's survivor ids\n";
        return false;
    }
    sq = findTappableSquare(a[0], out);
    if (!sq) return false;
    kind = bareKind(a[1]);
    // Separates a misspelt kind from a real one this square does not offer, which gets its own
    // error below.
    if (!MissionRegistry::contains(kind)) {
        out << "error: unknown mission kind " << a[1] << "\n";
        return false;
    }
    // A story mission waiting unstarted is offered again, not running.
    auto waiting = SquareMenu::waitingStoryMission(*sq);
    if (auto running = sq->mission(); running && running != waiting) {
        out << "error: the square " << a[0] << " already has a mission: " << missionLine(*running) << "\n";
        return false;
    }
    // A waiting story mission need not be among the square's usual kinds, so its own kind is
    // accepted as well.
    if (!Utils::vectorContains(offeredKinds(*sq), kind) && !(waiting && waiting->classname() == kind)) {
        out << "error: the square " << a[0] << " does not offer " << kind << "\n";
        return false;
    }
    // Every id is checked before the panel opens, so that a wrong one
    // changes nothing.
    return crewExists(Driver::Args(a.begin() + 2, a.end()), crew, out, waiting);
}

// Mission planning lists only survivors with the mission's story role and,
// where it asks, the level in its best skill.
bool crewFits(const Mission& m, const std::vector<QuenloPtr>& crew, std::ostream& out) {
    for (auto& q : crew) {
        // With no required role set, anyone passes; with one set, every member of the crew must
        // have it.
        if (m.requiredNpc && q->npcValue != m.requiredNpc) {
            out << "error: only " << *m.requiredNpc << " can go on " << m.classname() << "\n";
            return false;
        }
        // Only the first of the best skills counts: level 2 in it fails a minimum of 3, whatever
        // the other skills are. The empty check must stay in front, as front() needs an element.
        if (m.onlyAllowBestSkill && !m.bestQuenloSkills.empty() &&
            q->getSkillLevel(m.bestQuenloSkills.front()) < m.minLevel()) {
            out << "error: survivor " << q->quenloId << " needs level " << m.minLevel() << " in "
                << m.bestQuenloSkills.front() << "\n";
            return false;
        }
    }
    return true;
}

void sortForSkill(std::vector<QuenloPtr>& pool, const std::string& skill) {
    // A higher worth sorts first. For a named skill that is its value; for SKILL_NONE it is the
    // negated total of all skills, so the least skilled come first: totals of 9 and 4 become -9
    // and -4, and the 4 leads.
    auto worth = [&skill](const QuenloPtr& q) {
        if (skill != Quenlo::SKILL_NONE) return q->getSkillValue(skill);
        int total = 0;
        for (auto& k : Quenlo::SKILLS)
            total += q->getSkillValue(k);
        return -total;
    };
    // Stable, so survivors of equal worth keep the order they came in.
    std::stable_sort(pool.begin(), pool.end(),
                     [&worth](const QuenloPtr& a, const QuenloPtr& b) { return worth(a) > worth(b); });
}

std::string missionsJson() {
    std::vector<std::string> items;
    // The fort must exist, as it is not checked here. A mission without a square gets an empty
    // string for it.
    for (auto& m : Context::fort->missions) {
        std::ostringstream o;
        std::vector<std::string> crew;
        for (auto& q : m->quenlosClone())
            crew.push_back(std::to_string(q->quenloId));
        o << "{\"id\": " << m->missionId << ", \"kind\": " << jsonText(m->classname())
          << ", \"square\": " << jsonText(m->square ? cellText(*m->square) : "") << ", \"crew\": [";
        // Joined by hand so that the ids come out as JSON numbers; jsonList would put them in
        // quotes.
        for (size_t i = 0; i < crew.size(); ++i)
            o << (i ? ", " : "") << crew[i];
        o << "], \"started\": " << jsonBool(m->started()) << ", \"finished\": " << jsonBool(m->finished)
          << ", \"daysLeft\": " << jsonText(m->daysToGoDisplay()) << ", \"danger\": " << m->danger() << "}";
        items.push_back(o.str());
    }
    return jsonRawList(items);
}

void registerMissionCommands(Driver& driver) {
    // The setting outlives a driver, so registering again turns it off and one run's choice does
    // not reach the next.
    autoAnswer = 0;
    driver.registerCommand(
        "missions", "missions SQUARE", [](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (!gameInProgress(out)) return false;
            if (a.size() != 1) {
                out << "error: missions takes a square\n";
                return false;
            }
            auto sq = findTappableSquare(a[0], out);
            if (!sq) return false;
            // A running mission takes the place of the list, but a story mission that still waits
            // to be started does not, since it is offered among the candidates.
            if (auto running = sq->mission(); running && running != SquareMenu::waitingStoryMission(*sq)) {
                out << "running " << missionLine(*running) << "\n";
                return true;
            }
            auto shown = SquareMenu::candidates(sq);
            if (shown.empty()) out << "no missions\n";
            for (size_t i = 0; i < shown.size(); ++i) {
                auto& m = *shown[i];
                bool can = m.canExecute();
                // The numbering starts at 1 and is for reading only: the planning commands take
                // the kind's name, not this number.
                out << i + 1 << ". " << m.classname() << " " << jsonText("- " + m.buttonTitle);
                if (can)
                    out << " ok\n";
                else
                    out << " greyed " << jsonText(m.executeDeniedReason.value_or("")) << "\n";
            }
            return true;
        });
    driver.registerCommand("mission-plan", "mission-plan SQUARE KIND [ID...]",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!gameInProgress(out)) return false;
                               auto m = planMission(a, out);
                               if (!m) return false;
                               out << "planned " << missionLine(*m);
                               // A crew of the wrong size is no error at this stage. The plan
                               // stays, and the note, such as "(pick 2 more)", tells what
                               // mission-start would object to in an editable mission.
                               if (int n = m->numQuenlosOverUnder()) out << " (" << overUnderText(n) << ")";
                               out << "\n";
                               return true;
                           });
    driver.registerCommand("mission-start", "mission-start SQUARE",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!gameInProgress(out)) return false;
                               if (a.size() != 1) {
                                   out << "error: mission-start takes a square\n";
                                   return false;
                               }
                               auto sq = findSquare(a[0], out);
                               if (!sq) return false;
                               auto m = sq->mission();
                               if (!m) {
                                   out << "error: no mission is planned on " << a[0] << "\n";
                                   return false;
                               }
                               return startPlanned(m, out);
                           });
    driver.registerCommand("mission", "mission SQUARE KIND ID...",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!gameInProgress(out)) return false;
                               auto m = planMission(a, out);
                               if (!m) return false;
                               // Planning and starting act as one command here, so a refused start
                               // takes the plan back. After mission-plan, in contrast, the plan
                               // stays until it is started or cancelled.
                               if (startPlanned(m, out)) return true;
                               unplan(m);
                               return false;
                           });
    driver.registerCommand("mission-cancel", "mission-cancel SQUARE",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (!gameInProgress(out)) return false;
                               if (a.size() != 1) {
                                   out << "error: mission-cancel takes a square\n";
                                   return false;
                               }
                               auto sq = findSquare(a[0], out);
                               if (!sq) return false;
                               auto m = sq->mission();
                               if (!m) {
                                   out << "error: no mission on " << a[0] << "\n";
                                   return false;
                               }
                               // A plan that never started is simply taken back, without asking
                               // isCancellable; that rule applies only to missions under way.
                               if (!m->started()) {
                                   unplan(m);
                                   out << "unplanned " << m->classname() << " on " << cellText(*sq) << "\n";
                                   return true;
                               }
                               if (!m->isCancellable) {
                                   out << "error: " << m->classname() << " can't be cancelled\n";
                                   return false;
                               }
                               m->cancel();
                               out << "cancelled " << m->classname() << " on " << cellText(*sq) << "\n";
                               return true;
                           });
    driver.registerCommand(
        "tower-target", "tower-target TOWER TARGET",
        [](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (!gameInProgress(out)) return false;
            if (a.size() != 2) {
                out << "error: tower-target takes the tower's square and the target square\n";
                return false;
            }
            auto tower = findSquare(a[0], out);
            if (!tower) return false;
            // The cast gives null both when the tower has no mission and when its mission is of
            // another kind, so one check covers these cases and an action that no longer waits for
            // a target.
            auto action = std::dynamic_pointer_cast<MissionInstant>(tower->mission());
            if (!action || !action->pending()) {
                out << "error: no tower action waits for its target on " << a[0]
                    << " (mission-plan opens one)\n";
                return false;
            }
            auto target = findSquare(a[1], out);
            if (!target) return false;
            if (!action->tapTarget(target)) {
                // The error lists the valid targets but leaves out those under fog, so the output
                // does not reveal squares the player can't see.
                std::vector<std::string> marked;
                for (auto& sq : action->possibleSquares)
                    if (!sq->hiddenUnderFog()) marked.push_back(cellText(*sq));
                out << "error: the square " << a[1] << " is not a target of " << action->classname() << " on "
                    << a[0] << "; the targets are " << jsonList(marked) << "\n";
                return false;
            }
            out << action->classname() << " from " << cellText(*tower) << " on " << cellText(*target) << ":";
            // Each pointer is tested because the command also works without a gui or an open
            // notice. Only the text of the field named "details" is added to the line.
            if (Context::gui && Context::gui->noticeMenu && Context::gui->noticeMenu->showing())
                for (auto& field : Utils::findTextFields(Context::gui->noticeMenu))
                    if (field->name() == "details") out << " " << jsonText(field->text());
            out << "\n";
            return true;
        });
    driver.registerCommand("end-day", "end-day",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               if (!gameInProgress(out)) return false;
                               return endDay(out);
                           });
    driver.registerCommand("keep-playing", "keep-playing",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               if (!gameInProgress(out)) return false;
                               // Playing on makes sense only from an ending, the same state in
                               // which end-day refuses to run.
                               if (!EndMenu::showingEnd) {
                                   out << "error: no ending is showing\n";
                                   return false;
                               }
                               DayManager::resumeAfterEndgame();
                               out << "playing on at day " << Context::fort->day << "\n";
                               return true;
                           });
    driver.registerCommand("reports", "reports",
                           [](const Driver::Args&, const std::string&, std::ostream& out) {
                               if (!gameInProgress(out)) return false;
                               std::vector<std::string> pages;
                               auto& results = ResultsMenu::results();
                               for (size_t i = 0; i < results.size(); ++i)
                                   pages.push_back(reportJson(i, results[i]));
                               out << "[";
                               for (size_t i = 0; i < pages.size(); ++i)
                                   out << (i ? "," : "") << "\n  " << pages[i];
                               // An empty queue gives "[]" on one line; otherwise each page has a
                               // line of its own and the bracket closes on the last.
                               out << (pages.empty() ? "]\n" : "\n]\n");
                               return true;
                           });
    driver.registerCommand(
        "answer", "answer yes|no [PAGE]", [](const Driver::Args& a, const std::string&, std::ostream& out) {
            if (!gameInProgress(out)) return false;
            if (a.empty() || a.size() > 2 || (a[0] != "yes" && a[0] != "no")) {
                out << "error: answer takes yes or no and an optional page number\n";
                return false;
            }
            // Without a page number the first open question is taken. A given page replaces this
            // choice, even if nothing was found here.
            size_t at = nextQuestion();
            if (a.size() == 2) {
                int page = 0;
                // The range is checked before the shift to a zero-based index: page 2 becomes
                // index 1, while page 0 would wrap round to a huge unsigned value.
                if (!toWhole(a[1], page) || page < 1 ||
                    static_cast<size_t>(page) > ResultsMenu::results().size()) {
                    out << "error: no page " << a[1] << "\n";
                    return false;
                }
                at = static_cast<size_t>(page - 1);
                if (!std::dynamic_pointer_cast<ResultWithOptions>(ResultsMenu::results()[at])) {
                    out << "error: page " << page << " asks no question\n";
                    return false;
                }
            }
            if (at == std::string::npos) {
                out << "error: no question waits\n";
                return false;
            }
            return answerAt(at, a[0] == "yes" ? 1 : 2, out);
        });
    driver.registerCommand("auto-answer", "auto-answer yes|no|off",
                           [](const Driver::Args& a, const std::string&, std::ostream& out) {
                               if (a.size() != 1 || (a[0] != "yes" && a[0] != "no" && a[0] != "off")) {
                                   out << "error: auto-answer takes yes, no or off\n";
                                   return false;
                               }
                               // Works without a game in progress, so it can be set before one
                               // starts. "yes" is stored as 1 and "no" as 2, the option numbers
                               // answerAt takes; "off" is 0, which makes end-day refuse while a
                               // question waits.
                               autoAnswer = a[0] == "yes" ? 1 : a[0] == "no" ? 2 : 0;
                               return true;
                           });
}

}  // namespace testkit
