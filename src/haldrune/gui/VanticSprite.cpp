#include "haldrune/gui/VanticSprite.h"

namespace haldrune {

void VanticSprite::initGfx(const std::shared_ptr<platform::Container>& clip) {
    if (!clip) return;
    gfx_ = clip;
    // The sprite goes by the art's instance name, so that paths read
    // "noticeMenu.gfx.okayButton".
    if (name().empty()) setName(clip->name());
    clip->setName("gfx");
    setPosition(clip->x(), clip->y());
    clip->setPosition(0, 0);
    addChild(clip);
    setMouseEnabled(false);
}

}  // namespace haldrune
