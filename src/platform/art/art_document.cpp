/*
 * Loads one SVG art file, stops with an ArtError at the first problem and then answers questions
 * about its tree. The steps of the constructor build on each other: the bytes give the line starts
 * and the XML, the root gives the view size, the scan fills the id table, and only then can
 * references be checked against it. Errors about an element go through fail, which turns the node
 * into a line and a short description. Property lookups up the tree stop at the symbol last passed
 * to enterClass.
 */
#include "platform/art/art_document.h"

#include <algorithm>
#include <fstream>

#include "platform/art/art_library.h"
#include "platform/art/art_loader.h"
#include "platform/art/art_names.h"
#include "platform/art/art_values.h"

namespace platform::art {

namespace fs = std::filesystem;

namespace {

// Text and other non-element nodes are described by the element around them, a null node by an
// empty string. The order of the list decides, not that of the file: an element with both id and
// data-name is shown by its data-name.
std::string describe(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element)
        n = n.parent();
    if (!n) return "";
    std::string d = std::string("<") + n.name();
    // The attribute that best tells a designer which element it is.
    for (const char* a : {"data-name", "id", "data-key", "data-state", "data-span"})
        if (auto v = n.attribute(a)) return d + " " + a + "=\"" + v.value() + "\">";
    return d + ">";
}

}  // namespace

ArtDocument::ArtDocument(fs::path file) : file_(std::move(file)) {
    readFile();
    parseXml();
    auto root = doc_.document_element();
    checkRoot(root);
    // Starts at the document node rather than the root, because a DOCTYPE is a sibling of the root
    // and would be missed otherwise.
    scan(doc_, 0);
    checkReferences(root);
}

// ---- errors ------------------------------------------------------------

int ArtDocument::lineOf(pugi::xml_node n) const {
    ptrdiff_t off = n ? n.offset_debug() : -1;
    if (off < 0) return 0;
    return lineAt(static_cast<size_t>(off));
}

int ArtDocument::lineAt(size_t offset) const {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<int>(it - lineStarts_.begin());
}

void ArtDocument::fail(pugi::xml_node n, const std::string& reason) const {
    throw ArtError(file_, lineOf(n), describe(n), reason);
}

// For errors found before there is an element to blame; the line stays 0 unless the caller knows
// it.
void ArtDocument::failFile(const std::string& reason, int line) const {
    throw ArtError(file_, line, "", reason);
}

// ---- reading -------------------------------------------------------------

void ArtDocument::readFile() {
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) failFile("cannot read the file (missing or not a file)");
    auto size = fs::file_size(file_, ec);
    if (ec) failFile("cannot read the file");
    // Checked before reading so that an oversized file is not loaded at all, and again on the
    // bytes read, since the file can change in between.
    if (size > ArtLoader::MAX_FILE_BYTES) failFile("the file is larger than 16 MiB");
    std::ifstream in(file_, std::ios::binary);
    if (!in) failFile("cannot read the file");
    buffer_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (buffer_.size() > ArtLoader::MAX_FILE_BYTES) failFile("the file is larger than 16 MiB");
    lineStarts_.push_back(0);
    for (size_t i = 0; i < buffer_.size(); ++i)
        if (buffer_[i] == '\n') lineStarts_.push_back(i + 1);
}

void ArtDocument::parseXml() {
    // Whitespace text is kept so that "<tspan>a</tspan> <tspan>b</tspan>"
    // keeps its space; DOCTYPEs are parsed only to be refused. pugixml
    // never expands entities other than the predefined ones.
    unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype;
    auto r = doc_.load_buffer(buffer_.data(), buffer_.size(), flags, pugi::encoding_utf8);
    // Turning the parse error's offset into a line relies on readFile having filled lineStarts_.
    if (!r)
        failFile(std::string("malformed XML: ") + r.description(),
                 r.offset >= 0 ? lineAt(static_cast<size_t>(r.offset)) : 0);
}

