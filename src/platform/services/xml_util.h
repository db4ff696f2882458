#pragma once

// Thin helpers over pugixml for the documents we store and load.
//
// Parsing never throws and never reaches outside the text: pugixml reads no
// DTD, fetches no external entity and expands only the five predefined
// entities and numeric character references. A DOCTYPE is skipped, entities
// it declares stay unexpanded text, so a hostile document cannot grow in
// memory beyond its own size.

#include <pugixml.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Parses UTF-8 text into `doc`. Returns false, with `doc` left empty and a
// short reason in `error` (when given), for anything that is not one
// well-formed document with a root element.
bool parseXml(std::string_view text, pugi::xml_document& doc, std::string* error = nullptr);
bool parseXml(std::span<const uint8_t> bytes, pugi::xml_document& doc, std::string* error = nullptr);

// The node and everything under it as UTF-8 text, without an XML declaration.
// Each level is indented by `indent`; an empty indent writes everything on
// one line, adds no whitespace to mixed content, and is what stores use
// (indenting costs depth x size). The same tree always gives the same text.
std::string serializeXml(const pugi::xml_node& node, std::string_view indent = "  ");

// Two ways of writing one document of elements and texts, with the same
// calls: begin(name) opens an element whose children follow, end() closes
// it, leaf(name, text) writes an element holding a text (its text node there
// even when empty). Element names are written as given.
//
// XmlTextWriter writes the text that serializeXml(node, "") gives for the
// tree XmlTreeWriter builds, without building the tree: what a large
// document written often (the autosave) is written with.
class XmlTextWriter {
public:
    void begin(std::string_view name);
    void end();
    void leaf(std::string_view name, std::string_view text);
    // Room for a text of this size, made once rather than as it grows.
    void reserve(size_t bytes);
    // The text so far; the writer is empty after.
    std::string take();

private:
    void closeStartTag();
    std::string out_;
    std::vector<std::string> open_;
    bool startTagOpen_ = false;
};

class XmlTreeWriter {
public:
    explicit XmlTreeWriter(pugi::xml_node parent) : open_{parent} {}
    void begin(std::string_view name);
    void end() { open_.pop_back(); }
    void leaf(std::string_view name, std::string_view text);

private:
    std::vector<pugi::xml_node> open_;
};

// The text with every character XML 1.0 cannot hold (the control characters
// but tab, line feed and carriage return) turned into '?', so that it can be
// written and read back as it is.
std::string xmlSafeText(std::string_view text);
// Whether xmlSafeText would leave the text as it is.
bool isXmlSafeText(std::string_view text);

}  // namespace platform
