/*
 * Turns the children of a clip element into tracks on a numbered frame timeline. Labels, stops and
 * spans raise last_, the highest frame named so far, which is the clip's length when data-frames
 * is absent and is checked against it otherwise. Items that share a key gather in one track; once
 * the length is known each track is sorted, checked and given keyframes if anything in it changes.
 * The members fill up during read and are not reset, so a reader serves one clip only.
 */
#include "platform/art/art_clip_reader.h"

#include <algorithm>
#include <sstream>

#include "platform/art/art_document.h"
#include "platform/art/art_names.h"
#include "platform/art/art_values.h"

namespace platform::art {

void ArtClipReader::read(pugi::xml_node n, ArtNode& out) {
    std::optional<int> frames = readFrameCount(n);
    std::vector<FrameLabel> labels = readLabels(n);
    std::vector<int> stops = readStops(n);
    auto span = [this](pugi::xml_node c, std::vector<ArtItem>& items) { return readSpan(c, items); };
    for (auto& item : objects_.parseContent(n, {}, span)) {
        // Read before the call: item is moved from among the same arguments, whose order of
        // evaluation is not fixed.
        int from = item.from, to = item.to;
        add(std::move(item), from, to);
    }
    // Must follow the content, since spans raise last_ too. Without data-frames, a label on frame
    // 5 and a span 1-12 give 12 frames; a clip that names nothing has one, because last_ starts at
    // 1.
    int total = frames ? *frames : last_;
    checkLength(n, total);
    out.totalFrames = total;
    out.labels = std::move(labels);
    out.stopFrames = std::move(stops);
    for (auto& occs : tracks_)
        out.tracks.push_back(buildTrack(occs, total));
}

// An absent attribute is fine and leaves the length to last_; one that is present but not a whole
// number of at least 1 stops the load.
std::optional<int> ArtClipReader::readFrameCount(pugi::xml_node n) const {
    auto a = n.attribute("data-frames");
    if (!a) return std::nullopt;
    auto frames = parseInt(a.value());
    if (!frames || *frames < 1)
        doc_.fail(n, std::string("data-frames must be a frame count, not \"") + a.value() + "\"");
    return frames;
}

std::vector<FrameLabel> ArtClipReader::readLabels(pugi::xml_node n) {
    std::vector<FrameLabel> labels;
    auto a = n.attribute("data-labels");
    if (!a) return labels;
    std::istringstream words(a.value());
    std::string w;
    while (words >> w) {
        // Splitting at the last colon lets a name hold colons itself: "a:b:3" is the label "a:b"
        // on frame 3. A word with no colon or with an empty name is refused below.
        size_t colon = w.rfind(':');
        auto f = colon == std::string::npos ? std::nullopt : parseInt(w.substr(colon + 1));
        if (!f || colon == 0 || *f < 1)
            doc_.fail(n, "data-labels is \"name:frame name:frame ...\"; \"" + w + "\" is not");
        std::string name = w.substr(0, colon);
        for (auto& l : labels)
            if (l.name == name) doc_.fail(n, "the label \"" + name + "\" is given twice");
        labels.push_back({name, *f});
        // There is no upper limit yet, because the length may itself come from this frame;
        // checkLength compares them later.
        last_ = std::max(last_, *f);
    }
    return labels;
}

std::vector<int> ArtClipReader::readStops(pugi::xml_node n) {
    std::vector<int> stops;
    auto a = n.attribute("data-stop");
    if (!a) return stops;
    auto v = parseNumberList(a.value());
    if (!v || v->empty())
        doc_.fail(n, std::string("data-stop lists frame numbers, not \"") + a.value() + "\"");
    for (double f : *v) {
        // The list is parsed as doubles, so a fraction shows up as a difference after the cast:
        // 2.5 becomes 2 and is refused. Order and repeats are kept as written.
        if (f < 1 || f != static_cast<int>(f))
            doc_.fail(n, std::string("data-stop lists frame numbers, not \"") + a.value() + "\"");
        stops.push_back(static_cast<int>(f));
        last_ = std::max(last_, static_cast<int>(f));
    }
    return stops;
}

// A span (<g data-span="from-to">) directly inside the clip; false for any
// other child, which the content reader reads as usual.
bool ArtClipReader::readSpan(pugi::xml_node c, std::vector<ArtItem>& items) {
    if (!c.attribute("data-span")) return false;
    if (std::string_view(c.name()) != "g") doc_.fail(c, "a span (data-span) must be a <g>");
    auto range = parseFrameRange(c.attribute("data-span").value());
    if (!range)
        doc_.fail(c, std::string("data-span is a frame or a range \"from-to\", not \"") +
                         c.attribute("data-span").value() + "\"");
    checkSpan(c, *range);
    // No span callback goes with this call, so readSpan does not handle a data-span nested inside
    // a span. Each item takes the range of the group, which itself leaves no node behind.
    for (auto& item : objects_.parseContent(c, {true, false})) {
        item.from = range->first;
        item.to = range->second;
        items.push_back(std::move(item));
    }
    // Kept with its element so that checkLength can point at the very span that is too long.
    spanEnds_.emplace_back(c, range->second);
    last_ = std::max(last_, range->second);
    return true;
}

// The items are lifted out of the group, so a transform, opacity or data- attribute on it would be
// lost without notice; it is refused instead.
void ArtClipReader::checkSpan(pugi::xml_node c, std::pair<int, int> range) const {
    for (auto a : c.attributes()) {
        std::string_view an = a.name();
        if (startsWith(an, "data-") && an != "data-span")
            doc_.fail(c, std::string(an) +
                             " does not apply to a span; a span only says on which frames its "
                             "content shows (put it on the content)");
    }
    for (const char* a : {"transform", "opacity", "clip-path", "mask", "filter"})
        if (ArtDocument::prop(c, a))
            doc_.fail(c, std::string(a) + " does not apply to a span; put it on the content of the span");
    // A browser knows nothing of data-span, so the file's own display has to reproduce frame 1: a
    // span 5-8 needs display none, a span 1-4 must not have it.
    auto d = ArtDocument::prop(c, "display");
    bool hidden = d && trim(*d) == "none";
    if (range.first > 1 && !hidden)
        doc_.fail(c, "the span " + std::string(c.attribute("data-span").value()) +
                         " would show in a browser preview; give it display=\"none\"");
    if (range.first == 1 && hidden)
        doc_.fail(c, "the span with frame 1 is what a browser shows; remove its display=\"none\"");
}

// Occurrences of one key make one track; every other item is a track of its own.
void ArtClipReader::add(ArtItem item, int from, int to) {
    // byKey_ holds indexes, not pointers, because tracks_ may move its elements as it grows. A
    // repeated key joins the track made at its first appearance and so keeps that depth.
    if (!item.key.empty()) {
        auto it = byKey_.find(item.key);
        if (it != byKey_.end()) {
            tracks_[it->second].push_back({std::move(item), from, to});
            return;
        }
        // Taken before the push below, when the size is still the index the new track will get.
        byKey_[item.key] = tracks_.size();
    }
    tracks_.push_back({{std::move(item), from, to}});
}

// Can fail only when data-frames is given, as the total is last_ otherwise. If no span runs past
// the end, what raised last_ must be a label or a stop.
void ArtClipReader::checkLength(pugi::xml_node n, int total) const {
    if (last_ <= total) return;
    for (auto& [c, end] : spanEnds_)
        if (end > total) doc_.fail(c, "the span goes past the clip's " + std::to_string(total) + " frames");
    doc_.fail(n, "a label or stop lies past the clip's " + std::to_string(total) + " frames");
}

// Needs at least one occurrence, which add ensures by creating each track with one. The ranges in
// occs are changed in place, so the final total must be known.
ArtNode::Track ArtClipReader::buildTrack(Track& occs, int total) const {
    // A negative end means the item stays until the clip's last frame.
    for (auto& o : occs)
        if (o.to < 0) o.to = total;
    // Spans may stand in the file in any order, while checkKeyframe compares neighbours in time.
    std::stable_sort(occs.begin(), occs.end(),
                     [](const Occurrence& a, const Occurrence& b) { return a.from < b.from; });
    const Occurrence& first = occs.front();
    ArtNode::Track t;
    t.node = first.item.node;
    t.from = first.from;
    t.to = occs.back().to;
    // Comparing with the first occurrence is enough: if all equal it, nothing changes. Ranges 1-4
    // and 5-8 with the same matrix and alpha become one track 1-8 without keyframes.
    bool moves = false;
    for (size_t i = 1; i < occs.size(); ++i) {
        checkKeyframe(occs, i);
        const ArtNode& a = *first.item.node;
        const ArtNode& b = *occs[i].item.node;
        if (!(a.matrix == b.matrix) || a.alpha != b.alpha) moves = true;
    }
    for (auto& o : occs)
        if (o.item.tween) moves = true;
    // Also refuses a tween on an item that occurs once, since it is then the last as well.
    if (occs.back().item.tween)
        doc_.fail(occs.back().item.element, "data-tween on the last keyframe of key \"" +
                                                occs.back().item.key + "\" has nothing to move towards");
    if (moves)
        for (auto& o : occs)
            t.keyframes.push_back({o.from, o.item.node->matrix, o.item.node->alpha, o.item.tween});
    return t;
}

// A keyed instance stays on one unbroken range of frames and is the same
// instance on each of them.
void ArtClipReader::checkKeyframe(const Track& occs, size_t i) const {
    // Expects occs sorted by start and open ends already filled in. After a range 1-4, a start on
    // 4 is a frame used twice and a start on 7 reports frames 5-6 as missing; only a start on 5
    // passes.
    const Occurrence& first = occs.front();
    const Occurrence& o = occs[i];
    const ArtNode& a = *first.item.node;
    const ArtNode& b = *o.item.node;
    if (o.from <= occs[i - 1].to)
        doc_.fail(o.item.element,
                  "key \"" + o.item.key + "\" is on frame " + std::to_string(o.from) + " twice");
    if (o.from != occs[i - 1].to + 1) {
        int a0 = occs[i - 1].to + 1, a1 = o.from - 1;
        std::string gap = a0 == a1 ? "frame " + std::to_string(a0)
                                   : "frames " + std::to_string(a0) + "-" + std::to_string(a1);
        doc_.fail(o.item.element, "key \"" + o.item.key + "\" is missing on " + gap +
                                      "; a keyed instance stays on one unbroken range of frames");
    }
    // Matrix and alpha may differ, as they are what keyframes record. Kind, name, class and
    // element must match, because the track keeps only the first occurrence's node.
    if (a.kind != b.kind || a.name != b.name || a.className != b.className ||
        std::string_view(first.item.element.name()) != o.item.element.name())
        doc_.fail(o.item.element, "key \"" + o.item.key + "\" is another instance here than on frame " +
                                      std::to_string(first.from) + " (same element, name and class needed)");
}

}  // namespace platform::art
