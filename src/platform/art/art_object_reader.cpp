/*
 * Turns the elements of a class symbol into a tree of ArtNodes, checking attributes as it goes.
 * parseSymbol settles the root's kind; parseContent gathers plain drawing into leaves and sends
 * other objects to parseObject, which comes back to parseContent for nested groups. Several steps
 * read what an earlier one stored in the node, above all kind, matrix and visible, so their order
 * matters. Uses of classes are only noted in uses_, for linking later. The code counts on
 * doc_.fail not returning: values are dereferenced right after it.
 */
#include "platform/art/art_object_reader.h"

#include <algorithm>

#include "platform/art/art_clip_reader.h"
#include "platform/art/art_document.h"
#include "platform/art/art_names.h"
#include "platform/art/art_values.h"

namespace platform::art {

namespace {

// The words are views into s, so the text behind s must outlive them. Empty stretches give no
// word: in "a  b" the search from 2 stops at 2 at once and nothing is pushed, which leaves "a" and
// "b".
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    size_t p = 0;
    while (p < s.size()) {
        size_t q = s.find_first_of(" \t\n", p);
        if (q == std::string_view::npos) q = s.size();
        if (q > p) words.push_back(s.substr(p, q - p));
        p = q + 1;
    }
    return words;
}

}  // namespace

// ---- content ---------------------------------------------------------------

std::vector<ArtItem> ArtObjectReader::parseContent(pugi::xml_node parent, ArtWhere where,
                                                   const Special& special) {
    std::vector<ArtItem> items;
    std::vector<pugi::xml_node> run;
    // Closes the current run as one Shape item. An empty run adds nothing, so it can be called
    // before any object. The first element stands for the whole run.
    auto flush = [&] {
        if (run.empty()) return;
        ArtItem it;
        it.node = std::make_shared<ArtNode>();
        it.node->kind = ArtNode::Kind::Shape;
        it.node->source = leaves_.makeLeaf(run, parent, false);
        it.element = run.front();
        items.push_back(std::move(it));
        run.clear();
    };
    // Items come out in document order, because the run is closed before anything else is
    // appended. Two plain rects, a button and a plain path give three items: a leaf of two
    // elements, the button, a leaf of one.
    for (auto c : parent.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!isWhitespace(c.value())) doc_.fail(parent, "loose text outside a <text>");
            continue;
        }
        if (c.type() != pugi::node_element) continue;
        std::string_view tag = c.name();
        // Skipping these does not close the run, so a note or definition between two drawings does
        // not split their leaf. They never reach special either.
        if (isForeign(tag) || isResourceTag(tag)) continue;
        std::vector<ArtItem> own;
        // special is asked before the plain drawing test, so the caller can claim any element that
        // gets this far.
        if (special && special(c, own)) {
            // Read by the caller; it ends the run before it.
            flush();
            for (auto& it : own)
                items.push_back(std::move(it));
            continue;
        }
        if (doc_.isPlainDrawing(c)) {
            run.push_back(c);
            continue;
        }
        flush();
        items.push_back(parseObject(c, where));
    }
    flush();
    return items;
}

// ---- class symbols ---------------------------------------------------------

std::shared_ptr<ArtNode> ArtObjectReader::parseSymbol(pugi::xml_node s) {
    // readCommon is not called for a symbol: name, transform and opacity belong to the instances
    // that show it, and checkSymbol refuses them here. The kind must be set before readMouse and
    // readKindContent, which both branch on it.
    checkSymbol(s);
    auto node = std::make_shared<ArtNode>();
    node->kind = symbolKind(s);
    if (node->kind != ArtNode::Kind::Clip)
        for (const char* a : {"data-frames", "data-labels", "data-stop"})
            if (s.attribute(a))
                doc_.fail(s, std::string(a) + " belongs on a clip; this symbol is a " +
                                 s.attribute("data-kind").value());
    readMouse(s, *node);
    readKindContent(s, *node);
    return node;
}

