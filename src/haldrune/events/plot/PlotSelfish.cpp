/*
 * Runs a branching story in which the fort's leader hoards supplies for a private hideout.
 * Progress is kept as flags stamped on the fort, so a step reads the flags to see whether it is
 * due and stamps its own to avoid repeating. Three phase methods (start, points, end) return at
 * most one page per call, or null when nothing is due. Hooks for scavenging, recovery and deaths
 * come from outside those phases, and either return a replacement page or queue one in
 * ResultsMenu. Question answers run later as callbacks, so they look up the leader and flags again
 * instead of relying on the state at asking time.
 */
#include "haldrune/events/plot/PlotSelfish.h"

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/TopControls.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionPlotSelfishCabin.h"
#include "haldrune/mission/MissionPlotWinSelfish.h"
#include "haldrune/mission/MissionTech.h"

namespace haldrune {

namespace {

const std::string CABIN = "Cabin in the Woods";
const std::string EXIT = "Making My Exit";

void updateTopControls() {
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
}

// A death hook's survivor: the role's holder when he is really dead, else
// none with the reason logged. The flag stops a second call.
QuenloPtr deadHolder(const std::string& role, const std::string& flag, const std::string& who) {
    // The flag is tested before the lookup, so a repeated call ends here even though the role
    // still has a dead holder. roleDied stamps this flag right after a successful return.
    if (Context::fort && Context::fort->hasPlot(flag)) {
        Utils::log(who + " died twice.");
        return nullptr;
    }
    auto holder = Context::quenloManager ? Context::quenloManager->getNpc(role) : nullptr;
    if (!holder) {
        Utils::log(who + " died but he doesn't exist.");
        return nullptr;
    }
    if (!holder->dead()) {
        Utils::log(who + " died fired but he's not dead.");
        return nullptr;
    }
    return holder;
}

bool hasRole(const QuenloPtr& q) {
    // An unset role and an empty one both count as no role.
    return q->npcValue && !q->npcValue->empty();
}

// Whether that many days have passed since the flag was stamped; false while
// it is unset.
bool daysSinceAtLeast(const std::string& key, int days) {
    return Context::fort && Context::fort->hasPlot(key) && Context::fort->daysSincePlot(key) >= days;
}

}  // namespace

// ---- characters -------------------------------------------------------------------------

QuenloPtr PlotSelfish::mainLeader() {
    return getNpc(Quenlo::NPC_MAIN_LEADER);
}

QuenloPtr PlotSelfish::discoverer() {
    return getNpc(Quenlo::NPC_SELFISH_DISCOVERER);
}

QuenloPtr PlotSelfish::blackmailer() {
    return getNpc(Quenlo::NPC_SELFISH_BLACKMAILER);
}

std::vector<QuenloPtr> PlotSelfish::reportingMainLeader() {
    auto leader = mainLeader();
    if (!leader) {
        Utils::log("Main Leader null in PlotSelfish.");
        return {};
    }
    return {leader};
}

// Without a survivor named, the leader is the one mentioned and reporting.
ResultWithOptionsPtr PlotSelfish::question(const std::string& title, const QuenloPtr& mentioned,
                                           const MapSquarePtr& square, Fill yes, Fill no) {
    // The answers outlive this call; they hold their question weakly.
    auto self = std::make_shared<std::weak_ptr<ResultWithOptions>>();
    // Shared by both answers: it builds the outcome page from the question, lets the chosen fill
    // write it, then adds the reporting survivor. If the question has already been released, the
    // answer gives null and the fill never runs, so no flags change either.
    auto answer = [self](const Fill& fill) -> ResultPtr {
        auto q = self->lock();
        if (!q) return nullptr;
        auto report = outcome(q);
        fill(*report);
        report->showReportingQuenlo();
        return report;
    };
    auto q = ask(
        title, mentioned, square, [answer, yes = std::move(yes)] { return answer(yes); },
        [answer, no = std::move(no)] { return answer(no); }, reportingMainLeader());
    *self = q;
    q->showReportingQuenlo();
    return q;
}

ResultPtr PlotSelfish::leaderEvent(const std::string& title, const QuenloPtr& mentioned,
                                   const MapSquarePtr& square, bool pictured) {
    auto report = std::make_shared<Result>(Result::TYPE_EVENT, title, square, std::nullopt, mentioned,
                                           reportingMainLeader());
    report->showReportingQuenlo();
    if (pictured) report->showMentionedQuenlo();
    return report;
}

// ---- phases -------------------------------------------------------------------------------

std::vector<std::string> PlotSelfish::plotPointsList() const {
    // Questions contribute their _YES flag here, so turning an offer down earns nothing, while
    // LEVEL_TEN has no answer and counts by itself. Of the stolen food flags just 50 and 100 are
    // listed; the 25 and 75 ones are not plot points.
    return {SCAVENGED_GUN_YES, SCAVENGED_LIQUOR_YES, STEAL_MEDICINE_YES, STOLEN_FOOD_50,
            STOLEN_FOOD_100,   STEAL_RADIO_YES,      LEVEL_TEN};
}

// A missing leader counts as finished, so code that has passed this check may use mainLeader()
// without testing it for null again.
bool PlotSelfish::finished() {
    return !mainLeader() || hasPlot(SELFISH_END);
}

bool PlotSelfish::plotFinished() const {
    return finished();
}

bool PlotSelfish::pointsStarted() const {
    return hasPlot(FIND_CABIN_DONE);
}

bool PlotSelfish::pointsInProgress() const {
    // The stash is complete at four points, one short of the usual five.
    if (!mainLeader() || !pointsStarted() || plotFinished()) return false;
    // Three points keep the middle part open and the fourth closes it, which also silences the
    // scavenge and medicine hooks through hooksListening().
    return points() < 4;
}

bool PlotSelfish::leaderInjured() {
    auto leader = mainLeader();
    return leader && leader->isInjured();
}

// Called before a hook stamps its flag, so an event that happens while the leader is injured does
// not use up its question; a later one can still ask it.
bool PlotSelfish::hooksListening() const {
    return pointsInProgress() && !leaderInjured();
}

// ---- the opening question and the search ------------------------------------------------------------

ResultPtr PlotSelfish::doPlotStart() {
    // An injured leader pauses the phase without touching a flag, so the same step is tried again
    // on a later visit.
    if (leaderInjured()) return nullptr;
    // A search that is gone without having finished (a saved game keeps no
    // forest, or there was no forest to send him to) would hold the story
    // here for good: he found the cabin all the same.
    if (hasPlot(FIND_CABIN_STARTED) && !hasPlot(FIND_CABIN_DONE) && Context::fort &&
        !Context::fort->hasMission<MissionPlotSelfishCabin>())
        return PlotManager::plotSelfish->findCabinResult();
    return findCabin();
}

// Offers the search from day 15 on. Unlike stealRadio, asking stamps nothing; the flags come from
// the answers. A first no holds the question back through the 30-day check and then brings it up
// once more with other wording.
ResultPtr PlotSelfish::findCabin() {
    if (hasPlot(FIND_CABIN_STARTED) || today() < 15) return nullptr;
    if (plotTooRecent(FIND_CABIN_NO, 30)) return nullptr;
    bool again = hasPlot(FIND_CABIN_NO);
    auto q = question(
        CABIN, nullptr, nullptr,
        [](Result& r) {
            // Stamped before the leader and forest are looked up, so the search counts as started
            // even if no mission can be made. doPlotStart depends on that: started, not done and
            // no mission running leads straight to findCabinResult.
            addPlot(FIND_CABIN_STARTED);
            auto leader = mainLeader();
            if (leader) {
                // The leader is taken off his current mission before he is added to the search.
                leader->leaveMission();
                auto forest = Context::map
                                  ? Context::map->randomSquare(std::string("false"), MapSquareType::outside)
                                  : nullptr;
                if (forest) {
                    auto search = std::make_shared<MissionPlotSelfishCabin>(forest);
                    search->addQuenlo(leader);
                    // The mission must be in the fort's list, because doPlotStart finds a running
                    // search through hasMission and would otherwise announce the cabin at once.
                    Context::fort->missions.push_back(search);
                    search->start();
                } else {
                    // The story's next visit finds no search and ends it.
                    Utils::logError("No forest square for the cabin search.");
                }
            }
            addTexts(r,
                     {"I told everybody I was checking out a place just outside town. I hope nobody decides "
                      "to follow me.",
                      "I said I'd be scouting a spot at the edge of town for a couple of days. With any luck "
                      "nobody comes looking."});
        },
        [](Result& r) {
            // The test has to come before the stamp below. On the first no the flag is still unset
            // and the story goes on; on the second it is set and the story ends. Swapping the two
            // lines would end the story at the first no.
            if (hasPlot(FIND_CABIN_NO)) addPlot(SELFISH_END);
            addPlot(FIND_CABIN_NO);
            addTexts(r, {"Forget the cabin. My place is here, and I'll put everything I've got into keeping "
                         "this fort alive.",
                         "No. These people need me. I'm staying put and devoting myself to the fort."});
        });
    if (again)
        addTexts(*q,
                 {"I've been thinking about my uncle's cabin in the woods again. It's out there somewhere, "
                  "with room for just one. Should I take a couple of days to search for it?"});
    else
        addTexts(*q,
                 {"My uncle had an old house in the woods near [CityName]. Nobody knows about it, and it's "
                  "only big enough for me. A perfect hideout. Should I spend a couple of days searching "
                  "for it?"});
    return q;
}

// Stamping FIND_CABIN_DONE opens the middle part, since pointsStarted() reads that flag. It is
// reached from doPlotStart when the search is gone, as well as from outside this class.
ResultPtr PlotSelfish::findCabinResult() {
    addPlot(FIND_CABIN_DONE);
    auto r = leaderEvent(CABIN);
    addTexts(*r, {"Found it! My uncle's house sits on a hill, easy to defend, with room for exactly one. "
                  "Before I can move in I'll have to collect supplies. Lots of them.",
                  "The cabin is still standing, up on a hill where nothing can sneak up on me. There's only "
                  "room for one, so that settles that. First I need to gather supplies."});
    return r;
}

// ---- the middle part ------------------------------------------------------------------------

ResultPtr PlotSelfish::doPlotPoints() {
    if (leaderInjured()) return nullptr;
    // The bank page is tried ahead of the waiting check, so it can appear without the four-day
    // gap. Its own flag is in the list below, so it then delays the next page.
    if (auto bank = hasBank()) return bank;
    // Keeps pages of the middle part at least four days apart. The flags stamped by the scavenge
    // and medicine hooks count too, so a shotgun question on day 30 holds back the radio until day
    // 34. The hooks themselves do not wait for this gap.
    if (timeSinceLastPlot({FIND_CABIN_DONE, SCAVENGED_GUN, SCAVENGED_LIQUOR, HAS_BANK, STEAL_MEDICINE,
                           STEAL_RADIO, LEVEL_TEN}) < 4)
        return nullptr;
    // Both candidates return null when they have already run or their condition is not met.
    return runRandomPlot({stealRadio, levelTen});
}

ResultPtr PlotSelfish::hasBank() {
    if (hasPlot(HAS_BANK) || !Context::fort) return nullptr;
    auto banks = Context::fort->squaresOfType(MapSquareType::bank);
    // With no bank the flag stays unset, so the page can still come once the fort has one.
    if (banks.empty()) return nullptr;
    auto bank = Utils::pickRandom(banks).value_or(nullptr);
    addPlot(HAS_BANK);
    auto r = leaderEvent("Stash at the Bank", nullptr, bank);
    addTexts(*r,
             {"The vault at the [square] is perfect. Its safe will hold my growing stash until I can carry "
              "it all up to the cabin.",
              "Nobody ever goes near the old safe at the [square]. It'll keep my stash until I'm ready to "
              "haul it to the cabin."});
    return r;
}

ResultPtr PlotSelfish::stealRadio() {
    if (hasPlot(STEAL_RADIO) || !Context::fort || !Context::fort->hasTech(MissionTech::TECH_RADIO))
        return nullptr;
    // Stamped when asked, not when answered, so the question comes up once whatever the answer.
    // STEAL_RADIO_YES separately records that the radio was taken and is the flag that earns the
    // point.
    addPlot(STEAL_RADIO);
    auto q = question(
        "Steal the Radio", nullptr, nullptr,
        [](Result& r) {
            addPlot(STEAL_RADIO_YES);
            addPair(
                r,
                "Done. Nobody liked radio duty anyway. Listening to that damn static all night was a pain "
                "in the ass.",
                "Done. Nobody liked radio duty anyway. Listening to static all night was no fun for "
                "anyone.");
        },
        [](Result& r) {
            addTexts(r, {"Better leave it. The fort needs the radio to talk to the people passing through."});
        });
    addTexts(*q, {"With a radio I could call for help from the cabin. Nobody would miss the fort's radio for "
                  "a week. Should I take it?"});
    return q;
}

ResultPtr PlotSelfish::levelTen() {
    auto leader = mainLeader();
    // Level 10 itself qualifies. The leader is tested for null before his level is read, and the
    // flag is not stamped until both tests pass.
    if (hasPlot(LEVEL_TEN) || !leader || leader->highestLevel() < 10) return nullptr;
    addPlot(LEVEL_TEN);
    auto r = leaderEvent("Survival Skills");
    addTexts(*r,
             {"I've learned a lot about staying alive since I got to [CityName]. Good thing, too. I'll need "
              "every bit of it alone at the cabin."});
    return r;
}

// ---- hooks of the middle part ---------------------------------------------------------------

ResultPtr PlotSelfish::scavengedGun(const ResultPtr& report) {
    // Returning null leaves the caller's own report in place. The flag is checked here and stamped
    // right after, so a second shotgun find goes through as an ordinary scavenge.
    if (!report || !hooksListening() || hasPlot(SCAVENGED_GUN)) return nullptr;
    addPlot(SCAVENGED_GUN);
    auto q = question(
        "Found Shotgun", report->mentionedQuenlo(), report->square(),
        [](Result& r) {
            addPlot(SCAVENGED_GUN_YES);
            addTexts(r,
                     {"I left it out of the equipment logbook and hid it in my stash. What they don't know "
                      "won't hurt them."});
        },
        [](Result& r) {
            addTexts(r,
                     {"The fort needs the firepower more than I do. Besides, I'm safer surrounded by armed "
                      "soldiers."});
            // The question replaces the report before the item has been made, so this answer has
            // to hand the shotgun to the fort. The yes answer adds no equipment, which is how the
            // gun goes missing from the fort's stock.
            r.addEquipment(Equipment::make(EquipType::SHOTGUN));
        });
    // The food the scavenge found stays on the page.
    q->statChanges = report->statChanges;
    addTexts(*q, {"[CasualName] found a fine shotgun at the [square]. The fort could use it, but I'll need "
                  "protection up at my cabin. Should I hold on to it for myself?"});
    return q;
}

ResultPtr PlotSelfish::scavengedLiquor(const ResultPtr& report) {
    if (!report || !report->square()) return nullptr;
    auto type = report->square()->type();
    // Decided before the flag is stamped, so a scavenge on another kind of square does not use up
    // the question.
    if (type != MapSquareType::bar && type != MapSquareType::burbs) return nullptr;
    if (!hooksListening() || hasPlot(SCAVENGED_LIQUOR)) return nullptr;
    addPlot(SCAVENGED_LIQUOR);
    auto drinker = report->mentionedQuenlo();
    auto q = question(
        "Found Liquor", drinker, report->square(),
        [](Result& r) {
            addPlot(SCAVENGED_LIQUOR_YES);
            addTexts(r, {"I'll ration it carefully. That's a year of quiet evenings in the cabin."});
        },
        [drinker](Result& r) {
            addPair(r,
                    "We drank the lot. [CasualName] ran around the fort without [his] damn pants on, and "
                    "everyone laughed their asses off.",
                    "We drank the lot. [CasualName] ran around the fort without [his] trousers, and everyone "
                    "had a good laugh.",
                    drinker);
            // Sharing the liquor gives the fort 10 morale; keeping it gives a plot point and no
            // morale.
            r.addMorale(10);
        });
    // As with the shotgun, the scavenge's stat changes are carried over because this page takes
    // the place of the report.
    q->statChanges = report->statChanges;
    if (type == MapSquareType::bar)
        addTexts(*q,
                 {"[CasualName] found a stock of gin behind the bar at the [square]. Letting everyone drink "
                  "it would lift spirits, but people might do something stupid. Should I hold on to it "
                  "for myself?"});
    else
        addTexts(*q,
                 {"[CasualName] found a stock of gin in a basement at the [square]. Letting everyone drink "
                  "it would lift spirits, but people might do something stupid. Should I hold on to it "
                  "for myself?"});
    return q;
}

// Meant to be called on each day of a recovery, so STEAL_MEDICINE is what keeps the question from
// coming back daily. It returns nothing to the caller and queues its page itself.
void PlotSelfish::stealMedicalSupplies(const MissionPtr& recovery) {
    if (!recovery || !hooksListening() || hasPlot(STEAL_MEDICINE)) return;
    auto crew = recovery->quenlosClone();
    // An empty crew has no patient to name, and front() on it would be undefined. Leaving before
    // the stamp keeps the question for another recovery.
    if (crew.empty()) return;
    addPlot(STEAL_MEDICINE);
    auto patient = crew.front();
    // Held weakly because the recovery may be over by the time the question is answered, and the
    // pending answer should not keep it alive.
    std::weak_ptr<Mission> weak = recovery;
    auto q = question(
        "Medical Supplies", patient, recovery->square,
        [weak](Result& r) {
            addPlot(STEAL_MEDICINE_YES);
            // A yes lengthens the stay by two days, for example from 5 to 7. A stored -1 is left
            // alone, since adding 2 would turn it into an ordinary-looking 1. If the recovery is
            // already gone, the medicine still counts as stolen.
            if (auto m = weak.lock(); m && m->daysRequiredSaved != -1) m->daysRequiredSaved += 2;
            addTexts(
                r, {"I swapped [CasualName]'s antibiotics for vitamins. [He]'ll be laid up a little longer, "
                    "but [he]'ll live."});
        },
        [](Result& r) {
            addTexts(r, {"[CasualName] needs the medicine, and I need people standing between me and the "
                         "zombies."});
        });
    addPair(*q,
            "[CasualName] got hurt, but I swear [he]'s faking it, the lazy ass. That medicine would do a lot "
            "more good in my stash. Should I take it?",
            "[CasualName] got hurt, but I think [he] might be faking. That medicine would do a lot more good "
            "in my stash. Should I take it?");
    ResultsMenu::addResult(q);
}

// ---- the steal mission's reason -------------------------------------------------------------

std::optional<std::string> PlotSelfish::cantExecuteStashReason() {
    if (!hasPlot(FIND_CABIN_DONE)) {
        Utils::log("Can't steal food for stash before points started.");
        return "Why would we want to do that";
    }
    // Must stay ahead of the idle check: finished() is true when there is no leader, so the
    // pointer used below is not null.
    if (finished()) return "No need to do this now.";
    auto leader = mainLeader();
    if (!leader->isIdle()) return leader->casualName() + " is busy on another mission.";
    if (hasPlot(STOLEN_FOOD_100)) return "I've taken enough food, as much as I can carry.";
    // Exactly 25 food is enough. The number in the message is written out by hand, so a change to
    // STASH_LOAD needs the same change in this text.
    if (!Context::fort || Context::fort->numFood() < STASH_LOAD) return "Need at least 25 food in the fort.";
    return std::nullopt;
}

// ---- the end part ---------------------------------------------------------------------------

ResultPtr PlotSelfish::doPlotEnd() {
    if (leaderInjured()) return nullptr;
    if (!hasPlot(DISCOVERED)) return discovered();
    // A discoverer who dies before this page skips both the suspicion and the exposure, and the
    // story goes on to blackmail.
    if (!hasPlot(DISCOVERER_DIED) && !hasPlot(DISCOVERER_SUSPICIOUS)) return discovererSuspicious();
    if (hasPlot(DISCOVERER_SUSPICIOUS) && !hasPlot(DISCOVERER_DIED) && !hasPlot(DISCOVERER_TALKED))
        return discovererTalks();
    if (hasPlot(DISCOVERER_DIED) && !hasPlot(BLACKMAIL)) return blackmail();
    if (hasPlot(DISCOVERER_DIED) && hasPlot(BLACKMAIL)) return cabinAvailable();
    return nullptr;
}

ResultPtr PlotSelfish::discovered() {
    std::vector<QuenloPtr> candidates;
    for (auto& q : livingQuenlos())
        if (!hasRole(q)) candidates.push_back(q);
    auto found = QuenloManager::pickQuenloToHurt(candidates);
    // Nothing has been stamped yet, so the discovery is tried again on a later visit when someone
    // is available.
    if (!found) return nullptr;
    addPlot(DISCOVERED);
    found->npcValue = Quenlo::NPC_SELFISH_DISCOVERER;
    auto r = leaderEvent("Discovered!", found, nullptr, true);
    addTexts(*r,
             {"[CasualName] walked in on me while I was adding ammunition to my stash. [He] didn't believe a "
              "word of my story. Perhaps a dangerous mission would help."});
    return r;
}

QuenloPtr PlotSelfish::discovererAfter(int days, const std::string& step) {
    // Being too early is normal and stays silent; the log line below is for a discoverer who is
    // missing or dead once the days have passed.
    if (!daysSinceAtLeast(DISCOVERED, days)) return nullptr;
    auto who = discoverer();
    if (who && !who->dead()) return who;
    Utils::log("Discoverer null/dead in " + step + ".");
    return nullptr;
}

ResultPtr PlotSelfish::discovererSuspicious() {
    auto who = discovererAfter(5, "discovererSuspicious");
    if (!who) return nullptr;
    addPlot(DISCOVERER_SUSPICIOUS);
    auto r = leaderEvent("Suspicions", who, nullptr, true);
    addTexts(*r,
             {"[CasualName] has been avoiding me. [He] might start talking soon, unless [he] loses a fight "
              "with some zombies first."});
    return r;
}

ResultPtr PlotSelfish::discovererTalks() {
    // Counted from the discovery, not from the suspicion.
    auto who = discovererAfter(10, "discovererTalks");
    if (!who) return nullptr;
    addPlot(DISCOVERER_TALKED);
    // Exposure closes the story: finished() turns true and pointsInProgress() false, and a later
    // death of the discoverer is recorded without a page.
    addPlot(SELFISH_END);
    auto r = leaderEvent("The Jig's Up", who, nullptr, true);
    addTexts(*r, {"[CasualName] talked. Everyone knows about my stash now. Nobody trusts me any more, but at "
                  "least they're letting me stay."});
    return r;
}

QuenloPtr PlotSelfish::chooseBlackmailer() {
    QuenloPtr choice;
    for (auto& q : livingQuenlos()) {
        if (hasRole(q)) continue;
        // The first survivor without a role is the starting choice, and a later one replaces him
        // only by matching or beating both values. From soldiering 5 and total 20, someone with 7
        // and 18 does not take over, but another 5 and 20 does, so ties go to the later survivor.
        if (!choice ||
            (q->getSkillValue(Quenlo::SKILL_SOLDIERING) >= choice->getSkillValue(Quenlo::SKILL_SOLDIERING) &&
             q->totalSkill() >= choice->totalSkill()))
            choice = q;
    }
    return choice;
}

ResultPtr PlotSelfish::blackmail() {
    if (!daysSinceAtLeast(DISCOVERER_DIED, 5)) return nullptr;
    auto who = chooseBlackmailer();
    if (!who) return nullptr;
    who->npcValue = Quenlo::NPC_SELFISH_BLACKMAILER;
    addPlot(BLACKMAIL);
    // The flag must be stamped first, because extraFoodEatenPerTurn() starts to answer 10 from
    // that moment and the controls are refreshed to match.
    updateTopControls();
    auto dead = discoverer();
    // The dead discoverer's name is joined into the text directly, because [CasualName] on this
    // page stands for the blackmailer, who is the survivor mentioned.
    std::string deadName = dead ? dead->casualName() : "Someone";
    auto r = leaderEvent("Blackmail", who, nullptr, true);
    addPair(
        *r,
        "Before dying, " + deadName +
            " told [CasualName] about my stash. Now the [bastard] wants an extra 10 food a day to keep "
            "quiet. [He] could disappear too... but can the fort afford it?",
        "Before dying, " + deadName +
            " told [CasualName] about my stash. Now [he] wants an extra 10 food a day to keep quiet. [He] "
            "could disappear too... but can the fort afford it?");
    return r;
}

ResultPtr PlotSelfish::cabinAvailable() {
    if (hasPlot(CABIN_AVAILABLE) || !daysSinceAtLeast(BLACKMAIL, 5) || !Context::fort) return nullptr;
    auto banks = Context::fort->squaresOfType(MapSquareType::bank);
    // Without a bank there is nowhere to leave from, so the offer stays unstamped and waits.
    if (banks.empty()) return nullptr;
    auto bank = Utils::pickRandom(banks).value_or(nullptr);
    addPlot(CABIN_AVAILABLE);
    auto q = question(
        EXIT, nullptr, bank,
        [bank](Result& r) {
            // The leader is freed from whatever he is doing before the escape is planned. Neither
            // answer stamps SELFISH_END here, so the blackmailer's daily food goes on until he
            // dies or the story ends.
            if (auto leader = mainLeader()) leader->leaveMission();
            planStoryMission(std::make_shared<MissionPlotWinSelfish>(bank));
            addTexts(r,
                     {"I've ordered ten pints of pig's blood from Gustav. That should drive the zombies mad "
                      "while I slip away."});
        },
        [](Result& r) {
            addTexts(
                r, {"Not yet. I can leave from the [square] any time I like, and the pig's blood is already "
                    "ordered."});
        });
    addTexts(*q,
             {"It's time to leave this fort. I'll use the zombies as a distraction while I smuggle my stash "
              "out of the [square]. Should I start now?"});
    return q;
}

// ---- death hooks -----------------------------------------------------------------------------

void PlotSelfish::roleDied(const std::string& role, const std::string& flag, const std::string& who,
                           const std::string& title, const Fill& fill) {
    auto dead = deadHolder(role, flag, who);
    if (!dead) return;
    // The death is recorded before the finished check, so the flag is right even when the story is
    // over and no page follows. It also has to precede the refresh below, since the food demand is
    // worked out from BLACKMAILER_DEAD.
    addPlot(flag);
    // The blackmailer's food leaves the forecast with him.
    updateTopControls();
    if (finished()) return;
    auto r = leaderEvent(title, dead);
    // Pictured among the hurt for the page only: no stat, no morale.
    r->injuredQuenlos.push_back(dead);
    fill(*r);
    ResultsMenu::addResult(r);
}

// DISCOVERER_DIED turns doPlotEnd away from the exposure and starts the five-day wait for the
// blackmail.
void PlotSelfish::discovererDied() {
    roleDied(Quenlo::NPC_SELFISH_DISCOVERER, DISCOVERER_DIED, "Discoverer", "Stash is Safe", [](Result& r) {
        addPair(r,
                "[CasualName] is gone. Too damn bad for [him], but my plans matter more than someone who "
                "couldn't even fight.",
                "[CasualName] is gone. Too bad for [him], but my plans matter more than someone who couldn't "
                "fight.");
    });
}

// Stops the food demand but does not hurry or block the escape, which depends on when BLACKMAIL
// was stamped and not on whether the blackmailer lives.
void PlotSelfish::blackmailerDied() {
    roleDied(Quenlo::NPC_SELFISH_BLACKMAILER, BLACKMAILER_DEAD, "Blackmailer", "Blackmailer Died",
             [](Result& r) {
                 addTexts(r, {"No more blackmail now that [CasualName] bit it. My food stays mine."});
             });
}

void PlotSelfish::mainLeaderDied() {
    auto leader = mainLeader();
    if (!leader || !leader->dead()) {
        Utils::log("Main leader died.. but he didn't");
        return;
    }
    if (hasPlot(SELFISH_END)) return;
    // Stamped for any death of the leader while the story is open. The page below needs the cabin
    // to have been found, because before that there is no stash to discover.
    addPlot(SELFISH_END);
    if (!hasPlot(FIND_CABIN_DONE)) return;
    // Told by whoever now leads: the senior idle survivor, else the senior living.
    auto r = std::make_shared<Result>(Result::TYPE_EVENT, "Found Stash", nullptr, std::nullopt, leader);
    r->showReportingQuenlo();
    addTexts(*r,
             {"Before [CasualName] died, [he] was stealing from us for [himself]. We found the stash. I'm "
              "keeping it quiet... and keeping it."});
    ResultsMenu::addResult(r);
}

// ---- the food drain -------------------------------------------------------------------------

int PlotSelfish::extraFoodEatenPerTurn() {
    if (finished()) return 0;
    return hasPlot(BLACKMAIL) && !hasPlot(BLACKMAILER_DEAD) ? BLACKMAIL_FOOD : 0;
}

}  // namespace haldrune
