#pragma once

#include <optional>
#include <string>
#include <vector>

#include "haldrune/gui/Menu.h"
#include "platform/display/bitmap.h"

namespace haldrune {

// The ending scene: a picture for the ending and a short dated text about the
// city's survivors; CONTINUE opens the score screen. Its art is built each
// time an ending shows and dropped when it closes.
class EndMenu : public Menu {
public:
    using Menu::Menu;

    static inline const std::string END_LOSE = "lose";
    static inline const std::string END_CONSTITUTION = "constitution";
    static inline const std::string END_CURE = "cure";
    static inline const std::string END_GANGS = "gangs";
    static inline const std::string END_EMBRACE = "embrace";
    static inline const std::string END_AIRPORT = "airport";
    static inline const std::string END_SELFISH = "selfish";
    static inline const std::string END_ALLSQUARES = "allsquares";
    static inline const std::string END_CANNIBALISM = "cannibalism";
    static inline const std::string END_SPRING = "spring";
    static inline const std::vector<std::string> ENDINGS = {
        END_LOSE,    END_CONSTITUTION, END_CURE,       END_GANGS,       END_EMBRACE,
        END_AIRPORT, END_SELFISH,      END_ALLSQUARES, END_CANNIBALISM, END_SPRING};

    // The ending gate: while it is set the game is not autosaved and the
    // results pages and the attack scene wait.
    static inline bool showingEnd = false;
    // The win key (or "lose") opened last in this game, for the driver and
    // the recorded games.
    static inline std::optional<std::string> lastEnding;
    // The ending id being shown; none for an unknown win key.
    static inline std::optional<std::string> currentEnd;

    // Opens a won ending: sets its story flag (so each ending comes once per
    // game), autosaves and fades to the scene.
    static void winGame(const std::string& winKey);
    // Opens the losing ending; nothing is saved.
    static void loseGame();

    // The ending id of a win key, none for an unknown key.
    static std::optional<std::string> endingOfWinKey(const std::string& winKey);
    // The picture's art class of an ending; an unknown one gets the
    // all-squares picture.
    static std::string getBgClass(const std::optional<std::string>& end);
    // The ending's text for the game in progress; empty for an unknown one.
    static std::string endingText(const std::optional<std::string>& end);

    // CONTINUE: closes the ending and opens the score screen.
    void hide() override;
    // The art is built and shown at the fade's midpoint.
    void finishShowEnd();
    // The ending text as one picture, drawn in place of its field on every
    // device but the weak ones; none while no ending shows.
    std::shared_ptr<platform::Bitmap> textBitmap;

    static void reset() {
        showingEnd = false;
        lastEnding.reset();
        currentEnd.reset();
    }

private:
    static void showEnd(const std::optional<std::string>& end);
    void init();
    void menuClicked();
    void rasteriseText();
};

}  // namespace haldrune
