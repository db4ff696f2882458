/*
 * Implements the placement, change tracking, hit testing and events of a node in the display tree.
 * Changes raise a process-wide revision and stamp it up the weak parent links, so a cached picture
 * can be checked against one number. Coordinates are mapped by multiplying matrices up the same
 * chain. Events travel down it from the topmost ancestor, reach the target and may go back up,
 * while enterFrame skips the tree and uses one process-wide list. A shared_ptr must own an object
 * before it dispatches events or asks for its root, since both call shared_from_this.
 */
#include "platform/display/display_object.h"

#include <algorithm>
#include <cmath>

#include "platform/display/container.h"
#include "platform/display/dispatch.h"
#include "platform/display/simple_button.h"
#include "platform/display/stage.h"

namespace platform {

namespace {
uint64_t g_revision = 1;
ListenerId g_nextListenerId = 1;
// Whether anything ever listened for the stage's events in the capture phase.
bool g_stageEventsCaptured = false;

// One enterFrame listener in the process-wide list. Both links are weak, so the list keeps neither
// object nor listener alive. The entry is held as void because ListenerEntry is a protected type
// that cannot be named here.
struct FrameRegistration {
    std::weak_ptr<DisplayObject> owner;
    std::weak_ptr<void> entry;  // the listener entry; expired once removed
    ListenerId id;
};
std::vector<FrameRegistration>& frameListeners() {
    static std::vector<FrameRegistration> v;
    return v;
}
constexpr double kPi = 3.14159265358979323846;
}  // namespace

const char* displayKindName(DisplayKind k) {
    switch (k) {
        case DisplayKind::Container:
            return "container";
        case DisplayKind::Clip:
            return "clip";
        case DisplayKind::Button:
            return "button";
        case DisplayKind::TextField:
            return "text";
        case DisplayKind::Shape:
            return "shape";
        case DisplayKind::Bitmap:
            return "bitmap";
        case DisplayKind::Stage:
            return "stage";
    }
    return "?";
}

uint64_t displayRevision() {
    return g_revision;
}
void markDisplayChanged() {
    ++g_revision;
}

namespace {
std::vector<const DisplayObject*>& masked() {
    // Never destroyed: objects held by other statics are destroyed at exit,
    // after this list would be.
    static auto* v = new std::vector<const DisplayObject*>;
    return *v;
}
// Fills the gap with the last entry instead of shifting the rest, so the list's order is not kept.
void forgetMasked(const DisplayObject* o) {
    auto& v = masked();
    if (auto it = std::find(v.begin(), v.end(), o); it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}
}  // namespace

DisplayObject::~DisplayObject() {
    if (mask_) forgetMasked(this);
}

void DisplayObject::invalidate() {
    markDisplayChanged();
    invalidateSubtree();
}

// Stamps from the parent up and leaves this object's own stamp alone: moving a child makes the
// parent's picture stale, not the child's.
void DisplayObject::invalidatePlacement() {
    markDisplayChanged();
    if (auto p = parent_.lock()) p->invalidateSubtree();
}

void DisplayObject::invalidateSubtree() {
    for (DisplayObject* o = this; o;) {
        o->subtreeRevision_ = g_revision;
        auto p = o->parent_.lock();
        o = p.get();
    }
}

// Like the other placement setters, leaves the revision alone when the value is equal, so
// rewriting the same position costs no redraw.
void DisplayObject::setX(double v) {
    if (v != x_) x_ = v, invalidatePlacement();
}
void DisplayObject::setY(double v) {
    if (v != y_) y_ = v, invalidatePlacement();
}
void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}
void DisplayObject::setScaleX(double v) {
    if (v != scaleX_) scaleX_ = v, invalidatePlacement();
}
void DisplayObject::setScaleY(double v) {
    if (v != scaleY_) scaleY_ = v, invalidatePlacement();
}
void DisplayObject::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
void DisplayObject::setRotation(double d) {
    // Kept in (-180, 180] like the angle read back from a matrix.
    d = std::fmod(d, 360.0);
    // After fmod the angle lies strictly between -360 and 360, so one turn either way is enough:
    // 270 becomes -90 and -180 becomes 180.
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    if (d != rotation_) rotation_ = d, invalidatePlacement();
}
void DisplayObject::setAlpha(double v) {
    if (v != alpha_) alpha_ = v, invalidate();
}
void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (!v && renderCache_) renderCache_->release();
    invalidate();
}

