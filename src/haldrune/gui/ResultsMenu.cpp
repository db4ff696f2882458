#include "haldrune/gui/ResultsMenu.h"

#include "haldrune/events/Result.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

void ResultsMenu::addResult(const std::shared_ptr<Result>& result) {
    // Taking a report reads its text, which draws it from its candidates.
    if (result) result->text();
}

namespace {
const platform::ResetRegistrar registered("ResultsMenu", &ResultsMenu::clearResults);
}  // namespace

}  // namespace haldrune
