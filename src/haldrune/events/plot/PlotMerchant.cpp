/*
 * Plays the visits of a travelling trader: gifts, a food loan, a gambling table, paid company and
 * trade in equipment. The daily turn enters at doPlotPoints, which tries the bank's hotline first
 * and then draws one of six visits, while callGustav draws from two trading offers of its own. A
 * visit returns null when its conditions fail, or else a report or a question whose answer
 * callbacks bring the consequences. What has happened is remembered in dated plot flags, which
 * later visits read to space themselves out or to stay away for good. Only the tally of the
 * gambling table is kept outside the flags, in two static counters.
 */
#include "haldrune/events/plot/PlotMerchant.h"

#include <algorithm>
#include <cmath>

#include "haldrune/Utils.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/MapSquareType.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {

// Clears both counters together, since the closing tally in nextBet is their difference. It serves
// the start of each gambling visit as well as the reset registry.
void resetGambling() {
    PlotMerchant::timesWonGambling = 0;
    PlotMerchant::timesLostGambling = 0;
}

// The counters are static and belong to no game object, so the registry is given a way to clear
// them.
const platform::ResetRegistrar registered("PlotMerchant", &resetGambling);

// The offer in giveFood and the interest text in takeFood spell out 50 in words, so change them
// along with this value.
constexpr int LOAN_FOOD = 50;
// The gambling texts spell out 10 in words, so change them along with this value.
constexpr int BET_FOOD = 10;

const std::string GUSTAV_TRADER = "Gustav the Trader";
const std::string LOAN_SHARK = "The Loan Shark";
const std::string GAMBLER = "The Gambler";
const std::string LOVE_CARAVAN = "Love Caravan";
const std::string WHAT_PRICE = "What price?";
const std::string BUY = "Buy Equipment";
const std::string SELL = "Sell Equipment";
const std::string ANOTHER_DEAL = "Gustav said we can call him anytime for another deal.";

// Gives 0 when there is no fort, so visits that need a minimum of food turn themselves down
// without a null check of their own.
int food() {
    return Context::fort ? Context::fort->numFood() : 0;
}

std::string num(int n) {
    return std::to_string(n);
}

}  // namespace

// ---- the daily turn ---------------------------------------------------------------------------

ResultPtr PlotMerchant::doPlotPoints() {
    // Tried before the waiting time below, so a newly gained bank opens the hotline even when
    // another visit was only a day or two ago.
    if (auto hotline = enableBank()) return hotline;
    // Visits keep at least 5 days from the latest of these flags. The loan flags are not in the
    // list, so lending and collecting do not hold back the next visit.
    if (timeSinceLastPlot({FIRST_VISIT, BUY_CURE_YES, BUY_CURE_NO, GAMBLING_START, PROSTITUTION_NO,
                           PROSTITUTION_YES, SELL_WOMAN_YES, SELL_WOMAN_NO, ENABLE_BANK}) < 5)
        return nullptr;
    // Each candidate makes its checks before it records a flag, so one that returns null leaves no
    // trace and can be tried again another day. Keep that order when adding a visit.
    return runRandomPlot({
        [] { return buyCure(); },
        [] { return giveFood(); },
        [] { return takeFood(); },
        [] { return gamblingStart(); },
        [] { return prostitution(); },
        [] { return sellWoman(); },
    });
}

// Stays away until day 8. The flag it sets is also one that doPlotPoints counts its 5 days from,
// so the next visit does not follow at once.
ResultPtr PlotMerchant::firstVisit() {
    if (today() < 8) return nullptr;
    addPlot(FIRST_VISIT);
    auto r = event(GUSTAV_TRADER);
    r->addFood(Utils::getRandomInt(10, 15));
    addTexts(*r, {
                     "A trader came by in a heavily armoured caravan. He swapped some odds and ends of ours "
                     "for a little food.",
                     "A man called Gustav rolled up in an armoured truck, bristling with guns. He traded us "
                     "some food for junk we didn't need.",
                     "Gustav, a travelling trader in an armoured caravan, stopped at the gate and swapped a "
                     "few supplies for some of our odds and ends.",
                 });
    return r;
}

