/*
 * Turns attribute text into numbers, matrices, colours, frame ranges, style declarations and
 * reference ids. Decimal values go through readNumber, which moves a cursor: parseNumber requires
 * it to reach the end of the text, parseNumberList calls it repeatedly, and parseTransform passes
 * each bracketed argument list to parseNumberList. One bad piece makes a number, list, transform
 * or colour fail as a whole, while the style and url readers return what they find. No mutable
 * state is shared, so calls can come in any order.
 */
#include "platform/art/art_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/services/text_util.h"

namespace platform::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Reads one number at s[i]; SVG lets numbers run together ("10-5").
std::optional<double> readNumber(std::string_view s, size_t& i) {
    size_t start = i;
    // from_chars does not accept a leading plus, so it is stepped over here.
    if (i < s.size() && s[i] == '+') ++i;
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (ec != std::errc() || ptr == s.data() + i) {
        // Puts the cursor back before a skipped plus, so the caller sees nothing consumed.
        i = start;
        return std::nullopt;
    }
    // from_chars also reads "inf" and "nan", which must not reach the geometry or the clamps.
    if (!std::isfinite(v)) return std::nullopt;
    i = static_cast<size_t>(ptr - s.data());
    return v;
}

void skipSeparators(std::string_view s, size_t& i) {
    while (i < s.size() && isSpace(s[i]))
        ++i;
    // At most one comma is taken, so in "1,,2" the second comma reaches readNumber and the list is
    // refused.
    if (i < s.size() && s[i] == ',') ++i;
    while (i < s.size() && isSpace(s[i]))
        ++i;
}

}  // namespace

