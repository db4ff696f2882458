#pragma once

// What the loader reads from an art file: one template per class, from which
// the library builds fresh display objects. Vector leaves are shared between
// every instance; everything else is copied per instance.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/art/svg_vector.h"
#include "platform/display/clip.h"
#include "platform/display/text_field.h"

namespace platform::art {

struct ArtClass;

struct TextTemplate {
    TextFormat format;
    double boxWidth = 0, boxHeight = 0;
    std::string text;  // plain text, or HTML when html is set
    bool html = false;
    bool multiline = false, wordWrap = false, selectable = false, input = false;
    TextField::AutoSize autoSize = TextField::AutoSize::None;
    int maxChars = 0;
    std::string restrict;
    bool border = false, background = false;
    uint32_t borderColor = 0, backgroundColor = 0xFFFFFF;
};

struct ArtNode {
    enum class Kind { Group, Clip, Button, Text, Shape, Instance };
    enum class Mouse { Default, None, Self };
    struct Track {
        std::shared_ptr<ArtNode> node;
        int from = 1, to = 1;
        std::vector<Clip::Keyframe> keyframes;
    };

    Kind kind = Kind::Group;
    std::string name;
    Matrix matrix;
    double alpha = 1;
    bool visible = true;
    ColorTransform colorTransform;
    std::vector<GlowFilter> filters;
    Mouse mouse = Mouse::Default;

    std::vector<std::shared_ptr<ArtNode>> children;  // Group
    int totalFrames = 1;                             // Clip
    std::vector<FrameLabel> labels;
    std::vector<int> stopFrames;
    std::vector<Track> tracks;
    std::shared_ptr<ArtNode> up, over, down, hit;  // Button
    TextTemplate text;                             // Text
    std::shared_ptr<const SvgVector> source;       // Shape
    std::string className;                         // Instance: the class it shows
    std::shared_ptr<const ArtClass> cls;
    std::shared_ptr<ArtNode> mask;  // Group or Clip: its mask, kept as its top child
};

struct ArtClass {
    std::string name;
    std::filesystem::path file;
    int line = 0;
    std::shared_ptr<ArtNode> root;
};

}  // namespace platform::art
