// The gallery's fit check: which shown texts it reports, the allow-list and
// the report that fails.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/display/container.h"
#include "platform/display/text_field.h"
#include "testkit/driver.h"
#include "testkit/fit_commands.h"
#include "testkit/harness.h"

namespace {

using platform::TextField;

// Builds a wrapping text field with a fixed box. The name is more than a label: it becomes the
// last part of the path in the report, as in screen.cut.
std::shared_ptr<TextField> field(const std::string& name, const std::string& text, double w, double h) {
    auto f = std::make_shared<TextField>();
    f->setName(name);
    f->setBoxSize(w, h);
    f->setWordWrap(true);
    f->setMultiline(true);
    f->setText(text);
    return f;
}

TEST(FitCheck, ReportsShownTextsThatDoNotFitAndFailsUnlessAllowed) {
    testkit::Harness harness;
    testkit::Driver driver{harness};
    auto screen = std::make_shared<platform::Container>();
    screen->setName("screen");
    const std::string tooLong = "Try to convince the people hiding here to join our fort before the night.";
    screen->addChild(field("fits", "Food", 100, 30));
    screen->addChild(field("cut", tooLong, 120, 20));
    // Same text and box as "cut", so being invisible is the only thing that keeps it out of the
    // findings.
    auto hidden = field("hidden", tooLong, 120, 20);
    hidden->setVisible(false);
    screen->addChild(hidden);
    // One word in a narrow box must stay out of the findings too, which is why exactly one problem
    // is expected.
    auto shrunk = field("shrunk", "Scavengers", 60, 20);
    screen->addChild(shrunk);
    harness.stage().addChild(screen);

    auto problems = testkit::findFitProblems(harness.stage());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, "screen.cut");

    auto run = [&](const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        return std::pair{ok, out.str()};
    };
    // The check itself succeeds even when it lists a misfit; only the later report on the same
    // driver fails.
    auto [checked, listed] = run("fit-check sample");
    EXPECT_TRUE(checked);
    EXPECT_NE(listed.find("does not fit: sample: screen.cut"), std::string::npos) << listed;
    EXPECT_FALSE(run("fit-report").first);

    // A new driver on the same screen does not inherit the first one's failure. The path is
    // allowed before the check, which still prints it but no longer makes the report fail.
    testkit::Driver allowing{harness};
    std::ostringstream out;
    ASSERT_TRUE(allowing.runLine("fit-allow screen.cut", out));
    ASSERT_TRUE(allowing.runLine("fit-check", out));
    EXPECT_NE(out.str().find("allowed: screen.cut"), std::string::npos) << out.str();
    EXPECT_TRUE(allowing.runLine("fit-report", out)) << out.str();
}

}  // namespace
