#pragma once

// The display objects of a class: its symbol, groups, instances of other
// classes, buttons and their looks, and what every object carries (name,
// transform, colour transform, glow, mask). Clips and text fields have
// readers of their own.

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art/art_leaf_builder.h"
#include "platform/art/art_template.h"
#include "platform/art/art_text_reader.h"

namespace platform::art {

class ArtDocument;

// Where an object stands, for the attributes it may carry.
struct ArtWhere {
    bool span = false;   // directly inside a span of a clip
    bool state = false;  // a look of a button
};

// An object read from the file, with what a clip's timeline needs of it.
struct ArtItem {
    std::shared_ptr<ArtNode> node;
    pugi::xml_node element;
    std::string key;
    bool tween = false;
    int from = 1, to = -1;  // frames, in a clip; -1: to the last frame
};

// A use of a class, kept alive until linked (a keyed instance's later
// keyframes are read and then dropped).
struct ArtUse {
    std::shared_ptr<ArtNode> node;
    pugi::xml_node element;
    std::string owner;
};

class ArtObjectReader {
public:
    explicit ArtObjectReader(const ArtDocument& doc) : doc_(doc), leaves_(doc), text_(doc) {}

    std::shared_ptr<ArtNode> parseSymbol(pugi::xml_node s);

    // The children of a group, state or span: runs of plain drawing become
    // one leaf each, everything else its own object. `special` takes children
    // that the caller reads itself (a clip's spans).
    using Special = std::function<bool(pugi::xml_node, std::vector<ArtItem>&)>;
    std::vector<ArtItem> parseContent(pugi::xml_node parent, ArtWhere where,
                                      const Special& special = nullptr);

    const std::vector<ArtUse>& uses() const { return uses_; }

private:
    void checkSymbol(pugi::xml_node s) const;
    ArtNode::Kind symbolKind(pugi::xml_node s) const;
    void readKindContent(pugi::xml_node n, ArtNode& out);
    void checkData(pugi::xml_node n, std::span<const std::string_view> extra, ArtWhere where,
                   const char* what) const;
    void readMouse(pugi::xml_node n, ArtNode& out) const;
    void readCommon(pugi::xml_node n, ArtNode& out, bool previewHidden) const;
    void checkHiding(pugi::xml_node n, const ArtNode& out, bool previewHidden) const;
    void readColorTransform(pugi::xml_node n, ArtNode& out) const;
    std::vector<GlowFilter> parseGlows(pugi::xml_node n, std::string_view value) const;
    GlowFilter parseGlow(pugi::xml_node n, std::string_view one) const;

    ArtItem parseObject(pugi::xml_node n, ArtWhere where);
    void parseTextObject(pugi::xml_node n, ArtItem& item, ArtWhere where, bool previewHidden);
    void parseUseObject(pugi::xml_node n, ArtItem& item, ArtWhere where, bool previewHidden);
    void parseGraphic(pugi::xml_node n, ArtItem& item, ArtWhere where, bool previewHidden);
    ArtNode::Kind graphicKind(pugi::xml_node n) const;
    void readShape(pugi::xml_node n, ArtNode& out) const;
    void readClipPath(pugi::xml_node n, ArtNode& out) const;
    void readKey(pugi::xml_node n, ArtItem& item) const;
    void parseUse(pugi::xml_node n, const std::shared_ptr<ArtNode>& node);
    double useOffset(pugi::xml_node n, const char* name) const;
    void parseButton(pugi::xml_node n, ArtNode& out);
    std::shared_ptr<ArtNode>* lookSlot(pugi::xml_node c, ArtNode& out) const;

    const ArtDocument& doc_;
    ArtLeafBuilder leaves_;
    ArtTextReader text_;
    std::vector<ArtUse> uses_;
};

}  // namespace platform::art
