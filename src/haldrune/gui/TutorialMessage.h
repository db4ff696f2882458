#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display_object.h"

namespace haldrune {

// One message of the tutorial. Its title is its key: the fort's seen list
// and saved games hold titles, and two messages may share one.
class TutorialMessage {
public:
    TutorialMessage(std::string title, std::string text, std::optional<std::string> pictureId = std::nullopt,
                    std::optional<std::string> caption = std::nullopt);
    TutorialMessage(const TutorialMessage&) = delete;
    TutorialMessage& operator=(const TutorialMessage&) = delete;

    const std::string title;
    // The body, with the tutorial's placeholders in square brackets.
    const std::string text;
    const std::optional<std::string> pictureId;
    const std::optional<std::string> caption;
    // Attached when the window's art is built, on devices that show pictures.
    platform::DisplayObjectPtr picture;

    const std::string& toString() const { return title; }
    // A message stands for its title wherever a title is asked for.
    operator const std::string&() const { return title; }

    static TutorialMessage TUTORIAL_WELCOME;
    static TutorialMessage TUTORIAL_MAP;
    static TutorialMessage TUTORIAL_ENDTURN;
    static TutorialMessage TUTORIAL_IDLE;
    static TutorialMessage TUTORIAL_DANGER;
    static TutorialMessage TUTORIAL_DANGER_HIGH;
    static TutorialMessage TUTORIAL_WINNING;
    static TutorialMessage TUTORIAL_MORALE;
    static TutorialMessage TUTORIAL_MISSION;
    static TutorialMessage TUTORIAL_EQUIPMENT;
    static TutorialMessage TUTORIAL_MISSION_DANGER;
    static TutorialMessage TUTORIAL_SCOUTING;
    static TutorialMessage TUTORIAL_RECRUIT;
    static TutorialMessage TUTORIAL_SCAVENGING;
    static TutorialMessage TUTORIAL_KILLING;
    static TutorialMessage TUTORIAL_FORTIFYING;
    static TutorialMessage TUTORIAL_DEFENSES;
    static TutorialMessage TUTORIAL_USELESS_SQUARE;
    static TutorialMessage TUTORIAL_FARM;
    static TutorialMessage TUTORIAL_HOUSES;
    static TutorialMessage TUTORIAL_TECH;
    static TutorialMessage TUTORIAL_STARVATION;
    static TutorialMessage TUTORIAL_HURT;
    static TutorialMessage TUTORIAL_WINTER;

    // Every message, in the order above.
    static const std::vector<TutorialMessage*>& TUTORIALS();
    // The first message of that title, or none (logged).
    static TutorialMessage* getByTitle(const std::string& title);
    // Lets go of the pictures.
    static void reset();
};

}  // namespace haldrune
