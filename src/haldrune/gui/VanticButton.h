#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/container.h"
#include "platform/display/simple_button.h"

namespace haldrune {

// The one button wrapper of the screens. It takes the place of a designer
// art button, shows the art's own look objects inside one container, plays
// the click sound, guards its action and locks itself for 500 ms after every
// click.
class VanticButton : public platform::SimpleButton {
public:
    static constexpr int BUTTON_STATE_UP = 1;
    static constexpr int BUTTON_STATE_OVER = 2;
    static constexpr int BUTTON_STATE_DOWN = 3;
    static constexpr int CLICK_LOCK_MS = 500;

    // Puts a wrapper in the art button's place (same index, name, transform,
    // colour transform, filters and hit area). None, logged, for no button.
    static std::shared_ptr<VanticButton> replaceButton(const std::shared_ptr<platform::SimpleButton>& art,
                                                       std::function<void()> click = {},
                                                       std::optional<std::string> caption = std::nullopt,
                                                       bool keepOverLook = true, bool makeBitmap = false,
                                                       double gutter = 1);
    // The same for a child found by name (a missing or non-button child gives none).
    static std::shared_ptr<VanticButton> replaceButton(const platform::DisplayObjectPtr& art,
                                                       std::function<void()> click = {},
                                                       std::optional<std::string> caption = std::nullopt,
                                                       bool keepOverLook = true, bool makeBitmap = false,
                                                       double gutter = 1);

    std::function<void()> clickFunction;
    bool clickNoise = true;
    bool makeBitmap = false;
    std::shared_ptr<platform::SimpleButton> originalButton;
    std::shared_ptr<platform::Container> container;

    bool selected() const { return selected_; }
    void setSelected(bool v);
    bool toggle();

    bool enabled() const override;
    void setEnabled(bool v) override;

    const std::optional<std::string>& text() const { return text_; }
    void setText(const std::optional<std::string>& t);
    void setTextInClass(const std::string& text, const std::optional<std::string>& artClass = std::nullopt);
    void updateBitmaps();

    int buttonState() const { return buttonState_; }
    bool disabledWhileClicking() const { return disabledWhileClicking_; }
    const platform::DisplayObjectPtr& cachedUpState() const { return cachedUp_; }
    const platform::DisplayObjectPtr& cachedOverState() const { return cachedOver_; }
    const platform::DisplayObjectPtr& cachedDownState() const { return cachedDown_; }

protected:
    void beforeListeners(platform::Event& e) override;

private:
    void wire();
    void setState(int state);
    void showLook();
    void showLookNextFrame();
    void clicked();
    void takeLooksFromArt();

    bool selected_ = false;
    std::optional<std::string> text_;
    platform::DisplayObjectPtr selectedUp_, deselectedUp_, selectedOver_, deselectedOver_;
    int buttonState_ = BUTTON_STATE_UP;
    bool disabledWhileClicking_ = false;
    platform::DisplayObjectPtr cachedUp_, cachedOver_, cachedDown_;
    bool keepOverLook_ = true;
    platform::ListenerId pendingLook_ = 0;
};

using VanticButtonPtr = std::shared_ptr<VanticButton>;

}  // namespace haldrune
