#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "haldrune/game/SaveManagerCookies.h"

namespace haldrune {

// The saved-game document: the whole game in progress as one XML document,
// and the game built back from one. Squares, missions and survivors link to
// each other by their numeric ids.
class SavedGame {
public:
    // Deeper documents are not ours; ours is five levels deep.
    static constexpr size_t MAX_DEPTH = 32;
    // Pasted documents are held to the caps of a stored one, checked before
    // they are parsed.
    static constexpr size_t MAX_TEXT_BYTES = SaveManagerCookies::MAX_FORT_XML_BYTES;
    static constexpr size_t MAX_TEXT_TAGS = SaveManagerCookies::MAX_FORT_XML_TAGS;

    // The document of the game in progress, summarised for the slot; none,
    // with the reason logged, when there is no game that can be saved.
    // Missions without an id are given one here.
    static XmlDocPtr write(int slot);
    // The same document as its text, written without building the tree.
    static std::optional<std::string> writeText(int slot);

    // A document checked (SavedGameCheck::refusal) and, unless refused,
    // repaired into the document the game is built from.
    struct Prepared {
        std::string refusal;               // why the document cannot be loaded, or ""
        XmlDocPtr doc;                     // the repaired document; none when refused
        std::vector<std::string> repairs;  // the repairs' lines, for the log
    };
    // Logs nothing and touches no game, so it may run on any thread. The
    // first reads the document and repairs a copy; the second repairs the
    // document itself, which nothing else may hold.
    static Prepared prepare(const pugi::xml_document& doc);
    static Prepared prepare(XmlDocPtr doc);

    // Builds the game from a document into fresh Context roots, then
    // completes the map. False, with the reason logged, when the document
    // holds no game; the caller then drops what was built.
    static bool load(const pugi::xml_document& doc, int slot);
    static bool load(const Prepared& prepared, int slot);

    // A pasted document: parsed with the size and depth caps, or none with
    // the reason in `error`.
    static XmlDocPtr parse(std::string_view text, std::string* error = nullptr);
    // Whether no element lies deeper than MAX_DEPTH.
    static bool depthWithin(const pugi::xml_node& node, size_t maxDepth = MAX_DEPTH);

private:
    static bool buildPrepared(const Prepared& prepared);
};

}  // namespace haldrune
