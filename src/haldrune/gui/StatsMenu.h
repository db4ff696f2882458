#pragma once

#include <string>
#include <utility>
#include <vector>

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The statistics: six panels that break the top bar's figures down, the
// city-name field and a way to the day's results.
class StatsMenu : public Menu {
public:
    using Menu::Menu;

    static inline const std::string PANEL_QUENLOS = "quenlos";
    static inline const std::string PANEL_FOOD = "food";
    static inline const std::string PANEL_MORALE = "morale";
    static inline const std::string PANEL_DANGER = "danger";
    static inline const std::string PANEL_EQUIPMENT = "equipment";
    static inline const std::string PANEL_MISSIONS = "missions";

    std::string panel = PANEL_FOOD;

    void showPanel(const std::string& key);
    void togglePanel(const std::string& key);
    void show() override;
    void hyperlinkClicked();

    // The text of a panel for the game in progress, names escaped: its red
    // warning, if any, then its lines, indented ones by a tab.
    static std::string panelText(const std::string& key);
    // The warning (empty when its flag is down) and the lines of a panel.
    static std::pair<std::string, std::string> panelParts(const std::string& key);
    // The lines as the screen sets them: headings in the heading colour,
    // each indented line's figure bold in a right-aligned column of its own,
    // so that a panel's numbers line up, and the rest bold.
    static std::string typeset(const std::string& lines);
    static constexpr const char* HEADING_COLOR = "#a4541a";
    // A panel too long for its box is set smaller, down to this size.
    static constexpr double MIN_TEXT_SIZE = 10;
    // Renames the city from the field's text, as the player types.
    void cityNameChanged();

protected:
    void build() override;

private:
    std::vector<std::pair<std::string, VanticButtonPtr>> tabs_;
    VanticButtonPtr actionButton_;
    int actionIndex_ = -1;
    // The text size the art gives the panel.
    double baseSize_ = 0;
};

}  // namespace haldrune
