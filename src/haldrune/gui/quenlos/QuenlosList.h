#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/container.h"

namespace haldrune {

class Quenlo;
class Mission;
class Scrollbar;
using QuenloPtr = std::shared_ptr<Quenlo>;
using MissionPtr = std::shared_ptr<Mission>;

// A scrolling list of survivor rows with its sort, filters and selection.
// The survivors screen holds one; mission planning holds another in mission
// mode, whose selection is the crew being formed.
class QuenlosList : public std::enable_shared_from_this<QuenlosList> {
public:
    static std::shared_ptr<QuenlosList> make(const std::shared_ptr<platform::Container>& art,
                                             bool isMissionMenu);
    QuenlosList() = default;

    bool isMissionMenu = false;
    MissionPtr mission;
    std::vector<QuenloPtr> selectedQuenlos;
    std::shared_ptr<platform::Container> gfx;
    std::shared_ptr<platform::Container> quenlosContainer;
    std::shared_ptr<Scrollbar> scrollbar;
    std::vector<QuenloPtr> quenlos;

    void reset();
    void update(const MissionPtr& mission = nullptr);
    void selectOnlyQuenlo(const QuenloPtr& quenlo);
    QuenloPtr firstQuenlo() const { return quenlos.empty() ? nullptr : quenlos.front(); }

    // The list order: living, available, selected, best skills for the
    // mission, highest skill, lower level, then the name. Stable over the
    // given (roster) order.
    void sortQuenlos(std::vector<QuenloPtr>& list) const;
    // The names' order on every machine: ASCII letters without regard to
    // case, then byte order; double quotes left out.
    static bool nameBefore(const std::string& a, const std::string& b);

    // The two lists, as the rows find the one on screen.
    static inline std::weak_ptr<QuenlosList> quenlosMenuList;
    static inline std::weak_ptr<QuenlosList> missionMenuList;
    // Mission planning's recompute of its mission after the crew changed;
    // set by mission planning.
    static inline std::function<void()> updateMission;
    static void resetStatics();

private:
    bool available(const QuenloPtr& q) const;
    int bestSkillScore(const QuenloPtr& q) const;
};

using QuenlosListPtr = std::shared_ptr<QuenlosList>;

}  // namespace haldrune
