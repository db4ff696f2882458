#pragma once

// Vector leaves: runs of plain drawing, and the shapes of masks, each made
// into a standalone SVG document that librsvg renders.

#include <pugixml.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/art/art_template.h"

namespace platform::art {

class ArtDocument;

class ArtLeafBuilder {
public:
    explicit ArtLeafBuilder(const ArtDocument& doc) : doc_(doc) {}

    // A leaf for the elements: they, the properties they inherit from the
    // groups around `context`, and every definition they use. For an
    // object's own element (asObject), its transform, opacity and
    // visibility belong to the display object instead.
    std::shared_ptr<const SvgVector> makeLeaf(const std::vector<pugi::xml_node>& elements,
                                              pugi::xml_node context, bool asObject) const;
    // The content of the clipPath that `value` (a clip-path) names, as a
    // shape: only its geometry counts.
    std::shared_ptr<ArtNode> makeMask(pugi::xml_node n, const std::string& value) const;

private:
    // The parts of a fresh leaf document: its root, its definitions and the
    // group that holds the drawing.
    struct Skeleton {
        pugi::xml_node svg, defs, wrap;
    };
    static Skeleton newDocument(pugi::xml_document& doc);
    pugi::xml_node clipPathOf(pugi::xml_node n, const std::string& value) const;
    void addDefinitions(pugi::xml_node svg, pugi::xml_node defs, pugi::xml_node errorAt) const;
    std::shared_ptr<const SvgVector> finishLeaf(const pugi::xml_document& doc, pugi::xml_node errorAt) const;
    void checkNoFilter(pugi::xml_node n, pugi::xml_node errorAt) const;
    static void clean(pugi::xml_node n, bool asObject);
    static void cleanObjectStyle(pugi::xml_node n);
    static void stripPaint(pugi::xml_node n);
    static void collectIds(pugi::xml_node n, std::set<std::string>& ids);
    static void collectRefs(pugi::xml_node n, std::vector<std::string>& refs);

    const ArtDocument& doc_;
};

}  // namespace platform::art
