#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/color.h"
#include "platform/display/event.h"
#include "platform/display/geom.h"

namespace platform {

class Container;
class Stage;

enum class DisplayKind { Container, Clip, Button, TextField, Shape, Bitmap, Stage };
const char* displayKindName(DisplayKind k);

// Counts every change that can alter what is drawn. The shell redraws only
// when it moved, so an idle screen costs nothing.
uint64_t displayRevision();
void markDisplayChanged();

// Result of hit testing a subtree at a point.
struct HitResult {
    bool hit = false;                       // the point falls on drawn content
    std::shared_ptr<DisplayObject> target;  // the interactive object that takes it, if any
};

// Base of everything in the display tree. Always owned by std::shared_ptr
// (create with std::make_shared); parents hold children strongly and children
// hold their parent weakly.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject();

    virtual DisplayKind kind() const = 0;
    // Interactive objects can be the target of pointer events (containers,
    // buttons, text fields); shapes and bitmaps pass hits to their parent.
    virtual bool isInteractive() const { return false; }

    // Instance name; names may repeat across a tree.
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // The art library class this object was made from, or "".
    const std::string& artClass() const { return artClass_; }
    void setArtClass(std::string c) { artClass_ = std::move(c); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }  // degrees
    double skew() const { return skew_; }          // degrees of shear, from art
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v);

    // The local transform as a matrix, and setting it (decomposed into
    // position, scale, rotation and skew).
    Matrix matrix() const;
    void setMatrix(const Matrix& m);
    // Copies position, scale, rotation, skew, alpha, visibility, colour
    // transform and filters from another object.
    void copyTransformFrom(const DisplayObject& other);

    const ColorTransform& colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);
    const std::vector<GlowFilter>& filters() const { return filters_; }
    void setFilters(std::vector<GlowFilter> f);

    const std::optional<Rect>& scrollRect() const { return scrollRect_; }
    void setScrollRect(std::optional<Rect> r);
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }

    // Parent: a container, or the button that shows this object as a look.
    std::shared_ptr<DisplayObject> parentObject() const { return parent_.lock(); }
    std::shared_ptr<Container> parent() const;
    // Takes the object out of its parent, whatever kind of parent it is.
    void removeFromParent();
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    std::shared_ptr<DisplayObject> root() const;

    // Bounds of the drawn content in this object's own coordinates (no transform).
    virtual Rect contentBounds() const = 0;
    // Bounds of this object in the coordinates of `space` (this object itself
    // when space is this; the stage's when space is nullptr).
    Rect getBounds(const DisplayObject* space) const;
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // Matrix from this object's coordinates to the stage's.
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Hit test in this object's own coordinates. `shapeOnly` ignores
    // mouseEnabled and interactivity (geometry only).
    virtual HitResult hitTestLocal(Point local, bool forPointer) const;
    bool hitTestPoint(Point stagePoint) const;

    // Events.
    ListenerId addEventListener(EventType type, Listener fn, bool useCapture = false);
    void removeEventListener(ListenerId id);
    void removeAllEventListeners();
    bool hasEventListener(EventType type) const;
    // Dispatches through the capture, target and bubble phases; the path is
    // fixed when dispatch starts. Each listener runs guarded.
    void dispatchEvent(Event& e);
    // Runs this object's own listeners for the event's current phase.
    void invokeListeners(Event& e);

    // Runs every EnterFrame listener in the program, in registration order.
    static void dispatchEnterFrameToAll();
    static void resetFrameListeners();

    // For the parent classes: sets or clears the parent pointer.
    void setParentInternal(const std::shared_ptr<DisplayObject>& p) { parent_ = p; }
    // Called on an object and its subtree when it joins or leaves the stage.
    virtual void notifyStage(bool added);

    // Optional render cache slot that the renderer owns.
    // The display revision of the last change of this object or of anything
    // below it (children added, removed or changed).
    // Changes when anything drawn inside the object changes, but not with
    // the object's own placement (position, scale, rotation): a picture of
    // its content stays good when it is only moved.
    uint64_t subtreeRevision() const { return subtreeRevision_; }
    // Every object that has a mask set, in the whole process.
    static const std::vector<const DisplayObject*>& objectsWithMasks();

    struct RenderCache {
        virtual ~RenderCache() = default;
        // Drops what is kept only to draw the object faster (it is made
        // again when next drawn): for objects that are not drawn now.
        virtual void release() {}
    };
    std::shared_ptr<RenderCache>& renderCache() const { return renderCache_; }

protected:
    struct ListenerEntry {
        ListenerId id;
        EventType type;
        bool capture;
        Listener fn;
        bool alive = true;
    };
    // Marks the display changed, and this object and every parent above it.
    void invalidate();
    // A change of the object's own placement only.
    void invalidatePlacement();
    // Hook for subclasses that react to pointer events before listeners run.
    virtual void beforeListeners(Event&) {}

private:
    void invalidateSubtree();

    std::string name_;
    std::string artClass_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skew_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    ColorTransform colorTransform_;
    std::vector<GlowFilter> filters_;
    std::optional<Rect> scrollRect_;
    std::shared_ptr<DisplayObject> mask_;
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    std::weak_ptr<DisplayObject> parent_;
    std::vector<std::shared_ptr<ListenerEntry>> listeners_;
    mutable std::shared_ptr<RenderCache> renderCache_;
    uint64_t subtreeRevision_ = 0;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Typed view of a display object (nullptr when it is another kind).
template <class T>
std::shared_ptr<T> as(const DisplayObjectPtr& o) {
    return std::dynamic_pointer_cast<T>(o);
}

}  // namespace platform
