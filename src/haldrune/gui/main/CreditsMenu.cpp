/*
 * Wires the credits art: its link buttons open pages named in Config, and one more button opens
 * the playtesters panel. build does the wiring once the art is there, and show puts the panel away
 * before the credits appear.
 */
#include "haldrune/gui/main/CreditsMenu.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"

namespace haldrune {

std::vector<CreditsMenu::Link> CreditsMenu::links() {
    return {{"designButton", &Config::URL_DESIGN, "design"},
            {"codeButton", &Config::URL_CODE, "code"},
            {"artistButton", &Config::URL_ART, "art"},
            {"musicButton", &Config::URL_ALBUM, "music"},
            {"articleButton", &Config::URL_ARTICLE, "article"}};
}

void CreditsMenu::build() {
    Menu::build();
    for (const Link& link : links()) {
        // The click comes long after the list from links() is gone, so the handler keeps its own
        // copy of the name and a pointer to the Config string itself.
        const std::string* url = link.url;
        std::string name = link.name;
        // The setting is read at the click, so a changed setting is followed.
        VanticButton::replaceButton(part(link.button),
                                    [url, name] { Utils::openUrl(*url, name, std::string("credits")); });
    }
    // Holding the panel here keeps it alive while it has no parent, so showPlaytesters can add it
    // again.
    playtesters_ = part("playtestersSubmenu");
    // A click anywhere on the panel puts it away again.
    if (playtesters_)
        playtesters_->addEventListener(platform::EventType::Click,
                                       [weak = std::weak_ptr(playtesters_)](platform::Event&) {
                                           if (auto p = weak.lock()) p->removeFromParent();
                                       });
    VanticButton::replaceButton(part("playtestersButton"), call(&CreditsMenu::showPlaytesters),
                                std::string("PLAYTESTERS"));
}

void CreditsMenu::showPlaytesters() {
    if (playtesters_ && gfx_) gfx_->addChild(playtesters_);
}

void CreditsMenu::show() {
    if (playtesters_) playtesters_->removeFromParent();
    Menu::show();
}

}  // namespace haldrune