Matrix DisplayObject::matrix() const {
    // Most objects are neither rotated nor skewed: the same numbers, zeros'
    // signs included, without the four trigonometric calls.
    if (rotation_ == 0 && skew_ == 0) return {scaleX_, scaleX_ * 0.0, -scaleY_ * 0.0, scaleY_, x_, y_};
    double r = rotation_ * kPi / 180.0;
    // Skew turns only the y axis: with rotation 30 and skew 10 the x axis points at 30 degrees and
    // the y axis is turned by 40.
    double k = (rotation_ + skew_) * kPi / 180.0;
    return {
        scaleX_ * std::cos(r), scaleX_ * std::sin(r), -scaleY_ * std::sin(k), scaleY_ * std::cos(k), x_, y_};
}

void DisplayObject::setMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    double r = std::atan2(m.b, m.a);
    double k = std::atan2(-m.c, m.d);
    // With a = -1, d = 1 and b = c = 0, this gives rotation 180, scaleY -1 and skew 0, which
    // matrix() turns back into the same mirror. A horizontal flip therefore does not read back as
    // a negative scaleX.
    if (m.determinant() < 0) {
        // A mirror: keep it as a negative vertical scale rather than a half-turn of shear.
        scaleY_ = -scaleY_;
        k = std::atan2(m.c, -m.d);
    }
    rotation_ = r * 180.0 / kPi;
    skew_ = (k - r) * 180.0 / kPi;
    // The two angles can differ by rounding alone; clearing that keeps a plain rotation free of
    // shear.
    if (std::abs(skew_) < 1e-9) skew_ = 0;
    invalidatePlacement();
}

void DisplayObject::copyTransformFrom(const DisplayObject& o) {
    x_ = o.x_;
    y_ = o.y_;
    scaleX_ = o.scaleX_;
    scaleY_ = o.scaleY_;
    rotation_ = o.rotation_;
    skew_ = o.skew_;
    alpha_ = o.alpha_;
    visible_ = o.visible_;
    colorTransform_ = o.colorTransform_;
    filters_ = o.filters_;
    invalidate();
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    if (!(ct == colorTransform_)) colorTransform_ = ct, invalidate();
}
void DisplayObject::setFilters(std::vector<GlowFilter> f) {
    filters_ = std::move(f);
    invalidate();
}
void DisplayObject::setScrollRect(std::optional<Rect> r) {
    scrollRect_ = r;
    invalidate();
}
const std::vector<const DisplayObject*>& DisplayObject::objectsWithMasks() {
    return masked();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    // The list follows whether a mask is set, so both tests must come before mask_ is replaced.
    // Swapping one mask for another keeps the single entry.
    if (!mask_ && m) masked().push_back(this);
    if (mask_ && !m) forgetMasked(this);
    mask_ = std::move(m);
    invalidate();
}

std::shared_ptr<Container> DisplayObject::parent() const {
    return std::dynamic_pointer_cast<Container>(parent_.lock());
}

// Holds the parent alive for the whole call. A button is told which look was taken before the link
// is cleared; a container is left to do its own removal.
void DisplayObject::removeFromParent() {
    auto p = parent_.lock();
    if (!p) return;
    if (auto c = std::dynamic_pointer_cast<Container>(p)) {
        c->removeChild(this);
    } else if (auto b = std::dynamic_pointer_cast<SimpleButton>(p)) {
        b->lookTaken(this);
        parent_.reset();
    } else {
        parent_.reset();
    }
}

