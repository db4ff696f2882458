#pragma once

#include <string>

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

    // The text of a panel for the game in progress, names escaped, before
    // tabs become spaces.
    static std::string panelText(const std::string& key);
    // Renames the city from the field's text, as the player types.
    void cityNameChanged();

protected:
    void build() override;

private:
    std::vector<std::pair<std::string, VanticButtonPtr>> tabs_;
    VanticButtonPtr actionButton_;
    int actionIndex_ = -1;
};

}  // namespace haldrune
