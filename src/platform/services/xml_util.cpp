#include "platform/services/xml_util.h"

#include <algorithm>

namespace platform {

namespace {

// Without parse_doctype the DOCTYPE is skipped; parse_escapes knows only the
// predefined entities and character references.
constexpr unsigned kParseOptions = pugi::parse_default;

bool parseBuffer(const void* data, size_t size, pugi::xml_document& doc, std::string* error) {
    doc.reset();
    pugi::xml_parse_result result = doc.load_buffer(data, size, kParseOptions, pugi::encoding_utf8);
    // pugixml accepts several top-level elements; a document has one.
    size_t roots = 0;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        roots += n.type() == pugi::node_element;
    if (result && roots == 1) return true;
    if (error) {
        *error = !result ? std::string(result.description()) + " at offset " + std::to_string(result.offset)
                 : roots == 0 ? std::string("no root element")
                              : std::string("more than one root element");
    }
    doc.reset();
    return false;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

bool parseXml(std::string_view text, pugi::xml_document& doc, std::string* error) {
    return parseBuffer(text.data(), text.size(), doc, error);
}

bool parseXml(std::span<const uint8_t> bytes, pugi::xml_document& doc, std::string* error) {
    return parseBuffer(bytes.data(), bytes.size(), doc, error);
}

std::string serializeXml(const pugi::xml_node& node, std::string_view indent) {
    StringWriter writer;
    unsigned flags = pugi::format_no_declaration | (indent.empty() ? pugi::format_raw : pugi::format_indent);
    std::string indentText(indent);
    node.print(writer, indentText.c_str(), flags, pugi::encoding_utf8);
    return std::move(writer.out);
}

namespace {
bool xmlSafeChar(char c) {
    return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

std::string xmlSafeText(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (!xmlSafeChar(c)) c = '?';
    return out;
}

bool isXmlSafeText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), xmlSafeChar);
}

}  // namespace platform
