#pragma once

#include <string>
#include <vector>

namespace platform {
class DisplayObject;
}

namespace testkit {

class Driver;

// One shown text field whose laid-out text does not fit its box.
struct FitProblem {
    std::string path;
    std::string text;
    std::string why;
};

// Every shown text field below root (its ancestors shown too) whose text is
// cut, broken inside a word or runs past its box.
std::vector<FitProblem> findFitProblems(const platform::DisplayObject& root);

// fit-allow, fit-check and fit-report: the check over the screens of the
// gallery (scripts/gallery, tests/gallery/).
void registerFitCommands(Driver& driver);

}  // namespace testkit