// Happens once a game, and only when the fort holds a bank square. Which of several banks is drawn
// only decides the square the report is tied to.
ResultPtr PlotMerchant::enableBank() {
    if (hasPlot(ENABLE_BANK) || !Context::fort) return nullptr;
    auto banks = Context::fort->squaresOfType(MapSquareType::bank);
    if (banks.empty()) return nullptr;
    auto bank = Utils::pickRandom(banks).value_or(nullptr);
    addPlot(ENABLE_BANK);
    auto r = event("Hotline to Gustav", nullptr, bank);
    r->addText(
        "One of the old teletype machines in the bank still works, and it reaches Gustav the trader. "
        "He says we may call him whenever we want to do business.");
    return r;
}

// ---- the visits -------------------------------------------------------------------------------

ResultPtr PlotMerchant::buyCure() {
    // The flags are set by the answer, not by the question, and either answer closes this deal for
    // good.
    if (hasPlot(BUY_CURE_YES) || hasPlot(BUY_CURE_NO)) return nullptr;
    // The other half of the bargain is a helicopter part, so the offer is made only while the
    // airport story is in its points phase.
    if (!PlotManager::plotAirport->pointsInProgress()) return nullptr;
    Scene scene{GUSTAV_TRADER, nullptr, nullptr, {}};
    auto q = ask(
        scene,
        [scene] {
            addPlot(BUY_CURE_YES);
            auto r = outcome(scene);
            // Looked up when the answer comes, not when the question is built, so the text fits
            // the state of the cure story at that moment.
            if (PlotManager::plotCure->pointsInProgress())
                r->addText(
                    "Dr. Zavelnikov sniffed the vial, tasted it and smashed it on the floor: maple "
                    "syrup. Still, he says it gave him an idea.");
            else
                r->addText("The 'cure' was plain maple syrup. We ate it on pancakes. Gustav cheated us.");
            return r;
        },
        answerWith(scene, BUY_CURE_NO, 0, "We took the part for the helicopter."));
    q->addText(
        "For our broken electronics Gustav offers either a part for the broken helicopter or the cure "
        "for the zombie disease. Do we want the cure?");
    return q;
}

// The lender comes only to a fort in need: outside winter, with at most 10 food and at most 50
// morale. The fort has to be tested before morale() is called on it; food() copes without a fort
// by itself.
ResultPtr PlotMerchant::giveFood() {
    if (Fort::isWinter || food() > 10 || !Context::fort || Context::fort->morale() > 50) return nullptr;
    if (plotTooRecent(GIVE_FOOD_OFFERED, 45)) {
        Utils::log("Offered food within the last 45 days");
        return nullptr;
    }
    // A loan is open as long as no TAKE_FOOD is newer than the last GIVE_FOOD_YES. An interest
    // payment sets a different flag and does not close it, so there is never a second loan on top
    // of an unpaid one.
    if (hasPlot(GIVE_FOOD_YES) && (!hasPlot(TAKE_FOOD) || plotMoreRecent(GIVE_FOOD_YES, TAKE_FOOD))) {
        Utils::log("Gustav gave food but hasn't taken it yet.");
        return nullptr;
    }
    // Recorded with the offer and not with the answer, so a refusal also starts the 45 days of
    // waiting.
    addPlot(GIVE_FOOD_OFFERED);
    Scene scene{LOAN_SHARK, nullptr, nullptr, {}};
    auto q = ask(
        scene,
        answerWith(scene, GIVE_FOOD_YES, LOAN_FOOD, "He will be back in a month to collect, with interest."),
        answerWith(scene, "", 0, "We refused. His interest would have ruined us."));
    q->addText(
        "Gustav's caravan is loaded with food. Seeing that we're down on our luck, he offers us 50 "
        "food now, and will come back later to collect the debt.");
    return q;
}

