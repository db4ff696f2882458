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

// The text with every character XML 1.0 cannot hold (the control characters
// but tab, line feed and carriage return) turned into '?', so that it can be
// written and read back as it is.
std::string xmlSafeText(std::string_view text);
// Whether xmlSafeText would leave the text as it is.
bool isXmlSafeText(std::string_view text);

}  // namespace platform