// Returns a view into the caller's text, which must stay alive as long as the result is used.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<double> parseNumber(std::string_view s) {
    s = trim(s);
    size_t i = 0;
    auto v = readNumber(s, i);
    // Leftover text is a failure: "12abc" stops at index 2 of 5 and gives nothing.
    if (!v || i != s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseLength(std::string_view s) {
    s = trim(s);
    // A bare "px" keeps its letters and then fails as a number. "12 px" works, because parseNumber
    // trims again after the unit is cut.
    if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
    return parseNumber(s);
}

std::optional<int> parseInt(std::string_view s) {
    s = trim(s);
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "12.5" stops at the point and is refused, as is a value outside the range of int. Unlike
    // parseNumber, a leading plus is not accepted.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Empty or blank text gives an empty list, not a failure, so callers that need a certain count
// must check the size.
std::optional<std::vector<double>> parseNumberList(std::string_view s) {
    std::vector<double> out;
    size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    while (i < s.size()) {
        auto v = readNumber(s, i);
        if (!v) return std::nullopt;
        out.push_back(*v);
        skipSeparators(s, i);
    }
    return out;
}

std::optional<double> parseOpacity(std::string_view s) {
    s = trim(s);
    bool percent = !s.empty() && s.back() == '%';
    if (percent) s.remove_suffix(1);
    auto v = parseNumber(s);
    if (!v) return std::nullopt;
    // Out of range is corrected, not refused: "150%" becomes 1.5 and then 1, "-0.2" becomes 0.
    return std::clamp(percent ? *v / 100 : *v, 0.0, 1.0);
}

// Names are case-sensitive, and an unknown name or a wrong argument count refuses the whole list
// instead of skipping that entry. Blank text returns the default Matrix.
std::optional<Matrix> parseTransform(std::string_view s) {
    Matrix m;
    size_t i = 0;
    while (true) {
        while (i < s.size() && (isSpace(s[i]) || s[i] == ','))
            ++i;
        if (i >= s.size()) break;
        size_t nameStart = i;
        while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z')))
            ++i;
        std::string_view name = s.substr(nameStart, i - nameStart);
        while (i < s.size() && isSpace(s[i]))
            ++i;
        if (name.empty() || i >= s.size() || s[i] != '(') return std::nullopt;
        size_t close = s.find(')', i);
        if (close == std::string_view::npos) return std::nullopt;
        auto args = parseNumberList(s.substr(i + 1, close - i - 1));
        i = close + 1;
        if (!args) return std::nullopt;
        const std::vector<double>& a = *args;
        Matrix t;
        if (name == "matrix" && a.size() == 6) {
            t = {a[0], a[1], a[2], a[3], a[4], a[5]};
        } else if (name == "translate" && (a.size() == 1 || a.size() == 2)) {
            t = Matrix::translation(a[0], a.size() == 2 ? a[1] : 0);
        } else if (name == "scale" && (a.size() == 1 || a.size() == 2)) {
            // A single factor scales both axes, whereas a single translate argument above leaves y
            // at 0.
            t = Matrix::scaling(a[0], a.size() == 2 ? a[1] : a[0]);
        } else if (name == "rotate" && (a.size() == 1 || a.size() == 3)) {
            double r = a[0] * kPi / 180;
            Matrix rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            // The centre is moved to the origin, turned about and moved back, so rotate(90 10 10)
            // leaves the point (10, 10) where it is.
            if (a.size() == 3)
                t = Matrix::translation(a[1], a[2]) * rot * Matrix::translation(-a[1], -a[2]);
            else
                t = rot;
        } else if (name == "skewX" && a.size() == 1) {
            // The tangent sits in the third place, the share of y added to x: skewX(45) maps (0,
            // 10) to (10, 10).
            t = {1, 0, std::tan(a[0] * kPi / 180), 1, 0, 0};
        } else if (name == "skewY" && a.size() == 1) {
            t = {1, std::tan(a[0] * kPi / 180), 0, 1, 0, 0};
        } else {
            return std::nullopt;
        }
        // Later entries of the list apply first (closest to the content).
        m = m * t;
    }
    return m;
}

std::optional<uint32_t> parseColor(std::string_view s) {
    s = trim(s);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (!s.empty() && s[0] == '#') {
        uint32_t v = 0;
        for (char c : s.substr(1)) {
            if (hex(c) < 0) return std::nullopt;
            v = v * 16 + static_cast<uint32_t>(hex(c));
        }
        // Length is checked after the digits. A longer string may wrap the unsigned value, but it
        // is refused below anyway.
        if (s.size() == 7) return v;
        if (s.size() == 4) {
            uint32_t r = (v >> 8) & 0xF, g = (v >> 4) & 0xF, b = v & 0xF;
            // Multiplying by 17 doubles a hex digit: "#f80" gives 15, 8, 0, then 255, 136, 0, so
            // 0xFF8800.
            return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
        }
        return std::nullopt;
    }
    std::string l = toLower(s);
    if (l.rfind("rgb(", 0) == 0 && l.back() == ')') {
        std::string_view inner = std::string_view(l).substr(4, l.size() - 5);
        uint32_t out = 0;
        int n = 0;
        size_t i = 0;
        // The end position is included so that a trailing comma yields an empty part: "rgb(1,2,)"
        // fails on it, and so does "rgb()".
        while (i <= inner.size()) {
            size_t comma = inner.find(',', i);
            if (comma == std::string_view::npos) comma = inner.size();
            std::string_view part = trim(inner.substr(i, comma - i));
            bool percent = !part.empty() && part.back() == '%';
            if (percent) part.remove_suffix(1);
            auto v = parseNumber(part);
            if (!v) return std::nullopt;
            // Clamping keeps each channel within the eight bits it is shifted into. "50%" gives
            // 127.5, which rounds to 128.
            double c = std::clamp(percent ? *v * 255 / 100 : *v, 0.0, 255.0);
            out = out << 8 | static_cast<uint32_t>(std::lround(c));
            ++n;
            i = comma + 1;
        }
        if (n != 3) return std::nullopt;
        return out;
    }
    // Matched against the lowered text, so "Red" finds "red".
    static const std::pair<const char*, uint32_t> names[] = {
        {"black", 0x000000},  {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x008000},
        {"blue", 0x0000FF},   {"yellow", 0xFFFF00}, {"gray", 0x808080},   {"grey", 0x808080},
        {"silver", 0xC0C0C0}, {"maroon", 0x800000}, {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
        {"lime", 0x00FF00},   {"olive", 0x808000},  {"navy", 0x000080},   {"teal", 0x008080},
        {"aqua", 0x00FFFF},   {"orange", 0xFFA500},
    };
    for (auto& [n, v] : names)
        if (l == n) return v;
    return std::nullopt;
}

// Splits at the first dash. "5" gives (5, 5) and "3-7" gives (3, 7), while "-3" fails on its empty
// first half and "7-3" on its order.
std::optional<std::pair<int, int>> parseFrameRange(std::string_view s) {
    s = trim(s);
    size_t dash = s.find('-');
    auto a = parseInt(dash == std::string_view::npos ? s : s.substr(0, dash));
    auto b = dash == std::string_view::npos ? a : parseInt(s.substr(dash + 1));
    if (!a || !b || *a < 1 || *b < *a) return std::nullopt;
    return std::make_pair(*a, *b);
}

// Duplicates are kept in source order, leaving the caller to decide which one wins. Pieces without
// a colon or a name are dropped, but an empty value is kept.
std::vector<std::pair<std::string, std::string>> parseStyle(std::string_view s) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t semi = s.find(';', i);
        if (semi == std::string_view::npos) semi = s.size();
        std::string_view decl = s.substr(i, semi - i);
        i = semi + 1;
        // Only the first colon separates, so later ones stay part of the value.
        size_t colon = decl.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = trim(decl.substr(0, colon));
        std::string_view value = trim(decl.substr(colon + 1));
        if (!name.empty()) out.emplace_back(toLower(name), std::string(value));
    }
    return out;
}

std::string styleWithout(std::string_view style, const std::vector<std::string_view>& names) {
    std::string out;
    for (auto& [n, v] : parseStyle(style)) {
        // Parsed names are already lower case, so the names passed in must be too.
        if (std::find(names.begin(), names.end(), n) != names.end()) continue;
        if (!out.empty()) out += ';';
        // The text is rebuilt, not cut: dropping x from "Fill: Red; x: y" gives "fill:Red".
        out += n + ":" + v;
    }
    return out;
}

// The flag is only ever raised here, so the caller must set it to false first.
std::vector<std::string> urlReferences(std::string_view value, bool& external) {
    std::vector<std::string> out;
    // The lowered copy serves only to find "url(" in any case. Ids are cut from the original at
    // the same positions, so they keep their case.
    std::string l = toLower(value);
    size_t pos = 0;
    while ((pos = l.find("url(", pos)) != std::string::npos) {
        size_t close = l.find(')', pos);
        if (close == std::string::npos) {
            // An unclosed reference counts as external and ends the search, but ids found before
            // it are still returned.
            external = true;
            break;
        }
        std::string_view inner = trim(value.substr(pos + 4, close - pos - 4));
        if (inner.size() >= 2 && (inner.front() == '"' || inner.front() == '\'') &&
            inner.back() == inner.front())
            inner = trim(inner.substr(1, inner.size() - 2));
        // A lone "#" names no target and is treated as external too.
        if (inner.size() < 2 || inner[0] != '#')
            external = true;
        else
            out.emplace_back(inner.substr(1));
        pos = close + 1;
    }
    return out;
}

}  // namespace platform::art
