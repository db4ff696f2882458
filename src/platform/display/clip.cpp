/*
 * Plays a timeline on top of a container. Jumps and frame events meet in enterFrame, which sets
 * the frame, lets applyTimeline place the children, applies stops and runs the scripts, in that
 * order. While the timeline itself adds or removes children, applying_ is set, so that
 * childRemoved can tell this from code taking a child away. advanceClips gathers the clips of a
 * subtree and then steps them one by one.
 */
#include "platform/display/clip.h"

#include <algorithm>

#include "platform/display/dispatch.h"
#include "platform/display/simple_button.h"

namespace platform {

void Clip::setTotalFrames(int n) {
    totalFrames_ = std::max(1, n);
    if (currentFrame_ > totalFrames_) currentFrame_ = totalFrames_;
}

void Clip::addLabel(std::string name, int frame) {
    // The frame is clamped to the length set so far, so setTotalFrames comes first: on a new clip
    // of one frame, a label for frame 5 would land on frame 1.
    labels_.push_back({std::move(name), std::clamp(frame, 1, totalFrames_)});
    // currentLabel relies on this order. Stable, so that of several labels on one frame the one
    // added last wins there.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
}

std::string Clip::currentLabel() const {
    std::string r;
    // No early exit: the last match stays. With labels on frames 1 and 10, frame 12 gives the one
    // on 10.
    for (auto& l : labels_)
        if (l.frame <= currentFrame_) r = l.name;
    return r;
}

std::string Clip::currentFrameLabel() const {
    std::string r;
    for (auto& l : labels_)
        if (l.frame == currentFrame_) r = l.name;
    return r;
}

int Clip::frameOf(std::string_view label) const {
    for (auto& l : labels_)
        if (l.name == label) return l.frame;
    return -1;
}

void Clip::play() {
    playing_ = true;
}
void Clip::stop() {
    playing_ = false;
}

void Clip::gotoAndPlay(int frame) {
    // Set before the frame is entered, so that a stop on that frame or a call in its script has
    // the last word.
    playing_ = true;
    enterFrame(std::clamp(frame, 1, totalFrames_), true);
}

void Clip::gotoAndStop(int frame) {
    playing_ = false;
    enterFrame(std::clamp(frame, 1, totalFrames_), true);
}

void Clip::gotoAndPlay(std::string_view label) {
    int f = frameOf(label);
    if (f < 0) {
        reportError("Clip.gotoAndPlay", "unknown frame label '" + std::string(label) + "' in " + name());
        return;
    }
    gotoAndPlay(f);
}

void Clip::gotoAndStop(std::string_view label) {
    int f = frameOf(label);
    if (f < 0) {
        reportError("Clip.gotoAndStop", "unknown frame label '" + std::string(label) + "' in " + name());
        return;
    }
    gotoAndStop(f);
}

void Clip::nextFrame() {
    // On the last frame this enters the same frame again, which stops the clip and runs its
    // scripts once more.
    gotoAndStop(std::min(currentFrame_ + 1, totalFrames_));
}
void Clip::prevFrame() {
    gotoAndStop(std::max(currentFrame_ - 1, 1));
}

void Clip::addStopFrame(int frame) {
    stopFrames_.push_back(frame);
    // The current frame was entered before the stop existed, so the stop is applied now. A script
    // added for the current frame, in contrast, waits for the next entry.
    if (frame == currentFrame_) playing_ = false;
}

void Clip::addFrameScript(int frame, std::function<void()> fn) {
    scripts_[frame].push_back(std::move(fn));
}

void Clip::addTimelineChild(TimelineChild c) {
    // applyTimeline scans the keyframes in order and takes the following entry as the tween's
    // target.
    std::sort(c.keyframes.begin(), c.keyframes.end(),
              [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    timeline_.push_back(std::move(c));
    applyTimeline();
}

void Clip::advanceFrame() {
    // A clip of one frame does not loop onto itself, so its scripts are not run at each frame
    // event.
    if (!playing_ || totalFrames_ <= 1) return;
    int next = currentFrame_ + 1;
    if (next > totalFrames_) next = 1;
    enterFrame(next, true);
}

void Clip::enterFrame(int frame, bool runScripts) {
    bool moved = frame != currentFrame_;
    currentFrame_ = frame;
    // Entering the current frame again leaves the children alone, but stops and scripts below
    // still apply.
    if (moved) {
        applyTimeline();
        invalidate();
    }
    if (std::find(stopFrames_.begin(), stopFrames_.end(), frame) != stopFrames_.end()) playing_ = false;
    if (!runScripts) return;
    auto it = scripts_.find(frame);
    if (it == scripts_.end()) return;
    // A copy, because a script may add another to this same frame and so move the vector being
    // walked. If a script jumps to another frame, that frame is entered completely before the rest
    // of these run.
    auto fns = it->second;
    for (auto& fn : fns)
        guarded("frame script", fn);
}

void Clip::applyTimeline() {
    // Keeps childRemoved from emptying the slots of children that leave only because their span
    // ended.
    applying_ = true;
    // Leave first, so that entering children find their place among those that stay.
    for (auto& t : timeline_) {
        if (!t.object) continue;
        bool present = currentFrame_ >= t.from && currentFrame_ <= t.to;
        if (!present && getChildIndex(t.object.get()) >= 0) removeChild(t.object.get());
    }
    // The index just above the last timeline child placed. With A and C present below a child X
    // added by code, B entering between them goes to index 1, giving A, B, C, X.
    int cursor = 0;
    for (auto& t : timeline_) {
        if (!t.object) continue;
        bool present = currentFrame_ >= t.from && currentFrame_ <= t.to;
        if (!present) continue;
        int at = getChildIndex(t.object.get());
        if (at >= 0) {
            cursor = at + 1;
        } else {
            addChildAt(t.object, cursor);
            ++cursor;
        }
        // Without keyframes the object keeps whatever transform and alpha code gave it; with them
        // both are set again at each frame change.
        if (t.keyframes.empty()) continue;
        // The last keyframe at or before this frame, tweened towards the next one.
        const Keyframe* k = &t.keyframes.front();
        // Stays null before the first keyframe, which is then held without tweening, and after the
        // last one.
        const Keyframe* next = nullptr;
        for (size_t i = 0; i < t.keyframes.size(); ++i) {
            if (t.keyframes[i].frame <= currentFrame_) {
                k = &t.keyframes[i];
                next = i + 1 < t.keyframes.size() ? &t.keyframes[i + 1] : nullptr;
            }
        }
        Matrix m = k->matrix;
        double a = k->alpha;
        if (k->tweenToNext && next && next->frame > k->frame && currentFrame_ > k->frame) {
            // For keyframes on 10 and 20, frame 15 gives u = 0.5, so tx from 0 to 100 becomes 50.
            // The matrix entries are interpolated one by one, not as rotation and scale.
            double u = double(currentFrame_ - k->frame) / double(next->frame - k->frame);
            auto lerp = [u](double p, double q) { return p + (q - p) * u; };
            m = {lerp(m.a, next->matrix.a), lerp(m.b, next->matrix.b),   lerp(m.c, next->matrix.c),
                 lerp(m.d, next->matrix.d), lerp(m.tx, next->matrix.tx), lerp(m.ty, next->matrix.ty)};
            a = lerp(a, next->alpha);
        }
        if (!(t.object->matrix() == m)) t.object->setMatrix(m);
        t.object->setAlpha(a);
    }
    applying_ = false;
}

void Clip::childRemoved(const DisplayObject* child) {
    if (applying_) return;
    // Code took a timeline child away: the timeline lets it go for good.
    for (auto& t : timeline_)
        if (t.object.get() == child) t.object = nullptr;
}

void Clip::replaceChild(const DisplayObject* old, DisplayObjectPtr replacement) {
    TimelineChild* slot = nullptr;
    for (auto& t : timeline_)
        if (t.object.get() == old) slot = &t;
    if (!slot) {
        Container::replaceChild(old, std::move(replacement));
        return;
    }
    int i = getChildIndex(old);
    // A timeline child outside its span is not in the container, so there is nothing to swap and
    // its slot stays as it is.
    if (i < 0 || !replacement) return;
    // The replacement keeps its own transform; later keyframes would move it
    // as they moved the original.
    replacement->setName(old->name());
    // Holds the old object while it is still used by its raw pointer, since the next line gives up
    // the slot's reference.
    auto keep = slot->object;
    slot->object = replacement;
    applying_ = true;
    // Inserting at i pushes the old child up to i + 1, and removing it then leaves the replacement
    // at i.
    addChildAt(replacement, i);
    removeChild(old);
    applying_ = false;
}

namespace {

// The clips in a subtree in drawing order. A container keeps the list of the
// clips below it for as long as nothing below it changes, so that a frame
// looks only into what changed rather than walking the whole stage.
void gatherClips(DisplayObject& o, std::vector<std::shared_ptr<Clip>>& out) {
    switch (o.kind()) {
        case DisplayKind::Button:
            // Only the look shown now is entered, so clips in a button's other looks stand still.
            if (auto& look = static_cast<SimpleButton&>(o).shownLook()) gatherClips(*look, out);
            return;
        case DisplayKind::Clip:
            out.push_back(std::static_pointer_cast<Clip>(o.shared_from_this()));
            [[fallthrough]];
        case DisplayKind::Container:
        case DisplayKind::Stage: {
            auto& c = static_cast<Container&>(o);
            auto& kept = c.clipsBelow();
            if (kept.valid && kept.revision == c.subtreeRevision()) {
                // The list holds weak pointers so that it does not keep clips alive; those that
                // are gone are skipped.
                for (auto& w : kept.clips)
                    if (auto clip = w.lock()) out.push_back(std::move(clip));
                return;
            }
            // Taken after a clip has added itself, so the kept list has only what lies below it.
            size_t from = out.size();
            for (auto& k : c.children())
                gatherClips(*k, out);
            kept.clips.assign(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
            kept.revision = c.subtreeRevision();
            kept.valid = true;
            return;
        }
        default:
            return;
    }
}

}  // namespace

void advanceClips(DisplayObject& root) {
    // Gathered in full before the first step, because scripts may change the tree. The shared
    // pointers keep each clip alive until its turn; clips added meanwhile start with the next
    // frame event.
    std::vector<std::shared_ptr<Clip>> clips;
    gatherClips(root, clips);
    for (auto& c : clips)
        c->advanceFrame();
}

}  // namespace platform
