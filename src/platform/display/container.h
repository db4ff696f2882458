#pragma once

#include <string_view>
#include <vector>

#include "platform/display/display_object.h"

namespace platform {

class Clip;

class Container : public DisplayObject {
public:
    DisplayKind kind() const override { return DisplayKind::Container; }
    bool isInteractive() const override { return true; }

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    DisplayObjectPtr getChildAt(int index) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    bool contains(const DisplayObject* o) const;          // this or any descendant

    // Adds on top. A child of this container is raised to the top; a child of
    // another parent is moved here.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(const DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    void setChildIndex(const DisplayObject* child, int index);
    void raiseToTop(const DisplayObject* child);

    // First direct child with that name, or nullptr.
    DisplayObjectPtr getChildByName(std::string_view name) const;
    // Walks named children separated by '.', entering the shown look of buttons.
    DisplayObjectPtr byPath(std::string_view path) const;
    template <class T>
    std::shared_ptr<T> child(std::string_view path) const {
        return as<T>(byPath(path));
    }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    // When set, hits are tested against this object's geometry instead of
    // the children, and land on the container.
    // Drawn through one picture of its whole content, kept while nothing
    // below changes: for large layers that stay still most frames.
    bool cacheAsPicture() const { return cacheAsPicture_; }
    void setCacheAsPicture(bool v) { cacheAsPicture_ = v; }
    const DisplayObjectPtr& hitArea() const { return hitArea_; }
    void setHitArea(DisplayObjectPtr h) { hitArea_ = std::move(h); }

    // The clips below, as the frame's clip advance last found them, kept
    // while the subtree revision stays the same.
    struct ClipsBelow {
        uint64_t revision = 0;
        bool valid = false;
        std::vector<std::weak_ptr<Clip>> clips;
    };
    ClipsBelow& clipsBelow() const { return clipsBelow_; }
    // What the renderer last found below for a picture of it (the latest
    // change of a bitmap's pixels, whether anything draws beyond its
    // bounds), with the revisions it holds for.
    struct PartScan {
        uint64_t subtree = 0, shownBitmaps = 0;
        bool valid = false;
        uint64_t bitmaps = 0;
        bool simple = true;
    };
    PartScan& partScan() const { return partScan_; }

    Rect contentBounds() const override;
    HitResult hitTestLocal(Point local, bool forPointer) const override;
    void notifyStage(bool added) override;

    // Puts `replacement` where `old` is (same index, same name) and takes
    // `old` out. A timeline hands its slot for `old` over to the replacement.
    virtual void replaceChild(const DisplayObject* old, DisplayObjectPtr replacement);

protected:
    // Called after a child has left this container.
    virtual void childRemoved(const DisplayObject*) {}
    // Called after a child has joined this container.
    virtual void childrenChanged() {}

    void insertAt(DisplayObjectPtr child, int index);
    // Takes a child out without stage notifications (it is moving elsewhere).
    void detach(const DisplayObject* child);
    std::vector<DisplayObjectPtr> children_;

private:
    bool mouseChildren_ = true;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    bool cacheAsPicture_ = false;
    DisplayObjectPtr hitArea_;
    mutable ClipsBelow clipsBelow_;
    mutable PartScan partScan_;
};

using ContainerPtr = std::shared_ptr<Container>;

// Hit test a child given in its parent's coordinates (applies the child's
// transform, visibility and masks).
HitResult hitTestChild(const DisplayObject& child, Point parentLocal, bool forPointer);

}  // namespace platform
