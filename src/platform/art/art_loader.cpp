#include "platform/art/art_loader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>

#include "platform/art/art_library.h"
#include "platform/art/art_values.h"

namespace platform {

using art::ArtClass;
using art::ArtNode;
namespace fs = std::filesystem;

namespace {

const char* const kSvgNs = "http://www.w3.org/2000/svg";
const char* const kXlinkNs = "http://www.w3.org/1999/xlink";

bool oneOf(std::string_view s, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

bool isDrawingTag(std::string_view t) {
    return oneOf(t, {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"});
}
// Elements that draw nothing where they stand: definitions and notes.
bool isResourceTag(std::string_view t) {
    return oneOf(t, {"defs", "symbol", "linearGradient", "radialGradient", "clipPath", "mask", "pattern",
                     "filter", "marker", "title", "desc", "metadata"});
}
// Inkscape and other editors add elements in their own namespaces.
bool isForeign(std::string_view t) {
    return t.find(':') != std::string_view::npos;
}

// What the loader refuses anywhere in a file, with the reason.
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

// Presentation properties that SVG inherits down the tree. A leaf's document
// carries those of the groups around it, as a browser would apply them.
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
constexpr std::string_view kClipData[] = {"data-kind", "data-frames", "data-labels", "data-stop"};
constexpr std::string_view kTextData[] = {
    "data-kind",    "data-box",        "data-multiline", "data-wordwrap", "data-autosize",
    "data-html",    "data-selectable", "data-input",     "data-maxchars", "data-restrict",
    "data-leading", "data-border",     "data-background"};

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

bool isWhitespace(std::string_view s) {
    return art::trim(s).empty();
}

struct Where {
    bool span = false;   // directly inside a span of a clip
    bool state = false;  // a look of a button
};

struct Item {
    std::shared_ptr<ArtNode> node;
    pugi::xml_node element;
    std::string key;
    bool tween = false;
    int from = 1, to = -1;  // frames, in a clip; -1: to the last frame
};

struct TextStyle {
    bool bold = false, italic = false, underline = false;
    std::optional<uint32_t> color;
    std::optional<double> size;
    std::string face;
};

struct TextRun {
    std::string text;
    TextStyle style;
};

std::string escapeHtml(std::string_view s) {
    std::string out;
    for (char c : s) {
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

std::string formatNumber(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

class FileReader {
public:
    explicit FileReader(fs::path file) : file_(std::move(file)) {}

    std::vector<std::shared_ptr<ArtClass>> run() {
        readFile();
        parseXml();
        auto root = doc_.document_element();
        checkRoot(root);
        scan(doc_, 0);
        checkReferences(root);
        collectSymbols(root);
        for (auto& [name, cls] : classes_) {
            currentSymbol_ = symbolNodes_.at(name);
            currentClass_ = name;
            cls->root = parseSymbol(currentSymbol_);
        }
        link();
        std::vector<std::shared_ptr<ArtClass>> out;
        for (auto& name : classOrder_)
            out.push_back(classes_.at(name));
        return out;
    }

private:
    // ---- errors ------------------------------------------------------------

    int lineOf(pugi::xml_node n) const {
        ptrdiff_t off = n ? n.offset_debug() : -1;
        if (off < 0) return 0;
        return lineAt(static_cast<size_t>(off));
    }
    int lineAt(size_t offset) const {
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        return static_cast<int>(it - lineStarts_.begin());
    }
    static std::string describe(pugi::xml_node n) {
        while (n && n.type() != pugi::node_element)
            n = n.parent();
        if (!n) return "";
        std::string d = std::string("<") + n.name();
        // The attribute that best tells a designer which element it is.
        for (const char* a : {"data-name", "id", "data-key", "data-state", "data-span"})
            if (auto v = n.attribute(a)) return d + " " + a + "=\"" + v.value() + "\">";
        return d + ">";
    }
    [[noreturn]] void fail(pugi::xml_node n, const std::string& reason) const {
        throw ArtError(file_, lineOf(n), describe(n), reason);
    }
    [[noreturn]] void failFile(const std::string& reason, int line = 0) const {
        throw ArtError(file_, line, "", reason);
    }

    // ---- reading -------------------------------------------------------------

    void readFile() {
        std::error_code ec;
        if (!fs::is_regular_file(file_, ec)) failFile("cannot read the file (missing or not a file)");
        auto size = fs::file_size(file_, ec);
        if (ec) failFile("cannot read the file");
        if (size > ArtLoader::MAX_FILE_BYTES) failFile("the file is larger than 16 MiB");
        std::ifstream in(file_, std::ios::binary);
        if (!in) failFile("cannot read the file");
        buffer_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (buffer_.size() > ArtLoader::MAX_FILE_BYTES) failFile("the file is larger than 16 MiB");
        lineStarts_.push_back(0);
        for (size_t i = 0; i < buffer_.size(); ++i)
            if (buffer_[i] == '\n') lineStarts_.push_back(i + 1);
    }

    void parseXml() {
        // Whitespace text is kept so that "<tspan>a</tspan> <tspan>b</tspan>"
        // keeps its space; DOCTYPEs are parsed only to be refused. pugixml
        // never expands entities other than the predefined ones.
        unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype;
        auto r = doc_.load_buffer(buffer_.data(), buffer_.size(), flags, pugi::encoding_utf8);
        if (!r)
            failFile(std::string("malformed XML: ") + r.description(),
                     r.offset >= 0 ? lineAt(static_cast<size_t>(r.offset)) : 0);
    }

    void checkRoot(pugi::xml_node root) {
        if (!root || std::string_view(root.name()) != "svg") fail(root, "the root element must be <svg>");
        if (std::string_view(root.attribute("xmlns").value()) != kSvgNs)
            fail(root, std::string("the root needs xmlns=\"") + kSvgNs + "\"");
        auto w = art::parseLength(root.attribute("width").value());
        auto h = art::parseLength(root.attribute("height").value());
        if (!w || !h) {
            auto vb = art::parseNumberList(root.attribute("viewBox").value());
            if (!vb || vb->size() != 4) fail(root, "the root needs a width and height in px (or a viewBox)");
            w = (*vb)[2];
            h = (*vb)[3];
        }
        if (*w <= 0 || *h <= 0) fail(root, "the root's size must be positive");
        viewWidth_ = *w;
        viewHeight_ = *h;
    }

    // Whole-file checks: depth, refused elements, ids, known conventions.
    void scan(pugi::xml_node n, int depth) {
        for (auto c : n.children()) {
            if (c.type() == pugi::node_doctype) fail(c, "a DOCTYPE is not allowed in art files");
            if (c.type() != pugi::node_element) continue;
            if (depth >= ArtLoader::MAX_DEPTH) fail(c, "elements nest deeper than 64 levels");
            std::string_view tag = c.name();
            if (const char* why = refusal(tag)) fail(c, why);
            if (auto id = c.attribute("id")) {
                std::string v = id.value();
                if (v.empty()) fail(c, "an empty id");
                if (!ids_.emplace(v, c).second)
                    fail(c, "id \"" + v + "\" is used twice (first on line " +
                                std::to_string(lineOf(ids_[v])) + ")");
            }
            for (auto a : c.attributes()) {
                std::string_view an = a.name();
                if (startsWith(an, "data-") &&
                    std::find(std::begin(kDataNames), std::end(kDataNames), an) == std::end(kDataNames))
                    fail(c, "unknown convention " + std::string(an));
            }
            scan(c, depth + 1);
        }
    }

    // Every href and url() must name an element of this file.
    void checkReferences(pugi::xml_node n) {
        for (auto a : n.attributes()) {
            std::string_view an = a.name(), v = a.value();
            if (startsWith(an, "data-")) continue;
            if (an == "href" || an == "xlink:href") {
                if (v.size() < 2 || v[0] != '#')
                    fail(n,
                         std::string(an) + "=\"" + std::string(v) + "\" points outside the file (only #id)");
                if (!ids_.count(std::string(v.substr(1))))
                    fail(n,
                         std::string(an) + "=\"" + std::string(v) + "\" points to no element of this file");
                continue;
            }
            bool external = false;
            for (auto& id : art::urlReferences(v, external))
                if (!ids_.count(id)) fail(n, "url(#" + id + ") points to no element of this file");
            if (external) fail(n, std::string(an) + " points outside the file (only url(#id))");
        }
        for (auto c : n.children())
            if (c.type() == pugi::node_element) checkReferences(c);
    }

    pugi::xml_node target(pugi::xml_node n) const {
        const char* v = n.attribute("href") ? n.attribute("href").value() : n.attribute("xlink:href").value();
        if (!v[0]) return {};
        auto it = ids_.find(v + 1);
        return it == ids_.end() ? pugi::xml_node() : it->second;
    }
    static bool isSymbol(pugi::xml_node n) { return n && std::string_view(n.name()) == "symbol"; }

    void collectSymbols(pugi::xml_node n) {
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (isSymbol(c)) {
                std::string id = c.attribute("id").value();
                if (id.empty()) fail(c, "a class symbol needs an id (its class name)");
                auto cls = std::make_shared<ArtClass>();
                cls->name = id;
                cls->file = file_;
                cls->line = lineOf(c);
                classes_[id] = cls;
                symbolNodes_[id] = c;
                classOrder_.push_back(id);
            }
            collectSymbols(c);
        }
    }

    // ---- properties --------------------------------------------------------------

    // A property from the style attribute (which wins) or the attribute.
    static std::optional<std::string> prop(pugi::xml_node n, std::string_view name) {
        std::optional<std::string> r;
        if (auto a = n.attribute(std::string(name).c_str())) r = a.value();
        if (auto st = n.attribute("style"))
            for (auto& [k, v] : art::parseStyle(st.value()))
                if (k == name) r = v;
        return r;
    }
    // Looks up the tree to the class symbol, as SVG inheritance does.
    std::optional<std::string> inherited(pugi::xml_node n, std::string_view name) const {
        for (auto x = n; x; x = x.parent()) {
            auto v = prop(x, name);
            if (v && art::trim(*v) != "inherit") return std::string(art::trim(*v));
            if (x == currentSymbol_) break;
        }
        return std::nullopt;
    }
    static bool hasData(pugi::xml_node n) {
        for (auto a : n.attributes())
            if (startsWith(a.name(), "data-")) return true;
        return false;
    }
    bool flag(pugi::xml_node n, const char* name, bool fallback) const {
        auto a = n.attribute(name);
        if (!a) return fallback;
        std::string_view v = art::trim(a.value());
        if (v == "1") return true;
        if (v == "0") return false;
        fail(n, std::string(name) + " must be 0 or 1, not \"" + a.value() + "\"");
    }
    double number(pugi::xml_node n, const char* name, std::string_view value) const {
        auto v = art::parseNumber(value);
        if (!v) fail(n, std::string("bad number in ") + name + "=\"" + std::string(value) + "\"");
        return *v;
    }
    uint32_t color(pugi::xml_node n, const char* name, std::string_view value) const {
        auto c = art::parseColor(value);
        if (!c) fail(n, std::string("bad colour in ") + name + "=\"" + std::string(value) + "\"");
        return *c;
    }

    void checkData(pugi::xml_node n, std::span<const std::string_view> extra, Where where,
                   const char* what) const {
        for (auto a : n.attributes()) {
            std::string_view an = a.name();
            if (!startsWith(an, "data-")) continue;
            bool ok = oneOf(an, {"data-name", "data-ct", "data-glow", "data-mouse", "data-visible"}) ||
                      std::find(extra.begin(), extra.end(), an) != extra.end() ||
                      (where.span && (an == "data-key" || an == "data-tween")) ||
                      (where.state && an == "data-state");
            if (ok) continue;
            std::string hint = hintFor(an);
            fail(n, std::string(an) + " does not apply to " + what + " here" +
                        (hint.empty() ? "" : "; " + hint));
        }
    }

    // ---- classification -------------------------------------------------------------

    // Plain drawing: joins the run of drawing around it into one vector leaf.
    bool isPlainDrawing(pugi::xml_node n, int depth = 0) const {
        if (depth > ArtLoader::MAX_DEPTH) fail(n, "this <use> refers to itself");
        if (hasData(n)) return false;
        std::string_view tag = n.name();
        if (isDrawingTag(tag)) return true;
        if (tag == "g") {
            for (auto c : n.children()) {
                if (c.type() != pugi::node_element) continue;
                if (isForeign(c.name()) || isResourceTag(c.name())) continue;
                if (!isPlainDrawing(c, depth + 1)) return false;
            }
            return true;
        }
        if (tag == "use") {
            auto t = target(n);
            return t && !isSymbol(t) && isPlainDrawing(t, depth + 1);
        }
        return false;
    }

    // ---- content -----------------------------------------------------------------------

    // The children of a group, state or span: runs of plain drawing become one
    // leaf each, everything else its own object. `special` takes children that
    // the caller reads itself (a clip's spans).
    using Special = std::function<bool(pugi::xml_node, std::vector<Item>&)>;
    std::vector<Item> parseContent(pugi::xml_node parent, Where where, const Special& special = nullptr) {
        std::vector<Item> items;
        std::vector<pugi::xml_node> run;
        auto flush = [&] {
            if (run.empty()) return;
            Item it;
            it.node = std::make_shared<ArtNode>();
            it.node->kind = ArtNode::Kind::Shape;
            it.node->source = makeLeaf(run, parent, false);
            it.element = run.front();
            items.push_back(std::move(it));
            run.clear();
        };
        for (auto c : parent.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                if (!isWhitespace(c.value())) fail(parent, "loose text outside a <text>");
                continue;
            }
            if (c.type() != pugi::node_element) continue;
            std::string_view tag = c.name();
            if (isForeign(tag) || isResourceTag(tag)) continue;
            std::vector<Item> own;
            if (special && special(c, own)) {
                // Read by the caller; it ends the run before it.
                flush();
                for (auto& it : own)
                    items.push_back(std::move(it));
                continue;
            }
            if (isPlainDrawing(c)) {
                run.push_back(c);
                continue;
            }
            flush();
            items.push_back(parseObject(c, where));
        }
        flush();
        return items;
    }

    std::shared_ptr<ArtNode> parseSymbol(pugi::xml_node s) {
        for (const char* a :
             {"viewBox", "x", "y", "width", "height", "transform", "opacity", "clip-path", "mask", "filter"})
            if (s.attribute(a)) fail(s, std::string(a) + " is not supported on a class symbol");
        if (auto o = prop(s, "opacity")) fail(s, "opacity is not supported on a class symbol");
        if (auto d = prop(s, "display"); d && art::trim(*d) == "none")
            fail(s, "display=\"none\" is not supported on a class symbol");
        for (auto a : s.attributes()) {
            std::string_view an = a.name();
            if (!startsWith(an, "data-")) continue;
            if (!oneOf(an, {"data-kind", "data-frames", "data-labels", "data-stop", "data-mouse"})) {
                std::string hint = hintFor(an);
                fail(s, std::string(an) + " does not apply to a class symbol" +
                            (hint.empty() ? "" : "; " + hint));
            }
        }
        auto node = std::make_shared<ArtNode>();
        std::string kind = s.attribute("data-kind").value();
        if (kind.empty() || kind == "clip") {
            node->kind = ArtNode::Kind::Clip;
        } else if (kind == "group") {
            node->kind = ArtNode::Kind::Group;
        } else if (kind == "button") {
            node->kind = ArtNode::Kind::Button;
        } else {
            fail(s, "data-kind=\"" + kind + "\" is not a kind of class symbol (clip, group or button)");
        }
        if (node->kind != ArtNode::Kind::Clip)
            for (const char* a : {"data-frames", "data-labels", "data-stop"})
                if (s.attribute(a)) fail(s, std::string(a) + " belongs on a clip; this symbol is a " + kind);
        readMouse(s, *node);
        if (node->kind == ArtNode::Kind::Clip) parseClip(s, *node);
        if (node->kind == ArtNode::Kind::Group)
            for (auto& it : parseContent(s, {}))
                node->children.push_back(it.node);
        if (node->kind == ArtNode::Kind::Button) parseButton(s, *node);
        return node;
    }

    void readMouse(pugi::xml_node n, ArtNode& out) const {
        auto a = n.attribute("data-mouse");
        if (!a) return;
        std::string_view v = art::trim(a.value());
        if (v == "none") {
            out.mouse = ArtNode::Mouse::None;
        } else if (v == "self") {
            if (out.kind != ArtNode::Kind::Group && out.kind != ArtNode::Kind::Clip)
                fail(n, "data-mouse=\"self\" applies to groups and clips (their children take no hits)");
            out.mouse = ArtNode::Mouse::Self;
        } else if (v != "auto") {
            fail(n, "data-mouse must be none, self or auto, not \"" + std::string(v) + "\"");
        }
    }

    // Attributes that every instance can carry.
    void readCommon(pugi::xml_node n, ArtNode& out, bool previewHidden) const {
        if (auto a = n.attribute("data-name")) {
            out.name = a.value();
            if (out.name.empty()) fail(n, "an empty data-name");
        }
        if (auto a = n.attribute("transform")) {
            auto m = art::parseTransform(a.value());
            if (!m) fail(n, std::string("bad transform=\"") + a.value() + "\"");
            out.matrix = *m;
        }
        if (auto o = prop(n, "opacity")) {
            auto v = art::parseOpacity(*o);
            if (!v) fail(n, "bad opacity \"" + *o + "\"");
            out.alpha = *v;
        }
        out.visible = flag(n, "data-visible", true);
        if (auto d = prop(n, "display"); d && art::trim(*d) == "none" && !previewHidden && out.visible)
            fail(n,
                 "display=\"none\" only hides in a browser; a hidden instance also needs data-visible=\"0\" "
                 "(display=\"none\" alone is for spans after frame 1 and button looks other than up)");
        if (prop(n, "visibility"))
            fail(n, "visibility is not read; hide an instance with data-visible=\"0\"");
        if (prop(n, "pointer-events")) fail(n, "pointer-events is not read; use data-mouse=\"none\"");
        if (prop(n, "mask") && out.kind != ArtNode::Kind::Shape)
            fail(n, "SVG masks on instances are not read; use clip-path on a <g>");
        if (auto a = n.attribute("data-ct")) {
            auto v = art::parseNumberList(a.value());
            if (!v || v->size() != 8)
                fail(n,
                     std::string("data-ct needs 8 numbers (multipliers r g b a, offsets r g b a), not \"") +
                         a.value() + "\"");
            const auto& c = *v;
            out.colorTransform = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
        }
        if (auto a = n.attribute("data-glow")) out.filters = parseGlows(n, a.value());
        if (prop(n, "filter") && !n.attribute("data-glow"))
            fail(n,
                 "SVG filters are not drawn; write a glow as data-glow (the filter may stay as its preview)");
        readMouse(n, out);
    }

    std::vector<GlowFilter> parseGlows(pugi::xml_node n, std::string_view value) const {
        std::vector<GlowFilter> out;
        size_t i = 0;
        while (i <= value.size()) {
            size_t semi = value.find(';', i);
            if (semi == std::string_view::npos) semi = value.size();
            std::string_view one = art::trim(value.substr(i, semi - i));
            i = semi + 1;
            if (one.empty()) continue;
            std::vector<std::string_view> words;
            size_t p = 0;
            while (p < one.size()) {
                size_t q = one.find_first_of(" \t\n", p);
                if (q == std::string_view::npos) q = one.size();
                if (q > p) words.push_back(one.substr(p, q - p));
                p = q + 1;
            }
            auto bad = [&] {
                fail(n,
                     "data-glow is \"#rrggbb alpha blurX blurY strength [quality] [inner] [knockout]\", not "
                     "\"" +
                         std::string(one) + "\"");
            };
            GlowFilter g;
            if (words.size() < 5) bad();
            auto c = art::parseColor(words[0]);
            auto alpha = art::parseNumber(words[1]), bx = art::parseNumber(words[2]);
            auto by = art::parseNumber(words[3]), st = art::parseNumber(words[4]);
            if (!c || !alpha || !bx || !by || !st) bad();
            g.color = *c;
            g.alpha = *alpha;
            g.blurX = *bx;
            g.blurY = *by;
            g.strength = *st;
            for (size_t w = 5; w < words.size(); ++w) {
                if (words[w] == "inner") {
                    g.inner = true;
                } else if (words[w] == "knockout") {
                    g.knockout = true;
                } else if (auto q = art::parseInt(words[w]); q && w == 5 && *q >= 1 && *q <= 15) {
                    g.quality = *q;
                } else {
                    bad();
                }
            }
            out.push_back(g);
        }
        return out;
    }

    Item parseObject(pugi::xml_node n, Where where) {
        Item item;
        item.element = n;
        item.node = std::make_shared<ArtNode>();
        ArtNode& out = *item.node;
        std::string_view tag = n.name();
        std::string kind = n.attribute("data-kind").value();
        bool previewHidden = where.state && std::string_view(n.attribute("data-state").value()) != "up";
        if (tag == "text") {
            if (!kind.empty() && kind != "textfield")
                fail(n, "data-kind=\"" + kind + "\" does not fit a <text> (it is always a text field)");
            out.kind = ArtNode::Kind::Text;
            checkData(n, kTextData, where, "a text field");
            readCommon(n, out, previewHidden);
            parseText(n, out);
        } else if (tag == "use") {
            if (n.attribute("data-kind"))
                fail(n, "a <use> takes its kind from what it shows; remove data-kind");
            checkData(n, {}, where, "an instance");
            readCommon(n, out, previewHidden);
            parseUse(n, item.node);
        } else if (isDrawingTag(tag) || tag == "g") {
            if (tag == "g" && (kind.empty() || kind == "group")) {
                out.kind = ArtNode::Kind::Group;
            } else if (tag == "g" && kind == "clip") {
                out.kind = ArtNode::Kind::Clip;
            } else if (tag == "g" && kind == "button") {
                out.kind = ArtNode::Kind::Button;
            } else if (kind == "shape" || (kind.empty() && tag != "g")) {
                out.kind = ArtNode::Kind::Shape;
            } else if (kind == "textfield") {
                fail(n, "data-kind=\"textfield\" belongs on a <text>");
            } else {
                fail(n, "unknown data-kind=\"" + kind + "\" (clip, group, button, shape or textfield)");
            }
            if (out.kind == ArtNode::Kind::Clip)
                checkData(n, kClipData, where, "a clip");
            else
                checkData(n, kKindData, where, out.kind == ArtNode::Kind::Shape ? "a shape" : "a group");
            readCommon(n, out, previewHidden);
            if (out.kind == ArtNode::Kind::Group)
                for (auto& it : parseContent(n, {}))
                    out.children.push_back(it.node);
            if (out.kind == ArtNode::Kind::Clip) parseClip(n, out);
            if (out.kind == ArtNode::Kind::Button) parseButton(n, out);
            if (out.kind == ArtNode::Kind::Shape) {
                if (tag == "g")
                    for (auto c : n.children())
                        if (c.type() == pugi::node_element && !isForeign(c.name()) &&
                            !isResourceTag(c.name()) && !isPlainDrawing(c))
                            fail(c, "a shape (data-kind=\"shape\") holds plain drawing only");
                out.source = makeLeaf({n}, n.parent(), true);
            }
        } else {
            fail(n, "unsupported element <" + std::string(tag) + ">");
        }
        if (auto cp = prop(n, "clip-path"); cp && art::trim(*cp) != "none") {
            bool container = out.kind == ArtNode::Kind::Group || out.kind == ArtNode::Kind::Clip;
            if (!container && out.kind != ArtNode::Kind::Shape)
                fail(n, "clip-path works on a <g> only; put this in a <g> with the clip-path");
            if (container) out.mask = makeMask(n, *cp);
        }
        if (where.span) {
            item.key = n.attribute("data-key").value();
            item.tween = false;
            if (auto t = n.attribute("data-tween")) {
                if (std::string_view(t.value()) != "linear")
                    fail(n, std::string("data-tween must be \"linear\", not \"") + t.value() + "\"");
                if (item.key.empty()) fail(n, "data-tween needs data-key (the instance it moves)");
                item.tween = true;
            }
            if (n.attribute("data-key") && item.key.empty()) fail(n, "an empty data-key");
        }
        return item;
    }

    void parseUse(pugi::xml_node n, const std::shared_ptr<ArtNode>& node) {
        ArtNode& out = *node;
        // x and y of a <use> move what it shows, after its transform.
        double x = 0, y = 0;
        if (auto a = n.attribute("x")) {
            auto v = art::parseLength(a.value());
            if (!v) fail(n, std::string("bad number in x=\"") + a.value() + "\"");
            x = *v;
        }
        if (auto a = n.attribute("y")) {
            auto v = art::parseLength(a.value());
            if (!v) fail(n, std::string("bad number in y=\"") + a.value() + "\"");
            y = *v;
        }
        out.matrix = out.matrix * Matrix::translation(x, y);
        auto t = target(n);
        if (!isSymbol(t)) {
            // A named use of plain drawing is a shape.
            if (!t || !isPlainDrawing(t)) fail(n, "a <use> must show a class symbol or plain drawing");
            out.kind = ArtNode::Kind::Shape;
            out.source = makeLeaf({n}, n.parent(), true);
            return;
        }
        out.kind = ArtNode::Kind::Instance;
        out.className = t.attribute("id").value();
        for (const char* a : {"width", "height"})
            if (n.attribute(a)) fail(n, std::string(a) + " is not supported on a <use> of a class; scale it");
        for (auto p : kInheritable)
            if (prop(n, p))
                fail(n, std::string(p) +
                            " on a <use> of a class does not reach its content; set it in the symbol");
        uses_.push_back({node, n, currentClass_});
    }

    // ---- clips -------------------------------------------------------------------------

    struct Occurrence {
        Item item;
        int from, to;
    };

    void parseClip(pugi::xml_node n, ArtNode& out) {
        std::optional<int> frames;
        if (auto a = n.attribute("data-frames")) {
            frames = art::parseInt(a.value());
            if (!frames || *frames < 1)
                fail(n, std::string("data-frames must be a frame count, not \"") + a.value() + "\"");
        }
        int last = 1;
        std::vector<FrameLabel> labels;
        if (auto a = n.attribute("data-labels")) {
            std::istringstream words(a.value());
            std::string w;
            while (words >> w) {
                size_t colon = w.rfind(':');
                auto f = colon == std::string::npos ? std::nullopt : art::parseInt(w.substr(colon + 1));
                if (!f || colon == 0 || *f < 1)
                    fail(n, "data-labels is \"name:frame name:frame ...\"; \"" + w + "\" is not");
                std::string name = w.substr(0, colon);
                for (auto& l : labels)
                    if (l.name == name) fail(n, "the label \"" + name + "\" is given twice");
                labels.push_back({name, *f});
                last = std::max(last, *f);
            }
        }
        std::vector<int> stops;
        if (auto a = n.attribute("data-stop")) {
            auto v = art::parseNumberList(a.value());
            if (!v || v->empty())
                fail(n, std::string("data-stop lists frame numbers, not \"") + a.value() + "\"");
            for (double f : *v) {
                if (f < 1 || f != static_cast<int>(f))
                    fail(n, std::string("data-stop lists frame numbers, not \"") + a.value() + "\"");
                stops.push_back(static_cast<int>(f));
                last = std::max(last, static_cast<int>(f));
            }
        }

        // Tracks in depth order: first appearance in the document.
        std::vector<std::vector<Occurrence>> tracks;
        std::map<std::string, size_t> byKey;
        auto add = [&](Item item, int from, int to) {
            if (!item.key.empty()) {
                auto it = byKey.find(item.key);
                if (it != byKey.end()) {
                    tracks[it->second].push_back({std::move(item), from, to});
                    return;
                }
                byKey[item.key] = tracks.size();
            }
            tracks.push_back({{std::move(item), from, to}});
        };
        std::vector<std::pair<pugi::xml_node, int>> spanEnds;
        auto span = [&](pugi::xml_node c, std::vector<Item>& items) {
            if (!c.attribute("data-span")) return false;
            if (std::string_view(c.name()) != "g") fail(c, "a span (data-span) must be a <g>");
            auto range = art::parseFrameRange(c.attribute("data-span").value());
            if (!range)
                fail(c, std::string("data-span is a frame or a range \"from-to\", not \"") +
                            c.attribute("data-span").value() + "\"");
            for (auto a : c.attributes()) {
                std::string_view an = a.name();
                if (startsWith(an, "data-") && an != "data-span")
                    fail(c, std::string(an) +
                                " does not apply to a span; a span only says on which frames its "
                                "content shows (put it on the content)");
            }
            for (const char* a : {"transform", "opacity", "clip-path", "mask", "filter"})
                if (prop(c, a))
                    fail(c, std::string(a) + " does not apply to a span; put it on the content of the span");
            auto d = prop(c, "display");
            bool hidden = d && art::trim(*d) == "none";
            if (range->first > 1 && !hidden)
                fail(c, "the span " + std::string(c.attribute("data-span").value()) +
                            " would show in a browser preview; give it display=\"none\"");
            if (range->first == 1 && hidden)
                fail(c, "the span with frame 1 is what a browser shows; remove its display=\"none\"");
            for (auto& item : parseContent(c, {true, false})) {
                item.from = range->first;
                item.to = range->second;
                items.push_back(std::move(item));
            }
            spanEnds.emplace_back(c, range->second);
            last = std::max(last, range->second);
            return true;
        };
        for (auto& item : parseContent(n, {}, span)) {
            int from = item.from, to = item.to;
            add(std::move(item), from, to);
        }
        int total = frames ? *frames : last;
        if (last > total) {
            for (auto& [c, end] : spanEnds)
                if (end > total)
                    fail(c, "the span goes past the clip's " + std::to_string(total) + " frames");
            fail(n, "a label or stop lies past the clip's " + std::to_string(total) + " frames");
        }
        out.totalFrames = total;
        out.labels = std::move(labels);
        out.stopFrames = std::move(stops);

        for (auto& occs : tracks) {
            for (auto& o : occs)
                if (o.to < 0) o.to = total;
            std::stable_sort(occs.begin(), occs.end(),
                             [](const Occurrence& a, const Occurrence& b) { return a.from < b.from; });
            const Occurrence& first = occs.front();
            ArtNode::Track t;
            t.node = first.item.node;
            t.from = first.from;
            t.to = occs.back().to;
            bool moves = false;
            for (size_t i = 1; i < occs.size(); ++i) {
                const Occurrence& o = occs[i];
                const ArtNode& a = *first.item.node;
                const ArtNode& b = *o.item.node;
                if (o.from <= occs[i - 1].to)
                    fail(o.item.element,
                         "key \"" + o.item.key + "\" is on frame " + std::to_string(o.from) + " twice");
                if (o.from != occs[i - 1].to + 1) {
                    int a0 = occs[i - 1].to + 1, a1 = o.from - 1;
                    std::string gap = a0 == a1 ? "frame " + std::to_string(a0)
                                               : "frames " + std::to_string(a0) + "-" + std::to_string(a1);
                    fail(o.item.element, "key \"" + o.item.key + "\" is missing on " + gap +
                                             "; a keyed instance stays on one unbroken range of frames");
                }
                if (a.kind != b.kind || a.name != b.name || a.className != b.className ||
                    std::string_view(first.item.element.name()) != o.item.element.name())
                    fail(o.item.element,
                         "key \"" + o.item.key + "\" is another instance here than on frame " +
                             std::to_string(first.from) + " (same element, name and class needed)");
                if (!(a.matrix == b.matrix) || a.alpha != b.alpha) moves = true;
            }
            for (auto& o : occs)
                if (o.item.tween) moves = true;
            if (occs.back().item.tween)
                fail(occs.back().item.element, "data-tween on the last keyframe of key \"" +
                                                   occs.back().item.key + "\" has nothing to move towards");
            if (moves)
                for (auto& o : occs)
                    t.keyframes.push_back({o.from, o.item.node->matrix, o.item.node->alpha, o.item.tween});
            out.tracks.push_back(std::move(t));
        }
    }

    // ---- buttons -----------------------------------------------------------------------

    void parseButton(pugi::xml_node n, ArtNode& out) {
        for (auto c : n.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                if (!isWhitespace(c.value())) fail(n, "loose text outside a <text>");
                continue;
            }
            if (c.type() != pugi::node_element || isForeign(c.name()) || isResourceTag(c.name())) continue;
            std::string state = c.attribute("data-state").value();
            if (state.empty())
                fail(c,
                     "everything inside a button belongs to a look: give it data-state=\"up|over|down|hit\"");
            std::shared_ptr<ArtNode>* slot = state == "up"     ? &out.up
                                             : state == "over" ? &out.over
                                             : state == "down" ? &out.down
                                             : state == "hit"  ? &out.hit
                                                               : nullptr;
            if (!slot) fail(c, "data-state must be up, over, down or hit, not \"" + state + "\"");
            if (*slot) fail(c, "the button has two " + state + " looks");
            auto d = prop(c, "display");
            bool hidden = d && art::trim(*d) == "none";
            if (state == "up" && hidden)
                fail(c, "the up look is what a browser shows; remove its display=\"none\"");
            if (state != "up" && !hidden)
                fail(c, "the " + state + " look would show in a browser preview; give it display=\"none\"");
            *slot = parseObject(c, {false, true}).node;
        }
        if (!out.up) fail(n, "a button needs an up look (data-state=\"up\")");
    }

    // ---- text fields ----------------------------------------------------------------------

    void parseText(pugi::xml_node n, ArtNode& out) {
        art::TextTemplate& t = out.text;
        auto boxAttr = n.attribute("data-box");
        if (!boxAttr) fail(n, "a text field needs data-box=\"x y width height\"");
        auto box = art::parseNumberList(boxAttr.value());
        if (!box || box->size() != 4 || (*box)[2] < 0 || (*box)[3] < 0)
            fail(n, std::string("data-box is \"x y width height\", not \"") + boxAttr.value() + "\"");
        out.matrix = out.matrix * Matrix::translation((*box)[0], (*box)[1]);
        t.boxWidth = (*box)[2];
        t.boxHeight = (*box)[3];

        TextFormat& f = t.format;
        f.font = fontFamily(n, inherited(n, "font-family"));
        f.size = 16;  // SVG's own default, so that a browser shows the same
        if (auto v = inherited(n, "font-size")) {
            auto s = art::parseLength(*v);
            if (!s || *s <= 0) fail(n, "font-size is a size in px, not \"" + *v + "\"");
            f.size = *s;
        }
        TextStyle base = readTextStyle(n, n, {});
        f.bold = base.bold;
        f.italic = base.italic;
        f.underline = base.underline;
        f.color = 0x000000;
        if (auto v = inherited(n, "fill")) f.color = color(n, "fill", *v);
        if (auto v = inherited(n, "text-anchor")) {
            if (*v == "start")
                f.align = TextFormat::Align::Left;
            else if (*v == "middle")
                f.align = TextFormat::Align::Center;
            else if (*v == "end")
                f.align = TextFormat::Align::Right;
            else
                fail(n, "text-anchor must be start, middle or end, not \"" + *v + "\"");
        }
        if (auto v = inherited(n, "letter-spacing"); v && *v != "normal") {
            auto s = art::parseLength(*v);
            if (!s) fail(n, "letter-spacing is a length in px, not \"" + *v + "\"");
            f.letterSpacing = *s;
        }
        if (auto a = n.attribute("data-leading")) f.leading = number(n, "data-leading", a.value());

        t.html = flag(n, "data-html", false);
        t.multiline = flag(n, "data-multiline", false);
        t.wordWrap = flag(n, "data-wordwrap", false);
        t.input = flag(n, "data-input", false);
        t.selectable = flag(n, "data-selectable", t.input);
        if (auto a = n.attribute("data-autosize")) {
            std::string_view v = art::trim(a.value());
            if (v == "none")
                t.autoSize = TextField::AutoSize::None;
            else if (v == "left")
                t.autoSize = TextField::AutoSize::Left;
            else if (v == "center")
                t.autoSize = TextField::AutoSize::Center;
            else if (v == "right")
                t.autoSize = TextField::AutoSize::Right;
            else
                fail(n, "data-autosize must be none, left, center or right, not \"" + std::string(v) + "\"");
        }
        if (auto a = n.attribute("data-maxchars")) {
            auto v = art::parseInt(a.value());
            if (!v || *v < 0)
                fail(n, std::string("data-maxchars is a whole number, not \"") + a.value() + "\"");
            t.maxChars = *v;
        }
        t.restrict = n.attribute("data-restrict").value();
        if (auto a = n.attribute("data-border")) {
            t.border = true;
            t.borderColor = color(n, "data-border", a.value());
        }
        if (auto a = n.attribute("data-background")) {
            t.background = true;
            t.backgroundColor = color(n, "data-background", a.value());
        }
        readTextContent(n, t);
    }

    std::string fontFamily(pugi::xml_node n, const std::optional<std::string>& value) const {
        if (!value) return "DejaVu Sans";
        std::string_view first = art::trim(std::string_view(*value).substr(0, value->find(',')));
        if (first.size() >= 2 && (first.front() == '\'' || first.front() == '"') &&
            first.back() == first.front())
            first = first.substr(1, first.size() - 2);
        std::string l(first);
        for (auto& c : l)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (l == "dejavu sans" || l == "sans-serif") return "DejaVu Sans";
        if (l == "dejavu sans mono" || l == "monospace") return "DejaVu Sans Mono";
        if (l == "dejavu serif" || l == "serif") return "DejaVu Serif";
        fail(n, "font \"" + std::string(first) +
                    "\" is not one of the game's fonts (DejaVu Sans, DejaVu Sans Mono, DejaVu Serif)");
    }

    // The style a <text> or <tspan> sets for its characters. For the field
    // itself properties are inherited from the groups around it.
    TextStyle readTextStyle(pugi::xml_node field, pugi::xml_node n, TextStyle s) const {
        bool own = n != field;
        auto get = [&](std::string_view p) { return own ? prop(n, p) : inherited(n, p); };
        if (auto v = get("font-weight")) {
            auto w = art::parseInt(*v);
            if (*v == "bold" || *v == "bolder" || (w && *w >= 600))
                s.bold = true;
            else if (*v == "normal" || *v == "lighter" || w)
                s.bold = false;
            else
                fail(n, "bad font-weight \"" + *v + "\"");
        }
        if (auto v = get("font-style")) {
            if (*v == "italic" || *v == "oblique")
                s.italic = true;
            else if (*v == "normal")
                s.italic = false;
            else
                fail(n, "bad font-style \"" + *v + "\"");
        }
        if (auto v = get("text-decoration")) s.underline = v->find("underline") != std::string::npos;
        if (own) {
            if (auto v = prop(n, "fill")) s.color = color(n, "fill", *v);
            if (auto v = prop(n, "font-size")) {
                auto px = art::parseLength(*v);
                if (!px || *px <= 0) fail(n, "font-size is a size in px, not \"" + *v + "\"");
                s.size = *px;
            }
            if (auto v = prop(n, "font-family")) s.face = fontFamily(n, v);
        }
        return s;
    }

    static bool styled(pugi::xml_node n) {
        for (const char* p :
             {"font-weight", "font-style", "text-decoration", "fill", "font-size", "font-family"})
            if (prop(n, p)) return true;
        return false;
    }

    // The default text: character data with SVG's whitespace rules; each
    // <tspan x=...> starts a line; styled spans become HTML tags.
    void readTextContent(pugi::xml_node n, art::TextTemplate& t) {
        std::vector<std::vector<TextRun>> lines(1);
        bool sawLine = false;
        std::function<void(pugi::xml_node, const TextStyle&, bool)> walk = [&](pugi::xml_node p,
                                                                               const TextStyle& st,
                                                                               bool top) {
            for (auto c : p.children()) {
                if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                    lines.back().push_back({c.value(), st});
                    continue;
                }
                if (c.type() != pugi::node_element) continue;
                std::string_view tag = c.name();
                if (isForeign(tag) || tag == "title" || tag == "desc") continue;
                if (tag != "tspan") fail(c, "a text field holds only text and <tspan>s");
                for (auto a : c.attributes())
                    if (startsWith(a.name(), "data-"))
                        fail(c, std::string(a.name()) + " does not apply to a <tspan>; put it on the <text>");
                if (c.attribute("x")) {
                    if (!top) fail(c, "a line (<tspan x=...>) must sit directly inside the <text>");
                    bool empty = true;
                    for (auto& r : lines.back())
                        if (!isWhitespace(r.text)) empty = false;
                    if (sawLine || !empty) lines.emplace_back();
                    sawLine = true;
                }
                if (!t.html && styled(c))
                    fail(c, "styled text inside a plain field; make it an HTML field (data-html=\"1\")");
                walk(c, readTextStyle(n, c, st), false);
            }
        };
        walk(n, TextStyle{}, true);

        std::vector<std::string> outLines;
        for (auto& runs : lines) {
            // Runs of whitespace become one space; a line's ends are trimmed.
            std::vector<std::string> texts(runs.size());
            bool any = false;
            int pending = -1;
            for (size_t i = 0; i < runs.size(); ++i) {
                for (char ch : runs[i].text) {
                    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
                        if (any && pending < 0) pending = static_cast<int>(i);
                        continue;
                    }
                    if (pending >= 0) texts[static_cast<size_t>(pending)] += ' ';
                    pending = -1;
                    texts[i] += ch;
                    any = true;
                }
            }
            std::string line;
            for (size_t i = 0; i < runs.size(); ++i) {
                if (texts[i].empty()) continue;
                if (!t.html) {
                    line += texts[i];
                    continue;
                }
                const TextStyle& s = runs[i].style;
                std::string open, close;
                if (s.color || s.size || !s.face.empty()) {
                    open += "<font";
                    if (s.color) {
                        char buf[16];
                        std::snprintf(buf, sizeof buf, "#%06x", *s.color);
                        open += std::string(" color=\"") + buf + "\"";
                    }
                    if (s.size) open += " size=\"" + formatNumber(*s.size) + "\"";
                    if (!s.face.empty()) open += " face=\"" + s.face + "\"";
                    open += ">";
                    close = "</font>";
                }
                // Only what differs from the field's own format becomes a tag.
                if (s.bold && !t.format.bold) open += "<b>", close = "</b>" + close;
                if (s.italic && !t.format.italic) open += "<i>", close = "</i>" + close;
                if (s.underline && !t.format.underline) open += "<u>", close = "</u>" + close;
                line += open + escapeHtml(texts[i]) + close;
            }
            outLines.push_back(std::move(line));
        }
        // In a word-wrapped field the lines are only the preview's wrapping:
        // they flow together, and an empty line separates paragraphs.
        std::string text;
        bool hardBreak = false;
        for (size_t i = 0; i < outLines.size(); ++i) {
            if (i) {
                bool soft = t.wordWrap && !outLines[i - 1].empty() && !outLines[i].empty();
                text += soft ? " " : t.html ? "<br>" : "\n";
                hardBreak = hardBreak || !soft;
            }
            text += outLines[i];
        }
        if (hardBreak && !t.multiline) fail(n, "several lines need data-multiline=\"1\"");
        t.text = std::move(text);
    }

    // ---- vector leaves ------------------------------------------------------------------------

    // Removes what only the loader reads, and other editors' attributes. For
    // an object's own element, its transform, opacity and visibility belong
    // to the display object: the leaf is drawn in the object's coordinates.
    static void clean(pugi::xml_node n, bool asObject) {
        bool isUse = std::string_view(n.name()) == "use";
        for (auto a = n.first_attribute(); a;) {
            auto next = a.next_attribute();
            std::string_view an = a.name();
            bool drop = startsWith(an, "data-") ||
                        (isForeign(an) && !startsWith(an, "xlink:") && !startsWith(an, "xml:"));
            if (asObject && (oneOf(an, {"transform", "opacity", "display", "filter"}) ||
                             (isUse && (an == "x" || an == "y"))))
                drop = true;
            if (drop) n.remove_attribute(a);
            a = next;
        }
        if (asObject)
            if (auto st = n.attribute("style")) {
                std::string rest =
                    art::styleWithout(st.value(), {"opacity", "display", "filter", "transform"});
                if (rest.empty())
                    n.remove_attribute(st);
                else
                    st.set_value(rest.c_str());
            }
        for (auto c = n.first_child(); c;) {
            auto next = c.next_sibling();
            if (c.type() == pugi::node_element && isForeign(c.name()))
                n.remove_child(c);
            else if (c.type() == pugi::node_element)
                clean(c, false);
            c = next;
        }
    }

    void checkNoFilter(pugi::xml_node n, pugi::xml_node errorAt) const {
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (prop(c, "filter"))
                fail(errorAt, "SVG filters are not drawn in art; give an object a glow with data-glow");
            checkNoFilter(c, errorAt);
        }
    }

    static void collectIds(pugi::xml_node n, std::set<std::string>& ids) {
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (auto id = c.attribute("id")) ids.insert(id.value());
            collectIds(c, ids);
        }
    }
    static void collectRefs(pugi::xml_node n, std::vector<std::string>& refs) {
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            for (auto a : c.attributes()) {
                std::string_view an = a.name(), v = a.value();
                if ((an == "href" || an == "xlink:href") && v.size() > 1 && v[0] == '#') {
                    refs.emplace_back(v.substr(1));
                    continue;
                }
                bool external = false;
                for (auto& id : art::urlReferences(v, external))
                    refs.push_back(id);
            }
            collectRefs(c, refs);
        }
    }

