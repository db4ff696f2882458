#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace haldrune {

class Quenlo;
class MapSquare;
using QuenloPtr = std::shared_ptr<Quenlo>;
using MapSquarePtr = std::shared_ptr<MapSquare>;

// Fills the game's text templates: names, pronouns and number forms of the
// survivors a text is about, the city and the squares.
class TextManager {
public:
    // Report texts are rich text: names filled into them are escaped, so that
    // a name can never change a page's markup.
    static std::string escapeHtml(const std::string& text);
    // Singular unless plural; the killed list fills "[killedQuenloNames]" and,
    // without a survivor, names its first member. None gives none.
    static std::optional<std::string> filterText(const std::optional<std::string>& text,
                                                 const QuenloPtr& quenlo = nullptr, bool plural = false,
                                                 const std::vector<QuenloPtr>& killed = {},
                                                 const std::vector<MapSquarePtr>& squares = {});
    static std::string filterText(const std::string& text, const QuenloPtr& quenlo = nullptr,
                                  bool plural = false, const std::vector<QuenloPtr>& killed = {},
                                  const std::vector<MapSquarePtr>& squares = {});
    static std::string filterText(const char* text, const QuenloPtr& quenlo = nullptr, bool plural = false,
                                  const std::vector<QuenloPtr>& killed = {},
                                  const std::vector<MapSquarePtr>& squares = {}) {
        return filterText(std::string(text), quenlo, plural, killed, squares);
    }

    // "the mall and two farms": kinds that share a name count as one.
    static std::string listSquares(const std::vector<MapSquarePtr>& squares);
    static std::string replaceTutorialVariables(const std::string& text);
    static std::string redText(const std::string& text);
    static std::string blueText(const std::string& text);
};

}  // namespace haldrune
