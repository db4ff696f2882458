#pragma once

// A clip's timeline: its frame count, labels and stops, the spans that say
// on which frames their content shows, and the keyed instances that move
// from keyframe to keyframe. One reader per clip (clips nest).

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/art/art_object_reader.h"
#include "platform/art/art_template.h"

namespace platform::art {

class ArtDocument;

class ArtClipReader {
public:
    ArtClipReader(const ArtDocument& doc, ArtObjectReader& objects) : doc_(doc), objects_(objects) {}

    void read(pugi::xml_node n, ArtNode& out);

private:
    struct Occurrence {
        ArtItem item;
        int from, to;
    };
    using Track = std::vector<Occurrence>;

    std::optional<int> readFrameCount(pugi::xml_node n) const;
    std::vector<FrameLabel> readLabels(pugi::xml_node n);
    std::vector<int> readStops(pugi::xml_node n);
    bool readSpan(pugi::xml_node c, std::vector<ArtItem>& items);
    void checkSpan(pugi::xml_node c, std::pair<int, int> range) const;
    void add(ArtItem item, int from, int to);
    void checkLength(pugi::xml_node n, int total) const;
    ArtNode::Track buildTrack(Track& occs, int total) const;
    void checkKeyframe(const Track& occs, size_t i) const;

    const ArtDocument& doc_;
    ArtObjectReader& objects_;
    int last_ = 1;               // the last frame that anything names
    std::vector<Track> tracks_;  // in depth order: first appearance in the document
    std::map<std::string, size_t> byKey_;
    std::vector<std::pair<pugi::xml_node, int>> spanEnds_;
};

}  // namespace platform::art
