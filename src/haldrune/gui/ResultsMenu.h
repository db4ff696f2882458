#pragma once

#include <memory>
#include <vector>

#include "haldrune/gui/Menu.h"

namespace haldrune {

class Result;

// The results pages at the end of a day. The model is the queue of the
// day's reports, sorted by type in the order of Result::TYPES (an answer to a
// question first).
// Placeholder, not finished: the queue, opening the pages and answering a
// question are done; the pages themselves are still to be built.
class ResultsMenu : public Menu {
public:
    using Menu::Menu;

    static void clearResults();
    // Drops a report without text (reading it draws its text); keeps the
    // rest sorted by type.
    static void addResult(const std::shared_ptr<Result>& result);
    static const std::vector<std::shared_ptr<Result>>& results() { return results_; }
    // Opens the pages on the first report; nothing while an ending shows.
    static void showResults();
    static bool pagesShowing() { return pagesShowing_; }
    // The report the results pages show now, or none.
    static std::shared_ptr<Result> result();
    // Answers the question at that place in the queue with option 1 or 2, as
    // its page's buttons do. The returned report takes the question's place;
    // a returned report that is none or has no text is logged and the
    // question stays. Returns the report now at that place.
    static std::shared_ptr<Result> answer(size_t index, int option);

    static void reset();

private:
    static inline std::vector<std::shared_ptr<Result>> results_;
    static inline bool pagesShowing_ = false;
};

}  // namespace haldrune
