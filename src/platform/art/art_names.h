#pragma once

// The element and attribute names the art loader knows, and what it says
// about the ones it refuses.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace platform::art {

inline constexpr const char* kSvgNs = "http://www.w3.org/2000/svg";
inline constexpr const char* kXlinkNs = "http://www.w3.org/1999/xlink";

bool oneOf(std::string_view s, std::initializer_list<std::string_view> list);
bool startsWith(std::string_view s, std::string_view p);
bool isWhitespace(std::string_view s);

bool isDrawingTag(std::string_view t);
// Elements that draw nothing where they stand: definitions and notes.
bool isResourceTag(std::string_view t);
// Inkscape and other editors add elements in their own namespaces.
bool isForeign(std::string_view t);
// Why the loader refuses this element anywhere in a file; nullptr if it does not.
const char* refusal(std::string_view t);

// Presentation properties that SVG inherits down the tree.
std::span<const std::string_view> inheritableProperties();
// Every data- attribute of the conventions.
bool isKnownData(std::string_view name);
// The data- attributes that some kinds of object take besides the common ones.
std::span<const std::string_view> kindData();
std::span<const std::string_view> clipData();
std::span<const std::string_view> textData();
// Where a data- attribute that is out of place belongs ("" when there is no hint).
std::string hintFor(std::string_view data);

}  // namespace platform::art
