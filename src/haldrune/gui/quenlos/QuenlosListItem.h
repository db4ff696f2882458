#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/bitmap.h"
#include "platform/display/container.h"

namespace haldrune {

class Quenlo;
class QuenlosList;
class VanticBitmap;
using QuenloPtr = std::shared_ptr<Quenlo>;

// One survivor's row in the survivor lists: a picture of the one shared row
// art, redrawn only when what it shows changes. The survivor owns his row;
// the row works for whichever survivor list is on screen.
class QuenlosListItem : public platform::Container {
public:
    static constexpr double SPACING = 68;
    static constexpr int CLICK_LOCK_MS = 500;
    static constexpr double GUTTER = 5;

    static inline std::shared_ptr<platform::Container> GRAPHICS;
    static inline std::shared_ptr<platform::Container> GRAPHICS_CONTAINER;
    static inline std::shared_ptr<VanticBitmap> HIGHLIGHT;
    // Makes the shared art on first use; false when the art is not loaded.
    static bool makeGraphics();
    static void reset();

    // What the last drawing showed, for the driver and tests.
    struct Drawn {
        std::string name;
        bool dead = false;
        bool busy = false;
        bool grey = false;
        std::vector<std::pair<std::string, int>> badges;  // job child, level; badge 1 first
    };

    // Made by the survivor's constructor; the survivor calls ownerGone when
    // it goes.
    explicit QuenlosListItem(Quenlo* owner);

    QuenloPtr quenlo() const;
    void ownerGone();

    void update();
    void updateBusyOnMission();
    void setSelected();
    bool enabled() const;
    bool busy() const;
    // The list on screen: mission planning's while it shows, else the
    // survivors screen's while that shows, else none.
    static std::shared_ptr<QuenlosList> list();

    void clicked();

    const Drawn& drawn() const { return drawn_; }
    bool selectedShown() const { return highlight_ && highlight_->parent().get() == this; }
    bool dirty() const { return dirty_; }
    bool disabledWhileClicking() const { return disabledWhileClicking_; }
    bool showingBusyOnMission() const { return showingBusyOnMission_; }
    const std::shared_ptr<platform::Bitmap>& bitmap() const { return bitmap_; }

private:
    void draw();

    Quenlo* owner_;
    std::shared_ptr<platform::Bitmap> bitmap_;
    std::shared_ptr<platform::Bitmap> highlight_;
    bool disabledWhileClicking_ = false;
    bool showingBusyOnMission_ = false;
    // Changed while no list showed it: drawn when a list takes the row.
    bool dirty_ = true;
    Drawn drawn_;
};

using QuenlosListItemPtr = std::shared_ptr<QuenlosListItem>;

}  // namespace haldrune
