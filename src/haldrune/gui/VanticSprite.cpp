#include "haldrune/gui/VanticSprite.h"

namespace haldrune {

void VanticSprite::initGfx(const std::shared_ptr<platform::Container>& clip) {
    if (!clip) return;
    gfx_ = clip;
    setPosition(clip->x(), clip->y());
    clip->setPosition(0, 0);
    addChild(clip);
    setMouseEnabled(false);
}

}  // namespace haldrune
