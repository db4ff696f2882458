#pragma once

#include <memory>

#include "haldrune/gui/Menu.h"

namespace haldrune {

class Result;

// The results pages at the end of a day.
// Placeholder, not finished: only taking reports is done; the pages are still to be built.
class ResultsMenu : public Menu {
public:
    using Menu::Menu;
    static void clearResults() { shownResult_.reset(); }
    static void addResult(const std::shared_ptr<Result>& result);
    // The report the results pages show now, or none.
    static std::shared_ptr<Result> result() { return shownResult_; }

private:
    static inline std::shared_ptr<Result> shownResult_;
};

}  // namespace haldrune
