#pragma once

#include <memory>

#include "haldrune/gui/Menu.h"

namespace haldrune {

class Result;

class ResultsMenu : public Menu {
public:
    using Menu::Menu;
    static void clearResults() {}
    static void addResult(const std::shared_ptr<Result>& result);
};

}  // namespace haldrune
