#pragma once

// Readers for the attribute values of art files: numbers, lists, transforms,
// colours, inline styles and references. Each returns nothing for a value it
// cannot read whole, so that the loader can say which attribute is wrong.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/geom.h"

namespace platform::art {

std::string_view trim(std::string_view s);

// A plain number ("12", "-0.5", "1e3"), nothing else around it.
std::optional<double> parseNumber(std::string_view s);
// A number with an optional "px" unit.
std::optional<double> parseLength(std::string_view s);
// A whole number.
std::optional<int> parseInt(std::string_view s);
// Numbers separated by spaces and/or commas.
std::optional<std::vector<double>> parseNumberList(std::string_view s);
// An opacity: a number or a percentage, clamped to 0..1.
std::optional<double> parseOpacity(std::string_view s);
// An SVG transform list: matrix, translate, scale, rotate, skewX, skewY.
std::optional<Matrix> parseTransform(std::string_view s);
// "#rgb", "#rrggbb", "rgb(r, g, b)" or a basic colour name, as 0xRRGGBB.
std::optional<uint32_t> parseColor(std::string_view s);
// "a-b" or "a" as a frame range (1-based, a <= b).
std::optional<std::pair<int, int>> parseFrameRange(std::string_view s);

// Declarations of an inline style attribute, in order ("fill: red; x: y").
std::vector<std::pair<std::string, std::string>> parseStyle(std::string_view s);
// The style text again, without the named properties.
std::string styleWithout(std::string_view style, const std::vector<std::string_view>& names);

// Targets of every url(...) in a value. `external` is set when one of them
// does not point to "#id" inside the document.
std::vector<std::string> urlReferences(std::string_view value, bool& external);

}  // namespace platform::art
