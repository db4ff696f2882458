#pragma once

#include <memory>

#include "haldrune/gui/Menu.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

// The panel of a square of the map.
// Placeholder, not finished: only which square it shows, and its highlight, are done; the panel itself is
// still to be built.
class SquareMenu : public Menu {
public:
    using Menu::Menu;

    // The square whose panel shows, or none.
    MapSquarePtr square() const { return square_.lock(); }
    // Redraws the square shown before and the new one, so that the
    // highlight follows the panel.
    void setSquare(const MapSquarePtr& square) {
        auto before = square_.lock();
        square_ = square;
        if (before && before != square) before->updateGraphics();
        if (square) square->updateGraphics();
    }
    void hide() override {
        setSquare(nullptr);
        Menu::hide();
    }

private:
    std::weak_ptr<MapSquare> square_;
};

}  // namespace haldrune
