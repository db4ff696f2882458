#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/display/container.h"

namespace platform {

// The root of the display tree. Its coordinates are device pixels. Pointer and
// keyboard input enter the tree here.
class Stage : public Container {
public:
    enum class Quality { Low, Medium, High, Best };

    DisplayKind kind() const override { return DisplayKind::Stage; }

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Dispatches Resize on the stage when the size changes.
    void setSize(int width, int height);
    uint32_t backgroundColor() const { return background_; }
    void setBackgroundColor(uint32_t rgb);
    Quality quality() const { return quality_; }
    void setQuality(Quality q) { quality_ = q; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double f) { frameRate_ = f; }

    // Keyboard focus: keys go to the focused object and bubble to the stage.
    DisplayObjectPtr focus() const { return focus_.lock(); }
    void setFocus(const DisplayObjectPtr& o) { focus_ = o; }
    void resetFocus() { focus_.reset(); }

    // Input, in stage coordinates.
    void pointerDown(Point p);
    void pointerMove(Point p);
    void pointerUp(Point p);
    void wheel(Point p, int delta);
    void keyDown(uint32_t keyCode, uint32_t charCode = 0, bool shift = false, bool ctrl = false);
    void keyUp(uint32_t keyCode, uint32_t charCode = 0, bool shift = false, bool ctrl = false);
    // Text typed by the user (already composed by the keyboard layout).
    void textInput(const std::string& utf8);
    // The pointer leaves the window.
    void pointerLeave();

    Point pointerPosition() const { return pointer_; }
    bool pointerIsDown() const { return pointerDown_; }
    // The interactive object under a stage point, or nullptr (the stage itself
    // is never returned).
    DisplayObjectPtr hitTarget(Point p) const;
    // The object under the pointer now, and whether it wants a hand cursor.
    DisplayObjectPtr hoverTarget() const { return hover_.lock(); }
    bool wantsHandCursor() const;

    static constexpr int DOUBLE_CLICK_MS = 500;

    // Work that brings the tree up to date before it is drawn or hit-tested
    // (pictures whose rebuild was put off). It runs at the end of every
    // frame, before every hit test and drawing of the stage, and whenever
    // prepare() is called; a hook that itself prepares does nothing.
    using PrepareHookId = uint64_t;
    PrepareHookId addPrepareHook(std::function<void()> fn);
    void removePrepareHook(PrepareHookId id);
    void prepare() const;

private:
    void dispatchPointer(EventType type, const DisplayObjectPtr& target, Point p, int delta = 0);
    void updateHover(const DisplayObjectPtr& target, Point p);
    void dispatchKey(EventType type, uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl);

    int width_ = 1024, height_ = 600;
    uint32_t background_ = 0x000000;
    Quality quality_ = Quality::High;
    double frameRate_ = 30;
    std::weak_ptr<DisplayObject> focus_;
    std::weak_ptr<DisplayObject> hover_;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> lastClick_;
    int64_t lastClickTime_ = -1000000;
    Point pointer_;
    bool pointerDown_ = false;
    std::map<PrepareHookId, std::function<void()>> prepareHooks_;
    PrepareHookId nextPrepareHook_ = 1;
    mutable bool preparing_ = false;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace platform
