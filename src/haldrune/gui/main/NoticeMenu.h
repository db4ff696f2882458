#pragma once

#include <functional>
#include <string>

#include "haldrune/gui/Menu.h"

namespace haldrune {

// A one-message dialog with one button that fades away by itself after 4 s.
// Its callback runs once when the notice goes, however it goes.
class NoticeMenu : public Menu {
public:
    using Menu::Menu;
    static constexpr int FADE_DELAY_MS = 4000;

    void showNotice(const std::string& text, std::function<void()> okay = nullptr,
                    const std::string& buttonText = "OKAY", bool fade = true);
    void showFatalError(const std::string& text);
    void hide() override;

protected:
    void build() override;

private:
    void startFading();

    std::function<void()> okayFunction_;
    VanticButtonPtr okayButton_;
    platform::ListenerId frameListener_ = 0;
    uint64_t timerGeneration_ = 0;
};

}  // namespace haldrune
