#pragma once

#include <string>
#include <vector>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

// The travelling trader: a first visit, a hotline from a reclaimed bank and
// his offers from then on. The story never ends.
class PlotMerchant : public Plot {
public:
    static inline const std::string FIRST_VISIT = "merchantFirstVisit";
    static inline const std::string ENABLE_BANK = "merchantEnableBank";
    static inline const std::string CALL_GUSTAV = "callGustav";
    static inline const std::string BUY_EQUIPMENT = "merchantBuyEquipment";
    static inline const std::string SELL_EQUIPMENT = "merchantSellEquipment";
    static inline const std::string GIVE_FOOD_OFFERED = "merchantGiveFood";
    static inline const std::string GIVE_FOOD_YES = "merchantGiveFoodYes";
    static inline const std::string TAKE_FOOD = "merchantTakeFood";
    static inline const std::string TAKE_FOOD_INTEREST = "merchantTakeFoodInterest";
    static inline const std::string GAMBLING_START = "merchantGamblingStart";
    static inline const std::string GAMBLED = "merchantGambled";
    static inline const std::string GAMBLING_JACKPOT = "merchantGamblingJackpot";
    static inline const std::string BUY_CURE_YES = "merchantBuyCureYes";
    static inline const std::string BUY_CURE_NO = "merchantBuyCureNo";
    static inline const std::string PROSTITUTION_YES = "merchantProstitutionYes";
    static inline const std::string PROSTITUTION_NO = "merchantProstitutionNo";
    static inline const std::string SELL_WOMAN_YES = "merchantWeaponBought";
    static inline const std::string SELL_WOMAN_NO = "merchantWeaponRejected";

    // Bets of the gambling visit on the results pages now; a new visit
    // restarts them, and they are not kept with the game.
    static inline int timesWonGambling = 0;
    static inline int timesLostGambling = 0;

    std::string plotName() const override { return "Merchant"; }

    // The bank action's call: a buy or sell offer, or the report that
    // explains why there is none. Never none.
    ResultPtr callGustav();

    static ResultPtr firstVisit();
    static ResultPtr enableBank();
    static ResultPtr buyCure();
    static ResultPtr giveFood();
    static ResultPtr takeFood();
    static ResultPtr gamblingStart();
    static ResultPtr gambleYes();
    static ResultPtr prostitution();
    static ResultPtr sellWoman();
    static ResultPtr buyEquipment();
    static ResultPtr sellUnused();

protected:
    ResultPtr doPlotStart() override { return firstVisit(); }
    ResultPtr doPlotPoints() override;
    bool plotFinished() const override { return false; }
    bool pointsStarted() const override { return hasPlot(FIRST_VISIT); }
};

}  // namespace haldrune