void ArtDocument::checkRoot(pugi::xml_node root) {
    if (!root || std::string_view(root.name()) != "svg") fail(root, "the root element must be <svg>");
    if (std::string_view(root.attribute("xmlns").value()) != kSvgNs)
        fail(root, std::string("the root needs xmlns=\"") + kSvgNs + "\"");
    auto w = parseLength(root.attribute("width").value());
    auto h = parseLength(root.attribute("height").value());
    // If either length is missing or unreadable, both come from the viewBox, even when the other
    // was good: "0 0 640 480" gives 640 by 480.
    if (!w || !h) {
        auto vb = parseNumberList(root.attribute("viewBox").value());
        if (!vb || vb->size() != 4) fail(root, "the root needs a width and height in px (or a viewBox)");
        w = (*vb)[2];
        h = (*vb)[3];
    }
    if (*w <= 0 || *h <= 0) fail(root, "the root's size must be positive");
    viewWidth_ = *w;
    viewHeight_ = *h;
}

// Whole-file checks: depth, refused elements, ids, known conventions.
void ArtDocument::scan(pugi::xml_node n, int depth) {
    for (auto c : n.children()) {
        if (c.type() == pugi::node_doctype) fail(c, "a DOCTYPE is not allowed in art files");
        if (c.type() != pugi::node_element) continue;
        // The root has depth 0, so an element at depth MAX_DEPTH is already one too many. The test
        // comes before the recursion and thus bounds it as well.
        if (depth >= ArtLoader::MAX_DEPTH) fail(c, "elements nest deeper than 64 levels");
        if (const char* why = refusal(c.name())) fail(c, why);
        checkId(c);
        for (auto a : c.attributes()) {
            std::string_view an = a.name();
            if (startsWith(an, "data-") && !isKnownData(an)) fail(c, "unknown convention " + std::string(an));
        }
        scan(c, depth + 1);
    }
}

void ArtDocument::checkId(pugi::xml_node n) {
    auto id = n.attribute("id");
    if (!id) return;
    std::string v = id.value();
    if (v.empty()) fail(n, "an empty id");
    // emplace leaves an existing entry alone, so ids_[v] in the message is still the first element
    // with this id.
    if (!ids_.emplace(v, n).second)
        fail(n, "id \"" + v + "\" is used twice (first on line " + std::to_string(lineOf(ids_[v])) + ")");
}

// Every href and url() must name an element of this file.
void ArtDocument::checkReferences(pugi::xml_node n) {
    // Values of data- attributes are skipped, so a # or url() in one is not taken for a reference.
    for (auto a : n.attributes())
        if (!startsWith(a.name(), "data-")) checkReference(n, a);
    for (auto c : n.children())
        if (c.type() == pugi::node_element) checkReferences(c);
}

void ArtDocument::checkReference(pugi::xml_node n, pugi::xml_attribute a) const {
    std::string_view an = a.name(), v = a.value();
    if (an == "href" || an == "xlink:href") {
        // The length test also refuses an empty href and a bare "#", which name no id.
        if (v.size() < 2 || v[0] != '#')
            fail(n, std::string(an) + "=\"" + std::string(v) + "\" points outside the file (only #id)");
        if (!ids_.count(std::string(v.substr(1))))
            fail(n, std::string(an) + "=\"" + std::string(v) + "\" points to no element of this file");
        return;
    }
    // Other attributes, style among them, can hold url() references. An unknown id is reported
    // before a reference that leaves the file.
    bool external = false;
    for (auto& id : urlReferences(v, external))
        if (!ids_.count(id)) fail(n, "url(#" + id + ") points to no element of this file");
    if (external) fail(n, std::string(an) + " points outside the file (only url(#id))");
}

// ---- lookups -------------------------------------------------------------

pugi::xml_node ArtDocument::byId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? pugi::xml_node() : it->second;
}