std::shared_ptr<DisplayObject> DisplayObject::root() const {
    auto self = std::const_pointer_cast<DisplayObject>(shared_from_this());
    for (auto p = self->parentObject(); p; p = p->parentObject())
        self = p;
    return self;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    std::shared_ptr<DisplayObject> hold;
    while (true) {
        if (o->kind() == DisplayKind::Stage) return static_cast<Stage*>(const_cast<DisplayObject*>(o));
        // The parent link is read before the old hold is let go, so o stays valid while it is
        // used.
        hold = o->parent_.lock();
        if (!hold) return nullptr;
        o = hold.get();
    }
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Rect own = contentBounds();
    if (space == this) return own;
    Matrix toSpace = concatenatedMatrix();
    // Maps up to the top of the tree and back down into space, so space need not be an ancestor,
    // but both must share the same top.
    if (space) toSpace = space->concatenatedMatrix().inverted() * toSpace;
    return toSpace.mapRect(own);
}

double DisplayObject::width() const {
    return matrix().mapRect(contentBounds()).width;
}
double DisplayObject::height() const {
    return matrix().mapRect(contentBounds()).height;
}

void DisplayObject::setWidth(double w) {
    double cw = contentBounds().width;
    // Content 200 wide set to 50 gives scaleX 0.25. The scale runs along the object's own x axis
    // and ignores rotation. Empty content offers no ratio, so the scale stays as it was.
    if (cw > 0) setScaleX(w / cw);
}
void DisplayObject::setHeight(double h) {
    double ch = contentBounds().height;
    if (ch > 0) setScaleY(h / ch);
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    auto p = parent_.lock();
    while (p) {
        // A parent's scroll rectangle shifts its children before the parent's matrix applies: with
        // x = 20, a child's point at 50 lands at 30. The starting object's own rectangle is not
        // applied.
        if (p->scrollRect_) m = Matrix::translation(-p->scrollRect_->x, -p->scrollRect_->y) * m;
        m = p->matrix() * m;
        p = p->parent_.lock();
    }
    return m;
}

Point DisplayObject::localToGlobal(Point p) const {
    return concatenatedMatrix().apply(p);
}
Point DisplayObject::globalToLocal(Point p) const {
    return concatenatedMatrix().inverted().apply(p);
}

HitResult DisplayObject::hitTestLocal(Point local, bool forPointer) const {
    HitResult r;
    // An interactive object that takes no pointer input is transparent to it.
    if (forPointer && isInteractive() && !mouseEnabled_) return r;
    r.hit = contentBounds().contains(local);
    if (r.hit && forPointer && isInteractive())
        r.target = std::const_pointer_cast<DisplayObject>(shared_from_this());
    return r;
}

bool DisplayObject::hitTestPoint(Point stagePoint) const {
    return hitTestLocal(globalToLocal(stagePoint), false).hit;
}

ListenerId DisplayObject::addEventListener(EventType type, Listener fn, bool useCapture) {
    auto e =
        std::make_shared<ListenerEntry>(ListenerEntry{g_nextListenerId++, type, useCapture, std::move(fn)});
    listeners_.push_back(e);
    // This is never set back: after one such listener, notifyStage uses the full dispatch for the
    // rest of the run, even once the listener is removed.
    if (useCapture && (type == EventType::AddedToStage || type == EventType::RemovedFromStage))
        g_stageEventsCaptured = true;
    // The object must already be owned by a shared_ptr. In a constructor weak_from_this is empty,
    // and the next frame would drop the registration as expired.
    if (type == EventType::EnterFrame) frameListeners().push_back({weak_from_this(), e, e->id});
    return e->id;
}

void DisplayObject::removeEventListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->alive = false;
            listeners_.erase(it);
            return;
        }
    }
}

void DisplayObject::removeAllEventListeners() {
    for (auto& l : listeners_)
        l->alive = false;
    listeners_.clear();
}

bool DisplayObject::hasEventListener(EventType type) const {
    for (auto& l : listeners_)
        if (l->type == type) return true;
    return false;
}

