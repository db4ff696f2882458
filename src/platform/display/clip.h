#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/container.h"

namespace platform {

struct FrameLabel {
    std::string name;
    int frame = 1;  // 1-based
};

// A container with a timeline. Frames are 1-based. While playing it moves one
// frame per frame event and loops at the end, unless a frame carries a stop.
// Timeline children appear on the frames of their span; children added by code
// are never removed by the timeline and sit above the timeline's children.
class Clip : public Container {
public:
    struct Keyframe {
        int frame = 1;
        Matrix matrix;
        double alpha = 1;
        bool tweenToNext = false;  // interpolate linearly towards the next keyframe
    };
    struct TimelineChild {
        DisplayObjectPtr object;
        int from = 1, to = 1;             // frames on which it is present
        std::vector<Keyframe> keyframes;  // optional per-frame transforms, sorted
    };

    DisplayKind kind() const override { return DisplayKind::Clip; }

    int totalFrames() const { return totalFrames_; }
    void setTotalFrames(int n);
    int currentFrame() const { return currentFrame_; }
    bool isPlaying() const { return playing_; }

    const std::vector<FrameLabel>& labels() const { return labels_; }
    void addLabel(std::string name, int frame);
    // Most recent label at or before the current frame ("" when none).
    std::string currentLabel() const;
    // Label on exactly the current frame ("" when none).
    std::string currentFrameLabel() const;
    int frameOf(std::string_view label) const;  // -1 when absent

    void play();
    void stop();
    // Unknown labels are reported and leave the clip where it is.
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void nextFrame();
    void prevFrame();

    // A stop action on a frame: entering it stops the clip.
    void addStopFrame(int frame);
    // Code run each time the frame is entered (after stop actions are applied).
    void addFrameScript(int frame, std::function<void()> fn);

    // Timeline content, in depth order (first is at the bottom).
    void addTimelineChild(TimelineChild c);
    const std::vector<TimelineChild>& timelineChildren() const { return timeline_; }

    // One frame event's step; the runtime calls it on playing clips.
    void advanceFrame();

    void replaceChild(const DisplayObject* old, DisplayObjectPtr replacement) override;

protected:
    void childRemoved(const DisplayObject* child) override;

private:
    void enterFrame(int frame, bool runScripts);
    void applyTimeline();

    int totalFrames_ = 1;
    int currentFrame_ = 1;
    bool playing_ = true;
    std::vector<FrameLabel> labels_;
    std::vector<int> stopFrames_;
    std::map<int, std::vector<std::function<void()>>> scripts_;
    std::vector<TimelineChild> timeline_;
    bool applying_ = false;
};

using ClipPtr = std::shared_ptr<Clip>;

// Depth-first, in drawing order: advances every playing clip in the subtree.
void advanceClips(DisplayObject& root);

}  // namespace platform
