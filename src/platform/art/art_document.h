#pragma once

// One art file, read and checked whole: its XML, the ids in it, where each
// element stands (for error messages) and the properties an element has or
// inherits. Each class of the file is read in turn (enterClass), which
// bounds inheritance at its symbol.

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::art {

class ArtDocument {
public:
    // Reads and parses the file and runs the checks on the whole file:
    // size, the root, nesting, refused elements, ids, known conventions and
    // references. Throws ArtError.
    explicit ArtDocument(std::filesystem::path file);
    ArtDocument(const ArtDocument&) = delete;
    ArtDocument& operator=(const ArtDocument&) = delete;

    const std::filesystem::path& file() const { return file_; }
    pugi::xml_node root() const { return doc_.document_element(); }
    double viewWidth() const { return viewWidth_; }
    double viewHeight() const { return viewHeight_; }

    int lineOf(pugi::xml_node n) const;
    [[noreturn]] void fail(pugi::xml_node n, const std::string& reason) const;

    // The element with this id; a null node when there is none.
    pugi::xml_node byId(const std::string& id) const;
    // What a <use> shows; a null node when it points nowhere.
    pugi::xml_node target(pugi::xml_node n) const;
    static bool isSymbol(pugi::xml_node n) { return n && std::string_view(n.name()) == "symbol"; }

    // The class being read now.
    void enterClass(pugi::xml_node symbol);
    const std::string& currentClass() const { return currentClass_; }

    // A property from the style attribute (which wins) or the attribute.
    static std::optional<std::string> prop(pugi::xml_node n, std::string_view name);
    // Looks up the tree to the class symbol, as SVG inheritance does.
    std::optional<std::string> inherited(pugi::xml_node n, std::string_view name) const;
    static bool hasData(pugi::xml_node n);
    bool flag(pugi::xml_node n, const char* name, bool fallback) const;
    double number(pugi::xml_node n, const char* name, std::string_view value) const;
    uint32_t color(pugi::xml_node n, const char* name, std::string_view value) const;

    // Plain drawing: joins the run of drawing around it into one vector leaf.
    bool isPlainDrawing(pugi::xml_node n, int depth = 0) const;

private:
    int lineAt(size_t offset) const;
    [[noreturn]] void failFile(const std::string& reason, int line = 0) const;
    void readFile();
    void parseXml();
    void checkRoot(pugi::xml_node root);
    void scan(pugi::xml_node n, int depth);
    void checkId(pugi::xml_node n);
    void checkReferences(pugi::xml_node n);
    void checkReference(pugi::xml_node n, pugi::xml_attribute a) const;

    std::filesystem::path file_;
    std::string buffer_;
    std::vector<size_t> lineStarts_;
    pugi::xml_document doc_;
    double viewWidth_ = 0, viewHeight_ = 0;
    std::map<std::string, pugi::xml_node> ids_;
    pugi::xml_node currentSymbol_;
    std::string currentClass_;
};

}  // namespace platform::art
