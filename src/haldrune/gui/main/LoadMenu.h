#pragma once

#include <cstdint>
#include <vector>

#include "haldrune/game/SaveManagerCookies.h"
#include "haldrune/gui/Menu.h"

namespace haldrune {

struct Date;

// The saved games, from START GAME: one button per slot that holds a game,
// each with its summary. With no saved game it opens the new-game screen.
class LoadMenu : public Menu {
public:
    explicit LoadMenu(std::shared_ptr<platform::Container> gfx) : Menu(std::move(gfx), true) {}

    void show() override;
    void cancelClicked() override;

    // Fills the buttons "slot0" to "slot3" of the container from the
    // summaries; without keepEmptySlots the buttons of empty slots are hidden. Returns the number of slots
    // that have a summary.
    static int setFortButtons(const std::vector<XmlDocPtr>& summaries,
                              const std::shared_ptr<platform::Container>& container, bool keepEmptySlots);
    // The saving time of a summary (Unix milliseconds) as the slot shows it.
    static std::string slotDateText(int64_t unixMillis, int slot);

protected:
    void build() override;

private:
    void newGameClicked();
    void loadSlot(int slot);
};

}  // namespace haldrune