void ArtObjectReader::checkSymbol(pugi::xml_node s) const {
    for (const char* a :
         {"viewBox", "x", "y", "width", "height", "transform", "opacity", "clip-path", "mask", "filter"})
        if (s.attribute(a)) doc_.fail(s, std::string(a) + " is not supported on a class symbol");
    if (auto o = ArtDocument::prop(s, "opacity")) doc_.fail(s, "opacity is not supported on a class symbol");
    if (auto d = ArtDocument::prop(s, "display"); d && trim(*d) == "none")
        doc_.fail(s, "display=\"none\" is not supported on a class symbol");
    // This is a list of what is allowed: other data- attributes are refused, even ones that
    // instances accept, such as data-name.
    for (auto a : s.attributes()) {
        std::string_view an = a.name();
        if (!startsWith(an, "data-")) continue;
        if (!oneOf(an, {"data-kind", "data-frames", "data-labels", "data-stop", "data-mouse"})) {
            std::string hint = hintFor(an);
            doc_.fail(
                s, std::string(an) + " does not apply to a class symbol" + (hint.empty() ? "" : "; " + hint));
        }
    }
}

ArtNode::Kind ArtObjectReader::symbolKind(pugi::xml_node s) const {
    // A symbol without data-kind is a clip, while graphicKind makes a <g> without one a group.
    // Shape and textfield are refused here.
    std::string kind = s.attribute("data-kind").value();
    if (kind.empty() || kind == "clip") return ArtNode::Kind::Clip;
    if (kind == "group") return ArtNode::Kind::Group;
    if (kind == "button") return ArtNode::Kind::Button;
    doc_.fail(s, "data-kind=\"" + kind + "\" is not a kind of class symbol (clip, group or button)");
}

// The content of a clip, group or button.
void ArtObjectReader::readKindContent(pugi::xml_node n, ArtNode& out) {
    // At most one branch applies; a Shape passes through and gets its leaf in readShape. Children
    // of a group are read with an empty ArtWhere, so what checkData allows for a span or a look
    // does not carry over to them.
    if (out.kind == ArtNode::Kind::Group)
        for (auto& it : parseContent(n, {}))
            out.children.push_back(it.node);
    if (out.kind == ArtNode::Kind::Clip) ArtClipReader(doc_, *this).read(n, out);
    if (out.kind == ArtNode::Kind::Button) parseButton(n, out);
}

// ---- what every object carries ---------------------------------------------

void ArtObjectReader::checkData(pugi::xml_node n, std::span<const std::string_view> extra, ArtWhere where,
                                const char* what) const {
    for (auto a : n.attributes()) {
        std::string_view an = a.name();
        if (!startsWith(an, "data-")) continue;
        // Three things can admit an attribute: the common list, the extras of the object's kind,
        // and the place it stands in.
        bool ok = oneOf(an, {"data-name", "data-ct", "data-glow", "data-mouse", "data-visible"}) ||
                  std::find(extra.begin(), extra.end(), an) != extra.end() ||
                  (where.span && (an == "data-key" || an == "data-tween")) ||
                  (where.state && an == "data-state");
        if (ok) continue;
        std::string hint = hintFor(an);
        doc_.fail(
            n, std::string(an) + " does not apply to " + what + " here" + (hint.empty() ? "" : "; " + hint));
    }
}

void ArtObjectReader::readMouse(pugi::xml_node n, ArtNode& out) const {
    auto a = n.attribute("data-mouse");
    if (!a) return;
    // auto stores nothing, so it leaves Mouse::Default, the same as a missing attribute.
    std::string_view v = trim(a.value());
    if (v == "none") {
        out.mouse = ArtNode::Mouse::None;
    } else if (v == "self") {
        if (out.kind != ArtNode::Kind::Group && out.kind != ArtNode::Kind::Clip)
            doc_.fail(n, "data-mouse=\"self\" applies to groups and clips (their children take no hits)");
        out.mouse = ArtNode::Mouse::Self;
    } else if (v != "auto") {
        doc_.fail(n, "data-mouse must be none, self or auto, not \"" + std::string(v) + "\"");
    }
}