// A plain href wins over xlink:href. Skipping the first character relies on checkReferences, which
// let through only values that begin with #.
pugi::xml_node ArtDocument::target(pugi::xml_node n) const {
    const char* v = n.attribute("href") ? n.attribute("href").value() : n.attribute("xlink:href").value();
    if (!v[0]) return {};
    return byId(v + 1);
}

// Must be called before a class is read: inherited stops at this symbol, and without it the search
// would run up to the root.
void ArtDocument::enterClass(pugi::xml_node symbol) {
    currentSymbol_ = symbol;
    currentClass_ = symbol.attribute("id").value();
}

// ---- properties ----------------------------------------------------------

std::optional<std::string> ArtDocument::prop(pugi::xml_node n, std::string_view name) {
    std::optional<std::string> r;
    // The attribute is read first so that a matching style entry overwrites it; the last match in
    // the style stays.
    if (auto a = n.attribute(std::string(name).c_str())) r = a.value();
    if (auto st = n.attribute("style"))
        for (auto& [k, v] : parseStyle(st.value()))
            if (k == name) r = v;
    return r;
}

std::optional<std::string> ArtDocument::inherited(pugi::xml_node n, std::string_view name) const {
    // The value "inherit" counts as unset and the search goes on upwards: a path with
    // fill="inherit" in a group with fill="#f00" gets "#f00". The symbol's own properties are
    // looked at before the loop ends there.
    for (auto x = n; x; x = x.parent()) {
        auto v = prop(x, name);
        if (v && trim(*v) != "inherit") return std::string(trim(*v));
        if (x == currentSymbol_) break;
    }
    return std::nullopt;
}

bool ArtDocument::hasData(pugi::xml_node n) {
    for (auto a : n.attributes())
        if (startsWith(a.name(), "data-")) return true;
    return false;
}

// The fallback is only for an absent attribute. One that is present must be 0 or 1 after trimming;
// an empty or other value stops the load.
bool ArtDocument::flag(pugi::xml_node n, const char* name, bool fallback) const {
    auto a = n.attribute(name);
    if (!a) return fallback;
    std::string_view v = trim(a.value());
    if (v == "1") return true;
    if (v == "0") return false;
    fail(n, std::string(name) + " must be 0 or 1, not \"" + a.value() + "\"");
}

// The value is passed in because it may come from a style as well as from an attribute; the name
// serves the error message.
double ArtDocument::number(pugi::xml_node n, const char* name, std::string_view value) const {
    auto v = parseNumber(value);
    if (!v) fail(n, std::string("bad number in ") + name + "=\"" + std::string(value) + "\"");
    return *v;
}

uint32_t ArtDocument::color(pugi::xml_node n, const char* name, std::string_view value) const {
    auto c = parseColor(value);
    if (!c) fail(n, std::string("bad colour in ") + name + "=\"" + std::string(value) + "\"");
    return *c;
}

// ---- classification ------------------------------------------------------

bool ArtDocument::isPlainDrawing(pugi::xml_node n, int depth) const {
    // The scan bounds the nesting of elements but not the jumps made by <use>: a group with a
    // <use> of that same group would recurse without end. Groups and jumps share this one count.
    if (depth > ArtLoader::MAX_DEPTH) fail(n, "this <use> refers to itself");
    if (hasData(n)) return false;
    std::string_view tag = n.name();
    if (isDrawingTag(tag)) return true;
    if (tag == "g") {
        // One child that is not plain makes the whole group not plain. Foreign and resource
        // elements do not count, so a group without any other children is plain.
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (isForeign(c.name()) || isResourceTag(c.name())) continue;
            if (!isPlainDrawing(c, depth + 1)) return false;
        }
        return true;
    }
    if (tag == "use") {
        // A <use> of a symbol is an instance of a class, not drawing; any other target decides by
        // its own content.
        auto t = target(n);
        return t && !isSymbol(t) && isPlainDrawing(t, depth + 1);
    }
    return false;
}

}  // namespace platform::art
