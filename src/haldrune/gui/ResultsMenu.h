#pragma once

#include <memory>
#include <set>
#include <vector>

#include "haldrune/gui/Menu.h"
#include "platform/display/event.h"

namespace platform {
class TextField;
class Clip;
}  // namespace platform

namespace haldrune {

class Result;
class Polaroid;
using ResultPtr = std::shared_ptr<Result>;

// The results pages: a sheet of paper over the map showing one report of the
// day per page, with its date, title, text, signer, stat icons and two photo
// cards. The queue of the day's reports is the model, kept sorted by type in
// the order of Result::TYPES (an answer to a question first); the one screen
// of the interface shows it.
class ResultsMenu : public Menu {
public:
    explicit ResultsMenu(std::shared_ptr<platform::Container> gfx = nullptr) : Menu(std::move(gfx)) {}
    ~ResultsMenu() override;

    static void clearResults();
    // Drops a report without text (reading it draws its text); keeps the rest
    // sorted by type. With addToEndAndShow the report goes last, unsorted, and
    // the pages open on it.
    static void addResult(const ResultPtr& result, bool addToEndAndShow = false);
    static const std::vector<ResultPtr>& results() { return results_; }
    // Opens the pages of the interface's screen (see show).
    static void showResults();
    static bool pagesShowing();
    // The report on the page shown now, or none while the pages are closed.
    static ResultPtr result();
    // Answers the question at that place in the queue with option 1 or 2, as
    // its page's buttons do. A question takes one answer: a second one runs
    // nothing. The returned report takes the question's place; a returned
    // report that is none or has no text is logged and the question stays,
    // answered, so its page pages on. Returns the report now at that place.
    static ResultPtr answer(size_t index, int option);
    // True for a question that still waits for its answer.
    static bool isOpenQuestion(const ResultPtr& result);

    static void reset();

    // Opens the pages on the first report (the empty page for none). Nothing
    // while the results are switched off, the pages show already, the attack
    // scene waits, an ending shows or the fade runs.
    void show() override;
    void hide() override;
    // Puts a report in the place of the current page and draws it again.
    void replaceCurrentResult(const ResultPtr& result);
    void prevPageClicked();
    void nextPageClicked();

    int currentResultId() const { return currentResultId_; }
    const ResultPtr& shownResult() const { return result_; }
    std::shared_ptr<Polaroid> polaroidTop;
    std::shared_ptr<Polaroid> polaroidBottom;

protected:
    void build() override;

private:
    static std::shared_ptr<ResultsMenu> screen();
    void setCurrentResult(int resultId);
    void setPageButtons();
    void setTitle(const std::string& title);
    void setIcons();
    void optionClicked(int option);
    void keyPressed(const platform::Event& e);
    void highlightSquares(const ResultPtr& previous);
    void pageSideEffects();

    static inline std::vector<ResultPtr> results_;
    static inline std::set<ResultPtr> answered_;
    // Without the interface (the model's tests) the pages are only a flag.
    static inline bool modelShowing_ = false;

    ResultPtr result_;
    int currentResultId_ = -1;
    double resultTitleBottomCoord_ = 0;
    std::shared_ptr<platform::Container> resultsHolder_;
    std::shared_ptr<platform::Container> buttonContainer_;
    std::shared_ptr<platform::Container> icons_;
    std::shared_ptr<platform::TextField> title_;
    std::shared_ptr<platform::TextField> details_;
    std::shared_ptr<platform::TextField> date_;
    std::shared_ptr<platform::Clip> paper_;
    VanticButtonPtr prevPage_, nextPage_, doneButton_, option1_, option2_;
    std::vector<VanticButtonPtr> iconButtons_;
    platform::ListenerId keyListener_ = 0;
};

}  // namespace haldrune
