#pragma once

#include <memory>

#include "platform/display/container.h"

namespace haldrune {

// A container that adopts one designer art clip: it takes over the clip's
// position and takes no pointer input itself (its children still do).
class VanticSprite : public platform::Container {
public:
    VanticSprite() { setMouseEnabled(false); }
    const std::shared_ptr<platform::Container>& gfx() const { return gfx_; }
    void initGfx(const std::shared_ptr<platform::Container>& clip);

    // A named part of the art, or nullptr.
    platform::DisplayObjectPtr part(std::string_view path) const {
        return gfx_ ? gfx_->byPath(path) : nullptr;
    }
    template <class T>
    std::shared_ptr<T> part(std::string_view path) const {
        return gfx_ ? gfx_->child<T>(path) : nullptr;
    }

protected:
    std::shared_ptr<platform::Container> gfx_;
};

}  // namespace haldrune
