/*
 * Declares the one object through which the rest of the game reaches its screens and the layers
 * they are drawn on. Callers pick a screen from the members and call its own show or hide, which
 * come back to addMenu and removeMenu here. The layers are containers that these methods fill and
 * empty, while the screens outlive each showing.
 */
#pragma once

#include <memory>

#include "platform/display/container.h"

namespace haldrune {

// Forward declarations are enough for the shared pointers below; code that calls a screen's
// methods must include that screen's header.
class Menu;
class GuiMain;
class TopControls;
class ZombieAttackMenu;
class EndMenu;
class ScoreMenu;
class SquareMenu;
class MissionMenu;
class QuenlosMenu;
class ResultsMenu;
class StatsMenu;
class ConfigMenu;
class TutorialMenu;
class NoticeMenu;
class EquipmentMenu;
class QuenloEditorMenu;
class FadeoutMenu;

// The interface root: one instance of every screen, built once from the art
// clip of the in-game screens, and the five display layers of the root.
class Gui {
public:
    Gui();
    ~Gui();

    std::shared_ptr<GuiMain> guiMain;
    std::shared_ptr<TopControls> topControls;
    std::shared_ptr<ZombieAttackMenu> zombieAttackMenu;
    std::shared_ptr<EndMenu> endMenu;
    std::shared_ptr<ScoreMenu> scoreMenu;
    std::shared_ptr<SquareMenu> squareMenu;
    std::shared_ptr<MissionMenu> missionMenu;
    std::shared_ptr<QuenlosMenu> quenlosMenu;
    std::shared_ptr<ResultsMenu> resultsMenu;
    std::shared_ptr<StatsMenu> statsMenu;
    std::shared_ptr<ConfigMenu> configMenu;
    std::shared_ptr<TutorialMenu> tutorialMenu;
    std::shared_ptr<NoticeMenu> noticeMenu;
    std::shared_ptr<EquipmentMenu> equipmentMenu;
    std::shared_ptr<QuenloEditorMenu> quenloEditorMenu;
    std::shared_ptr<FadeoutMenu> fadeoutMenu;

    // guiMain is itself a layer too, stacked between menuContainer and tutorialContainer.
    std::shared_ptr<platform::Container> tutorialContainer;
    std::shared_ptr<platform::Container> menuContainer;
    std::shared_ptr<platform::Container> topControlsContainer;
    std::shared_ptr<platform::Container> mapContainer;

    void reset();
    void removeAllMenus();
    void addMenu(const std::shared_ptr<Menu>& menu);
    void removeMenu(const std::shared_ptr<Menu>& menu);
    void setMap(const std::shared_ptr<platform::DisplayObject>& map);
    void startAnimation();
    void endAnimation();
};

}  // namespace haldrune
