#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testkit/driver.h"
#include "testkit/harness.h"

namespace driverfixture {

// A headless game and its driver; run() runs one command line and keeps
// whether it succeeded and what it printed.
class DriverTest : public ::testing::Test {
protected:
    testkit::Harness harness;
    testkit::Driver driver{harness};

    struct Answer {
        bool ok;
        std::string text;
    };
    Answer run(const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        return {ok, out.str()};
    }
};

}  // namespace driverfixture
