#pragma once

#include <string>
#include <vector>

#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/Mission.h"

namespace haldrune {

// The base of the tower actions: done at once, nobody leaves the fort. The
// player picks a marked square on the map and the outcome shows in a notice;
// the action never starts, gets no id and makes no report. Each tower may use
// each action once a day.
class MissionInstant : public Mission, public MapSquare::InstantTarget {
public:
    static constexpr int RANGE = 3;

    explicit MissionInstant(MapSquarePtr square);

    // The once-a-day key of this tower and action: the action's prefix and
    // the tower's grid cell, so that the map scale cannot change it.
    std::string plotName;
    // The instruction shown while the player picks a target.
    std::string noticeText;
    // The targets in range, each once.
    std::vector<MapSquarePtr> possibleSquares;

    bool canExecute() override;
    // Planning opens the action: the dialog goes, the map centres on the
    // tower, the instruction notice shows and the targets are marked.
    void viewingInMissionMenu() override;
    // An action still waiting for its target when the day ends is taken down.
    void advance() override;
    // A marked square was tapped: stamps the day and resolves on it.
    void squareClicked(const MapSquarePtr& target) override;

    // Picks the target as a tap on the map does: only a marked square of
    // this action that is not hidden under the fog takes it. Whether it did.
    bool tapTarget(const MapSquarePtr& target);
    // Whether the action waits for its target now.
    bool pending() const;
    // Whether this tower has used this action today (a stamp of either form).
    bool usedToday() const;
    // The key's earlier form, on the tower's position at the current map scale.
    std::string legacyPlotName() const;
    // END DAY while the action waits: cancels it, unmarks its targets and
    // closes its instruction notice.
    void cancelPending();
    // cancelPending for every action of the fort that waits for its target.
    static void cancelPendingActions();

protected:
    // Sets the key from the action's prefix and finds the targets with the
    // kind's own test; each kind calls it from its constructor.
    void init(const std::string& prefix);
    // Ends the action; the given target stays marked and alone in the list.
    // Does nothing when no game is running; a second call changes nothing.
    void cancelInstant(const MapSquarePtr& target = nullptr);
    // Neither a square of the fort nor forest.
    virtual bool canTarget(const MapSquarePtr& square) const;
    // The kind's effect on the target, and the notice's text.
    virtual std::string resolve(const MapSquarePtr& target) = 0;

private:
    std::string prefix_;
    bool instructionUp_ = false;

    std::shared_ptr<MissionInstant> self();
    void showNotice(const std::string& text, const std::string& button, bool fade, bool instruction);
};

}  // namespace haldrune