// Collects the loan made by giveFood. It first comes 30 days after the loan was accepted, then no
// sooner than 14 days after each interest visit, until a visit finds more than 75 food and
// TAKE_FOOD closes the debt.
ResultPtr PlotMerchant::takeFood() {
    if (!hasPlot(GIVE_FOOD_YES)) return nullptr;
    if (plotMoreRecent(TAKE_FOOD, GIVE_FOOD_YES)) return nullptr;
    if (daysSincePlot(GIVE_FOOD_YES) < 30) {
        Utils::log("Gustav gave food but it hasn't been a month yet.");
        return nullptr;
    }
    if (plotTooRecent(TAKE_FOOD_INTEREST, 14)) {
        Utils::log("Gustav took interest less than two weeks ago.");
        return nullptr;
    }
    auto r = event(LOAN_SHARK);
    // The cap at 100 limits what a rich fort can lose in one visit, and the lower bound keeps the
    // amount from going negative. With 130 food he takes 100, with 80 all 80, with 60 only 25,
    // with 6 all 6, and with 5 nothing.
    int a = std::clamp(food(), 0, 100);
    if (a > 75) {
        addPlot(TAKE_FOOD);
        r->addText("Gustav came back with armed mercenaries and took what he said we owed him.");
    } else if (a > 5) {
        // Interest is at most 25, and less when the fort has less: 12 food gives 12. The debt
        // itself stays open.
        a = std::min(a, 25);
        addPlot(TAKE_FOOD_INTEREST);
        r->addText("We were unable to pay back the 50 food, so Gustav took " + num(a) +
                   " as interest. He will return in two weeks for the rest.");
    } else {
        // Up to 5 food is left alone, but the visit still counts as an interest visit, so he stays
        // away for another 14 days.
        a = 0;
        addPlot(TAKE_FOOD_INTEREST);
        r->addText(
            "Gustav found us as hungry as ever. He made some veiled threats about the safety of our "
            "fort and said he'll return in two weeks.");
    }
    // Skipped at zero, so a visit that takes nothing carries no food change.
    if (a) r->addFood(-a);
    return r;
}

// ---- gambling ---------------------------------------------------------------------------------

namespace {

// The question after a bet: another one, or stop and count.
ResultPtr nextBet(const std::string& text) {
    // A yes leads back into gambleYes, which may build the next question here, so a session is a
    // chain of pages that ends with a no, a jackpot or a loss on low stocks.
    auto q = std::make_shared<ResultWithOptions>(
        GAMBLER, std::nullopt, nullptr, nullptr, Plot::YES, [] { return PlotMerchant::gambleYes(); },
        Plot::NO,
        [] {
            auto r = std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, GAMBLER);
            // Read when the player stops, so it covers the whole session: 3 wins and 1 loss give
            // 10 * (3 - 1) = 20 won, and 1 win and 3 losses give -20. This only words the report;
            // the food was already settled round by round.
            int n = BET_FOOD * (PlotMerchant::timesWonGambling - PlotMerchant::timesLostGambling);
            if (n == 0)
                r->addText("We broke even. Nothing lost, nothing gained.");
            else if (n > 0)
                r->addText("We walked away with " + num(n) + " days' rations won.");
            else
                r->addText("All told, we lost " + num(-n) + " food to the gambler.");
            return r;
        });
    q->addText(text);
    return q;
}

}  // namespace

// Needs 20 food, enough for two bets, and keeps 15 days between offers, whether or not the last
// one was accepted. Once the jackpot has been won, the gambler does not come back.
ResultPtr PlotMerchant::gamblingStart() {
    if (hasPlot(GAMBLING_JACKPOT) || food() < 20 || plotTooRecent(GAMBLING_START, 15)) return nullptr;
    addPlot(GAMBLING_START);
    // Has to happen before the first bet, or the wins of an earlier session would count towards
    // this jackpot and this tally.
    resetGambling();
    Scene scene{GAMBLER, nullptr, nullptr, {}};
    auto q = ask(
        scene, [] { return gambleYes(); }, answerWith(scene, "", 0, "Maybe next time. It's rigged anyway."));
    q->addText(
        "Gustav brought along a man with a little roulette wheel and some decks of cards. Should we "
        "gamble with some of our food?");
    return q;
}

