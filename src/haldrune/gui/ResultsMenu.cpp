#include "haldrune/gui/ResultsMenu.h"

#include <algorithm>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/gui/EndMenu.h"
#include "platform/services/reset_registry.h"

namespace haldrune {

namespace {

// The page order of a type; an outcome is not listed and goes first.
int typeOrder(const std::string& type) {
    auto it = std::find(Result::TYPES.begin(), Result::TYPES.end(), type);
    return it == Result::TYPES.end() ? -1 : static_cast<int>(it - Result::TYPES.begin());
}

}  // namespace

void ResultsMenu::clearResults() {
    results_.clear();
    pagesShowing_ = false;
}

void ResultsMenu::addResult(const std::shared_ptr<Result>& result) {
    if (!result) return;
    // Taking a report reads its text, which draws it from its candidates.
    if (Utils::isEmpty(result->text())) {
        Utils::log("Not adding result without text", result);
        return;
    }
    int order = typeOrder(result->type);
    auto at = std::find_if(results_.begin(), results_.end(),
                           [order](const std::shared_ptr<Result>& r) { return typeOrder(r->type) > order; });
    results_.insert(at, result);
}

void ResultsMenu::showResults() {
    if (EndMenu::showingEnd) return;
    pagesShowing_ = true;
}

std::shared_ptr<Result> ResultsMenu::result() {
    if (!pagesShowing_ || results_.empty()) return nullptr;
    return results_.front();
}

std::shared_ptr<Result> ResultsMenu::answer(size_t index, int option) {
    if (index >= results_.size()) return nullptr;
    auto question = std::dynamic_pointer_cast<ResultWithOptions>(results_[index]);
    if (!question) return results_[index];
    auto outcome = question->optionChosen(option);
    if (!outcome || Utils::isEmpty(outcome->text())) {
        Utils::log("Option chosen gave no result to show", question);
        return question;
    }
    results_[index] = outcome;
    return outcome;
}

void ResultsMenu::reset() {
    clearResults();
}

namespace {
const platform::ResetRegistrar registered("ResultsMenu", &ResultsMenu::clearResults);
}  // namespace

}  // namespace haldrune
