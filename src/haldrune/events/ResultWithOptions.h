#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "haldrune/events/Result.h"

namespace haldrune {

// A report that asks a question with two buttons. Each button runs a callback
// of the asking code that returns the follow-up report.
class ResultWithOptions : public Result {
public:
    using Option = std::function<ResultPtr()>;

    ResultWithOptions(const std::optional<std::string>& title, const std::optional<std::string>& text,
                      const QuenloPtr& mentioned, const MapSquarePtr& square,
                      std::optional<std::string> option1Title, Option option1,
                      std::optional<std::string> option2Title = std::nullopt, Option option2 = nullptr,
                      const std::vector<QuenloPtr>& involved = {});

    // A button whose title is none is not shown.
    std::optional<std::string> option1Title;
    std::optional<std::string> option2Title;

    // The first callback for 1, the second for anything else; the top bar is
    // refreshed afterwards.
    ResultPtr optionChosen(int n);

private:
    Option option1_;
    Option option2_;
};

using ResultWithOptionsPtr = std::shared_ptr<ResultWithOptions>;

}  // namespace haldrune
