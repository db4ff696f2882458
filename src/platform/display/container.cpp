/*
 * Keeps the ordered child list, index 0 at the bottom, and answers names, bounds and hits by
 * walking it. Additions pass through addChildAt, which takes a child from its former parent before
 * insertAt links it here. Stage notices may run listeners that change the same lists, so indexes
 * are looked up or clamped again after them and children are held by shared pointers.
 */
#include "platform/display/container.h"

#include <algorithm>

#include "platform/display/simple_button.h"
#include "platform/display/stage.h"

namespace platform {

DisplayObjectPtr Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

bool Container::contains(const DisplayObject* o) const {
    // Climbs from the object through its parents instead of searching the subtree, so the cost is
    // the depth. Null gives false.
    for (auto p = o; p;) {
        if (p == this) return true;
        auto parent = p->parentObject();
        p = parent.get();
    }
    return false;
}

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
    // A refused child is returned just like an added one, so the result does not tell whether it
    // was added.
    if (!child || child.get() == this) return child;
    // Refuse cycles: an ancestor cannot become a child.
    if (auto c = std::dynamic_pointer_cast<Container>(child); c && c->contains(this)) return child;
    int existing = getChildIndex(child.get());
    if (existing >= 0) {
        // Already here: a move within this container.
        if (index > numChildren() - 1) index = numChildren() - 1;
        setChildIndex(child.get(), index);
        return child;
    }
    bool wasOnStage = child->onStage();
    bool willBeOnStage = onStage();
    if (auto from = child->parent()) {
        // A move between parents: the stage hears of it only if the child
        // leaves or joins the stage.
        if (wasOnStage && !willBeOnStage) child->notifyStage(false);
        from->detach(child.get());
    } else if (child->parentObject()) {
        child->removeFromParent();
    }
    // Clamped only now, since the steps above may have changed the number of children.
    insertAt(child, std::clamp(index, 0, numChildren()));
    if (!wasOnStage && willBeOnStage) child->notifyStage(true);
    childrenChanged();
    return child;
}

void Container::insertAt(DisplayObjectPtr child, int index) {
    // shared_from_this needs a container already owned by a shared_ptr, so children cannot be
    // added in a constructor. The parent is set first because the next line moves the pointer
    // away.
    child->setParentInternal(shared_from_this());
    children_.insert(children_.begin() + index, std::move(child));
    invalidate();
}

DisplayObjectPtr Container::removeChild(const DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i);
}

DisplayObjectPtr Container::removeChildAt(int index) {
    auto c = getChildAt(index);
    if (!c) return nullptr;
    bool wasOnStage = onStage();
    // Sent while the child is still in the list, so listeners can see where it was.
    if (wasOnStage) c->notifyStage(false);
    // The listener may have moved it already.
    int now = getChildIndex(c.get());
    if (now >= 0) {
        children_.erase(children_.begin() + now);
        c->setParentInternal(nullptr);
        invalidate();
        childRemoved(c.get());
    }
    return c;
}

void Container::detach(const DisplayObject* child) {
    int i = getChildIndex(child);
    if (i < 0) return;
    // This copy keeps the child alive after the erase, through to childRemoved.
    auto c = children_[static_cast<size_t>(i)];
    children_.erase(children_.begin() + i);
    c->setParentInternal(nullptr);
    invalidate();
    childRemoved(c.get());
}

void Container::replaceChild(const DisplayObject* old, DisplayObjectPtr replacement) {
    int i = getChildIndex(old);
    if (i < 0 || !replacement || replacement.get() == old) return;
    replacement->setName(old->name());
    auto keep = getChildAt(i);  // keeps `old` alive through the swap
    // The old child moves up to i + 1 and is then removed, which leaves the replacement at i.
    addChildAt(std::move(replacement), i);
    removeChild(old);
}

void Container::removeChildren() {
    // From the top down, asking for the count anew each time because listeners may change the
    // list.
    while (!children_.empty())
        removeChildAt(numChildren() - 1);
}

