#pragma once

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The credits, over the title screen: the team's link buttons and a panel
// of playtesters.
class CreditsMenu : public Menu {
public:
    explicit CreditsMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
    void show() override;

    // The link buttons of the art, each with the setting that holds its page
    // and its short link name.
    struct Link {
        const char* button;
        const std::string* url;
        const char* name;
    };
    static std::vector<Link> links();

protected:
    void build() override;

private:
    void showPlaytesters();
    platform::DisplayObjectPtr playtesters_;
};

}  // namespace haldrune
