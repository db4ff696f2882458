#pragma once

#include <string>

#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/Menu.h"

namespace haldrune {

// The tutorial's messages.
// Placeholder, not finished: the titles and the seen list are done; the message panel is still to be built.
class TutorialMenu : public Menu {
public:
    using Menu::Menu;
    // Messages by title: the fort keeps the titles it has seen.
    static inline const std::string TUTORIAL_WELCOME = "Welcome";
    static inline const std::string TUTORIAL_MAP = "The Map";
    static inline const std::string TUTORIAL_FARM = "Farms";
    static inline const std::string TUTORIAL_DEFENSES = "Defenses";
    static inline const std::string TUTORIAL_HOUSES = "Houses";
    static inline const std::string TUTORIAL_TECH = "Research";
    static inline const std::string TUTORIAL_USELESS_SQUARE = "Useless Buildings";
    static inline const std::string TUTORIAL_SCOUTING = "Scouting";
    static inline const std::string TUTORIAL_RECRUIT = "Recruiting";
    static inline const std::string TUTORIAL_SCAVENGING = "Scavenging";
    static inline const std::string TUTORIAL_KILLING = "Killing Zombies";
    static inline const std::string TUTORIAL_FORTIFYING = "Fortifying";
    static inline const std::string TUTORIAL_DANGER = "Danger";
    static inline const std::string TUTORIAL_WINNING = "Winning";
    static inline const std::string TUTORIAL_MORALE = "Morale";
    static inline const std::string TUTORIAL_ENDTURN = "Ending the Day";
    static inline const std::string TUTORIAL_IDLE = "Idle Survivors";
    static inline const std::string TUTORIAL_DANGER_HIGH = "Danger";
    static inline const std::string TUTORIAL_EQUIPMENT = "Equipment";
    static inline const std::string TUTORIAL_STARVATION = "Starvation";
    static inline const std::string TUTORIAL_HURT = "Injury and Death";
    static inline const std::string TUTORIAL_WINTER = "Winter";

    // Until the panel exists, a message only counts as seen.
    static void showMessage(const std::string& title, bool force = false) {
        auto& fort = Context::fort;
        if (!Player::tutorial() || !fort) return;
        if (!force && Utils::vectorContains(fort->seenTutorialMessages, title)) return;
        fort->seenTutorialMessages.push_back(title);
    }
    // Counts a message as seen without showing it.
    static void skipMessage(const std::string& title) {
        auto& fort = Context::fort;
        if (fort && !Utils::vectorContains(fort->seenTutorialMessages, title))
            fort->seenTutorialMessages.push_back(title);
    }
    static bool hasSeenMessage(const std::string& title) {
        auto& fort = Context::fort;
        if (!fort) return false;
        if (!Player::tutorial()) return true;
        return Utils::vectorContains(fort->seenTutorialMessages, title);
    }
};

}  // namespace haldrune
