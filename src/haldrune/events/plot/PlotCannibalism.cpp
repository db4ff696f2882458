/*
 * Runs the story line in which a hungry fort drifts into eating dogs, strangers and its own dead.
 * Events become questions to the player, and the answers add food and record named plots. Those
 * plots and their dates are the shared state: they open, delay or close later events. doPlot
 * offers the winter events, while the hooks further down take a report made elsewhere and return a
 * question to stand in for it, or null to leave that report as it is. Many events record their
 * plot before the question is built, so being asked already counts, whatever the answer.
 */
#include "haldrune/events/plot/PlotCannibalism.h"

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/mission/Mission.h"

namespace haldrune {

namespace {

// The farmers pay a month's rations for a farm hand, whatever the difficulty.
constexpr int MANPOWER_FOOD = 30;

// Also logged when the player has spared recruits repeatedly, so this line in a log does not by
// itself tell which of the refusal plots was recorded.
const std::string LOG_NEVER_EAT_DEAD = "CANNIBAL from now on never eating dead people";
const std::string LOG_ALWAYS_EAT_DEAD = "CANNIBAL from now on eating eating every dead guy automatically";

int food() {
    // Without a fort the stores count as empty, so checks such as "at most 20 food" pass instead
    // of dereferencing null.
    return Context::fort ? Context::fort->numFood() : 0;
}

// The survivor a hook's report names as dead.
QuenloPtr theDead(const Result& report) {
    // Reads only the first entry. eatTheDead lets through reports with exactly one dead, so for
    // its two questions the first is also the last.
    return report.killedQuenlos.empty() ? nullptr : report.killedQuenlos.front();
}

// An answer's outcome that stands in for the report it replaced: the same
// record of effects, and the same dead on the page.
ResultPtr takeOver(const ResultPtr& outcome, const ResultPtr& replaced) {
    // These are assignments, not merges: whatever the outcome held in either field is lost. Call
    // this on a fresh outcome, before adding food or texts, as the answers below do. The outcome
    // is changed in place and handed back so the call can be chained.
    outcome->statChanges = replaced->statChanges;
    outcome->killedQuenlos = replaced->killedQuenlos;
    return outcome;
}

}  // namespace

// ---- the daily step ---------------------------------------------------------------------------

ResultPtr PlotCannibalism::doPlot() {
    // Outside winter there is no event from this plot at all. In winter the candidates go to
    // runRandomPlot as callables, so the day, plot and food checks sit inside the events
    // themselves. A candidate that does not fit the current state answers with null.
    if (!Fort::isWinter) return nullptr;
    return runRandomPlot({
        [this] { return buyPork(); },
        [this] { return eatStrayDog(); },
        [this] { return eatMurderer(); },
        [this] { return eatTheRich(); },
        [this] { return manpower(); },
        [this] { return soylentGreen(); },
        [] { return santa(); },
    });
}

bool PlotCannibalism::hasPointsOrStarvation(int threshold) const {
    // There are two ways in: enough points, or real hunger now. With a threshold of 4 and only 2
    // points, 20 food and a starvation 15 days ago still pass, while 21 food or a starvation 16
    // days ago does not. Hunger therefore bypasses any threshold, however high the caller sets it.
    if (points() >= threshold) return true;
    if (food() > 20) return false;
    return hasPlot(SOMEONE_STARVED) && daysSincePlot(SOMEONE_STARVED) <= 15;
}

bool PlotCannibalism::maybeWinGame() {
    // Both endings are decided on a single day, the first of spring, and only from day 60 on. On
    // any other day the points do not matter.
    if (!Fort::isFirstDayOfSpring || today() < 60) return false;
    int points = PlotManager::plotCannibalism->points();
    // The two endings leave a gap: 0 or 1 points is the clean win, 7 or more the cannibal win, and
    // 2 to 6 gives no win here. An ending whose plot is already recorded is not shown again, and
    // the method then returns false as if nothing had been won.
    if (points <= 1) {
        if (hasPlot(WIN_SPRING)) return false;
        EndMenu::winGame(WIN_SPRING);
        return true;
    }
    if (points >= 7) {
        if (hasPlot(WIN_CANNIBALISM)) return false;
        EndMenu::winGame(WIN_CANNIBALISM);
        return true;
    }
    return false;
}

// ---- the winter events -------------------------------------------------------------------------

ResultPtr PlotCannibalism::porkOffer(const Scene& scene, const std::string& yesFlag,
                                     const std::string& noFlag, const std::string& question,
                                     const std::string& yesText, const std::string& noText) {
    // Shared shape of the four pork offers. Accepting records yesFlag and brings one bodyFood,
    // refusing records noFlag and brings nothing. Since the flags are recorded by the answers, the
    // offer itself leaves no trace and buyPork moves to its next stage only once the player has
    // chosen.
    auto asked =
        ask(scene, answerWith(scene, yesFlag, bodyFood(), yesText), answerWith(scene, noFlag, 0, noText));
    asked->addText(question);
    return asked;
}

ResultPtr PlotCannibalism::buyPork() {
    // Two plots end the trade for good: a final refusal, or having bought the meat with full
    // knowledge. Between the start and those ends the stages run SUBTLE, DUBIOUS, OBVIOUS, and the
    // checks below must stay in that order.
    if (hasPlot(BUY_PORK_NEVER) || hasPlot(BUY_PORK_OBVIOUS)) return nullptr;
    // First contact, possible only while neither answer to it is on record. A refusal here is
    // still soft: it records BUY_PORK_REFUSED, which leaves room for one more visit.
    if (!hasPlot(BUY_PORK_REFUSED) && !hasPlot(BUY_PORK_SUBTLE)) {
        return porkOffer(
            {"Pork for Sale", nullptr, nullptr, {}}, BUY_PORK_SUBTLE, BUY_PORK_REFUSED,
            "A few men turned up at the gate this morning, pale as paper and laughing at nothing. "
            "They have pork to sell, a rare cut, they say, and they only want scrap metal for it. "
            "Should we trade?",
            "We traded the scrap for the meat and had the first good meal in months. It tasted a "
            "little strange, sweeter than I remember pork. Nobody left anything on the plate.",
            "Those men were too shady to trust. Nobody laughs like that in this city any more. We "
            "sent them on their way.");
    }
    // Second chance after a soft refusal, at least ten days later. Accepting joins the normal
    // chain at SUBTLE, as if the first offer had been taken; refusing now records NEVER. During
    // the ten days of waiting control falls through to the checks below, which rely on
    // minDaysSincePlot being false for a plot that was not recorded yet.
    if (minDaysSincePlot(BUY_PORK_REFUSED, 10) && !hasPlot(BUY_PORK_SUBTLE)) {
        return porkOffer(
            {"Pork for Sale", nullptr, nullptr, {}}, BUY_PORK_SUBTLE, BUY_PORK_NEVER,
            "The giggling pork sellers are back at the gate with their cart. Last time we turned "
            "them away, but the stores are thin and we can't afford to be choosy now. Trade the "
            "scrap for their meat?",
            "We took the meat and ate well tonight. Nobody asked where a pig farm could still be "
            "running out there, and I didn't either.",
            "We turned them away again, for good this time. They went off down the street still "
            "laughing.");
    }
    // From here on there is no soft refusal: a no to this offer or the next one records NEVER.
    // Buying at this stage also matters beyond the trade, because manpower requires
    // BUY_PORK_DUBIOUS.
    if (minDaysSincePlot(BUY_PORK_SUBTLE, 10) && !hasPlot(BUY_PORK_DUBIOUS)) {
        // The doubter is any living survivor and serves only to fill the names in the texts;
        // nothing happens to him beyond that.
        auto doubter = Utils::pickRandom(livingQuenlos()).value_or(nullptr);
        return porkOffer(
            {"The Other\nWhite Meat", doubter, nullptr, {}}, BUY_PORK_DUBIOUS, BUY_PORK_NEVER,
            "The farmers are back with more of their pork. [Name] swears the meat is not pig, "
            "that [he] has seen bones like that before, and says [he] won't touch it. Buy it "
            "anyway?",
            "We bought the meat. It was good, even if the farmers kept joking that we are what we "
            "eat. [Name] went to bed hungry.",
            "We sent the farmers away. The meat is gone, but the doubts stayed behind with us.");
    }
    if (minDaysSincePlot(BUY_PORK_DUBIOUS, 10) && !hasPlot(BUY_PORK_OBVIOUS)) {
        // They have shown what they are: whatever the answer, they are gone.
        addPlot(PORK_FARMERS_OUSTED);
        // Both answers close the trade through the check at the top. The plot added just before is
        // what soylentGreen later reads to decide whether the narrator already knew about the
        // farmers.
        return porkOffer(
            {"Long Pork\nfor Sale", nullptr, nullptr, {}}, BUY_PORK_OBVIOUS, BUY_PORK_NEVER,
            "There is no pretending any more: the farmers sell human flesh, and they have brought "
            "a whole wagon of it. They know that we know. Buy it?",
            "We bought the wagon. The old morals belong to the old world, and the old world is "
            "dead. We are still alive.",
            "We drove them off. I can't stop thinking about all those meals we already ate. It "
            "makes me sick.");
    }
    return nullptr;
}

ResultPtr PlotCannibalism::eatStrayDog() {
    // This event can repeat, with a pause of 30 days. The pause starts when the event comes up,
    // even if the dog is then buried or no hunter can be picked, because the plot is recorded
    // before either is known.
    if (plotTooRecent(EAT_STRAY_DOG, 30)) return nullptr;
    addPlot(EAT_STRAY_DOG);
    auto hunter = QuenloManager::pickQuenloToHurt(livingQuenlos());
    if (!hunter) return nullptr;
    const Scene scene{"Stray Dog BBQ", hunter, nullptr, {}};
    auto asked =
        ask(scene,
            answerWith(scene, EAT_STRAY_DOG_YES, halfBodyFood(),
                       "[Name] butchered the dog and cooked it over the fire. Not everyone would share "
                       "the meal, but nobody turned down the smell."),
            answerWith(scene, "", 0,
                       "We buried the dog behind the wall. Some things we are not ready to eat yet."));
    // The same food limit picks both the story and its cost. Above 20 there are stores to raid, so
    // the dog has already eaten 2 food whatever the player answers. At 20 or less it attacks a
    // survivor instead and nothing is deducted.
    if (food() > 20) {
        asked->addFood(-2);
        asked->addText(
            "A stray dog got into the food stores last night. [Name] shot it before it could do "
            "more damage. It's a waste to bury good meat... should we eat it?");
    } else {
        asked->addText(
            "A starving stray dog went for [Name] outside the gate, and [he] killed it. It's skin and "
            "bones, but it is meat. Should we eat it?");
    }
    return asked;
}

ResultPtr PlotCannibalism::eatMurderer() const {
    // Happens at most once, from day 20, and needs 4 points or recent hunger. The plot is recorded
    // before the madman is picked, so a day on which nobody can be picked uses the event up.
    if (today() < 20 || hasPlot(EAT_MURDERER) || !hasPointsOrStarvation(4)) return nullptr;
    addPlot(EAT_MURDERER);
    auto madman = QuenloManager::pickQuenloToHurt(livingQuenlos());
    if (!madman) return nullptr;
    const Scene scene{"Price of Pork", madman, nullptr, {}};
    // The answers hold their own copy of the scene and do not capture this, so they stay usable
    // after this method has returned. Anything they call must therefore be callable without an
    // instance.
    auto asked = ask(
        scene,
        [scene] {
            // Recorded inside the answer, so it marks that he was eaten and not merely that the
            // question came up.
            addPlot(EAT_MURDERER_YES);
            auto r = outcome(scene);
            r->addFood(bodyFood());
            r->killMentionedQuenlo("Eaten after going crazy");
            r->addText("[Name] wanted to eat one of us, so we ate [him] instead. That is the world now.");
            return r;
        },
        [scene] {
            // Banishing costs the fort the same survivor as eating him, through the same kill
            // call. The differences are the stated cause, the missing food and the missing
            // EAT_MURDERER_YES.
            auto r = outcome(scene);
            r->killMentionedQuenlo("Banished after going crazy");
            r->addText(
                "We drove [Name] out through the gate. [He] won't last long out there. My own hands "
                "have started to tremble, and I don't know why.");
            return r;
        });
    asked->showMentionedQuenlo();
    asked->addText(
        "Since we started eating the farmers' meat, [Name] hasn't been right. Last night [he] tried "
        "to butcher [his] roommate. Do we banish [him], or... eat [him]?");
    return asked;
}

ResultPtr PlotCannibalism::eatTheRich() const {
    if (today() < 30 || hasPlot(EAT_THE_RICH) || !hasPointsOrStarvation(4)) return nullptr;
    addPlot(EAT_THE_RICH);
    const Scene scene{"The Gourmand", nullptr, nullptr, {}};
    // Letting him in does not settle anything yet: this answer's result is itself a second
    // question, with its own two answers. Food and EAT_THE_RICH_YES come only from a yes to both.
    auto letIn = [scene] {
        auto second = ask(scene,
                          answerWith(scene, EAT_THE_RICH_YES, bodyFood(),
                                     "He finally learned how the new world works. He fed more people "
                                     "tonight than he ever did in his old life."),
                          answerWith(scene, "", 0,
                                     "We threw him out with what he came in with. Let him order the "
                                     "zombies about."));
        addPair(*second,
                "The rich prick won't lift a finger. He steals from the stores and orders everyone around "
                "like we're his staff. He can't stay... but he could still be useful. Should we eat him?",
                "The rich man won't lift a finger. He steals from the stores and orders everyone around "
                "like we're his staff. He can't stay... but he could still be useful. Should we eat him?");
        // The conversion fixes the lambda's return type as ResultPtr, so the follow-up question
        // can be handed on like any plain outcome.
        return ResultPtr(second);
    };
    auto asked =
        ask(scene, letIn, answerWith(scene, "", 0, "We sent him away to find some other group to feed him."));
    asked->addText(
        "A man in an expensive coat is at the gate. Rich before the fall, he ate his way through a "
        "shelter stocked for ten years. Now he wants in, as if we owed him a room. Let him in?");
    return asked;
}

ResultPtr PlotCannibalism::manpower() const {
    // The farmers must still be on speaking terms with the fort: the doubtful meat was bought and
    // no final refusal followed. The threshold is 3 here, lower than the 4 for the madman and the
    // rich man.
    if (today() < 30 || !hasPlot(BUY_PORK_DUBIOUS) || hasPlot(BUY_PORK_NEVER) || hasPlot(MANPOWER) ||
        !hasPointsOrStarvation(3))
        return nullptr;
    addPlot(MANPOWER);
    // Never a survivor with a story role: lending him would take him out of
    // his own story for good.
    std::vector<QuenloPtr> candidates;
    for (auto& q : livingQuenlos())
        if (!q->npcValue) candidates.push_back(q);
    // Picking from the filtered list can come up empty even when the fort has living survivors.
    // MANPOWER is on record by then, so the farmers do not ask again.
    auto hand = QuenloManager::pickQuenloToHurt(candidates);
    if (!hand) return nullptr;
    const Scene scene{"Manpower", hand, nullptr, {}};
    auto asked = ask(
        scene,
        [scene] {
            addPlot(MANPOWER_YES);
            auto r = outcome(scene);
            r->showMentionedQuenlo();
            r->addText("[Name] went off with the farmers this morning. I hope [he] comes back well fed.");
            r->addFood(MANPOWER_FOOD);
            auto& hand = scene.mentioned;
            // This mark is the only link to the sequel: soylentGreen looks the farm hand up by it.
            // The scene copy holds a pointer, so the mark lands on the survivor himself and not on
            // a duplicate.
            hand->npcValue = Quenlo::NPC_CANNIBAL_WORKER;
            // Gone from the fort, but not a death the fort grieves yet.
            Context::quenloManager->killQuenlo(hand, "Working for the pig farmers");
            return r;
        },
        answerWith(scene, "", 0, "We need [Name] here more than we need their rations."));
    asked->showMentionedQuenlo();
    asked->addText(
        "The jovial pig farmers need another hand on their farm. They offer thirty days of food if "
        "we lend them [Name] for a while. [Name] seems nervous about it. Send [him]?");
    return asked;
}

ResultPtr PlotCannibalism::soylentGreen() {
    // The sequel to manpower. It needs the yes answer, not just the question, and waits out the
    // ten days after the farm hand left.
    if (hasPlot(SOYLENT_GREEN) || !hasPlot(MANPOWER_YES) || plotTooRecent(MANPOWER_YES, 10)) return nullptr;
    auto hand = getNpc(Quenlo::NPC_CANNIBAL_WORKER);
    if (!hand) {
        // MANPOWER_YES is recorded in the same answer that marks the worker, so having one without
        // the other means the state is inconsistent. Returning before SOYLENT_GREEN is recorded
        // leaves the event open, and the error can be logged again on a later day.
        Utils::logError("Manpower is complete yet there is no cannibal worker.");
        return nullptr;
    }
    addPlot(SOYLENT_GREEN);
    auto r = event("Soylent Green\nIs People", hand);
    std::string text =
        "I saw [Name] running through the streets, screaming that the farmers eat people. The "
        "zombies got to [him] before we did.";
    // The ending depends on how far buyPork has gone by now. Once the open offer of human flesh
    // has been made, the narrator admits to having known; before that he only wonders.
    text += hasPlot(PORK_FARMERS_OUSTED) ? " I knew what they were, and I sent [him] there anyway."
                                         : " What are those farmers doing out there?";
    r->addText(text);
    // On the page only: the fort already lost the farm hand when he left.
    r->killedQuenlos.push_back(hand);
    return r;
}

ResultPtr PlotCannibalism::santa() {
    // A one-time gift from day 20 on. It asks nothing and checks neither points nor hunger, so a
    // well-fed fort that has refused every offer can get it too.
    if (today() < 20 || hasPlot(SANTA_VISITS)) return nullptr;
    addPlot(SANTA_VISITS);
    auto r = event("Old Saint Nick");
    r->addText(
        "A stout stranger with a white beard came to the gate, giggling to himself. He emptied a greasy "
        "sack of turnips at our feet and walked off into the snow without a word.");
    // The sack is worth bodyFood, the same measure used when a person is eaten.
    r->addFood(bodyFood());
    return r;
}

// ---- the hooks ---------------------------------------------------------------------------------

ResultPtr PlotCannibalism::eatTheDead(const ResultPtr& report, const MissionPtr& mission) {
    if (!report || today() < 15) return nullptr;
    // Only a plain report with a single death qualifies. The question and its outcomes carry over
    // the dead but not the injured, so a report with two dead, or one dead and one hurt, is left
    // alone.
    if (report->killedQuenlos.size() != 1 || !report->injuredQuenlos.empty()) return nullptr;
    // A "never" holds only while it is newer than the last EAT_DEAD. eatStarvedDead records
    // EAT_DEAD when it asks again, and that newer entry reopens the question here as well.
    if (hasPlot(EAT_DEAD_NEVER) && plotMoreRecent(EAT_DEAD_NEVER, EAT_DEAD)) return nullptr;
    // With the standing order to eat the dead there is no question. The food goes straight into
    // the existing report, and null tells the caller that this report still stands.
    if (hasPlot(EAT_DEAD_ALWAYS)) {
        report->addFood(bodyFood());
        return nullptr;
    }
    // The first step has to be a dying wish. Until the player has granted one, only willingDead is
    // offered; from then on unwillingDead takes its place.
    return hasPlot(EAT_WILLING_DEAD_YES) ? unwillingDead(report, mission) : willingDead(report, mission);
}

void PlotCannibalism::addBurialTexts(Result& r, bool tooThin) {
    // The winter lines are added to the general ones below, not used instead of them.
    if (Fort::isWinter) {
        addTexts(r,
                 {"The ground is frozen solid. It took all day to dig a grave for [Name], but we did it.",
                  "We chipped a shallow grave for [Name] out of the frozen earth and piled stones on top."});
    }
    addTexts(r, {"Even thinking about it filled us with shame. We laid [Name] to rest properly.",
                 "We burned [Name] on a pyre outside the wall. Nobody mentioned how the smoke smelled."});
    // Only eatStarvedDead passes true here. It matches the smaller yield there, where a starved
    // body gives twoThirdsBodyFood.
    if (tooThin)
        addTexts(r, {"There wasn't enough meat on [Name]'s bones to bother anyway. We buried [him]."});
}

void PlotCannibalism::addEatenTexts(Result& r) {
    addTexts(r, {
                    "It had to be done. [Name] would have understood. We all ate, and nobody spoke.",
                    "We told ourselves it was only meat. After the first bite, it was.",
                    "[Name] kept us going one last time. Some of us cried while we ate.",
                    "We ate [Name]. The worst part is how good it tasted.",
                    "Honestly? Best meal we've had all month. Rest easy, [Name], in our bellies.",
                });
}

ResultPtr PlotCannibalism::willingDead(const ResultPtr& report, const MissionPtr& mission) {
    // A dying wish comes up only when food is fairly short, at 30 or less, and not again too soon
    // after the last one.
    if (food() > 30 || plotTooRecent(EAT_WILLING_DEAD, 30)) return nullptr;
    // Must be read before the next line records the plot, otherwise it would be false even the
    // first time.
    bool firstTime = !hasPlot(EAT_WILLING_DEAD);
    addPlot(EAT_WILLING_DEAD);
    auto dead = theDead(*report);
    const Scene scene{"Eat me", dead, report->square(), report->quenlosClone()};
    auto asked = ask(
        scene,
        [scene, report] {
            addPlot(EAT_WILLING_DEAD_YES);
            auto r = takeOver(outcome(scene), report);
            r->addFood(bodyFood());
            r->addText(
                "We did as [Name] asked. [He] is feeding us still. I wonder how much of our humanity "
                "we ate along with [him].");
            return r;
        },
        [scene, report, firstTime] {
            // The first refusal is only a burial. This method is not reached again once a wish has
            // been granted, so a later refusal means there has been no yes so far, and it is taken
            // as a standing "never".
            if (!firstTime) {
                Utils::log(LOG_NEVER_EAT_DEAD);
                addPlot(EAT_DEAD_NEVER);
            }
            auto r = takeOver(outcome(scene), report);
            addBurialTexts(*r, false);
            return r;
        });
    // The question page shows the dead too, since it replaces the report that announced the death.
    asked->killedQuenlos = {dead};
    // A mission means the death happened outside, and its actionText is spliced in after "while",
    // so it has to read as a continuation of that sentence. Without a mission the texts tell of an
    // attack on the fort.
    if (mission) {
        const std::string& action = mission->actionText;
        addTexts(*asked, {"[Name] was fatally hurt in an accident while " + action +
                              ". With [his] last breath, [he] begged [us] not to let [his] body go to waste. "
                              "Should [we] eat [him]?",
                          "A gang jumped [Name] while " + action +
                              ". Dying, [he] made [us] promise to eat [his] body so the others could live. "
                              "Do [we] keep the promise?"});
    } else {
        addTexts(*asked, {"[Name] was torn apart in the attack. Before [he] died, [he] asked us to eat [his] "
                          "body rather than let it rot. Should we?",
                          "Dying on the wall last night, [Name] whispered a last wish: that [his] body would "
                          "feed the fort. Should we honour it?"});
    }
    return asked;
}

ResultPtr PlotCannibalism::unwillingDead(const ResultPtr& report, const MissionPtr& mission) {
    // Unlike the dying wish there is no food limit, and only a refusal brings a pause, of 10 days.
    // After a yes the question can return with the next death. Neither answer here sets a standing
    // order.
    if (plotTooRecent(EAT_UNWILLING_DEAD_NO, 10)) return nullptr;
    addPlot(EAT_UNWILLING_DEAD);
    auto dead = theDead(*report);
    const Scene scene{"Eat the dead", dead, report->square(), report->quenlosClone()};
    auto asked = ask(
        scene,
        [scene, report] {
            addPlot(EAT_UNWILLING_DEAD_YES);
            auto r = takeOver(outcome(scene), report);
            r->addFood(bodyFood());
            addEatenTexts(*r);
            return r;
        },
        [scene, report] {
            addPlot(EAT_UNWILLING_DEAD_NO);
            auto r = takeOver(outcome(scene), report);
            addBurialTexts(*r, false);
            return r;
        });
    asked->killedQuenlos = {dead};
    if (mission) {
        // The line about the gang's truck is left out once the gang is beaten, since it would
        // contradict the story. The other mission texts are added either way.
        if (!hasPlot(PlotGangs::WIN_DEFEATED_GANG))
            addTexts(*asked, {"The gang's truck rolled right over [Name] at the [square]. The body is still "
                              "fresh. Should [we] add it to the food stores?"});
        addTexts(*asked,
                 {"[Name] never woke from the coma after the fight with the zombies. [His] body is "
                  "still warm. Should [we] add it to the food stores?",
                  "[We] found [Name]'s body outside the gates, untouched by the zombies. It would be a "
                  "shame to waste it. Add it to the food stores?",
                  "[Name] was shot while " + mission->actionText +
                      ". [We] carried the body home. Do [we] add it to the food stores?"});
    } else {
        addTexts(*asked,
                 {"[Name] died in the attack last night, and the body is in one piece. Should we add it "
                  "to the food stores?",
                  "The zombies killed [Name] on the wall but never got to feed. Do we add the body to "
                  "the food stores?",
                  "We pulled [Name]'s body back inside after the attack. Food is food. Add it to the "
                  "stores?"});
    }
    return asked;
}

ResultPtr PlotCannibalism::eatStarvedDead(const ResultPtr& report) {
    if (!report) return nullptr;
    // For starvation a "never" lasts only 20 days, whereas eatTheDead honours it until EAT_DEAD is
    // recorded anew. After that the player is asked again, and hunger may have changed his mind.
    if (hasPlot(EAT_DEAD_NEVER) && plotTooRecent(EAT_DEAD_NEVER, 20)) return nullptr;
    if (hasPlot(EAT_DEAD_ALWAYS)) {
        report->addFood(bodyFood());
        return nullptr;
    }
    bool firstTime = !hasPlot(EAT_DEAD);
    addPlot(EAT_DEAD);
    auto dead = theDead(*report);
    const Scene scene{"Starvation", dead, nullptr, report->quenlosClone()};
    auto asked = ask(
        scene,
        [scene, report] {
            // A yes becomes a standing order when the previous answer was also a yes. Take yes,
            // no, yes, yes: the third finds the no newer and changes nothing, the fourth finds the
            // yes newer and records EAT_DEAD_ALWAYS. The test has to come before the new yes is
            // recorded, or that yes would be compared instead of the earlier one.
            if (hasPlot(EAT_DEAD_YES) && plotMoreRecent(EAT_DEAD_YES, EAT_DEAD_NO)) {
                Utils::log(LOG_ALWAYS_EAT_DEAD);
                addPlot(EAT_DEAD_ALWAYS);
            }
            addPlot(EAT_DEAD_YES);
            auto r = takeOver(outcome(scene), report);
            r->addFood(twoThirdsBodyFood());
            addEatenTexts(*r);
            return r;
        },
        [scene, report] {
            // The mirror image for refusals: a no that follows a no records EAT_DEAD_NEVER. Here
            // too the comparison must precede recording the new answer.
            if (hasPlot(EAT_DEAD_NO) && plotMoreRecent(EAT_DEAD_NO, EAT_DEAD_YES)) {
                Utils::log(LOG_NEVER_EAT_DEAD);
                addPlot(EAT_DEAD_NEVER);
            }
            addPlot(EAT_DEAD_NO);
            auto r = takeOver(outcome(scene), report);
            addBurialTexts(*r, true);
            return r;
        });
    asked->killedQuenlos = {dead};
    if (firstTime) {
        asked->addText(
            "[Name] died of malnutrition in the night, and the stores are empty. Stranded people have "
            "survived by eating their dead before... so could we. Should we eat [him]?");
    } else {
        addTexts(*asked,
                 {"Hunger took [Name] last night. Should we eat the body?",
                  // One long line split in two, not two lines.
                  // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                  "[Name] didn't wake up this morning. [He] starved, like the others will. Do we eat "
                  "[him]?",
                  "Another one starved: [Name]. The body could keep the rest of us alive a little "
                  "longer. Eat [him]?",
                  "[Name] gave [his] last rations to the others and starved for it. Should [his] body "
                  "feed them too?",
                  "We found [Name] curled up cold in [his] bunk, starved. Do we eat [him]?"});
    }
    return asked;
}

ResultPtr PlotCannibalism::eatKilledDog(const ResultPtr& report, const EquipmentPtr& dog) {
    if (!report || !dog) return nullptr;
    // A buried dog brings a pause of 30 days. Once a dog has been eaten, a random roll can also
    // skip the question, so it does not follow every such death.
    if (plotTooRecent(EAT_KILLED_DOG_NO, 30)) return nullptr;
    if (hasPlot(EAT_KILLED_DOG_YES) && Utils::getRandChance(1, 3)) return nullptr;
    // The answers keep the name as their own string and so have no need to hold on to the dog's
    // equipment object.
    const std::string name = dog->equipmentName();
    const Scene scene{"Dog Died", report->mentionedQuenlo(), report->square(), report->quenlosClone()};
    auto asked = ask(
        scene,
        [scene, report, name] {
            addPlot(EAT_KILLED_DOG_YES);
            auto r = outcome(scene);
            // takeOver does not fit here: it carries over the dead, while in this story the
            // survivor is hurt but alive. The effects and the injured are copied by hand instead,
            // in both answers and in the question.
            r->statChanges = report->statChanges;
            r->injuredQuenlos = report->injuredQuenlos;
            r->addFood(halfBodyFood());
            addTexts(*r, {"We ate " + name + ". [Name] couldn't watch. Good dog, to the very end.",
                          name + " fed us one last time. Nobody felt good about it."});
            return r;
        },
        [scene, report, name] {
            addPlot(EAT_KILLED_DOG_NO);
            auto r = outcome(scene);
            r->statChanges = report->statChanges;
            r->injuredQuenlos = report->injuredQuenlos;
            addTexts(*r, {"We buried " + name + " with honour, among our own dead.",
                          name + " has a grave beside our fallen, with a marker [Name] carved [himself]."});
            return r;
        });
    asked->statChanges = report->statChanges;
    asked->injuredQuenlos = report->injuredQuenlos;
    addTexts(*asked, {name + " died defending [Name] from the zombies. [Name] is hurt but alive. The dog is "
                             "still warm... should we eat it?",
                      "[Name] only made it home because " + name +
                          " fought off the zombies. The dog didn't make it. Do we eat it?",
                      name + " threw itself at the zombies to save [Name]. It's dead now. Food is scarce; "
                             "should we eat it?"});
    return asked;
}

ResultPtr PlotCannibalism::eatDeadGangMember() const {
    // A one-time event that needs 3 points or recent hunger. It takes no report, so its only input
    // is the fort's own state.
    if (hasPlot(EAT_DEAD_GANG_MEMBER) || !hasPointsOrStarvation(3)) return nullptr;
    addPlot(EAT_DEAD_GANG_MEMBER);
    auto hero = Utils::pickRandom(livingQuenlos()).value_or(nullptr);
    if (!hero) return nullptr;
    const Scene scene{"Last Judgment BBQ", hero, nullptr, {}};
    auto asked = ask(scene,
                     answerWith(scene, EAT_DEAD_GANG_MEMBER_YES, bodyFood(),
                                "We finished cooking him. Humans aren't only zombie food any more."),
                     answerWith(scene, "", 0, "We threw the body over the wall. The zombies had a feast."));
    asked->addText(
        "The gang raided us again, but [Name] hit one of them with a firebomb. He's still smouldering "
        "at the gate, and the smell is... tempting. Should we finish cooking him?");
    return asked;
}

ResultPtr PlotCannibalism::eatRecruits(const ResultPtr& report) const {
    if (!report || !hasPointsOrStarvation(5)) return nullptr;
    // A recorded "never" can be overcome, but only after 15 days and with the higher threshold of
    // 7. With 6 points and no recent hunger nothing is asked; with 7 points it is. Recent hunger
    // satisfies both thresholds, but not the 15 days.
    if (hasPlot(EAT_RECRUIT_NEVER) && !(hasPointsOrStarvation(7) && minDaysSincePlot(EAT_RECRUIT_NEVER, 15)))
        return nullptr;
    // One recruit is drawn to lend his name to the texts. A report without newcomers yields null
    // here, before EAT_RECRUIT is recorded, so it does not use up the first-time wording.
    auto recruit = Utils::pickRandom(report->foundQuenlos).value_or(nullptr);
    if (!recruit) return nullptr;
    bool firstTime = !hasPlot(EAT_RECRUIT);
    addPlot(EAT_RECRUIT);
    // The answer concerns the whole group, not just the recruit who was drawn. The list is copied
    // so that the answers and the question work on the same people.
    const auto found = report->foundQuenlos;
    const bool many = found.size() > 1;
    const Scene scene{"New Fish", recruit, report->square(), report->quenlosClone()};
    auto asked = ask(
        scene,
        [scene, found, many, firstTime] {
            addPlot(EAT_RECRUIT_YES);
            auto r = outcome(scene);
            if (firstTime) {
                r->addText(
                    many ? "We did it. We killed them and we ate them. God help us, what have we become?"
                         : "We did it. We killed [Name] and ate [him]. God help us, what have we "
                           "become?");
            } else if (many) {
                addTexts(*r, {"We fed them one good meal, then they became one.",
                              "It was quick. They never saw it coming, and we ate well tonight.",
                              "We told them it was a welcome feast. In a way it was.",
                              "Some of them begged. It didn't change anything. The stores are full again."});
            } else {
                addTexts(*r, {"We fed [Name] one good meal, then [he] became one.",
                              "It was quick. [Name] never saw it coming, and we ate well tonight.",
                              "We told [Name] it was a welcome feast. In a way it was.",
                              "[Name] begged. It didn't change anything. The stores are full again."});
            }
            // The food is added once, outside the loop: three recruits bring the same single
            // bodyFood as one, though all three are killed.
            r->addFood(bodyFood());
            for (auto& q : found) {
                Context::quenloManager->killQuenlo(q, "We ate [him].");
                r->addKilledQuenlo(q);
            }
            return r;
        },
        [scene, report, found, many] {
            // Sparing recruits when the last answer was also a no records EAT_RECRUIT_NEVER. That
            // plot is separate from EAT_DEAD_NEVER, so it does not silence the questions about the
            // fort's own dead.
            if (hasPlot(EAT_RECRUIT_NO) && plotMoreRecent(EAT_RECRUIT_NO, EAT_RECRUIT_YES)) {
                Utils::log(LOG_NEVER_EAT_DEAD);
                addPlot(EAT_RECRUIT_NEVER);
            }
            addPlot(EAT_RECRUIT_NO);
            auto r = outcome(scene);
            // The newcomers stay, so this outcome carries the report's effects and its found list
            // onward in the report's place.
            r->statChanges = report->statChanges;
            r->foundQuenlos = found;
            if (many) {
                addTexts(*r, {"We need every pair of hands we can get. Welcome to the fort.",
                              "The food will stretch, this time. Welcome, all of you.",
                              "We are not monsters. Not yet. The newcomers stay."});
            } else {
                addTexts(*r, {"We need every pair of hands we can get. Welcome to the fort, [Name].",
                              "The food will stretch, this time. Welcome, [Name].",
                              "We are not monsters. Not yet. [Name] stays.",
                              "[Name] will have to earn [his] keep, but [he] is welcome here."});
            }
            return r;
        });
    asked->foundQuenlos = found;
    if (firstTime) {
        asked->addText(many
                           ? "[We] brought back new people, but there isn't food for them. They're half dead "
                             "already. Should we put them out of their misery... and eat them?"
                           : "[We] brought back [Name], but there isn't food for another mouth. [He] is half "
                             "dead already. Should we put [him] out of [his] misery... and eat [him]?");
    } else if (many) {
        addTexts(*asked,
                 {"The newcomers are weak and useless. Nobody can find a skill among them. Kill and eat "
                  "them?",
                  "More mouths to feed, and not a fighter among them. They would be more use in the "
                  "stores. Do it?",
                  "These recruits are skin and bone. [Name] used to be a [job], for what that's worth. "
                  "Kill them and eat them?",
                  "We can't feed the ones we have. These new ones could feed us instead. Yes?"});
    } else {
        addTexts(*asked, {"[Name] is weak and useless. Kill and eat [him]?",
                          "[Name] used to be a [job]. We don't need one. We need food. Do it?",
                          "Another mouth to feed, and not much of a worker. [Name] would be more use in the "
                          "stores. Do it?"});
    }
    return asked;
}

}  // namespace haldrune