void Container::setChildIndex(const DisplayObject* child, int index) {
    int i = getChildIndex(child);
    // Also covers an empty container, for which the clamp below would have an upper bound of -1.
    if (i < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (i == index) return;
    auto c = children_[static_cast<size_t>(i)];
    children_.erase(children_.begin() + i);
    // The index is the final position, counted without the child: moving A to 2 in A, B, C, D
    // gives B, C, A, D. The parent stays and childRemoved is not called, so a timeline keeps its
    // slot.
    children_.insert(children_.begin() + index, c);
    invalidate();
}

void Container::raiseToTop(const DisplayObject* child) {
    setChildIndex(child, numChildren() - 1);
}

DisplayObjectPtr Container::getChildByName(std::string_view name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

DisplayObjectPtr Container::byPath(std::string_view path) const {
    // An empty path gives the container itself.
    DisplayObjectPtr cur = std::const_pointer_cast<DisplayObject>(shared_from_this());
    while (!path.empty()) {
        size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        // A button is entered through the look it shows.
        while (auto b = std::dynamic_pointer_cast<SimpleButton>(cur))
            cur = b->shownLook();
        auto c = std::dynamic_pointer_cast<Container>(cur);
        if (!c) return nullptr;
        cur = c->getChildByName(part);
        if (!cur) return nullptr;
    }
    return cur;
}

Rect Container::contentBounds() const {
    Rect r;
    for (auto& c : children_) {
        if (!c->visible()) continue;
        Rect cb = c->contentBounds();
        if (cb.empty()) continue;
        Rect b = c->matrix().mapRect(cb);
        if (c->scrollRect()) {
            Rect sr = *c->scrollRect();
            // A scroll rect shows its window at the child's origin: {50, 20, 100, 80} takes up {0,
            // 0, 100, 80} before the child's matrix, however large the content is.
            b = c->matrix().mapRect({0, 0, sr.width, sr.height});
        }
        r = r.united(b);
    }
    return r;
}

HitResult hitTestChild(const DisplayObject& child, Point parentLocal, bool forPointer) {
    if (!child.visible()) return {};
    Matrix inv = child.matrix().inverted();
    Point local = inv.apply(parentLocal);
    if (auto& sr = child.scrollRect()) {
        // Right and bottom edges are outside, so a window 100 wide takes x from 0 to just under
        // 100.
        if (local.x < 0 || local.y < 0 || local.x >= sr->width || local.y >= sr->height) return {};
        // From the window back to the content: with the scroll rect at x = 50, local x 10 is
        // content x 60.
        local = {local.x + sr->x, local.y + sr->y};
    }
    if (auto& m = child.mask()) {
        // The mask is tested in stage terms through its own transform chain.
        Point g = child.localToGlobal(local);
        if (!m->hitTestPoint(g)) return {};
    }
    return child.hitTestLocal(local, forPointer);
}

HitResult Container::hitTestLocal(Point local, bool forPointer) const {
    auto self = std::const_pointer_cast<DisplayObject>(shared_from_this());
    if (hitArea_) {
        // The hit area is tested in its own coordinates through the stage.
        HitResult r;
        r.hit = hitArea_->hitTestPoint(localToGlobal(local));
        // With the mouse disabled this is a hit without a target, which a parent may take for
        // itself.
        if (r.hit && forPointer && mouseEnabled()) r.target = self;
        return r;
    }
    // From the top child down, so the one drawn last is hit first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto& c = *it;
        // A child that serves as this container's mask only cuts the drawing and cannot be hit
        // itself.
        if (c.get() == mask().get()) continue;
        HitResult r = hitTestChild(*c, local, forPointer);
        if (!r.hit) continue;
        if (!forPointer) return r;
        // A child's target stands even if this container has its own mouse input disabled; only
        // mouseChildren_ turns it away.
        if (r.target && mouseChildren_) return r;
        // Content of this container was hit: it takes the hit if it can.
        if (mouseEnabled()) return {true, self};
        // Transparent to the pointer: look at what lies beneath.
    }
    return {};
}

void Container::notifyStage(bool added) {
    DisplayObject::notifyStage(added);
    // A copy, since listeners may add or remove children during the walk.
    auto copy = children_;
    for (auto& c : copy)
        c->notifyStage(added);
}

}  // namespace platform