// Attributes that every instance can carry.
void ArtObjectReader::readCommon(pugi::xml_node n, ArtNode& out, bool previewHidden) const {
    // Fields without an attribute keep the defaults of ArtNode. The matrix is assigned here, not
    // multiplied, so this must run before parseUse and the text reader, which append their own
    // offsets to it.
    if (auto a = n.attribute("data-name")) {
        out.name = a.value();
        if (out.name.empty()) doc_.fail(n, "an empty data-name");
    }
    if (auto a = n.attribute("transform")) {
        auto m = parseTransform(a.value());
        if (!m) doc_.fail(n, std::string("bad transform=\"") + a.value() + "\"");
        out.matrix = *m;
    }
    if (auto o = ArtDocument::prop(n, "opacity")) {
        auto v = parseOpacity(*o);
        if (!v) doc_.fail(n, "bad opacity \"" + *o + "\"");
        out.alpha = *v;
    }
    // checkHiding looks at out.visible, so the flag has to be read first.
    out.visible = doc_.flag(n, "data-visible", true);
    checkHiding(n, out, previewHidden);
    readColorTransform(n, out);
    if (auto a = n.attribute("data-glow")) out.filters = parseGlows(n, a.value());
    if (ArtDocument::prop(n, "filter") && !n.attribute("data-glow"))
        doc_.fail(
            n, "SVG filters are not drawn; write a glow as data-glow (the filter may stay as its preview)");
    readMouse(n, out);
}

// What a browser reads to hide or mask that the display tree reads another way.
void ArtObjectReader::checkHiding(pugi::xml_node n, const ArtNode& out, bool previewHidden) const {
    // With previewHidden set, display="none" concerns only the browser preview. Otherwise it must
    // agree with data-visible: together with data-visible="0" it passes, alone it does not.
    if (auto d = ArtDocument::prop(n, "display"); d && trim(*d) == "none" && !previewHidden && out.visible)
        doc_.fail(n,
                  "display=\"none\" only hides in a browser; a hidden instance also needs data-visible=\"0\" "
                  "(display=\"none\" alone is for spans after frame 1 and button looks other than up)");
    if (ArtDocument::prop(n, "visibility"))
        doc_.fail(n, "visibility is not read; hide an instance with data-visible=\"0\"");
    if (ArtDocument::prop(n, "pointer-events"))
        doc_.fail(n, "pointer-events is not read; use data-mouse=\"none\"");
    if (ArtDocument::prop(n, "mask") && out.kind != ArtNode::Kind::Shape)
        doc_.fail(n, "SVG masks on instances are not read; use clip-path on a <g>");
}

void ArtObjectReader::readColorTransform(pugi::xml_node n, ArtNode& out) const {
    auto a = n.attribute("data-ct");
    if (!a) return;
    auto v = parseNumberList(a.value());
    if (!v || v->size() != 8)
        doc_.fail(n, std::string("data-ct needs 8 numbers (multipliers r g b a, offsets r g b a), not \"") +
                         a.value() + "\"");
    // The four multipliers come first, then the four offsets, both as r g b a. In "1 1 1 0.5 0 0 0
    // 0" the fourth number, c[3], is the alpha multiplier.
    const auto& c = *v;
    out.colorTransform = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
}

