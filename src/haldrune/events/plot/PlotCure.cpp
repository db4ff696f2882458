/*
 * Runs the cure story from a scientist at the gate to a mission that can finish his work.
 * doPlotStart lets him in or ends the story, doPlotPoints spaces out the events around his locked
 * laboratory, and doPlotEnd leads from strange noises through an explosion to the translated
 * research. Plot keys carry the state between days: some count as points, some start a waiting
 * time, and some just stop an event from repeating. The answers to a question run later than the
 * question itself, so they look up or capture the people and squares they change.
 */
#include "haldrune/events/plot/PlotCure.h"

#include <cctype>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionPlotCureInvestigate.h"
#include "haldrune/mission/MissionPlotCurePost.h"
#include "haldrune/mission/MissionPlotWinCure.h"

namespace haldrune {

namespace {

constexpr int GAP_DAYS = 4;
constexpr int NOISES_POINTS = 3;
constexpr int LAPTOP_FOOD = 20;
constexpr int SCIENCE_LEVELS_FOR_HELP = 30;
// Tied to the start of the hordes, so moving MOB_START_DAY moves the request too, always five days
// behind it.
constexpr int HORDE_REQUEST_DAY = DayManager::MOB_START_DAY + 5;
constexpr int ASSISTANT_AGAIN_DAYS = 10;
constexpr int DAYS_TO_NEXT_STEP = 5;
constexpr int DOG_MORALE = -10;

// The keys that start the pause between events, refusals included, so that a "no" buys the same
// quiet as a "yes". BAN_BOOK_YES, BUILT_LAB, CASINO_NO and BUY_CURE_YES count as points but are
// not in this list, so they don't delay the next event. A new event of the points phase needs its
// key here, or another can follow it without the pause.
const std::vector<std::string> GAP_KEYS = {PlotCure::SCIENTIST_JOINS_YES,
                                           PlotCure::STRANGE_NOISES,
                                           PlotCure::LOTSA_SCIENTISTS,
                                           PlotCure::ZOMBIE_TECHS,
                                           PlotCure::HORDE_REQUESTED,
                                           PlotCure::HORDE_COLLECTED,
                                           PlotCure::ASSISTANT_YES,
                                           PlotCure::ASSISTANT_NO,
                                           PlotCure::ASSISTANT_NO_TWICE,
                                           PlotCure::ZOMBIE_DOG_YES,
                                           PlotCure::ZOMBIE_DOG_NO,
                                           PlotCure::LAPTOP_YES,
                                           PlotCure::LAPTOP_NO};

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF, which a plain char can hold.
std::string lowerCase(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An empty list stands both for no fort and for no laboratory, so callers need just one check.
std::vector<MapSquarePtr> laboratories() {
    if (!Context::fort) return {};
    return Context::fort->squaresOfType(MapSquareType::laboratory);
}

bool hasIdleSurvivor() {
    return Context::quenloManager && !Context::quenloManager->idleQuenlos().empty();
}

// Does nothing for a null square or one without a mission. The callers use it to free a laboratory
// before the story puts its own mission there.
void cancelRunning(const MapSquarePtr& square) {
    if (square)
        if (auto running = square->mission()) running->cancel();
}

// Finds the scientist's own post, the first one not yet finished. giveAssistant adds the volunteer
// to it and exploreAvailable cancels it; both must cope with null when no such post runs.
std::shared_ptr<MissionPlotCurePost> post() {
    if (!Context::fort) return nullptr;
    for (auto& m : Context::fort->missions)
        if (auto p = std::dynamic_pointer_cast<MissionPlotCurePost>(m); p && !p->finished) return p;
    return nullptr;
}

}  // namespace

// ---- people and place ---------------------------------------------------------------------------

QuenloPtr PlotCure::scientist() {
    return getNpc(Quenlo::NPC_CURE_SCIENTIST);
}

QuenloPtr PlotCure::assistant() {
    return getNpc(Quenlo::NPC_CURE_ASSISTANT);
}

MapSquarePtr PlotCure::lab() {
    return getProtectedSquare(MapSquareType::laboratory);
}

// True from the scientist's request until the data is in, and only while the points phase lasts:
// if the story moves on first, the request lapses although HORDE_COLLECTED was never set.
bool PlotCure::hordeRequested() {
    return PlotManager::plotCure->pointsInProgress() && hasPlot(HORDE_REQUESTED) && !hasPlot(HORDE_COLLECTED);
}

// ---- phases -------------------------------------------------------------------------------------

std::vector<std::string> PlotCure::plotPointsList() const {
    // Only helpful acts and a few keys of other stories are listed. HORDE_REQUESTED is left out
    // because the request alone earns nothing; the point comes with HORDE_COLLECTED. BAN_BOOK_YES
    // is set by PlotEmbrace, so banning the book there brings this story forward.
    return {ASSISTANT_YES, BAN_BOOK_YES,    BUILT_LAB,      LOTSA_SCIENTISTS, ZOMBIE_TECHS,
            LAPTOP_YES,    HORDE_COLLECTED, ZOMBIE_DOG_YES, CASINO_NO,        BUY_CURE_YES};
}

bool PlotCure::plotFinished() const {
    // SCIENTIST_END is also set when the scientist is turned away, so a refusal at the gate
    // finishes the story before it has begun.
    return hasPlot(SCIENTIST_END);
}

bool PlotCure::pointsStarted() const {
    return hasPlot(SCIENTIST_JOINS_YES);
}

ResultPtr PlotCure::doPlotStart() {
    return scientistJoins();
}

ResultPtr PlotCure::doPlotPoints() {
    // If the scientist joins on day 20, day 23 is three days on and still quiet; day 24 is the
    // first that can bring an event.
    if (timeSinceLastPlot(GAP_KEYS) < GAP_DAYS) return nullptr;
    // The noises take precedence over the random events once three points are in, since the
    // explosion in doPlotEnd is timed from them.
    if (points() >= NOISES_POINTS && !hasPlot(STRANGE_NOISES)) return strangeNoises();
    return runRandomPlot({
        [] { return lotsaScientists(); },
        [] { return buyLaptop(); },
        [] { return zombieTechs(); },
        [] { return requestHorde(); },
        [] { return giveAssistant(); },
    });
}

ResultPtr PlotCure::doPlotEnd() {
    // Five points can come together before the noises ever did (keys from
    // other stories and the laboratory build count at once): the noises come
    // first then, so that the explosion has its five days to follow.
    if (!hasPlot(STRANGE_NOISES)) return strangeNoises();
    // With noises on day 60, the explosion can come on day 65 at the earliest. The cure then waits
    // for EXPLORED_LAB, not for the explosion, so the story rests here until the laboratory has
    // been looked into.
    if (!hasPlot(EXPLORE_AVAILABLE) && minDaysSincePlot(STRANGE_NOISES, DAYS_TO_NEXT_STEP))
        return exploreAvailable();
    if (!hasPlot(CURE_AVAILABLE) && minDaysSincePlot(EXPLORED_LAB, DAYS_TO_NEXT_STEP)) return cureAvailable();
    return nullptr;
}

// ---- the start ----------------------------------------------------------------------------------

ResultPtr PlotCure::scientistJoins() {
    auto& fort = Context::fort;
    if (!fort) return nullptr;
    // Any one of the three technologies is enough; the story is held back only while all three are
    // missing.
    if (!fort->hasTech(MissionTech::TECH_ZOMBIE_VITALS) &&
        !fort->hasTech(MissionTech::TECH_FOOD_PRESERVATION) && !fort->hasTech(MissionTech::TECH_SIGNALS))
        return nullptr;
    if (laboratories().empty()) return nullptr;
    const Scene scene{"Mysterious Scientist", nullptr, nullptr, {}};
    auto asked = ask(
        scene,
        [scene] {
            addPlot(SCIENTIST_JOINS_YES);
            // The doctor is created only on a "yes", so a refusal leaves no unused survivor
            // behind. His skill is a found survivor's value plus 30, and NPC_CURE_SCIENTIST is the
            // mark by which scientist() finds him later.
            auto doctor = QuenloManager::createAndAddQuenloSet(
                Quenlo::SKILL_SCIENCE, DifficultyManager::pickFoundQuenloSkillValue() + 30, SCIENTIST_NAME,
                true, "faceold", Quenlo::HAIR_MALE.at(4), "accessoryglassesround",
                lowerCase(Quenlo::getJobName(Quenlo::SKILL_SCIENCE)), Quenlo::NPC_CURE_SCIENTIST);
            // The laboratory is drawn when the answer is given, as the fort may have changed since
            // the question. With none left the doctor still joins, but gets no square and no post.
            auto square = Utils::pickRandom(laboratories()).value_or(nullptr);
            if (square) {
                // Whatever ran in the laboratory ends before the doctor's post is made; afterwards
                // cancelRunning could hit the post itself.
                cancelRunning(square);
                square->setPermasafe(true);
                auto research = std::make_shared<MissionPlotCurePost>(square);
                research->addQuenlo(doctor);
                Context::fort->missions.push_back(research);
                research->start();
            }
            auto r = outcome(Scene{scene.title, doctor, square, {}});
            r->addFoundQuenlo(doctor);
            r->addText(
                "The old man barely told us his name, [CasualName], before he scurried into the nearest "
                "laboratory and locked the door behind him. Looks like we'll need another lab for our own "
                "research.");
            return r;
        },
        [scene] {
            addPlot(SCIENTIST_JOINS_NO);
            // Closes the story as well: plotFinished looks at this key, not at SCIENTIST_JOINS_NO.
            addPlot(SCIENTIST_END);
            auto r = outcome(scene);
            r->addEquipment(Equipment::make(EquipType::SCIENCE_BOOKS));
            r->addText(
                "The weird doctor stood at the gate yelling at us for a few hours, then wandered off. He "
                "left a pile of science books behind.");
            return r;
        });
    asked->addText(
        "A strange old man is standing at the gate. He says he is a doctor and wants to use our laboratory. "
        "He's twitchy, nervous, and he smells odd. Should we let him in?");
    return asked;
}

// ---- the points -----------------------------------------------------------------------------------

ResultPtr PlotCure::strangeNoises() {
    // Has no condition of its own. Both callers check that the key is missing, and a new caller
    // must do so too.
    addPlot(STRANGE_NOISES);
    auto r = event("Strange Noises", scientist(), lab());
    r->addText(
        "[CasualName] still won't tell anyone what he's doing in there. People say they've heard screaming "
        "coming from the laboratory at night.");
    return r;
}

ResultPtr PlotCure::lotsaScientists() {
    if (hasPlot(LOTSA_SCIENTISTS) || !Context::quenloManager) return nullptr;
    // Measures the summed science levels, not heads: three scientists of level 10 reach 30 just as
    // six of level 5 do.
    if (Context::quenloManager->totalLevels(Quenlo::SKILL_SCIENCE) < SCIENCE_LEVELS_FOR_HELP) return nullptr;
    addPlot(LOTSA_SCIENTISTS);
    auto r = event("Help with Research", scientist(), lab());
    r->addText(
        "Our scientists offered [CasualName] their help. He's obsessed with studying the disease, and the "
        "things they saw in his lab... his methods are getting inhumane.");
    return r;
}

ResultPtr PlotCure::buyLaptop() {
    if (hasPlot(LAPTOP_YES) || hasPlot(LAPTOP_NO)) return nullptr;
    // The food is checked before the offer is made, so exactly 20 is enough and 19 brings no
    // trader. The price is taken only in the "yes" answer.
    if (!Context::fort || Context::fort->numFood() < LAPTOP_FOOD) return nullptr;
    const Scene scene{"Gustav the Trader", nullptr, nullptr, {}};
    auto asked = ask(
        scene,
        [scene] {
            addPlot(LAPTOP_YES);
            auto r = outcome(Scene{scene.title, scientist(), lab(), {}});
            r->addFood(-LAPTOP_FOOD);
            r->addText(
                "As soon as the deal was sealed, [CasualName] appeared out of nowhere and snatched the "
                "laptop. "
                "We haven't seen it since.");
            return r;
        },
        answerWith(scene, LAPTOP_NO, 0, "We can't afford luxuries like computers right now."));
    asked->addText(
        "Gustav the trader is offering a powerful laptop with a solar charger. He wants 20 food for it. "
        "Should we trade?");
    return asked;
}

ResultPtr PlotCure::zombieTechs() {
    if (hasPlot(ZOMBIE_TECHS) || !Context::fort ||
        !Context::fort->hasTech(MissionTech::TECH_ZOMBIE_ANTIVENOM))
        return nullptr;
    addPlot(ZOMBIE_TECHS);
    auto r = event("Research Boost", scientist(), lab());
    r->addText(
        "[CasualName] is terribly excited about our antivenom. He could have helped us develop it instead of "
        "idling in his lab all day.");
    return r;
}

ResultPtr PlotCure::requestHorde() {
    if (hasPlot(HORDE_REQUESTED) || today() < HORDE_REQUEST_DAY) return nullptr;
    addPlot(HORDE_REQUESTED);
    auto r = event("Samples Requested", scientist(), lab());
    r->addText(
        "[CasualName] needs data for his secret project. He wants some of us to go out in front of an "
        "approaching horde and watch it, preferably without getting eaten.");
    return r;
}

// Offers one scientist as assistant. A first refusal brings the question back after ten days, with
// other words and another outcome; a second one, or a "yes", settles it for good.
ResultPtr PlotCure::giveAssistant() {
    if (hasPlot(ASSISTANT_YES) || hasPlot(ASSISTANT_NO_TWICE)) return nullptr;
    if (hasPlot(ASSISTANT_NO) && !minDaysSincePlot(ASSISTANT_NO, ASSISTANT_AGAIN_DAYS)) return nullptr;
    if (!Context::quenloManager) return nullptr;
    std::vector<QuenloPtr> candidates;
    for (auto& q : Context::quenloManager->scientists())
        if (!q->npcValue) candidates.push_back(q);
    auto candidate = QuenloManager::pickQuenloToHurt(candidates);
    if (!candidate) return nullptr;
    // Read once and captured, so that the question's text and the outcome of a refusal agree on
    // whether this is the first or the second time.
    const bool again = hasPlot(ASSISTANT_NO);
    auto square = lab();
    const Scene scene{"Assistant Demanded", candidate, square, {}};
    auto asked = ask(
        scene,
        [scene, candidate] {
            candidate->npcValue = Quenlo::NPC_CURE_ASSISTANT;
            // The volunteer gives up equipment and current mission before joining the post, so
            // that neither stays tied to somebody locked in the laboratory. Without a running post
            // the volunteer still becomes the assistant, just with no mission.
            if (auto item = candidate->equipment()) item->setQuenlo(nullptr);
            candidate->leaveMission();
            if (auto research = post()) research->addQuenlo(candidate);
            addPlot(ASSISTANT_YES);
            auto r = outcome(scene);
            r->addText(
                "[CasualName] went to help with whatever \"research\" is going on in there. I hope [he] will "
                "be "
                "safe.");
            return r;
        },
        [scene, again] {
            auto r = outcome(Scene{scene.title, scientist(), scene.square, {}});
            if (!again) {
                addPlot(ASSISTANT_NO);
                r->addText(
                    "The doctor flipped out, screaming about priorities and his important research, and "
                    "slammed his door.");
            } else {
                addPlot(ASSISTANT_NO_TWICE);
                // The second refusal leaves the fort a chemistry kit; the first brings nothing but
                // his temper.
                r->addEquipment(Equipment::make(EquipType::CHEMISTRY_KIT));
                r->addText(
                    "The doctor went ballistic and threw all sorts of things out of his door. Some of them "
                    "might even be useful.");
            }
            return r;
        });
    asked->showMentionedQuenlo();
    const std::string who = candidate->quenloName();
    if (again)
        asked->addText(SCIENTIST_NAME +
                       " came out of his laboratory again today to demand an assistant. He "
                       "still won't say what he does in there. " +
                       who + " volunteered. Should " + who + " join that weirdo?");
    else
        asked->addText(SCIENTIST_NAME +
                       " came out of his laboratory today to demand an assistant. He won't say "
                       "what he does in there. " +
                       who + " volunteered. Should " + who + " join that weirdo?");
    return asked;
}

// None means that the caller's own report stands: the story isn't in its points phase, the dog
// question was settled before, or there is no report or dog. Unlike the random events, this one is
// started by a loss on a mission and skips the four-day pause, though its keys start a new one.
ResultPtr PlotCure::dogDied(const ResultPtr& report, const EquipmentPtr& dog) const {
    if (!report || !dog || !pointsInProgress() || hasPlot(ZOMBIE_DOG_YES) || hasPlot(ZOMBIE_DOG_NO))
        return nullptr;
    const Scene scene{"Dog Died", report->mentionedQuenlo(), report->square(), report->quenlosClone()};
    // The question takes the place of the mission's report, so that report's stat changes and
    // injured survivors must be carried along, or they would vanish from what the player sees.
    auto carryOver = [report](const ResultPtr& r) {
        r->statChanges = report->statChanges;
        r->injuredQuenlos = report->injuredQuenlos;
        return r;
    };
    auto asked = ask(
        scene,
        [scene, carryOver] {
            addPlot(ZOMBIE_DOG_YES);
            // carryOver assigns statChanges as a whole, so it comes before addMorale; the other
            // way round it could wipe out what the result had gathered.
            auto r = carryOver(outcome(scene));
            r->addMorale(DOG_MORALE);
            r->addText("What the doctor did to the dog is beyond words. He brought back just her head.");
            return r;
        },
        [scene, carryOver] {
            addPlot(ZOMBIE_DOG_NO);
            auto r = carryOver(outcome(scene));
            r->addText("The dog got a proper burial, and we kept the doctor well away from her grave.");
            return r;
        });
    asked->statChanges = report->statChanges;
    asked->injuredQuenlos = report->injuredQuenlos;
    // A dog without a name of her own is called by her equipment type.
    const std::string name = dog->properName.value_or(dog->type->typeName);
    asked->addText(name + " was killed on the mission, and [CasualName] brought her back for a burial. But " +
                   SCIENTIST_NAME + " wants the body \"for science\". Should we let him have it?");
    return asked;
}

// ---- the end ------------------------------------------------------------------------------------

ResultPtr PlotCure::exploreAvailable() {
    // Checked before any change: with nobody idle to send, the explosion itself waits and no one
    // dies yet.
    if (!hasIdleSurvivor()) return nullptr;
    addPlot(EXPLORE_AVAILABLE);
    // Square and doctor are looked up before the post is cancelled and the doctor killed, so the
    // question can still show both.
    auto square = lab();
    auto doctor = scientist();
    const Scene scene{"Explosion at the Lab", doctor, square, {}};
    auto asked = ask(
        scene,
        [scene] {
            if (scene.square) planStoryMission(std::make_shared<MissionPlotCureInvestigate>(scene.square));
            auto r = outcome(Scene{scene.title, nullptr, scene.square, {}});
            r->addText("Whatever happened in there is likely bad. We'll know the truth soon enough.");
            return r;
        },
        [scene] {
            auto r = outcome(Scene{scene.title, nullptr, scene.square, {}});
            r->addText(
                "We can't spare anyone right now. We can start the investigation later, whenever we're "
                "ready.");
            return r;
        });
    asked->addText(
        "There was an explosion at the laboratory. Nobody has seen the doctor or his assistant for days. "
        "Should we investigate?");
    if (auto research = post()) research->cancel();
    for (auto& q : {doctor, assistant()}) {
        // Either may be missing or already dead: the assistant may never have been granted. They
        // are skipped, so nobody is reported killed twice.
        if (!q || q->dead() || !Context::quenloManager) continue;
        Context::quenloManager->killQuenlo(q, "Killed while experimenting", true);
        asked->addKilledQuenlo(q, false);
    }
    return asked;
}

ResultPtr PlotCure::cureAvailable() {
    auto square = Utils::pickRandom(laboratories()).value_or(nullptr);
    if (!square || !hasIdleSurvivor()) return nullptr;
    addPlot(CURE_AVAILABLE);
    const Scene scene{"Research Translated", scientist(), square, {}};
    // The question shows the scientist, the two outcomes don't; they share this copy of the scene
    // with nobody mentioned.
    auto plain = Scene{scene.title, nullptr, square, {}};
    auto asked = ask(
        scene,
        [plain] {
            // Done in the answer, not when asking, so a "no" leaves the laboratory's running
            // mission alone.
            cancelRunning(plain.square);
            planStoryMission(std::make_shared<MissionPlotWinCure>(plain.square));
            auto r = outcome(plain);
            r->addText("Our best scientists are on the job. Maybe we can even reverse the disease.");
            return r;
        },
        [plain] {
            auto r = outcome(plain);
            r->addText("Other business comes first. We can research the cure later at any laboratory.");
            return r;
        });
    // The same question in two wordings, one with swearing and one without; keep their content in
    // step.
    addPair(*asked,
            "Holy shit. All along " + SCIENTIST_NAME +
                " was working on a cure for zombieism, and he was damn close to a breakthrough. Should we "
                "continue his work right away?",
            "Good heavens. All along " + SCIENTIST_NAME +
                " was working on a cure for zombieism, and he was very close to a breakthrough. Should we "
                "continue his work right away?");
    return asked;
}

}  // namespace haldrune
