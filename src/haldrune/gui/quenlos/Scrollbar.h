#pragma once

#include <memory>

#include "platform/display/container.h"
#include "platform/display/event.h"
#include "platform/display/geom.h"

namespace haldrune {

// The vertical scroll bar of the survivor and item lists: a track with a
// slider, steps by track click and wheel, and dragging of the list itself.
// A press on the list that moves more than DRAG_DISTANCE units is a drag;
// the rows read draggingNotClicking to ignore the click that ends it.
class Scrollbar {
public:
    static constexpr double GUTTER_HEIGHT = 45;
    static constexpr double DRAG_DISTANCE = 35;

    // Made on the art's scroll bar (children track and slider) for the
    // content, whose parent carries the window's mask.
    static std::shared_ptr<Scrollbar> make(const std::shared_ptr<platform::Container>& art,
                                           const std::shared_ptr<platform::Container>& content);
    Scrollbar() = default;
    Scrollbar(const Scrollbar&) = delete;
    Scrollbar& operator=(const Scrollbar&) = delete;
    ~Scrollbar();

    bool draggingNotClicking() const { return draggingNotClicking_; }
    void resetToTop() { scrollTo(GUTTER_HEIGHT); }
    void scrollTo(double y);

    double boundsHeight() const { return boundsHeight_; }
    double tick() const { return boundsHeight_ / 10; }
    // Content height less the window's height.
    double contentTravel() const;
    const platform::Rect& defaultScrollrect() const { return defaultScrollrect_; }
    const std::shared_ptr<platform::Container>& slider() const { return slider_; }
    const std::shared_ptr<platform::Container>& track() const { return track_; }
    const std::shared_ptr<platform::Container>& objectToScroll() const { return objectToScroll_; }

    // The input handlers; the points are stage points.
    void trackClicked(platform::Point stagePoint);
    void sliderPressed(platform::Point stagePoint);
    void wheel(int delta);
    void contentPressed(platform::Point stagePoint);
    void stageMoved(platform::Point stagePoint);
    void stageReleased();

private:
    void wire();
    // Nothing to scroll: the content fits its window, or the track leaves
    // the slider no room to travel.
    bool shortContent() const;
    // Follows the pointer over the whole stage until it is released.
    void listenToStage();
    void stopListening();

    bool draggingNotClicking_ = false;
    std::shared_ptr<platform::Container> scrollbarGfx_;
    std::shared_ptr<platform::Container> objectToScroll_;
    std::shared_ptr<platform::Container> track_;
    std::shared_ptr<platform::Container> slider_;
    double boundsHeight_ = 0;
    platform::Rect defaultScrollrect_;
    platform::Point startStageMousePoint_;
    double startContentY_ = 0;
    bool draggingSlider_ = false;
    bool draggingContent_ = false;
    platform::ListenerId trackListener_ = 0, sliderListener_ = 0, contentListener_ = 0;
    platform::ListenerId wheelListener_ = 0;
    platform::ListenerId moveListener_ = 0;
    platform::ListenerId upListener_ = 0;
};

using ScrollbarPtr = std::shared_ptr<Scrollbar>;

}  // namespace haldrune
