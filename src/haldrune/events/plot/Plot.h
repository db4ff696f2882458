#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace haldrune {

class Result;
class MapSquare;
class Mission;
class Quenlo;
class Equipment;
using MissionPtr = std::shared_ptr<Mission>;
using QuenloPtr = std::shared_ptr<Quenlo>;
using EquipmentPtr = std::shared_ptr<Equipment>;
class MapSquareType;
using ResultPtr = std::shared_ptr<Result>;
using MapSquarePtr = std::shared_ptr<MapSquare>;
using MapSquareTypePtr = std::shared_ptr<MapSquareType>;

// The base of the story lines. A story holds no state of its own: its
// progress lives in the fort's story flags, the survivors' roles and the
// running story missions.
class Plot {
public:
    virtual ~Plot() = default;

    // The phase rule: start, then points, then end, until finished.
    virtual ResultPtr doPlot();
    // True from the start of the middle part until five points are set.
    virtual bool pointsInProgress() const;
    virtual std::string plotName() const { return "Default"; }

    // The fewest days since any of the set flags, 99 when none is set.
    static int timeSinceLastPlot(const std::vector<std::string>& flags);

protected:
    virtual ResultPtr doPlotStart() { return nullptr; }
    virtual ResultPtr doPlotPoints() { return nullptr; }
    virtual ResultPtr doPlotEnd() { return nullptr; }
    virtual MapSquareTypePtr squareType() const { return nullptr; }
    virtual std::vector<std::string> plotPointsList() const { return {}; }
    virtual bool plotFinished() const { return false; }
    virtual bool pointsStarted() const { return false; }
    // How many of plotPointsList are set.
    virtual int points() const;

    static ResultPtr runRandomPlot(std::vector<std::function<ResultPtr()>> events);
    static MapSquarePtr getProtectedSquare(const MapSquareTypePtr& type);
    static void addPlot(const std::string& key);
    static bool hasPlot(const std::string& key);
    static bool minDaysSincePlot(const std::string& key, int days);
    static bool plotMoreRecent(const std::string& a, const std::string& b);
    static bool plotTooRecent(const std::string& key, int days);
};

}  // namespace haldrune
