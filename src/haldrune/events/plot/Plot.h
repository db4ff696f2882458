#pragma once

#include <functional>
#include <initializer_list>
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
class ResultWithOptions;
using ResultWithOptionsPtr = std::shared_ptr<ResultWithOptions>;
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

    // For the driver and the tests, read-only: where the phase rule stands
    // today ("finished", "start", "points" or "end"), the points and the
    // flags that count as points.
    std::string phase() const;
    int pointsNow() const { return points(); }
    std::vector<std::string> pointKeys() const { return plotPointsList(); }

    // The captions of a story question's two buttons.
    static inline const std::string YES = "Yes";
    static inline const std::string NO = "No";
    using Answer = std::function<ResultPtr()>;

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
    // Days since the flag was stamped; -1 when it never was.
    static int daysSincePlot(const std::string& key);
    static int today();

    // What a question is about. Its answers keep a copy to make their
    // outcomes: an answer must not hold its own question, which holds it.
    struct Scene {
        std::string title;
        QuenloPtr mentioned;
        MapSquarePtr square;
        std::vector<QuenloPtr> involved;
    };
    static ResultWithOptionsPtr ask(const Scene& scene, Answer yes, Answer no);
    static ResultPtr outcome(const Scene& scene);
    // The plainest answer: it sets a flag (none for ""), adds food (none for
    // 0) and tells one text in its outcome.
    static Answer answerWith(const Scene& scene, const std::string& flag, int food, const std::string& text);

    // A "Yes"/"No" question; its texts are added afterwards.
    static ResultWithOptionsPtr ask(const std::string& title, const QuenloPtr& mentioned,
                                    const MapSquarePtr& square, Answer yes, Answer no,
                                    const std::vector<QuenloPtr>& involved = {});
    // The report an answer gives: type "outcome", the question's title,
    // square, mentioned and involved survivors. For a report at hand, not
    // for the answers of that question (see Scene).
    static ResultPtr outcome(const ResultPtr& question);
    // A story event that asks nothing (type "event").
    static ResultPtr event(const std::string& title, const QuenloPtr& mentioned = nullptr,
                           const MapSquarePtr& square = nullptr);
    // Candidate texts, filled for the report's mentioned survivor unless
    // another is named; a pair picks its coarse or mild wording by the
    // harsh-language setting now.
    static void addTexts(Result& report, std::initializer_list<std::string> texts,
                         const QuenloPtr& about = nullptr);
    static void addPair(Result& report, const std::string& coarse, const std::string& mild,
                        const QuenloPtr& about = nullptr);

    // The food of one body, of half a body and of two thirds of a body, in
    // whole numbers for the difficulty.
    static int bodyFood();
    static int halfBodyFood();
    static int twoThirdsBodyFood();

    // The first survivor of the roster, dead or alive, with the story role.
    static QuenloPtr getNpc(const std::string& role);
    // The living survivors, in roster order.
    static std::vector<QuenloPtr> livingQuenlos();

    // A story mission made by a "Yes": mission planning opens on it at once,
    // so that the player can pick its crew and start it that day. Without
    // the screens (a game played by the model alone) it waits unstarted in
    // the fort's list, as planning would hold it.
    static void planStoryMission(const MissionPtr& mission);
};

}  // namespace haldrune