void DisplayObject::invokeListeners(Event& e) {
    e.currentTarget = this;
    // Only the pointer's events have a point to map; the stage's events
    // reach every object of a subtree added or removed, each of its ancestors
    // in turn, and mapping for each would cost a matrix chain every time.
    if (e.target && e.type != EventType::EnterFrame && e.type != EventType::KeyDown &&
        e.type != EventType::KeyUp && e.type != EventType::AddedToStage &&
        e.type != EventType::RemovedFromStage) {
        Point l = globalToLocal({e.stageX, e.stageY});
        e.localX = l.x;
        e.localY = l.y;
    }
    // Must stay above the early return, so that subclasses react even when the object has no
    // listeners.
    if (e.phase == EventPhase::AtTarget) beforeListeners(e);
    if (!hasEventListener(e.type)) return;
    // Listeners added during this dispatch wait for the next one; removed ones are skipped.
    auto snapshot = listeners_;
    // propagationStopped is not tested in this loop: once a listener stops the event, the object's
    // remaining listeners still run, and only other objects are cut off.
    for (auto& l : snapshot) {
        if (!l->alive || l->type != e.type) continue;
        if (e.phase == EventPhase::Capturing && !l->capture) continue;
        if (e.phase == EventPhase::Bubbling && l->capture) continue;
        if (e.phase == EventPhase::AtTarget && l->capture) continue;
        guarded(eventTypeName(e.type), [&] { l->fn(e); });
    }
}

void DisplayObject::dispatchEvent(Event& e) {
    // Listeners may drop the last outside reference to the target or an ancestor. This pointer and
    // the path keep them alive until the dispatch ends, which also keeps e.target valid.
    auto self = shared_from_this();
    e.target = this;
    std::vector<std::shared_ptr<DisplayObject>> path;  // ancestors, nearest first
    path.reserve(16);
    for (auto p = parentObject(); p; p = p->parentObject())
        path.push_back(p);
    e.phase = EventPhase::Capturing;
    for (auto it = path.rbegin(); it != path.rend() && !e.propagationStopped; ++it)
        (*it)->invokeListeners(e);
    if (e.propagationStopped) return;
    e.phase = EventPhase::AtTarget;
    invokeListeners(e);
    if (!eventBubbles(e.type)) return;
    e.phase = EventPhase::Bubbling;
    for (auto& p : path) {
        if (e.propagationStopped) break;
        p->invokeListeners(e);
    }
}

void DisplayObject::dispatchEnterFrameToAll() {
    auto& all = frameListeners();
    // Drop registrations whose listener or owner has gone.
    std::erase_if(all, [](const FrameRegistration& r) { return r.entry.expired() || r.owner.expired(); });
    // A listener may add another and make the list reallocate, so the loop walks a copy; the new
    // listener first runs on the next frame.
    auto snapshot = all;
    for (auto& r : snapshot) {
        auto owner = r.owner.lock();
        // Holding the owner and the entry keeps the running function alive if it removes itself or
        // releases its object. The capture flag is not consulted here.
        auto entry = std::static_pointer_cast<ListenerEntry>(r.entry.lock());
        if (!owner || !entry || !entry->alive) continue;
        Event e;
        e.type = EventType::EnterFrame;
        e.target = owner.get();
        e.currentTarget = owner.get();
        e.phase = EventPhase::AtTarget;
        guarded("enterFrame", [&] { entry->fn(e); });
    }
}

// Empties only the process-wide list. Objects keep their entries, but frames no longer run them; a
// listener has to be added again for that.
void DisplayObject::resetFrameListeners() {
    frameListeners().clear();
}

void DisplayObject::notifyStage(bool added) {
    if (!added && renderCache_) renderCache_->release();
    Event e;
    e.type = added ? EventType::AddedToStage : EventType::RemovedFromStage;
    if (g_stageEventsCaptured) {
        dispatchEvent(e);
        return;
    }
    // The stage's events do not bubble: with nothing listening above in the
    // capture phase, the object alone hears its own, and every object of a
    // subtree that joins or leaves the stage need not walk up to it.
    auto self = shared_from_this();
    e.target = this;
    e.phase = EventPhase::AtTarget;
    invokeListeners(e);
}

}  // namespace platform
