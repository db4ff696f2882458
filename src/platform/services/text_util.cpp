/*
 * Letter case changes by byte arithmetic, and everything that ignores case rests on the
 * single-character toLower. The string forms copy their input and convert the copy, while the
 * comparisons fold pairs of characters as they go and build no strings.
 */
#include "platform/services/text_util.h"

#include <algorithm>

namespace platform {

char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char toUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string toLower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        c = toLower(c);
    return out;
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        c = toUpper(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // With equal lengths, a prefix match covers the whole string.
    return a.size() == b.size() && startsWithNoCase(a, b);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test must come first: std::equal reads as many characters of text as prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return toLower(p) == toLower(t); });
}

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so an ampersand just written is not escaped again: "a<b" gives
    // "a&lt;b".
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace platform