    // A standalone document for a leaf: the elements, the properties they
    // inherit from the groups around them, and every definition they use.
    std::shared_ptr<const SvgVector> makeLeaf(const std::vector<pugi::xml_node>& elements,
                                              pugi::xml_node context, bool asObject) {
        pugi::xml_node errorAt = elements.front();
        pugi::xml_document doc;
        auto svg = doc.append_child("svg");
        svg.append_attribute("xmlns") = kSvgNs;
        svg.append_attribute("xmlns:xlink") = kXlinkNs;
        auto defs = svg.append_child("defs");
        auto wrap = svg.append_child("g");
        for (auto p : kInheritable)
            if (auto v = inherited(context, p)) wrap.append_attribute(std::string(p).c_str()) = v->c_str();
        for (auto e : elements) {
            if (prop(e, "filter") && !(asObject && e.attribute("data-glow")))
                fail(e, "SVG filters are not drawn in art; give an object a glow with data-glow");
            checkNoFilter(e, e);
            clean(wrap.append_copy(e), asObject);
        }
        addDefinitions(svg, defs, errorAt);
        return finishLeaf(doc, errorAt);
    }

    void addDefinitions(pugi::xml_node svg, pugi::xml_node defs, pugi::xml_node errorAt) {
        std::set<std::string> present;
        collectIds(svg, present);
        while (true) {
            std::vector<std::string> refs;
            collectRefs(svg, refs);
            bool added = false;
            for (auto& id : refs) {
                if (present.count(id)) continue;
                auto it = ids_.find(id);
                if (it == ids_.end()) fail(errorAt, "url(#" + id + ") points to no element of this file");
                if (isSymbol(it->second))
                    fail(errorAt, "drawing cannot show the class \"" + id + "\"; use it as an instance");
                auto copy = defs.append_copy(it->second);
                clean(copy, false);
                present.insert(id);
                collectIds(copy, present);
                checkNoFilter(defs, errorAt);
                added = true;
            }
            if (!added) break;
        }
    }