// Plays one round. It ends the session on a loss with under 20 food or on the fifth win; otherwise
// it counts the round and asks again through nextBet.
ResultPtr PlotMerchant::gambleYes() {
    addPlot(GAMBLED);
    bool win = Utils::getRandChance(60, 100);
    // Only a loss ends the session on low stocks; a win with the same food goes on to the next
    // question.
    if (!win && food() < 20) {
        auto r = std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, GAMBLER);
        r->addFood(-BET_FOOD);
        r->addText("We lost our last 10 food. That's enough gambling.");
        return r;
    }
    // The counter holds earlier wins, so 4 here means that this is the fifth. Losses in between do
    // not set it back: win, win, loss, win, win, win reaches it on the sixth round.
    if (win && timesWonGambling >= 4) {
        auto r = std::make_shared<Result>(Result::TYPE_OPTIONS_OUTCOME, GAMBLER);
        r->addFood(BET_FOOD);
        auto name = Utils::pickRandom(EquipType::CAT_NAMES);
        r->addEquipment(Equipment::make(EquipType::KITTEN, false, nullptr, name));
        r->addMorale(5);
        // This is the flag that gamblingStart checks to keep the gambler away for good.
        addPlot(GAMBLING_JACKPOT);
        r->addText("The gambler is cleaned out! He handed over his last supplies, and his cat.");
        return r;
    }
    std::string text;
    if (win) {
        ++timesWonGambling;
        // The count already includes this win, so the first and third wins get the plain texts and
        // the second and fourth the ones that speak of another win. Losses below work the same way
        // with their own counter.
        text = timesWonGambling % 2 == 0 ? Utils::pickRandom(std::vector<std::string>{
                                                                 "Another 10 food won! Keep gambling?",
                                                                 "Lady luck is with us: 10 more food. Again?",
                                                                 "We won 10 food again. Shall we keep going?",
                                                             })
                                               .value_or("")
                                         : Utils::pickRandom(std::vector<std::string>{
                                                                 "We won 10 food! Keep gambling?",
                                                                 "A win: 10 food for us. Another round?",
                                                             })
                                               .value_or("");
    } else {
        ++timesLostGambling;
        text = timesLostGambling % 2 == 0 ? Utils::pickRandom(std::vector<std::string>{
                                                                  "Another 10 food lost. Try again?",
                                                                  "We lost 10 more food. One more go?",
                                                              })
                                                .value_or("")
                                          : Utils::pickRandom(std::vector<std::string>{
                                                                  "We lost 10 food. Try again?",
                                                                  "Bad luck: 10 food gone. Another bet?",
                                                              })
                                                .value_or("");
    }
    auto q = nextBet(text);
    // The round's gain or loss travels on the question page itself, so neither answer has to add
    // it; adding it there too would count it twice.
    q->addFood(win ? BET_FOOD : -BET_FOOD);
    return q;
}

// ---- the company ------------------------------------------------------------------------------

ResultPtr PlotMerchant::prostitution() {
    // Either answer buys 15 days of quiet, so a refusal is not followed by the same question a few
    // days later.
    if (plotTooRecent(PROSTITUTION_NO, 15) || plotTooRecent(PROSTITUTION_YES, 15)) return nullptr;
    // The gain from this visit is morale, so it is not offered while morale is hidden.
    if (DayManager::hideMorale()) return nullptr;
    // The callback below copies this price, so the answer charges exactly what the question
    // quoted.
    int price = Fort::isWinter ? 10 : 15;
    if (food() < price) return nullptr;
    // True after either earlier answer. It only widens the choice of question texts to those that
    // speak of a return.
    bool returning = hasPlot(PROSTITUTION_YES) || hasPlot(PROSTITUTION_NO);
    Scene scene{LOVE_CARAVAN, nullptr, nullptr, {}};
    auto q = ask(
        scene,
        [scene, price] {
            // Must be read before the flag is set further down, or every visit would look like a
            // repeat.
            bool before = hasPlot(PROSTITUTION_YES);
            auto r = outcome(scene);
            auto reporter = r->reportingQuenlo();
            // A report without a reporter also takes these texts, and the null test has to come
            // first because isMale is read through the pointer.
            if (!reporter || reporter->isMale) {
                std::vector<std::string> texts = {
                    "Well, that was a day to remember. Worth every scrap of food, if you ask me.",
                    "The ladies of the caravan were good company. Folks are smiling again.",
                    "I won't tell you what went on, but the mood in the fort is a lot better now.",
                    "Some of the guys haven't stopped grinning since the caravan left.",
                };
                if (before) texts.push_back("I stayed away this time. Somebody had to keep watch.");
                r->addText(Utils::pickRandom(texts).value_or(""));
            } else {
                addTexts(*r, {
                                 "I didn't like it. Those women deserve better than this.",
                                 "The men had their fun. I kept to my room and tried not to think about it.",
                                 "It made me uneasy, trading food for that kind of company.",
                                 "Whatever makes them happy, I suppose. I still don't approve.",
                             });
            }
            addPlot(PROSTITUTION_YES);
            r->addFood(-price);
            r->addMorale(10);
            return r;
        },
        answerWith(scene, PROSTITUTION_NO, 0,
                   "We declined, and suggested that those women needed real protection."));
    std::string p = num(price);
    if (returning)
        addTexts(*q, {
                         "Gustav offers us the company of the women of his caravan for the day, for " + p +
                             " food.",
                         "A caravan of women travels with Gustav. For " + p +
                             " food, they'll keep us company for the day.",
                         "The love caravan is back in town, and it's still " + p + " food for the day.",
                         "Gustav's caravan of ladies has returned. Same price as before: " + p + " food.",
                         "The women of Gustav's caravan are back and asking if we missed them.",
                     });
    else
        addTexts(*q, {
                         "Gustav offers us the company of the women of his caravan for the day, for " + p +
                             " food.",
                         "A caravan of women travels with Gustav. For " + p +
                             " food, they'll keep us company for the day.",
                     });
    return q;
}