std::vector<GlowFilter> ArtObjectReader::parseGlows(pugi::xml_node n, std::string_view value) const {
    std::vector<GlowFilter> out;
    size_t i = 0;
    // Empty pieces are skipped, so a trailing semicolon adds nothing and an empty value gives an
    // empty list. At the last piece semi is value.size(), which puts i one past it and ends the
    // loop.
    while (i <= value.size()) {
        size_t semi = value.find(';', i);
        if (semi == std::string_view::npos) semi = value.size();
        std::string_view one = trim(value.substr(i, semi - i));
        i = semi + 1;
        if (!one.empty()) out.push_back(parseGlow(n, one));
    }
    return out;
}

// "#rrggbb alpha blurX blurY strength [quality] [inner] [knockout]"
GlowFilter ArtObjectReader::parseGlow(pugi::xml_node n, std::string_view one) const {
    std::vector<std::string_view> words = splitWords(one);
    auto bad = [&] {
        doc_.fail(n,
                  "data-glow is \"#rrggbb alpha blurX blurY strength [quality] [inner] [knockout]\", not \"" +
                      std::string(one) + "\"");
    };
    GlowFilter g;
    if (words.size() < 5) bad();
    auto c = parseColor(words[0]);
    auto alpha = parseNumber(words[1]), bx = parseNumber(words[2]);
    auto by = parseNumber(words[3]), st = parseNumber(words[4]);
    if (!c || !alpha || !bx || !by || !st) bad();
    g.color = *c;
    g.alpha = *alpha;
    g.blurX = *bx;
    g.blurY = *by;
    g.strength = *st;
    // Quality counts only as the sixth word, from 1 to 15; inner and knockout may stand in any
    // order. "#ff0000 1 4 4 2 3 inner" has quality 3, but ending in "inner 3" puts the 3 at index
    // 6, where it is refused.
    for (size_t w = 5; w < words.size(); ++w) {
        if (words[w] == "inner")
            g.inner = true;
        else if (words[w] == "knockout")
            g.knockout = true;
        else if (auto q = parseInt(words[w]); q && w == 5 && *q >= 1 && *q <= 15)
            g.quality = *q;
        else
            bad();
    }
    return g;
}

// ---- objects -----------------------------------------------------------------

ArtItem ArtObjectReader::parseObject(pugi::xml_node n, ArtWhere where) {
    ArtItem item;
    item.element = n;
    item.node = std::make_shared<ArtNode>();
    std::string_view tag = n.name();
    // Looks other than up are hidden in the preview. For a button's child, lookSlot has already
    // checked that data-state is one of the four names.
    bool previewHidden = where.state && std::string_view(n.attribute("data-state").value()) != "up";
    if (tag == "text")
        parseTextObject(n, item, where, previewHidden);
    else if (tag == "use")
        parseUseObject(n, item, where, previewHidden);
    else if (isDrawingTag(tag) || tag == "g")
        parseGraphic(n, item, where, previewHidden);
    else
        doc_.fail(n, "unsupported element <" + std::string(tag) + ">");
    // This waits until the kind is settled: parseUse decides between Shape and Instance only after
    // looking at its target, and readClipPath depends on the answer.
    readClipPath(n, *item.node);
    if (where.span) readKey(n, item);
    return item;
}

void ArtObjectReader::parseTextObject(pugi::xml_node n, ArtItem& item, ArtWhere where, bool previewHidden) {
    std::string kind = n.attribute("data-kind").value();
    if (!kind.empty() && kind != "textfield")
        doc_.fail(n, "data-kind=\"" + kind + "\" does not fit a <text> (it is always a text field)");
    // The kind comes before readCommon, whose mouse and mask checks depend on it. text_.read comes
    // last because it shifts the matrix that readCommon stores.
    item.node->kind = ArtNode::Kind::Text;
    checkData(n, textData(), where, "a text field");
    readCommon(n, *item.node, previewHidden);
    text_.read(n, *item.node);
}

void ArtObjectReader::parseUseObject(pugi::xml_node n, ArtItem& item, ArtWhere where, bool previewHidden) {
    if (n.attribute("data-kind")) doc_.fail(n, "a <use> takes its kind from what it shows; remove data-kind");
    checkData(n, {}, where, "an instance");
    readCommon(n, *item.node, previewHidden);
    parseUse(n, item.node);
}

