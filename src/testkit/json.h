#pragma once

// Small JSON writers for the driver's answers.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

inline std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same double.
inline std::string jsonNumber(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "null";
}

inline std::string jsonList(const std::vector<std::string>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + jsonText(list[i]);
    return out + "]";
}

// Items that are already JSON, joined as a list.
inline std::string jsonRawList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + items[i];
    return out + "]";
}

inline std::string jsonBool(bool b) {
    return b ? "true" : "false";
}

inline std::string jsonOptional(const std::optional<std::string>& s) {
    return s ? jsonText(*s) : "null";
}

}  // namespace testkit
