#pragma once

#include <memory>

#include "platform/display/container.h"

namespace haldrune {

// The top bar. Not a screen: its art clip sits in its own layer.
// Placeholder, not finished: the bar's buttons and read-outs are still to be built.
class TopControls {
public:
    explicit TopControls(std::shared_ptr<platform::Container> gfx) : gfx_(std::move(gfx)) {}
    const std::shared_ptr<platform::Container>& gfx() const { return gfx_; }
    void update() {}
    void initDebugText() {}

    // The map's data overlay: danger tints on the scouted squares.
    bool showingOverlay = false;

private:
    std::shared_ptr<platform::Container> gfx_;
};

}  // namespace haldrune
