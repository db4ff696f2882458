/*
 * Turns raw pointer, wheel, key and text input into events on display objects. Presses, moves and
 * releases hit-test first, then update hover, so roll events arrive before the event itself.
 * Hover, press, focus and last click are weak references, so an object that has been destroyed
 * simply stops being a target. Key and text input goes to the focused object, which a pointer
 * press chooses.
 */
#include "platform/display/stage.h"

#include <algorithm>

#include "platform/display/simple_button.h"
#include "platform/display/text_field.h"
#include "platform/services/runtime.h"

namespace platform {

namespace {
int64_t nowMs() {
    auto* rt = Runtime::tryCurrent();
    return rt ? rt->millis() : 0;
}

// The object and its ancestors that can take pointer events, innermost first.
std::vector<DisplayObjectPtr> interactiveChain(const DisplayObjectPtr& o) {
    std::vector<DisplayObjectPtr> chain;
    for (auto p = o; p; p = p->parentObject())
        if (p->isInteractive() && p->kind() != DisplayKind::Stage) chain.push_back(p);
    return chain;
}
}  // namespace

void Stage::setSize(int w, int h) {
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    invalidate();
    Event e;
    e.type = EventType::Resize;
    dispatchEvent(e);
}

void Stage::setBackgroundColor(uint32_t rgb) {
    if (rgb != background_) background_ = rgb, invalidate();
}

Stage::PrepareHookId Stage::addPrepareHook(std::function<void()> fn) {
    PrepareHookId id = nextPrepareHook_++;
    prepareHooks_[id] = std::move(fn);
    return id;
}

void Stage::removePrepareHook(PrepareHookId id) {
    prepareHooks_.erase(id);
}

void Stage::prepare() const {
    // A hook that hit-tests calls prepare() again; the flag stops that recursion.
    if (preparing_ || prepareHooks_.empty()) return;
    preparing_ = true;
    // The destructor clears the flag even if a hook throws.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{preparing_};
    // The copy lets a hook add or remove hooks while the loop runs; such changes count from the
    // next call.
    auto hooks = prepareHooks_;
    for (auto& [id, fn] : hooks)
        fn();
}

DisplayObjectPtr Stage::hitTarget(Point p) const {
    prepare();
    HitResult r = hitTestLocal(p, true);
    // A hit on the stage itself counts as no target; dispatchPointer() then sends the event to the
    // stage.
    if (!r.target || r.target.get() == this) return nullptr;
    return r.target;
}

bool Stage::wantsHandCursor() const {
    for (auto o = hover_.lock(); o; o = o->parentObject()) {
        // The innermost button decides, even if its answer is no; a container that says no lets
        // the search go on outward.
        if (auto b = std::dynamic_pointer_cast<SimpleButton>(o)) return b->enabled() && b->useHandCursor();
        if (auto c = std::dynamic_pointer_cast<Container>(o))
            if (c->buttonMode() && c->useHandCursor()) return true;
    }
    return false;
}

void Stage::dispatchPointer(EventType type, const DisplayObjectPtr& target, Point p, int delta) {
    Event e;
    e.type = type;
    e.stageX = p.x;
    e.stageY = p.y;
    e.delta = delta;
    e.buttonDown = pointerDown_;
    if (target)
        target->dispatchEvent(e);
    else
        dispatchEvent(e);
}

void Stage::updateHover(const DisplayObjectPtr& target, Point p) {
    auto old = hover_.lock();
    if (old == target) return;
    auto before = interactiveChain(old);
    auto after = interactiveChain(target);
    // Stored before dispatch, so a listener that asks about the hover sees the new target.
    hover_ = target;
    auto has = [](const std::vector<DisplayObjectPtr>& v, const DisplayObjectPtr& o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // Moving from a child to its sibling leaves their shared ancestors out of both loops.
    // Roll-outs run from the inside out, roll-overs from the outside in.
    for (auto& o : before)
        if (!has(after, o)) dispatchPointer(EventType::RollOut, o, p);
    for (auto it = after.rbegin(); it != after.rend(); ++it)
        if (!has(before, *it)) dispatchPointer(EventType::RollOver, *it, p);
}

void Stage::pointerDown(Point p) {
    pointer_ = p;
    // Set before updateHover(), so roll events caused by this press carry buttonDown.
    pointerDown_ = true;
    auto target = hitTarget(p);
    updateHover(target, p);
    pressed_ = target;
    if (target)
        focus_ = target;
    else
        focus_.reset();
    dispatchPointer(EventType::MouseDown, target, p);
}

void Stage::pointerMove(Point p) {
    pointer_ = p;
    auto target = hitTarget(p);
    updateHover(target, p);
    dispatchPointer(EventType::MouseMove, target, p);
}

void Stage::pointerUp(Point p) {
    pointer_ = p;
    pointerDown_ = false;
    auto target = hitTarget(p);
    updateHover(target, p);
    auto pressed = pressed_.lock();
    pressed_.reset();
    dispatchPointer(EventType::MouseUp, target, p);
    // A press and a release on different objects make no click.
    if (!target || target != pressed) return;
    dispatchPointer(EventType::Click, target, p);
    int64_t now = nowMs();
    if (target->doubleClickEnabled() && lastClick_.lock() == target &&
        now - lastClickTime_ <= DOUBLE_CLICK_MS) {
        // Forgetting the click makes a third quick click start a new pair rather than a second
        // double-click.
        lastClick_.reset();
        dispatchPointer(EventType::DoubleClick, target, p);
    } else {
        lastClick_ = target;
        lastClickTime_ = now;
    }
}

void Stage::pointerLeave() {
    updateHover(nullptr, pointer_);
}

void Stage::wheel(Point p, int delta) {
    dispatchPointer(EventType::MouseWheel, hitTarget(p), p, delta);
}

void Stage::dispatchKey(EventType type, uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl) {
    Event e;
    e.type = type;
    e.keyCode = keyCode;
    e.charCode = charCode;
    e.shiftKey = shift;
    e.ctrlKey = ctrl;
    auto f = focus_.lock();
    // Focus on an object that has left the stage is passed over, and the stage takes the key.
    if (f && f->stage() != this) f.reset();
    if (f)
        f->dispatchEvent(e);
    else
        dispatchEvent(e);
    // Editing follows the listeners, so one that prevents the default stops it.
    if (type != EventType::KeyDown || e.defaultPrevented) return;
    auto field = std::dynamic_pointer_cast<TextField>(f);
    if (!field || field->type() != TextField::Type::Input) return;
    if (keyCode == Key::BACKSPACE) field->deleteLastChar();
    if (keyCode == Key::ENTER && field->multiline()) field->insertTyped("\n");
}

void Stage::keyDown(uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl) {
    dispatchKey(EventType::KeyDown, keyCode, charCode, shift, ctrl);
}

void Stage::keyUp(uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl) {
    dispatchKey(EventType::KeyUp, keyCode, charCode, shift, ctrl);
}

void Stage::textInput(const std::string& utf8) {
    auto field = std::dynamic_pointer_cast<TextField>(focus_.lock());
    if (!field || field->type() != TextField::Type::Input || field->stage() != this) return;
    Event e;
    e.type = EventType::TextInput;
    e.text = utf8;
    field->dispatchEvent(e);
    // The text is read back from the event after dispatch, so a listener's change to it is what
    // gets typed.
    if (!e.defaultPrevented) field->insertTyped(e.text);
}

}  // namespace platform
