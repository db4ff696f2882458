#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace haldrune {

class MapSquare;
class Quenlo;
class Result;
using MapSquarePtr = std::shared_ptr<MapSquare>;
using QuenloPtr = std::shared_ptr<Quenlo>;
using ResultPtr = std::shared_ptr<Result>;

// The base of every task survivors do on one square. A mission lives in the
// fort's list from planning until it finishes or is cancelled; the
// survivors' states follow from its crew.
class Mission : public std::enable_shared_from_this<Mission> {
public:
    static inline const std::string ICON_BUILD = "build";
    static inline const std::string ICON_KILL = "kill";
    static inline const std::string ICON_SCIENCE = "science";
    static inline const std::string ICON_SCAVENGE = "scavenge";
    static inline const std::string ICON_SCOUT = "scout";
    static inline const std::string ICON_RECRUIT = "recruit";
    static inline const std::string ICON_RECOVER = "recover";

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

    virtual void start();
    // Freezes the days and the danger.
    virtual void saveState();
    virtual void cancel();
    virtual void addQuenlo(const QuenloPtr& quenlo);
    void removeQuenlo(const QuenloPtr& quenlo);
    void clearQuenlos() { quenlos.clear(); }
    void replaceQuenlos(const std::vector<QuenloPtr>& list);
    std::vector<QuenloPtr> quenlosClone() const { return quenlos; }
    int numQuenlos() const { return static_cast<int>(quenlos.size()); }

    bool started() const { return startDay > -1; }
    virtual bool isEditable() const;
    virtual bool isWinMission() const { return false; }
    virtual int daysRequiredCalculated() const;
    int daysRequired() const {
        return daysRequiredSaved != -1 ? daysRequiredSaved : daysRequiredCalculated();
    }
    virtual int dangerRawCalculated() const { return 0; }
    int danger() const;

    // The class name without its namespace.
    std::string classname() const;
    std::string toString() const;

protected:
    std::vector<QuenloPtr> quenlos;
};

using MissionPtr = std::shared_ptr<Mission>;

}  // namespace haldrune