// Asked until it has been answered once, either way. It needs an accepted caravan visit at least 5
// days old and a game at least 20 days into its late phase.
ResultPtr PlotMerchant::sellWoman() {
    if (hasPlot(SELL_WOMAN_YES) || hasPlot(SELL_WOMAN_NO)) return nullptr;
    if (!minDaysSincePlot(PROSTITUTION_YES, 5)) return nullptr;
    if (today() < DayManager::LATEGAME_START_DAY + 20) return nullptr;
    std::vector<QuenloPtr> women;
    for (auto& q : livingQuenlos())
        if (!q->isMale) women.push_back(q);
    // Picks from the living women only. With none to pick it returns null, and since no flag has
    // been set the offer can still come later.
    auto her = QuenloManager::pickQuenloToHurt(women);
    if (!her) {
        Utils::log("Couldn't find a woman to sell.");
        return nullptr;
    }
    // The scene carries the chosen woman into the callbacks, so the question and both answers
    // speak of the same person.
    Scene scene{WHAT_PRICE, her, nullptr, livingQuenlos()};
    auto q = ask(
        scene,
        [scene] {
            addPlot(SELL_WOMAN_YES);
            auto r = outcome(scene);
            r->addEquipment(Equipment::make(EquipType::ROCKET_LAUNCHER));
            r->addEquipment(Equipment::make(EquipType::ROCKET_LAUNCHER));
            // Her departure goes through the same call as a death, with this text as the cause.
            r->killMentionedQuenlo("Joined Gustav's love caravan");
            r->addText("[FormalName] packed her things and left with Gustav without a word.");
            return r;
        },
        answerWith(scene, SELL_WOMAN_NO, 0, "[FormalName] was relieved."));
    q->foundQuenlos.push_back(her);
    q->addText(
        "Gustav wants [FormalName] to join his caravan. In exchange he offers two powerful, working "
        "rocket launchers. She looks dejected, but she'll go if that's what we decide.");
    return q;
}

// ---- the bank's hotline -----------------------------------------------------------------------

ResultPtr PlotMerchant::callGustav() {
    // Selling is listed twice so that the draw leans towards it over buying.
    auto offer = runRandomPlot({
        [] { return buyEquipment(); },
        [] { return sellUnused(); },
        [] { return sellUnused(); },
    });
    if (offer) {
        // Recorded only when there is an offer; a call that comes to nothing adds no flag.
        addPlot(CALL_GUSTAV);
        return offer;
    }
    auto r = event("Gustav the Merchant");
    r->addText("Gustav had nothing we could afford with our " + num(food()) +
               " food. He only buys items that nobody is holding.");
    return r;
}

