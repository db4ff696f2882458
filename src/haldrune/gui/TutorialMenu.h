#pragma once

#include <deque>
#include <memory>
#include <string>

#include "haldrune/gui/Menu.h"
#include "haldrune/gui/Polaroid.h"
#include "haldrune/gui/TutorialMessage.h"

namespace haldrune {

// The tutorial window: shows one message at a time, queues the rest, pages
// back through those seen and switches the tutorial off. The fort keeps the
// titles seen; the profile setting decides whether the tutorial runs.
class TutorialMenu : public Menu {
public:
    static inline TutorialMessage& TUTORIAL_WELCOME = TutorialMessage::TUTORIAL_WELCOME;
    static inline TutorialMessage& TUTORIAL_MAP = TutorialMessage::TUTORIAL_MAP;
    static inline TutorialMessage& TUTORIAL_ENDTURN = TutorialMessage::TUTORIAL_ENDTURN;
    static inline TutorialMessage& TUTORIAL_IDLE = TutorialMessage::TUTORIAL_IDLE;
    static inline TutorialMessage& TUTORIAL_DANGER = TutorialMessage::TUTORIAL_DANGER;
    static inline TutorialMessage& TUTORIAL_DANGER_HIGH = TutorialMessage::TUTORIAL_DANGER_HIGH;
    static inline TutorialMessage& TUTORIAL_WINNING = TutorialMessage::TUTORIAL_WINNING;
    static inline TutorialMessage& TUTORIAL_MORALE = TutorialMessage::TUTORIAL_MORALE;
    static inline TutorialMessage& TUTORIAL_MISSION = TutorialMessage::TUTORIAL_MISSION;
    static inline TutorialMessage& TUTORIAL_EQUIPMENT = TutorialMessage::TUTORIAL_EQUIPMENT;
    static inline TutorialMessage& TUTORIAL_MISSION_DANGER = TutorialMessage::TUTORIAL_MISSION_DANGER;
    static inline TutorialMessage& TUTORIAL_SCOUTING = TutorialMessage::TUTORIAL_SCOUTING;
    static inline TutorialMessage& TUTORIAL_RECRUIT = TutorialMessage::TUTORIAL_RECRUIT;
    static inline TutorialMessage& TUTORIAL_SCAVENGING = TutorialMessage::TUTORIAL_SCAVENGING;
    static inline TutorialMessage& TUTORIAL_KILLING = TutorialMessage::TUTORIAL_KILLING;
    static inline TutorialMessage& TUTORIAL_FORTIFYING = TutorialMessage::TUTORIAL_FORTIFYING;
    static inline TutorialMessage& TUTORIAL_DEFENSES = TutorialMessage::TUTORIAL_DEFENSES;
    static inline TutorialMessage& TUTORIAL_USELESS_SQUARE = TutorialMessage::TUTORIAL_USELESS_SQUARE;
    static inline TutorialMessage& TUTORIAL_FARM = TutorialMessage::TUTORIAL_FARM;
    static inline TutorialMessage& TUTORIAL_HOUSES = TutorialMessage::TUTORIAL_HOUSES;
    static inline TutorialMessage& TUTORIAL_TECH = TutorialMessage::TUTORIAL_TECH;
    static inline TutorialMessage& TUTORIAL_STARVATION = TutorialMessage::TUTORIAL_STARVATION;
    static inline TutorialMessage& TUTORIAL_HURT = TutorialMessage::TUTORIAL_HURT;
    static inline TutorialMessage& TUTORIAL_WINTER = TutorialMessage::TUTORIAL_WINTER;

    // Day from which a few unseen messages no longer keep the tutorial on.
    static constexpr int LATE_DAY = 50;
    static constexpr int LATE_UNSEEN_LIMIT = 5;

    using Menu::Menu;

    // Shows the message, or queues it behind the one on screen; a message
    // already seen shows only when forced.
    static void showMessage(TutorialMessage& message, bool force = false);
    // Shows an unseen message at once, in front of the one on screen, which
    // comes back after it: for a message that holds back what the player
    // just did.
    static void showMessageAtOnce(TutorialMessage& message);
    // False with no game in progress; true with the tutorial off.
    static bool hasSeenMessage(const std::string& title);
    // Counts a message as seen without showing it.
    static void skipMessage(const std::string& title);
    // Whether closing the last message switches the tutorial off.
    static bool hasSeenEnoughMessages();

    // Drops the window's art, its message and its queue; the next message
    // builds the art again.
    void destroy();
    // OKAY or NEXT: the next queued message, else the window closes.
    void hide() override;
    void backClicked();
    void disableClicked();

    TutorialMessage* currentMessage() const { return currentMessage_; }
    // The message's text as it shows: in the narrow field beside a picture,
    // else in the wide one.
    std::string shownText() const;
    const std::deque<TutorialMessage*>& messageQueue() const { return messageQueue_; }

    // The photo card of the message's picture; none on devices with light
    // bitmaps.
    PolaroidPtr polaroid;

private:
    void buildArt();
    void buildCard(const std::shared_ptr<platform::Container>& holder);
    // Gives each message its picture, by picture id.
    void attachPictures();
    void fitCaption(const std::string& caption);
    static constexpr double MIN_CAPTION_SIZE = 10;
    void show(TutorialMessage& message, bool force);
    void refreshButtons();
    void close();

    TutorialMessage* currentMessage_ = nullptr;
    std::deque<TutorialMessage*> messageQueue_;
    VanticButtonPtr closeButton_, backButton_;
    double captionSize_ = 0;  // the card's own size for its name line
};

}  // namespace haldrune
