/*
 * Holds the fixed vocabulary of art files: which tags draw, which only define resources, which are
 * refused, and which data attributes and inheritable properties are known. The functions are plain
 * lookups in constant tables, with no state that changes. Matching is exact and case-sensitive.
 * Besides yes or no answers, refusal() and hintFor() give the wording for error messages.
 */
#include "platform/art/art_names.h"

#include <algorithm>

#include "platform/art/art_values.h"

namespace platform::art {

namespace {

// A leaf's document carries the inheritable properties of the groups around
// it, as a browser would apply them.
// clang-format off
constexpr std::string_view kInheritable[] = {
    "clip-rule", "color", "color-interpolation", "color-interpolation-filters", "color-rendering",
    "direction", "fill", "fill-opacity", "fill-rule", "font", "font-family", "font-size",
    "font-size-adjust", "font-stretch", "font-style", "font-variant", "font-weight", "image-rendering",
    "letter-spacing", "marker", "marker-start", "marker-mid", "marker-end", "paint-order",
    "shape-rendering", "stroke", "stroke-dasharray", "stroke-dashoffset", "stroke-linecap",
    "stroke-linejoin", "stroke-miterlimit", "stroke-opacity", "stroke-width", "text-anchor",
    "text-rendering", "word-spacing", "writing-mode"};
// clang-format on

// clang-format off
constexpr std::string_view kDataNames[] = {
    "data-name", "data-kind", "data-frames", "data-labels", "data-stop", "data-span", "data-key",
    "data-tween", "data-state", "data-ct", "data-glow", "data-mouse", "data-visible", "data-box",
    "data-multiline", "data-wordwrap", "data-autosize", "data-html", "data-selectable", "data-input",
    "data-maxchars", "data-restrict", "data-leading", "data-border", "data-background"};
// clang-format on

constexpr std::string_view kKindData[] = {"data-kind"};
// Each list is complete in itself, so data-kind is repeated in it. A name added to one of them
// must also go into kDataNames, or isKnownData() will not recognise it.
constexpr std::string_view kClipData[] = {"data-kind", "data-frames", "data-labels", "data-stop"};
constexpr std::string_view kTextData[] = {
    "data-kind",    "data-box",        "data-multiline", "data-wordwrap", "data-autosize",
    "data-html",    "data-selectable", "data-input",     "data-maxchars", "data-restrict",
    "data-leading", "data-border",     "data-background"};

}  // namespace

bool oneOf(std::string_view s, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
// substr() stops at the end of s, so a text shorter than the prefix simply compares unequal: "da"
// against "data-" is false. An empty prefix matches everything.
bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}
// True for an empty string as well.
bool isWhitespace(std::string_view s) {
    return trim(s).empty();
}

bool isDrawingTag(std::string_view t) {
    return oneOf(t, {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"});
}
bool isResourceTag(std::string_view t) {
    return oneOf(t, {"defs", "symbol", "linearGradient", "radialGradient", "clipPath", "mask", "pattern",
                     "filter", "marker", "title", "desc", "metadata"});
}
// Goes by the colon alone, without looking up the namespace: rdf:RDF is foreign, and so would be
// svg:rect.
bool isForeign(std::string_view t) {
    return t.find(':') != std::string_view::npos;
}

// Gives the reason a tag is refused, or nullptr when this list has nothing against it, so test the
// result before using it as text. A nullptr does not say that the tag is known. The texts are
// literals and need no freeing.
const char* refusal(std::string_view t) {
    if (t == "image" || t == "feImage") return "embedded images are not supported; draw it as vectors";
    if (oneOf(t, {"script", "foreignObject", "iframe", "video", "audio", "canvas", "handler"}))
        return "this element is not allowed in art files";
    if (t == "style") return "style sheets are not read; write styles as attributes or style=\"...\"";
    if (oneOf(t, {"a", "switch", "view", "cursor", "font", "font-face", "font-face-src", "font-face-uri",
                  "tref", "altGlyph", "discard"}))
        return "this element is not supported in art files";
    if (oneOf(t, {"animate", "animateMotion", "animateTransform", "animateColor", "set"}))
        return "SVG animation is not read; use a clip's timeline (data-kind=\"clip\")";
    return nullptr;
}

// The span views a constant table and stays valid for the whole run. The shorthands font and
// marker stand beside their long forms. opacity is not listed, because CSS does not inherit it: a
// group's opacity applies once to the group as a whole.
std::span<const std::string_view> inheritableProperties() {
    return kInheritable;
}
bool isKnownData(std::string_view name) {
    return std::find(std::begin(kDataNames), std::end(kDataNames), name) != std::end(kDataNames);
}
std::span<const std::string_view> kindData() {
    return kKindData;
}
std::span<const std::string_view> clipData() {
    return kClipData;
}
std::span<const std::string_view> textData() {
    return kTextData;
}

// Says where a known attribute belongs, for use when it stands in the wrong place. The specific
// names are tested first and the text field list last. A name with no advice, such as data-mouse,
// gives an empty string, which the caller has to allow for.
std::string hintFor(std::string_view data) {
    if (data == "data-key" || data == "data-tween")
        return "it belongs on an instance directly inside a span (<g data-span>) of a clip";
    if (data == "data-state") return "it belongs on a direct child of a button";
    if (data == "data-span") return "a span is a <g> directly inside a clip";
    if (data == "data-frames" || data == "data-labels" || data == "data-stop")
        return "it belongs on a clip (data-kind=\"clip\" or a class symbol)";
    if (data == "data-name" || data == "data-ct" || data == "data-glow" || data == "data-visible")
        return "it belongs on an instance, not on a class symbol";
    if (std::find(std::begin(kTextData), std::end(kTextData), data) != std::end(kTextData))
        return "it belongs on a text field (<text>)";
    return "";
}

}  // namespace platform::art
