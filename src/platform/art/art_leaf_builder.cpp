/*
 * Builds small standalone SVG documents from pieces of the art file and wraps each in an
 * SvgVector. Elements are copied into a wrapping group and cleaned, the definitions they refer to
 * are copied into defs, and the result is saved as text for the vector. Visible drawing goes
 * through makeLeaf and clip paths through makeMask, which share these last steps. Changes are made
 * to the copies alone, while errors name elements of the art file, where a designer can find them.
 */
#include "platform/art/art_leaf_builder.h"

#include <sstream>
#include <stdexcept>

#include "platform/art/art_document.h"
#include "platform/art/art_names.h"
#include "platform/art/art_values.h"

namespace platform::art {

// The returned nodes are handles into doc, so they are valid only while the caller's document
// lives. The xlink namespace is declared because copied elements may still use xlink:href.
ArtLeafBuilder::Skeleton ArtLeafBuilder::newDocument(pugi::xml_document& doc) {
    Skeleton s;
    s.svg = doc.append_child("svg");
    s.svg.append_attribute("xmlns") = kSvgNs;
    s.svg.append_attribute("xmlns:xlink") = kXlinkNs;
    s.defs = s.svg.append_child("defs");
    s.wrap = s.svg.append_child("g");
    return s;
}

std::shared_ptr<const SvgVector> ArtLeafBuilder::makeLeaf(const std::vector<pugi::xml_node>& elements,
                                                          pugi::xml_node context, bool asObject) const {
    // Requires at least one element; the first stands for the whole leaf in errors that belong to
    // no single element.
    pugi::xml_node errorAt = elements.front();
    pugi::xml_document doc;
    auto s = newDocument(doc);
    // A copy loses its ancestors and what it inherited from them, so the values in force at the
    // context go on the wrapping group: a path inside a group with fill="#f00" stays red.
    for (auto p : inheritableProperties())
        if (auto v = doc_.inherited(context, p)) s.wrap.append_attribute(std::string(p).c_str()) = v->c_str();
    for (auto e : elements) {
        // Tested on the original, because clean removes both attributes from the copy. An object
        // with data-glow may carry a filter, which is then dropped.
        if (ArtDocument::prop(e, "filter") && !(asObject && e.attribute("data-glow")))
            doc_.fail(e, "SVG filters are not drawn in art; give an object a glow with data-glow");
        // Looks only below the element; its own filter was dealt with just above.
        checkNoFilter(e, e);
        clean(s.wrap.append_copy(e), asObject);
    }
    addDefinitions(s.svg, s.defs, errorAt);
    return finishLeaf(doc, errorAt);
}

std::shared_ptr<ArtNode> ArtLeafBuilder::makeMask(pugi::xml_node n, const std::string& value) const {
    pugi::xml_node cp = clipPathOf(n, value);
    pugi::xml_document doc;
    auto s = newDocument(doc);
    // Only the area of a mask counts, so shapes whose own paint is stripped inherit a solid fill
    // and no stroke from here.
    s.wrap.append_attribute("fill") = "#000";
    s.wrap.append_attribute("stroke") = "none";
    // The children are copied without the clipPath element, so its transform has to move to the
    // group.
    if (auto tr = cp.attribute("transform")) s.wrap.append_attribute("transform") = tr.value();
    pugi::xml_node any;
    for (auto c : cp.children()) {
        if (c.type() != pugi::node_element || isForeign(c.name()) || isResourceTag(c.name())) continue;
        if (!doc_.isPlainDrawing(c)) doc_.fail(c, "a clip path used as a mask holds plain drawing only");
        auto copy = s.wrap.append_copy(c);
        clean(copy, false);
        stripPaint(copy);
        if (!any) any = c;
    }
    // Foreign and resource children were skipped, so a clip path that holds nothing else counts as
    // empty too.
    if (!any) doc_.fail(cp, "the clip path is empty");
    addDefinitions(s.svg, s.defs, cp);
    auto mask = std::make_shared<ArtNode>();
    mask->kind = ArtNode::Kind::Shape;
    mask->name = cp.attribute("data-name").value();
    mask->source = finishLeaf(doc, cp);
    return mask;
}

pugi::xml_node ArtLeafBuilder::clipPathOf(pugi::xml_node n, const std::string& value) const {
    bool external = false;
    auto refs = urlReferences(value, external);
    if (refs.size() != 1 || external) doc_.fail(n, "clip-path must be url(#id) of a <clipPath>");
    pugi::xml_node cp = doc_.byId(refs.front());
    if (!cp || std::string_view(cp.name()) != "clipPath")
        doc_.fail(n, "clip-path must point to a <clipPath>");
    // Bounding-box units depend on the element being clipped, while the mask takes over the
    // coordinates as they stand.
    if (std::string_view(cp.attribute("clipPathUnits").value()) == "objectBoundingBox")
        doc_.fail(cp, "clipPathUnits=\"objectBoundingBox\" is not supported; draw the clip in user units");
    return cp;
}

void ArtLeafBuilder::addDefinitions(pugi::xml_node svg, pugi::xml_node defs, pugi::xml_node errorAt) const {
    std::set<std::string> present;
    // What the copied drawing already defines itself must not be added a second time.
    collectIds(svg, present);
    // Repeats because a definition can refer to others. If a shape uses gradient a and a refers to
    // b, the first round copies a, the second copies b and the third adds nothing and ends the
    // loop. An id is added once, so definitions that refer to each other do not loop forever.
    while (true) {
        std::vector<std::string> refs;
        collectRefs(svg, refs);
        bool added = false;
        for (auto& id : refs) {
            if (present.count(id)) continue;
            pugi::xml_node def = doc_.byId(id);
            if (!def) doc_.fail(errorAt, "url(#" + id + ") points to no element of this file");
            if (ArtDocument::isSymbol(def))
                doc_.fail(errorAt, "drawing cannot show the class \"" + id + "\"; use it as an instance");
            auto copy = defs.append_copy(def);
            clean(copy, false);
            // Added by hand, since collectIds gathers the ids below a node but not the node's own.
            present.insert(id);
            collectIds(copy, present);
            checkNoFilter(defs, errorAt);
            added = true;
        }
        if (!added) break;
    }
}

std::shared_ptr<const SvgVector> ArtLeafBuilder::finishLeaf(const pugi::xml_document& doc,
                                                            pugi::xml_node errorAt) const {
    std::ostringstream os;
    // Raw format adds no indentation or line breaks, which could show up as spaces inside text.
    doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    try {
        // Takes the size of the whole file's view, not that of the drawing, so leaves share one
        // coordinate frame.
        return std::make_shared<SvgVector>(os.str(), doc_.viewWidth(), doc_.viewHeight());
    } catch (const std::runtime_error& e) {
        doc_.fail(errorAt, e.what());
    }
}

// Does not test n itself. The error position is separate because n may belong to a document being
// built, whose nodes have no place in the art file.
void ArtLeafBuilder::checkNoFilter(pugi::xml_node n, pugi::xml_node errorAt) const {
    for (auto c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (ArtDocument::prop(c, "filter"))
            doc_.fail(errorAt, "SVG filters are not drawn in art; give an object a glow with data-glow");
        checkNoFilter(c, errorAt);
    }
}

// Removes what only the loader reads, and other editors' attributes. For an
// object's own element, its transform, opacity and visibility belong to the
// display object: the leaf is drawn in the object's coordinates.
void ArtLeafBuilder::clean(pugi::xml_node n, bool asObject) {
    bool isUse = std::string_view(n.name()) == "use";
    for (auto a = n.first_attribute(); a;) {
        // Fetched first, because removing the attribute ends the iteration from it; the child loop
        // below does the same.
        auto next = a.next_attribute();
        std::string_view an = a.name();
        bool drop = startsWith(an, "data-") ||
                    (isForeign(an) && !startsWith(an, "xlink:") && !startsWith(an, "xml:"));
        // The position of a <use> is part of its placement, so x and y go along with the
        // transform.
        if (asObject &&
            (oneOf(an, {"transform", "opacity", "display", "filter"}) || (isUse && (an == "x" || an == "y"))))
            drop = true;
        if (drop) n.remove_attribute(a);
        a = next;
    }
    if (asObject) cleanObjectStyle(n);
    for (auto c = n.first_child(); c;) {
        auto next = c.next_sibling();
        if (c.type() == pugi::node_element && isForeign(c.name()))
            n.remove_child(c);
        else if (c.type() == pugi::node_element)
            clean(c, false);
        c = next;
    }
}

// The same properties can stand in the style, where they would win over the removed attributes. An
// emptied style is removed altogether.
void ArtLeafBuilder::cleanObjectStyle(pugi::xml_node n) {
    auto st = n.attribute("style");
    if (!st) return;
    std::string rest = styleWithout(st.value(), {"opacity", "display", "filter", "transform"});
    if (rest.empty())
        n.remove_attribute(st);
    else
        st.set_value(rest.c_str());
}

void ArtLeafBuilder::stripPaint(pugi::xml_node n) {
    static const std::vector<std::string_view> paint = {"fill",         "fill-opacity",   "stroke",
                                                        "stroke-width", "stroke-opacity", "stroke-dasharray",
                                                        "opacity",      "filter",         "mask"};
    // The mask is filled, not used as a clip, so the clip's rule has to become the fill rule. The
    // old one is removed first to avoid two attributes of one name.
    if (auto rule = n.attribute("clip-rule")) {
        n.remove_attribute("fill-rule");
        n.append_attribute("fill-rule") = rule.value();
    }
    // A leftover fill="none" would override the group's solid fill and leave a hole in the mask. A
    // clip-path is not in the list and stays on the copy.
    for (auto p : paint)
        n.remove_attribute(std::string(p).c_str());
    if (auto st = n.attribute("style")) st.set_value(styleWithout(st.value(), paint).c_str());
    for (auto c : n.children())
        if (c.type() == pugi::node_element) stripPaint(c);
}

void ArtLeafBuilder::collectIds(pugi::xml_node n, std::set<std::string>& ids) {
    for (auto c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (auto id = c.attribute("id")) ids.insert(id.value());
        collectIds(c, ids);
    }
}

// Repeated ids are kept, as addDefinitions skips those already present. Attributes of n itself are
// not read, only those of the elements below it.
void ArtLeafBuilder::collectRefs(pugi::xml_node n, std::vector<std::string>& refs) {
    for (auto c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        for (auto a : c.attributes()) {
            std::string_view an = a.name(), v = a.value();
            if ((an == "href" || an == "xlink:href") && v.size() > 1 && v[0] == '#') {
                refs.emplace_back(v.substr(1));
                continue;
            }
            bool external = false;
            for (auto& id : urlReferences(v, external))
                refs.push_back(id);
        }
        collectRefs(c, refs);
    }
}

}  // namespace platform::art
