/*
 * Parsing goes through one function that accepts a document only with exactly one root element and
 * leaves nothing behind on failure. Writing has two routes: a tree printed by pugixml, or text
 * appended directly by XmlTextWriter. The text writer holds back the end of each start tag until
 * it knows whether content follows, and keeps the open names on a stack for the closing tags. Its
 * escaping must stay in step with pugixml's, or the two routes would give different text for the
 * same document.
 */
#include "platform/services/xml_util.h"

#include <algorithm>

namespace platform {

namespace {

// Without parse_doctype the DOCTYPE is skipped; parse_escapes knows only the
// predefined entities and character references.
constexpr unsigned kParseOptions = pugi::parse_default;

bool parseBuffer(const void* data, size_t size, pugi::xml_document& doc, std::string* error) {
    doc.reset();
    // load_buffer parses a copy, so the caller's bytes stay unchanged and need not outlive the
    // call.
    pugi::xml_parse_result result = doc.load_buffer(data, size, kParseOptions, pugi::encoding_utf8);
    // pugixml accepts several top-level elements; a document has one.
    size_t roots = 0;
    // Only elements count as roots; other top-level nodes are passed over. After a failed parse
    // this may count a partial tree, but the result is tested before the count is believed.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        roots += n.type() == pugi::node_element;
    if (result && roots == 1) return true;
    if (error) {
        *error = !result ? std::string(result.description()) + " at offset " + std::to_string(result.offset)
                 : roots == 0 ? std::string("no root element")
                              : std::string("more than one root element");
    }
    // A failed parse can leave the nodes read so far, and a second root is well-formed to pugixml,
    // so both cases are emptied here.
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
    // A member of a local is not moved by a plain return; without std::move the whole text would
    // be copied.
    return std::move(writer.out);
}

// Called before any content is written. It does nothing when the last start tag is already
// finished.
void XmlTextWriter::closeStartTag() {
    if (!startTagOpen_) return;
    out_ += '>';
    startTagOpen_ = false;
}

void XmlTextWriter::begin(std::string_view name) {
    closeStartTag();
    out_ += '<';
    out_ += name;
    open_.emplace_back(name);
    // The '>' waits for the next call: begin("a") then end() gives "<a/>", while begin("a"),
    // leaf("b", "1"), end() gives "<a><b>1</b></a>".
    startTagOpen_ = true;
}

void XmlTextWriter::end() {
    // An end() without a matching begin() is ignored here, unlike in XmlTreeWriter, where it would
    // pop the parent.
    if (open_.empty()) return;
    if (startTagOpen_) {
        // An element without children, as pugixml writes it unformatted.
        out_ += "/>";
        startTagOpen_ = false;
    } else {
        out_ += "</";
        out_ += open_.back();
        out_ += '>';
    }
    open_.pop_back();
}

void XmlTextWriter::leaf(std::string_view name, std::string_view text) {
    closeStartTag();
    out_ += '<';
    out_ += name;
    out_ += '>';
    // Escaped as pugixml escapes a text node; a NUL ends its text there.
    size_t from = 0;
    // Plain characters are not copied one by one: from marks the start of the run not yet written,
    // and the run is appended whole when a special character or the end is reached.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c != '&' && c != '<' && c != '>') continue;
        if (c == '\t' || c == '\n' || c == '\r') continue;
        out_.append(text.data() + from, i - from);
        from = i + 1;
        if (c == 0) {
            // Leaves no tail for the append after the loop, so whatever follows the NUL is
            // dropped.
            from = text.size();
            break;
        }
        switch (c) {
            case '&':
                out_ += "&amp;";
                break;
            case '<':
                out_ += "&lt;";
                break;
            case '>':
                out_ += "&gt;";
                break;
            default:
                out_ += "&#";
                // Only control characters below 32 get here, so two digits suffice: 7 is written
                // as "&#07;".
                out_ += static_cast<char>('0' + c / 10);
                out_ += static_cast<char>('0' + c % 10);
                out_ += ';';
        }
    }
    if (from < text.size()) out_.append(text.data() + from, text.size() - from);
    out_ += "</";
    out_ += name;
    out_ += '>';
}

void XmlTextWriter::reserve(size_t bytes) {
    out_.reserve(bytes);
}

std::string XmlTextWriter::take() {
    std::string text = std::move(out_);
    // A moved-from string has no promised content, so it is cleared before reuse. Elements still
    // open are forgotten, not closed.
    out_.clear();
    open_.clear();
    startTagOpen_ = false;
    return text;
}

void XmlTreeWriter::begin(std::string_view name) {
    // pugixml wants a NUL-terminated name, which a string_view need not be, hence the temporary
    // string.
    open_.push_back(open_.back().append_child(std::string(name).c_str()));
}

void XmlTreeWriter::leaf(std::string_view name, std::string_view text) {
    open_.back()
        .append_child(std::string(name).c_str())
        .append_child(pugi::node_pcdata)
        .set_value(text.data(), text.size());
}

namespace {
bool xmlSafeChar(char c) {
    // The cast keeps UTF-8 bytes, negative where char is signed, from being taken for control
    // characters.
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
    // A plain loop the compiler widens: this runs over every text of a save.
    bool safe = true;
    for (char c : text)
        safe &= xmlSafeChar(c);
    return safe;
}

}  // namespace platform
