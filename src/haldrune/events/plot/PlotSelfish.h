#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "haldrune/events/plot/Plot.h"

namespace haldrune {

class MissionRecovery;

// The selfish-leader story: the main leader finds his uncle's cabin in the
// woods, gathers a stash behind the fort's back, is found out, and either is
// exposed or escapes alone. Its progress is the fort's story flags, the
// discoverer's and blackmailer's roles and the running story missions.
class PlotSelfish : public Plot {
public:
    static inline const std::string FIND_CABIN_STARTED = "selfishFindCabinStarted";
    static inline const std::string FIND_CABIN_NO = "selfishFindCabinNo";
    static inline const std::string FIND_CABIN_DONE = "selfishFindCabinDone";
    static inline const std::string SELFISH_END = "selfishEnd";
    static inline const std::string SCAVENGED_GUN = "selfishScavengedGun";
    static inline const std::string SCAVENGED_GUN_YES = "selfishScavengedGunYes";
    static inline const std::string SCAVENGED_LIQUOR = "selfishScavengedLiquor";
    static inline const std::string SCAVENGED_LIQUOR_YES = "selfishScavengedLiquorYes";
    static inline const std::string HAS_BANK = "selfishHasBank";
    static inline const std::string STEAL_MEDICINE = "selfishStealMedicine";
    static inline const std::string STEAL_MEDICINE_YES = "selfishStealMedicineYes";
    static inline const std::string DISCOVERED = "selfishDiscovered";
    static inline const std::string DISCOVERER_DIED = "selfishDiscovererDied";
    static inline const std::string DISCOVERER_SUSPICIOUS = "selfishDiscovererSuspicious";
    static inline const std::string DISCOVERER_TALKED = "selfishDiscovererTalked";
    static inline const std::string BLACKMAIL = "selfishBlackmail";
    static inline const std::string BLACKMAILER_DEAD = "selfishBlackmailerDead";
    static inline const std::string STOLEN_FOOD_25 = "selfishStolenFood25";
    static inline const std::string STOLEN_FOOD_50 = "selfishStolenFood50";
    static inline const std::string STOLEN_FOOD_75 = "selfishStolenFood75";
    static inline const std::string STOLEN_FOOD_100 = "selfishStolenFood100";
    static inline const std::string STEAL_RADIO = "selfishStealRadio";
    static inline const std::string STEAL_RADIO_YES = "selfishStealRadioYes";
    static inline const std::string LEVEL_TEN = "selfishLevelTen";
    static inline const std::string CABIN_AVAILABLE = "selfishCabinAvailable";
    static inline const std::string WIN_SELFISH = "selfishWin";

    // The food one load of stolen food takes from the fort.
    static constexpr int STASH_LOAD = 25;
    // The food the blackmailer takes each day.
    static constexpr int BLACKMAIL_FOOD = 10;

    bool pointsInProgress() const override;
    std::string plotName() const override { return "Selfish"; }

    // The end of the cabin search: the middle part starts.
    ResultPtr findCabinResult();

    // ---- hooks of the turn engine; each answers none unless the story asks ----
    // A scavenge without losses that drew a gun type, before the item is
    // made: a question that replaces the report.
    ResultPtr scavengedGun(const ResultPtr& report);
    // A scavenge without losses at a bar or suburb: a question that replaces
    // the report.
    ResultPtr scavengedLiquor(const ResultPtr& report);
    // Each day of an unfinished recovery; queues its own question.
    void stealMedicalSupplies(const MissionPtr& recovery);

    // Called by the roster right after that survivor was killed.
    void discovererDied();
    void blackmailerDied();
    void mainLeaderDied();

    // Food the blackmailer takes each day, part of the fort's daily need.
    static int extraFoodEatenPerTurn();
    // The survivor who blackmails the leader, dead or alive; none before.
    static QuenloPtr blackmailer();
    // Why the leader cannot take another load to his stash now; none when
    // he can.
    static std::optional<std::string> cantExecuteStashReason();

protected:
    ResultPtr doPlotStart() override;
    ResultPtr doPlotPoints() override;
    ResultPtr doPlotEnd() override;
    std::vector<std::string> plotPointsList() const override;
    bool plotFinished() const override;
    bool pointsStarted() const override;

    static QuenloPtr mainLeader();
    static QuenloPtr discoverer();
    // The leader alone, or nobody (logged) when there is no leader.
    static std::vector<QuenloPtr> reportingMainLeader();

private:
    static bool finished();
    static bool leaderInjured();
    static ResultPtr findCabin();
    static ResultPtr hasBank();
    static ResultPtr stealRadio();
    static ResultPtr levelTen();
    static ResultPtr discovered();
    static ResultPtr discovererSuspicious();
    static ResultPtr discovererTalks();
    static ResultPtr blackmail();
    static ResultPtr cabinAvailable();
    static QuenloPtr chooseBlackmailer();
    using Fill = std::function<void(Result&)>;
    // A question told by the leader; each answer's outcome is filled by its
    // function and shows the reporting survivor.
    static ResultWithOptionsPtr question(const std::string& title, const QuenloPtr& mentioned,
                                         const MapSquarePtr& square, Fill yes, Fill no);
    // A story event told by the leader; pictured puts the mentioned
    // survivor's photo beside his.
    static ResultPtr leaderEvent(const std::string& title, const QuenloPtr& mentioned = nullptr,
                                 const MapSquarePtr& square = nullptr, bool pictured = false);
    // A death hook: the role's holder checked and his flag set, then, while
    // the story goes on, his page filled and queued.
    static void roleDied(const std::string& role, const std::string& flag, const std::string& who,
                         const std::string& title, const Fill& fill);
    // The living discoverer once that many days have passed since the
    // discovery; none before, or (logged) when he is gone.
    static QuenloPtr discovererAfter(int days, const std::string& step);
    // The hooks of the middle part only speak while it runs and the leader
    // is up.
    bool hooksListening() const;
};

}  // namespace haldrune