// A <g> or a drawing element: a group, clip, button or shape.
void ArtObjectReader::parseGraphic(pugi::xml_node n, ArtItem& item, ArtWhere where, bool previewHidden) {
    ArtNode& out = *item.node;
    out.kind = graphicKind(n);
    if (out.kind == ArtNode::Kind::Clip)
        checkData(n, clipData(), where, "a clip");
    else
        checkData(n, kindData(), where, out.kind == ArtNode::Kind::Shape ? "a shape" : "a group");
    readCommon(n, out, previewHidden);
    readKindContent(n, out);
    if (out.kind == ArtNode::Kind::Shape) readShape(n, out);
}

ArtNode::Kind ArtObjectReader::graphicKind(pugi::xml_node n) const {
    std::string_view tag = n.name();
    std::string kind = n.attribute("data-kind").value();
    // Without data-kind a <g> is a group and a drawing element a shape. A drawing element marked
    // clip, group or button falls to the last fail, as these three tests ask for a <g>.
    if (tag == "g" && (kind.empty() || kind == "group")) return ArtNode::Kind::Group;
    if (tag == "g" && kind == "clip") return ArtNode::Kind::Clip;
    if (tag == "g" && kind == "button") return ArtNode::Kind::Button;
    if (kind == "shape" || (kind.empty() && tag != "g")) return ArtNode::Kind::Shape;
    if (kind == "textfield") doc_.fail(n, "data-kind=\"textfield\" belongs on a <text>");
    doc_.fail(n, "unknown data-kind=\"" + kind + "\" (clip, group, button, shape or textfield)");
}

void ArtObjectReader::readShape(pugi::xml_node n, ArtNode& out) const {
    if (std::string_view(n.name()) == "g")
        for (auto c : n.children())
            if (c.type() == pugi::node_element && !isForeign(c.name()) && !isResourceTag(c.name()) &&
                !doc_.isPlainDrawing(c))
                doc_.fail(c, "a shape (data-kind=\"shape\") holds plain drawing only");
    out.source = leaves_.makeLeaf({n}, n.parent(), true);
}

void ArtObjectReader::readClipPath(pugi::xml_node n, ArtNode& out) const {
    auto cp = ArtDocument::prop(n, "clip-path");
    if (!cp || trim(*cp) == "none") return;
    // Only groups and clips get a mask node. A Shape passes without one, as its own element goes
    // to the leaf builder; text, buttons and class instances are refused.
    bool container = out.kind == ArtNode::Kind::Group || out.kind == ArtNode::Kind::Clip;
    if (!container && out.kind != ArtNode::Kind::Shape)
        doc_.fail(n, "clip-path works on a <g> only; put this in a <g> with the clip-path");
    if (container) out.mask = leaves_.makeMask(n, *cp);
}

// An instance inside a span: the key that ties its keyframes together.
void ArtObjectReader::readKey(pugi::xml_node n, ArtItem& item) const {
    // A missing and an empty data-key both give an empty string here. The last check tells them
    // apart: missing is allowed when there is no data-tween, empty is refused.
    item.key = n.attribute("data-key").value();
    item.tween = false;
    if (auto t = n.attribute("data-tween")) {
        if (std::string_view(t.value()) != "linear")
            doc_.fail(n, std::string("data-tween must be \"linear\", not \"") + t.value() + "\"");
        if (item.key.empty()) doc_.fail(n, "data-tween needs data-key (the instance it moves)");
        item.tween = true;
    }
    if (n.attribute("data-key") && item.key.empty()) doc_.fail(n, "an empty data-key");
}

// ---- instances of classes ----------------------------------------------------

