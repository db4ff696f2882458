#pragma once

#include "haldrune/gui/Menu.h"

namespace platform {
class SimpleButton;
}

namespace haldrune {

// The title screen. Its first showing in a run resumes the autosaved game
// after a clean exit.
class MainMenu : public Menu {
public:
    explicit MainMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}
    void show() override;
    bool firstShow() const { return firstShow_; }

    // Each look of an art button becomes a picture of itself.
    static void bitmapizeLooks(const std::shared_ptr<platform::SimpleButton>& button);

protected:
    void build() override;

private:
    // True when the autosaved game took the main menu's place.
    bool maybeResume();
    void startClicked();
    void rateClicked();
    void removePart(const char* name);

    bool firstShow_ = true;
    VanticButtonPtr rateButton_;
};

}  // namespace haldrune
