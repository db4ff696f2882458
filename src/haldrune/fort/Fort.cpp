#include "haldrune/fort/Fort.h"

#include <memory>

#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"

namespace haldrune {

Fort::Fort() {
    Context::quenloManager = std::make_shared<QuenloManager>();
    if (Context::gui) Context::gui->guiMain->destroyMenus();
}

}  // namespace haldrune
