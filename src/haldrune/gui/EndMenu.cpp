#include "haldrune/gui/EndMenu.h"

#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {
const platform::ResetRegistrar registered("EndMenu", [] { EndMenu::showingEnd = false; });
}  // namespace

}  // namespace haldrune