    std::shared_ptr<const SvgVector> finishLeaf(const pugi::xml_document& doc, pugi::xml_node errorAt) const {
        std::ostringstream os;
        doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        try {
            return std::make_shared<SvgVector>(os.str(), viewWidth_, viewHeight_);
        } catch (const std::runtime_error& e) {
            fail(errorAt, e.what());
        }
    }

    // The content of a clipPath as a shape: only its geometry counts.
    std::shared_ptr<ArtNode> makeMask(pugi::xml_node n, const std::string& value) {
        bool external = false;
        auto refs = art::urlReferences(value, external);
        if (refs.size() != 1 || external) fail(n, "clip-path must be url(#id) of a <clipPath>");
        auto it = ids_.find(refs.front());
        if (it == ids_.end() || std::string_view(it->second.name()) != "clipPath")
            fail(n, "clip-path must point to a <clipPath>");
        pugi::xml_node cp = it->second;
        if (std::string_view(cp.attribute("clipPathUnits").value()) == "objectBoundingBox")
            fail(cp, "clipPathUnits=\"objectBoundingBox\" is not supported; draw the clip in user units");
        pugi::xml_document doc;
        auto svg = doc.append_child("svg");
        svg.append_attribute("xmlns") = kSvgNs;
        svg.append_attribute("xmlns:xlink") = kXlinkNs;
        auto defs = svg.append_child("defs");
        auto wrap = svg.append_child("g");
        wrap.append_attribute("fill") = "#000";
        wrap.append_attribute("stroke") = "none";
        if (auto tr = cp.attribute("transform")) wrap.append_attribute("transform") = tr.value();
        pugi::xml_node any;
        for (auto c : cp.children()) {
            if (c.type() != pugi::node_element || isForeign(c.name()) || isResourceTag(c.name())) continue;
            if (!isPlainDrawing(c)) fail(c, "a clip path used as a mask holds plain drawing only");
            auto copy = wrap.append_copy(c);
            clean(copy, false);
            stripPaint(copy);
            if (!any) any = c;
        }
        if (!any) fail(cp, "the clip path is empty");
        addDefinitions(svg, defs, cp);
        auto mask = std::make_shared<ArtNode>();
        mask->kind = ArtNode::Kind::Shape;
        mask->name = cp.attribute("data-name").value();
        mask->source = finishLeaf(doc, cp);
        return mask;
    }

