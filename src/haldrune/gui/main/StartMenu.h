#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/gui/Menu.h"

namespace platform {
class TextField;
}

namespace haldrune {

class Polaroid;

// The new-game screen, on three pages of which one is attached at a time:
// the leader card (name, gender, looks, season, starting item), the city
// (name, map size, difficulty), and the new city a crew moves to after
// leaving its old one. CONTINUE on the last page starts the game.
class StartMenu : public Menu {
public:
    static inline const std::string SEASON_SPRING = "spring";
    static inline const std::string SEASON_WINTER = "winter";

    explicit StartMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}

    // Opens the screen: page 1 for a new game, page 3 with the survivors
    // who left their city, their items and the new city's start offset.
    void start(const std::vector<QuenloPtr>& quenlos = {}, const std::vector<EquipmentPtr>& equipment = {},
               int offset = 0);
    // The same opening for a new game at a given seed in place of a picked
    // one (the driver's way in).
    void startAtSeed(uint32_t seed);
    // Tests in the real window: every new game opens at this seed, and the
    // pictures' own chance follows it too (fixTestSeed).
    static inline std::optional<uint32_t> testSeed;
    static void fixTestSeed(uint32_t seed);
    // The same from a text of digits; false, fixing nothing, for anything
    // that is not a seed.
    static bool fixTestSeed(const std::string& text);

    static std::string getNextOption(const std::string& text, const std::vector<std::string>& options);
    static std::string getPrevOption(const std::string& text, const std::vector<std::string>& options);
    static void cycleOptions(const std::shared_ptr<platform::Container>& field,
                             const std::vector<std::string>& options);

    void newLeader(bool isMale, const std::optional<std::string>& name);
    // Without a season, the season field moves on.
    void changeSeason(const std::optional<std::string>& season = std::nullopt);
    void maybeDebug(const std::string& text);

    // What a press on each control does.
    void continueClicked();
    void backClicked();
    // A press on a choice field of the attached page ("gender", "season",
    // "equipment", "mapsize", "difficulty").
    void pressChoice(const std::string& field);
    // The player changed the leader's name field.
    void leaderNameChanged();
    // Moves one portrait label ("hair", "face", "accessory") of the leader on or back.
    void changeLook(const std::string& label, bool next);

    // The attached page (1 to 3), or 0 before the screen was opened.
    int page() const;
    std::shared_ptr<platform::Container> pageGfx(int n) const;
    // The text of a choice field of a page.
    std::string choiceText(int page, const std::string& field) const;

    std::vector<std::string> mapsizeOptions;
    std::vector<QuenloPtr> quenlos;
    std::vector<EquipmentPtr> equipment;
    int startDay = 0;
    QuenloPtr leader;
    // The card that shows the leader as he is edited.
    std::shared_ptr<Polaroid> polaroid;
    bool userSetLeaderName = false;
    std::vector<std::string> seasonOptions{SEASON_SPRING, SEASON_WINTER};
    std::vector<std::string> equipmentOptions;
    std::vector<std::string> difficultyOptions;

protected:
    void build() override;

private:
    void open(const std::vector<QuenloPtr>& quenlos, const std::vector<EquipmentPtr>& equipment, int offset,
              std::optional<uint32_t> seed);
    void attach(int page);
    void showLeaderOnCard();
    void wireChoice(int page, const std::string& field);
    void wireInput(const std::shared_ptr<platform::TextField>& field, int maxChars,
                   const std::string& allowed);
    const std::vector<std::string>& optionsOf(const std::string& field) const;
    std::shared_ptr<platform::Container> choice(int page, const std::string& field) const;
    std::shared_ptr<platform::TextField> field(int page, const std::string& name) const;

    std::shared_ptr<platform::Container> parts_;
    std::shared_ptr<platform::Container> pages_[3];
    VanticButtonPtr backButton_;
    VanticButtonPtr continueButton_;
};

}  // namespace haldrune
