#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/container.h"

namespace haldrune {

class Equipment;
using EquipmentPtr = std::shared_ptr<Equipment>;

// One item's row on the equipment screen: a picture of the one shared row
// art, redrawn by setEquipment only.
class EquipmentListItem : public platform::Container {
public:
    static constexpr double SPACING = 55;
    static constexpr double GUTTER = 5;
    static inline const std::string ART_CLASS = "GfxEquipmentListItem";

    static inline std::shared_ptr<platform::Container> GRAPHICS;
    static inline std::shared_ptr<platform::Container> GRAPHICS_CONTAINER;
    static bool makeGraphics();
    static void reset();

    struct Drawn {
        std::string name;
        bool equipped = false;
        std::vector<std::pair<std::string, std::string>> badges;  // job child, "+0.5"
    };

    EquipmentListItem();

    EquipmentPtr equipment() const { return equipment_.lock(); }
    bool enabled() const { return enabled_; }
    void setEquipment(const EquipmentPtr& item);
    void setHighlight(bool on);
    void clicked();

    const Drawn& drawn() const { return drawn_; }
    bool highlighted() const { return highlight_ && highlight_->parent().get() == this; }
    // The badge text of a bonus: "+" and the bonus in tenths, one decimal.
    static std::string bonusText(int bonus);

private:
    std::weak_ptr<Equipment> equipment_;
    std::shared_ptr<platform::Bitmap> bitmap_;
    std::shared_ptr<platform::Bitmap> highlight_;
    bool enabled_ = false;
    Drawn drawn_;
};

using EquipmentListItemPtr = std::shared_ptr<EquipmentListItem>;

}  // namespace haldrune