    static void stripPaint(pugi::xml_node n) {
        static const std::vector<std::string_view> paint = {
            "fill",    "fill-opacity", "stroke", "stroke-width", "stroke-opacity", "stroke-dasharray",
            "opacity", "filter",       "mask"};
        if (auto rule = n.attribute("clip-rule")) {
            n.remove_attribute("fill-rule");
            n.append_attribute("fill-rule") = rule.value();
        }
        for (auto p : paint)
            n.remove_attribute(std::string(p).c_str());
        if (auto st = n.attribute("style")) st.set_value(art::styleWithout(st.value(), paint).c_str());
        for (auto c : n.children())
            if (c.type() == pugi::node_element) stripPaint(c);
    }

    // ---- instances of classes ------------------------------------------------------------------

    // Every use of a class in the file, kept alive until linked (a keyed
    // instance's later keyframes are read and then dropped).
    struct Use {
        std::shared_ptr<ArtNode> node;
        pugi::xml_node element;
        std::string owner;
    };

    void link() {
        // Classes may not contain themselves, directly or further down.
        std::map<std::string, std::vector<const Use*>> usesOf;
        for (auto& u : uses_)
            usesOf[u.owner].push_back(&u);
        std::map<std::string, int> state;  // 1 visiting, 2 done
        std::function<void(const std::string&)> visit = [&](const std::string& cls) {
            state[cls] = 1;
            for (const Use* u : usesOf[cls]) {
                int s = state[u->node->className];
                if (s == 1) fail(u->element, "class \"" + u->node->className + "\" contains itself");
                if (s == 0) visit(u->node->className);
            }
            state[cls] = 2;
        };
        for (auto& name : classOrder_)
            if (state[name] == 0) visit(name);
        for (auto& u : uses_)
            u.node->cls = classes_.at(u.node->className);

        std::map<const ArtClass*, std::pair<size_t, int>> sizes;  // objects, depth
        std::function<std::pair<size_t, int>(const ArtClass&)> measure;
        std::function<void(const ArtNode&, size_t&, int&)> walk = [&](const ArtNode& node, size_t& count,
                                                                      int& depth) {
            if (node.kind == ArtNode::Kind::Instance) {
                auto [c, d] = measure(*node.cls);
                count = std::min(count + c, ArtLoader::MAX_OBJECTS + 1);
                depth = std::max(depth, d);
                return;
            }
            count = std::min(count + 1, ArtLoader::MAX_OBJECTS + 1);
            for (auto& c : node.children)
                walk(*c, count, depth);
            for (auto& t : node.tracks)
                walk(*t.node, count, depth);
            for (auto* s : {&node.up, &node.over, &node.down, &node.hit, &node.mask})
                if (*s) walk(**s, count, depth);
        };
        measure = [&](const ArtClass& cls) {
            auto it = sizes.find(&cls);
            if (it != sizes.end()) return it->second;
            size_t count = 0;
            int depth = 0;
            walk(*cls.root, count, depth);
            auto r = std::make_pair(count, depth + 1);
            sizes[&cls] = r;
            return r;
        };
        for (auto& name : classOrder_) {
            auto [count, depth] = measure(*classes_.at(name));
            if (count > ArtLoader::MAX_OBJECTS)
                fail(symbolNodes_.at(name), "an instance of this class would hold more than " +
                                                std::to_string(ArtLoader::MAX_OBJECTS) + " objects");
            if (depth > ArtLoader::MAX_INSTANCE_DEPTH)
                fail(symbolNodes_.at(name), "classes nest deeper than " +
                                                std::to_string(ArtLoader::MAX_INSTANCE_DEPTH) +
                                                " levels here");
        }
    }

    fs::path file_;
    std::string buffer_;
    std::vector<size_t> lineStarts_;
    pugi::xml_document doc_;
    double viewWidth_ = 0, viewHeight_ = 0;
    std::map<std::string, pugi::xml_node> ids_;
    std::map<std::string, std::shared_ptr<ArtClass>> classes_;
    std::map<std::string, pugi::xml_node> symbolNodes_;
    std::vector<std::string> classOrder_;
    std::vector<Use> uses_;
    pugi::xml_node currentSymbol_;
    std::string currentClass_;
};

}  // namespace

std::vector<std::shared_ptr<ArtClass>> ArtLoader::loadFile(const fs::path& file) {
    return FileReader(file).run();
}

}  // namespace platform
