/*
 * Passes a question's shared data to Result under the options type, keeps the two callbacks, and
 * runs one of them when a button is picked, handing its follow-up report back to the caller.
 */
#include "haldrune/events/ResultWithOptions.h"

#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/TopControls.h"

namespace haldrune {

ResultWithOptions::ResultWithOptions(const std::optional<std::string>& title,
                                     const std::optional<std::string>& text, const QuenloPtr& mentioned,
                                     const MapSquarePtr& square, std::optional<std::string> option1Title,
                                     Option option1, std::optional<std::string> option2Title, Option option2,
                                     const std::vector<QuenloPtr>& involved)
    : Result(TYPE_OPTIONS, title, square, text, mentioned, involved),
      option1Title(std::move(option1Title)),
      option2Title(std::move(option2Title)),
      option1_(std::move(option1)),
      option2_(std::move(option2)) {}

ResultPtr ResultWithOptions::optionChosen(int n) {
    const Option& option = n == 1 ? option1_ : option2_;
    ResultPtr outcome;
    // Calling an empty std::function would throw, so a missing callback is logged and the outcome
    // stays null. The caller must therefore be ready for a null report.
    if (option)
        outcome = option();
    else
        Utils::log("No callback for option", n);
    if (Context::gui && Context::gui->topControls) Context::gui->topControls->update();
    return outcome;
}

}  // namespace haldrune