ResultPtr PlotMerchant::buyEquipment() {
    EquipTypePtr type;
    // Makes up to five draws and stops at the first affordable one. With 30 food, draws priced 40,
    // 60 and 25 stop at the third. After five dear draws the last one is still in type, which is
    // why the price is tested again below; the call then gives no offer, even if some cheaper type
    // was not drawn.
    for (int i = 0; i < 5; ++i) {
        type = Utils::pickRandom(EquipType::BUYABLE_TYPES).value_or(nullptr);
        if (type && type->foodValue <= food()) break;
    }
    if (!type || type->foodValue > food()) return nullptr;
    // Marks the offer, not the purchase, so it is set whatever the answer.
    addPlot(BUY_EQUIPMENT);
    int price = type->foodValue;
    Scene scene{BUY, nullptr, nullptr, {}};
    // The callback holds its own copies of type and price, because it runs after this method has
    // returned. The item itself is made only on a yes.
    auto q = ask(
        scene,
        [scene, type, price] {
            auto r = outcome(scene);
            r->addEquipment(Equipment::make(type, false));
            // The price is taken from the food there is when the answer comes.
            r->addFood(-price);
            r->addText("We bought the " + type->typeName + ". Let's hope it's worth the rations.");
            return r;
        },
        answerWith(scene, "", 0, ANOTHER_DEAL));
    std::string what = type->typeName, p = num(price);
    addTexts(*q,
             {
                 "We called Gustav on the bank's teleprinter. He offers us a " + what + " for " + p +
                     " food. Should we buy it?",
                 "Gustav answered the teleprinter at once: a " + what + ", yours for " + p + " food. Buy it?",
                 "Over the old teleprinter Gustav offers a " + what + " for " + p + " food. Do we take it?",
             });
    return q;
}

// Offers to buy one random item that nobody holds. It returns null when there is none, which lets
// callGustav fall back on another offer or on its closing report.
ResultPtr PlotMerchant::sellUnused() {
    if (!Context::fort) return nullptr;
    std::vector<EquipmentPtr> idle;
    // Items with a proper name are kept out of the sale even when they lie idle.
    for (auto& item : Context::fort->equipment)
        if (!item->equipped() && !item->properName) idle.push_back(item);
    if (idle.empty()) return nullptr;
    auto item = Utils::pickRandom(idle).value_or(nullptr);
    int value = item->type->foodValue;
    // Winter halves the price, rounded up, so 5 becomes 3 and an item worth 1 still brings 1.
    if (Fort::isWinter) value = (value + 1) / 2;
    addPlot(SELL_EQUIPMENT);
    Scene scene{SELL, nullptr, nullptr, {}};
    // The question only watches the item and does not keep it alive; it stays owned by the fort
    // while the player decides.
    std::weak_ptr<Equipment> weak = item;
    auto q = ask(
        scene,
        [scene, weak, value] {
            auto r = outcome(scene);
            if (auto sold = weak.lock()) {
                // The item was idle when the question was built, but the answer comes later, so
                // any link to a holder is cleared before it leaves the fort's list.
                sold->setQuenlo(nullptr);
                Utils::removeFromVector(sold, Context::fort->equipment);
            }
            r->addFood(value);
            r->addText("We sold it to the trader for some much needed food.");
            return r;
        },
        answerWith(scene, "", 0, ANOTHER_DEAL));
    // Name and price are put into the text now, from the same value the callback pays out, so the
    // quote and the payment agree.
    std::string what = item->equipmentName(), v = num(value);
    if (Fort::isWinter)
        addTexts(*q, {
                         "Food is scarce this winter, so Gustav can only give us " + v + " food for our " +
                             what + ". Sell it?",
                         "Gustav says winter has made food dear: " + v + " food for the " + what +
                             ", no more. Deal?",
                     });
    else
        addTexts(*q, {
                         "Gustav offers " + v + " days' rations for our idle " + what + ". Sell it?",
                         "Nobody's using the " + what + ". Gustav will give us " + v + " food for it. Deal?",
                         "Gustav has his eye on our unused " + what + ". He offers " + v + " food.",
                     });
    return q;
}

}  // namespace haldrune
