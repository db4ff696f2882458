#pragma once

#include <memory>
#include <string>

#include "haldrune/gui/Menu.h"

namespace haldrune {

class QuenlosList;

// The survivors screen: one list of the whole roster beside the survivor
// card.
class QuenlosMenu : public Menu {
public:
    static inline const std::string ART_CLASS = "GfxQuenlosScreen";

    explicit QuenlosMenu(const std::shared_ptr<platform::Container>& gfx = nullptr);

    std::shared_ptr<QuenlosList> quenlosList;

    void show() override;
    void hide() override;
    void reset();

    // The in-game art keeps an empty clip for a screen drawn in its own
    // file: the screen's class fills it, so the clip holds the screen's
    // children as if drawn in place.
    static std::shared_ptr<platform::Container> adoptArt(const std::shared_ptr<platform::Container>& gfx,
                                                         const std::string& artClass);

protected:
    void build() override;
};

}  // namespace haldrune
