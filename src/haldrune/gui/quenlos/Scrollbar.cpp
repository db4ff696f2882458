/*
 * Scrolls a content container inside a fixed window by moving its y, with a slider to match. Track
 * clicks, the wheel and slider drags go through scrollTo, which turns a slider position into a
 * content position; a content drag moves the content first and then brings the slider along. Drags
 * follow the mouse through stage listeners until release, so the pointer may leave the bar.
 */
#include "haldrune/gui/quenlos/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"

namespace haldrune {

using platform::Container;
using platform::Event;
using platform::EventType;
using platform::Point;

std::shared_ptr<Scrollbar> Scrollbar::make(const std::shared_ptr<Container>& art,
                                           const std::shared_ptr<Container>& content) {
    auto bar = std::make_shared<Scrollbar>();
    bar->scrollbarGfx_ = art;
    bar->objectToScroll_ = content;
    if (art) {
        bar->track_ = art->child<Container>("track");
        bar->slider_ = art->child<Container>("slider");
    }
    if (!bar->track_ || !bar->slider_ || !content) Utils::logError("Scrollbar art is missing its parts");
    // The slider's range of travel: the track less a gutter at each end.
    if (bar->track_) bar->boundsHeight_ = bar->track_->height() - 2 * GUTTER_HEIGHT;
    if (bar->slider_) bar->slider_->setY(GUTTER_HEIGHT);
    if (auto box = content ? content->parent() : nullptr) {
        // The art's mask marks the window; a scroll rectangle takes its place.
        if (auto mask = box->mask()) {
            bar->defaultScrollrect_ = mask->getBounds(box.get());
            box->setMask(nullptr);
            mask->removeFromParent();
        } else {
            bar->defaultScrollrect_ = box->getBounds(box.get());
        }
        box->setScrollRect(bar->defaultScrollrect_);
    }
    bar->wire();
    return bar;
}

Scrollbar::~Scrollbar() {
    // The stage outlives every list: nothing of it may call a dead bar.
    Context::removeStageEventListener(wheelListener_);
    stopListening();
    if (track_) track_->removeEventListener(trackListener_);
    if (slider_) slider_->removeEventListener(sliderListener_);
    if (objectToScroll_) objectToScroll_->removeEventListener(contentListener_);
}

void Scrollbar::wire() {
    // The destructor takes every one of these handlers away again, so they
    // may hold the bar plainly.
    auto self = this;
    if (track_)
        trackListener_ = track_->addEventListener(EventType::Click, [self](Event& e) {
            self->trackClicked({e.stageX, e.stageY});
        });
    if (slider_) {
        sliderListener_ = slider_->addEventListener(EventType::MouseDown, [self](Event& e) {
            e.stopPropagation();
            self->sliderPressed({e.stageX, e.stageY});
        });
    }
    if (objectToScroll_)
        contentListener_ = objectToScroll_->addEventListener(EventType::MouseDown, [self](Event& e) {
            self->contentPressed({e.stageX, e.stageY});
        });
    wheelListener_ = Context::addStageEventListener(EventType::MouseWheel, [self](Event& e) {
        if (self->scrollbarGfx_ && self->scrollbarGfx_->onStage()) self->wheel(e.delta);
    });
}

// How far the content can move up. Content 680 high in a window 400 high gives 280; content that
// fits gives zero or less.
double Scrollbar::contentTravel() const {
    if (!objectToScroll_) return 0;
    return objectToScroll_->height() - defaultScrollrect_.height;
}

// Testing boundsHeight_ as well keeps scrollTo from dividing by zero and the clamp ranges the
// right way round.
bool Scrollbar::shortContent() const {
    return contentTravel() <= 0 || boundsHeight_ <= 0;
}

void Scrollbar::scrollTo(double y) {
    if (!objectToScroll_ || !slider_) return;
    if (shortContent()) {
        objectToScroll_->setY(0);
        if (auto box = objectToScroll_->parent()) box->setScrollRect(defaultScrollrect_);
        slider_->setY(y);
        return;
    }
    y = std::clamp(y, GUTTER_HEIGHT, GUTTER_HEIGHT + boundsHeight_);
    slider_->setY(y);
    // Maps the slider's range onto the content's travel. With a range of 200 and a travel of 280,
    // a slider 100 below the gutter puts the content at -140.
    objectToScroll_->setY(-(contentTravel() * (y - GUTTER_HEIGHT) / boundsHeight_));
}

// Moves one tick() toward the click rather than jumping to it.
void Scrollbar::trackClicked(Point stagePoint) {
    if (!scrollbarGfx_ || !slider_) return;
    double y = scrollbarGfx_->globalToLocal(stagePoint).y;
    if (y < slider_->y())
        scrollTo(slider_->y() - tick());
    else
        scrollTo(slider_->y() + tick());
}

void Scrollbar::sliderPressed(Point stagePoint) {
    if (!scrollbarGfx_) return;
    scrollTo(scrollbarGfx_->globalToLocal(stagePoint).y);
    // listenToStage calls stopListening, which clears both drag flags, so the flag must be set
    // after it.
    listenToStage();
    draggingSlider_ = true;
}

void Scrollbar::wheel(int delta) {
    if (!slider_) return;
    // A delta of 3 moves the slider up by one tick(), and a negative delta moves it down.
    scrollTo(slider_->y() - (delta / 3.0) * tick());
}

void Scrollbar::contentPressed(Point stagePoint) {
    if (!objectToScroll_) return;
    // Cleared on press and left alone on release, because a row's click handler reads it once the
    // button is up.
    draggingNotClicking_ = false;
    startStageMousePoint_ = Context::adjustedStagePoint(stagePoint);
    startContentY_ = objectToScroll_->y();
    listenToStage();
    draggingContent_ = true;
}

void Scrollbar::stageMoved(Point stagePoint) {
    if (draggingSlider_) {
        if (!scrollbarGfx_ || shortContent()) return;
        double y = scrollbarGfx_->globalToLocal(stagePoint).y;
        scrollTo(std::clamp(y, GUTTER_HEIGHT, GUTTER_HEIGHT + boundsHeight_));
        return;
    }
    if (!draggingContent_ || !objectToScroll_) return;
    Point p = Context::adjustedStagePoint(stagePoint);
    double dy = p.y - startStageMousePoint_.y;
    // Sideways movement counts too. The test stands before the return for short content, so a drag
    // over a list that does not scroll still keeps its rows from taking a click.
    if (std::abs(p.x - startStageMousePoint_.x) + std::abs(dy) > DRAG_DISTANCE) draggingNotClicking_ = true;
    if (shortContent()) return;
    double travel = contentTravel();
    // The content moves with the pointer in its parent's units.
    double scale = 1;
    if (auto box = objectToScroll_->parent()) {
        // Measures one stage unit in both systems. If it is 0.5 in the box and 1 in adjusted stage
        // units, a pointer move of 40 shifts the content by 20.
        Point a = box->globalToLocal({0, 0}), b = box->globalToLocal({0, 1});
        Point ra = Context::adjustedStagePoint({0, 0}), rb = Context::adjustedStagePoint({0, 1});
        if (rb.y != ra.y) scale = (b.y - a.y) / (rb.y - ra.y);
    }
    objectToScroll_->setY(std::clamp(startContentY_ + dy * scale, -travel, 0.0));
    // The inverse of the formula in scrollTo: content at -140 with a travel of 280 and a range of
    // 200 gives 100 plus the gutter, so the content stays put while the slider catches up.
    if (draggingNotClicking_) scrollTo(objectToScroll_->y() / -travel * boundsHeight_ + GUTTER_HEIGHT);
}

void Scrollbar::stageReleased() {
    stopListening();
}

void Scrollbar::listenToStage() {
    // Removes the handlers of an earlier press that had no release; their ids are about to be
    // overwritten, and they could not be removed afterwards.
    stopListening();
    auto self = this;
    moveListener_ = Context::addStageEventListener(EventType::MouseMove, [self](Event& e) {
        self->stageMoved({e.stageX, e.stageY});
    });
    upListener_ =
        Context::addStageEventListener(EventType::MouseUp, [self](Event&) { self->stageReleased(); });
}

void Scrollbar::stopListening() {
    draggingSlider_ = draggingContent_ = false;
    Context::removeStageEventListener(moveListener_);
    Context::removeStageEventListener(upListener_);
    moveListener_ = upListener_ = 0;
}

}  // namespace haldrune