void ArtObjectReader::parseUse(pugi::xml_node n, const std::shared_ptr<ArtNode>& node) {
    ArtNode& out = *node;
    // x and y of a <use> move what it shows, after its transform.
    double x = useOffset(n, "x");
    double y = useOffset(n, "y");
    // SVG puts x and y behind the transform list, hence the product on the right: with scale(2)
    // and x="10" the content moves 20 units.
    out.matrix = out.matrix * Matrix::translation(x, y);
    auto t = doc_.target(n);
    if (!ArtDocument::isSymbol(t)) {
        // A named use of plain drawing is a shape.
        if (!t || !doc_.isPlainDrawing(t)) doc_.fail(n, "a <use> must show a class symbol or plain drawing");
        out.kind = ArtNode::Kind::Shape;
        out.source = leaves_.makeLeaf({n}, n.parent(), true);
        return;
    }
    out.kind = ArtNode::Kind::Instance;
    out.className = t.attribute("id").value();
    for (const char* a : {"width", "height"})
        if (n.attribute(a))
            doc_.fail(n, std::string(a) + " is not supported on a <use> of a class; scale it");
    for (auto p : inheritableProperties())
        if (ArtDocument::prop(n, p))
            doc_.fail(n, std::string(p) +
                             " on a <use> of a class does not reach its content; set it in the symbol");
    // Only the class name is known so far; cls stays empty for the linking step. The entry shares
    // the node and notes the class being read now as its owner.
    uses_.push_back({node, n, doc_.currentClass()});
}

double ArtObjectReader::useOffset(pugi::xml_node n, const char* name) const {
    auto a = n.attribute(name);
    if (!a) return 0;
    auto v = parseLength(a.value());
    if (!v) doc_.fail(n, std::string("bad number in ") + name + "=\"" + a.value() + "\"");
    return *v;
}

// ---- buttons -------------------------------------------------------------------

void ArtObjectReader::parseButton(pugi::xml_node n, ArtNode& out) {
    // Definitions and foreign elements are passed over and need no data-state. lookSlot runs
    // before parseObject, so a bad or repeated state fails before the look is read.
    for (auto c : n.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!isWhitespace(c.value())) doc_.fail(n, "loose text outside a <text>");
            continue;
        }
        if (c.type() != pugi::node_element || isForeign(c.name()) || isResourceTag(c.name())) continue;
        std::shared_ptr<ArtNode>* slot = lookSlot(c, out);
        *slot = parseObject(c, {false, true}).node;
    }
    if (!out.up) doc_.fail(n, "a button needs an up look (data-state=\"up\")");
}

// Where a look of a button goes, once it is checked to be free and shown
// (or hidden) in a browser as it should be.
std::shared_ptr<ArtNode>* ArtObjectReader::lookSlot(pugi::xml_node c, ArtNode& out) const {
    std::string state = c.attribute("data-state").value();
    if (state.empty())
        doc_.fail(c, "everything inside a button belongs to a look: give it data-state=\"up|over|down|hit\"");
    std::shared_ptr<ArtNode>* slot = state == "up"     ? &out.up
                                     : state == "over" ? &out.over
                                     : state == "down" ? &out.down
                                     : state == "hit"  ? &out.hit
                                                       : nullptr;
    if (!slot) doc_.fail(c, "data-state must be up, over, down or hit, not \"" + state + "\"");
    if (*slot) doc_.fail(c, "the button has two " + state + " looks");
    // The preview must show the up look and no other, so the two tests below mirror each other.
    // checkHiding accepts display="none" on the others because parseObject passes previewHidden.
    auto d = ArtDocument::prop(c, "display");
    bool hidden = d && trim(*d) == "none";
    if (state == "up" && hidden)
        doc_.fail(c, "the up look is what a browser shows; remove its display=\"none\"");
    if (state != "up" && !hidden)
        doc_.fail(c, "the " + state + " look would show in a browser preview; give it display=\"none\"");
    return slot;
}

}  // namespace platform::art
