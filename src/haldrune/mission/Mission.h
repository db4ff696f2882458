#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace haldrune {

class Fort;
class MapSquare;
class Quenlo;
class Result;
using MapSquarePtr = std::shared_ptr<MapSquare>;
using QuenloPtr = std::shared_ptr<Quenlo>;
using ResultPtr = std::shared_ptr<Result>;

// The base of every task survivors do on one square. A mission lives in the
// fort's list from planning until it finishes or is cancelled; the
// survivors' states follow from its crew. A kind changes the base only by
// setting fields in its constructor and by overriding the hooks below;
// every concrete kind overrides subclassFinish.
class Mission : public std::enable_shared_from_this<Mission> {
public:
    static inline const std::string ICON_BUILD = "build";
    static inline const std::string ICON_KILL = "kill";
    static inline const std::string ICON_SCIENCE = "science";
    static inline const std::string ICON_SCAVENGE = "scavenge";
    static inline const std::string ICON_SCOUT = "scout";
    static inline const std::string ICON_RECRUIT = "recruit";
    static inline const std::string ICON_RECOVER = "recover";

    // The package part of the names saved games store for missions.
    static inline const std::string PACKAGE = "haldrune2.mission";

    explicit Mission(MapSquarePtr square);
    virtual ~Mission() = default;

    MapSquarePtr square;
    bool finished = false;
    int daysElapsed = 0;
    int maxDaysRequired = 1;
    int minDaysRequired = 1;
    std::string icon = ICON_RECRUIT;
    int startDay = -1;
    int daysRequiredSaved = -1;
    double dangerSaved = -1;
    std::string missionResultTitle = "Mision Complete";
    std::string buttonTitle = "Some Mission";
    std::string buttonTooltip = "Mission details tooltip";
    std::string actionText = "doing something";
    int minQuenlosRequired = 1;
    int maxQuenlos = 0;
    std::optional<std::string> requiredNpc;
    std::optional<std::string> executeDeniedReason;
    ResultPtr result;
    bool onlyAllowBestSkill = false;
    std::string tipText;
    bool isFinishable = true;
    bool isCancellable = true;
    bool reportWhenLastQuenloIsHurt = true;
    int missionId = 0;
    std::vector<std::string> bestQuenloSkills;

    // ---- hooks, in the base's order ----------------------------------------------
    // Base: the square is not permanently safe.
    virtual bool canShow() const;
    // Clears executeDeniedReason and leaves the sentence of the first refusal.
    virtual bool canExecute();
    virtual int minLevel() const { return 1; }
    virtual void start();
    // Once per ended day.
    virtual void advance();
    virtual void finish();
    // Releases the crew and leaves the fort's list, with no report. A second
    // call changes nothing.
    virtual void cancel();
    // The kind's effects and texts, through `result`.
    virtual void subclassFinish() {}
    virtual int daysRequiredCalculated() const;
    virtual int daysToGo() const;
    virtual bool isDangerous() const { return false; }
    // Unclamped; danger clamps it.
    virtual int dangerRawCalculated() const { return 0; }
    virtual void addQuenlo(const QuenloPtr& quenlo);
    virtual bool isEditable() const;
    // Run each time mission planning shows the mission.
    virtual void viewingInMissionMenu() {}

    // ---- the rest ------------------------------------------------------------------
    // Takes what a saved game holds; the crew is added afterwards.
    void load(int missionId, int daysElapsed, int startDay, int daysRequired, double danger);
    // Freezes the days and the danger (posts freeze nothing).
    virtual void saveState();
    int daysRequired() const;
    // "99" for a mission that never finishes.
    std::string daysToGoDisplay() const;
    int danger() const;
    void removeQuenlo(const QuenloPtr& quenlo);
    std::vector<QuenloPtr> quenlosClone() const { return quenlos; }
    // The crew as it stands, without a copy, for lookups that change nothing.
    const std::vector<QuenloPtr>& crew() const { return quenlos; }
    int numQuenlos() const { return static_cast<int>(quenlos.size()); }
    void clearQuenlos() { quenlos.clear(); }
    void replaceQuenlos(const std::vector<QuenloPtr>& list);
    bool started() const { return startDay > -1; }
    // Below 0: that many survivors missing; above 0: that many too many.
    int numQuenlosOverUnder() const;
    // The story win missions, advanced before every other mission.
    virtual bool isWinMission() const { return false; }
    // The leave-the-city mission: its finish ends after its own step, and it
    // stays listed with its crew until the next day drops it.
    virtual bool stopsAfterSubclassFinish() const { return false; }

    // The class name without its package.
    std::string classname() const;
    // The name saved games store: PACKAGE + "::" + classname.
    std::string qualifiedClassname() const { return PACKAGE + "::" + classname(); }
    // Whether the mission belongs to the game in play.
    bool ofCurrentFort() const;
    std::string toString() const;

protected:
    // The crew, in the order picked.
    std::vector<QuenloPtr> quenlos;

    // Raw skill points for every living crew member.
    void trainQuenlos(const std::string& skill, int amount = 5);
    // Takes the mission out of the fort's list.
    void removeFromFort();

private:
    std::weak_ptr<Fort> fort_;
};

using MissionPtr = std::shared_ptr<Mission>;

}  // namespace haldrune
