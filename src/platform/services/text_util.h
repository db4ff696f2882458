#pragma once

// Letter case for the game's texts, names and markup: the ASCII letters
// only. Every other byte, those of UTF-8 sequences included, passes
// unchanged, whatever the locale.

#include <string>
#include <string_view>

namespace platform {

char toLower(char c);
char toUpper(char c);
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// The text with `&`, `<` and `>` written as entities, so that it reads as
// plain text inside simple HTML.
std::string escapeHtml(std::string_view text);

}  // namespace platform
