#pragma once

#include <functional>
#include <optional>
#include <string>

#include "haldrune/gui/Menu.h"

namespace haldrune {

// The options dialog: the seven settings, SAVE to a slot and MAIN MENU while
// a game runs, QUIT GAME, REPORT A BUG and, in debug mode, the debug panel.
class ConfigMenu : public Menu {
public:
    using Menu::Menu;

    static constexpr int MAX_REPORTS = 5;
    static inline const std::string TEXT_RESET_ACHIEVEMENTS = "RESET AWARDS";
    static inline const std::string TEXT_ARE_YOU_SURE = "ARE YOU SURE?";
    static inline const std::string TEXT_REALLY_SURE = "REALLY SURE?";
    static inline const std::string TEXT_QUIT_GAME = "QUIT GAME";
    static inline const std::string THANKS_NOTICE = "Thanks for letting me know!";
    static inline const std::string CORRUPT_NOTICE = "Your save game is corrupt... sorry!";

    // Bug reports sent in this run, over every game.
    static inline int numReportsSend = 0;

    // Tests: what SAVE and LOAD FROM XML call in place of the saved games'
    // own saveFort and loadFort (none: those).
    static inline std::function<bool(int slot)> saveSlot;
    static inline std::function<bool(const std::string& xml)> loadDocument;

    void show() override;
    // Builds and posts one bug report (none leaves the machine without an
    // endpoint).
    static void sendErrorReport(const std::optional<std::string>& email,
                                const std::optional<std::string>& details);
    // Puts the DEBUG button in or takes it out, by debug mode.
    void initDebugMenu();

    // The win key of the debug menu's "Win Game" on a day.
    static std::string debugWinKey(int day);

    // The handlers, for the driver and the tests.
    void sendReportClicked();
    void saveClicked();
    void slotClicked(int slot);
    void mainMenuClicked();
    void exitGameClicked();
    void crashClicked();
    void loadXmlClicked();

    static void reset() { numReportsSend = 0; }

protected:
    void build() override;

private:
    void wrapToggle(const char* name, const char* caption, const std::function<void(bool)>& store);
    void setPanel(const char* name, bool open);
    void debugButtonClicked();
    void setupDebugPanel();
    VanticButtonPtr button(const std::string& name) const;

    std::vector<std::pair<VanticButtonPtr, std::function<bool()>>> toggles_;
    VanticButtonPtr quitButton_, exitGameButton_, saveButton_, crashButton_, debugButton_;
    std::vector<VanticButtonPtr> debugButtons_;
    // The panels and buttons the dialog takes out and puts back, with their places.
    struct Slot {
        platform::DisplayObjectPtr object;
        int index = 0;
    };
    std::vector<std::pair<std::string, Slot>> parts_;
    bool debugWrapped_ = false;
    platform::DisplayObjectPtr piece(const std::string& name) const;
    void putIn(const std::string& name, bool in);
};

}  // namespace haldrune
