#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "haldrune/fort/Quenlo.h"
#include "haldrune/mission/Mission.h"
#include "platform/display/container.h"

namespace haldrune {

// The survivor list of mission planning: every survivor the mission may
// take, the crew picked so far highlighted, a tap toggling a survivor in or
// out of the crew. Rows are named "quenlo" and the survivor's id.
class MissionCrewList {
public:
    static constexpr double SPACING = 44;
    // Rows shown at once; the wheel scrolls the rest into view.
    static constexpr int VISIBLE_ROWS = 8;

    explicit MissionCrewList(std::shared_ptr<platform::Container> content = nullptr);

    // Fills the list for the mission: a started mission's crew starts
    // selected; an unstarted one gets the first living idle survivors, up to
    // its minimum crew.
    void update(const MissionPtr& mission);
    void reset();
    const std::vector<QuenloPtr>& selectedQuenlos() const { return selected_; }
    const std::vector<QuenloPtr>& listedQuenlos() const { return listed_; }
    // Whether a tap on the survivor's row changes the crew.
    bool enabled(const QuenloPtr& quenlo) const;
    // A tap on a survivor's row.
    void rowClicked(const QuenloPtr& quenlo);
    // Run after every change of the selection by a tap.
    std::function<void()> onChange;
    // The first row shown; a wheel step moves it by one row.
    int firstRow() const { return firstRow_; }
    void scrollBy(int rows);

private:
    bool busy(const Quenlo& q) const;
    void drawRows();

    std::shared_ptr<platform::Container> content_;
    MissionPtr mission_;
    std::vector<QuenloPtr> listed_;
    std::vector<QuenloPtr> selected_;
    int firstRow_ = 0;
};

}  // namespace haldrune
