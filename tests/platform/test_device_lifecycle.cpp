/*
 * Checks the device figures and the lifecycle events, two services whose state is static and so
 * outlives a single test. The device tests therefore call reset themselves, while the lifecycle
 * tests get it from a fixture before and after each body. Lifecycle listeners append tags to one
 * vector in the fixture, and after firing events the tests compare it with the order they expect.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/dispatch.h"
#include "platform/services/device.h"
#include "platform/services/lifecycle.h"

namespace platform {
namespace {

TEST(Device, HeadlessDefaultsAndShellFigures) {
    Device::reset();
    EXPECT_EQ(Device::screenWidth(), 1024);
    EXPECT_EQ(Device::screenHeight(), 600);
    EXPECT_EQ(Device::dpi(), 96);
    EXPECT_FALSE(Device::keepAwake());

    Device::setScreenSize(2560, 1440);
    Device::setDpi(163);
    Device::setKeepAwake(true);
    Device::setCapabilityText("SDL 2.26.5, x11, pulseaudio");
    EXPECT_EQ(Device::screenWidth(), 2560);
    EXPECT_EQ(Device::screenHeight(), 1440);
    EXPECT_EQ(Device::dpi(), 163);
    EXPECT_TRUE(Device::keepAwake());
    EXPECT_EQ(Device::capabilityText(), "SDL 2.26.5, x11, pulseaudio");
    // The figures are shared by the whole process, so without this reset the values set above
    // would still be there for a later test.
    Device::reset();
    EXPECT_EQ(Device::screenWidth(), 1024);
    EXPECT_EQ(Device::capabilityText(), "headless");
}

TEST(Device, OsTextIsLinuxAndTheKernelRelease) {
    Device::reset();
    utsname u{};
    // An assertion that ends the test on failure, because the comparisons below need the release
    // text that uname fills in.
    ASSERT_EQ(::uname(&u), 0);
    EXPECT_EQ(Device::osText(), std::string("Linux ") + u.release);
    Device::setOsText("Linux 3.4");
    EXPECT_EQ(Device::osText(), "Linux 3.4");
    Device::reset();
    EXPECT_EQ(Device::osText(), std::string("Linux ") + u.release);
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Lifecycle::reset(); }
    // Listeners hold the fixture and test locals by reference, and the error hook may too, so both
    // are dropped before a later test could call them.
    void TearDown() override {
        Lifecycle::reset();
        setErrorHook(nullptr);
    }
    std::vector<std::string> calls_;
    Lifecycle::ListenerId add(LifecycleEvent e, std::string tag) {
        return Lifecycle::addListener(e, [this, tag] { calls_.push_back(tag); });
    }
};

TEST_F(LifecycleTest, EachEventRunsItsOwnListenersInOrder) {
    add(LifecycleEvent::Exiting, "exit1");
    add(LifecycleEvent::Deactivate, "deactivate");
    add(LifecycleEvent::Exiting, "exit2");
    add(LifecycleEvent::Activate, "activate");
    add(LifecycleEvent::Closing, "closing");
    add(LifecycleEvent::MenuKey, "menu");
    // Events fire in a different order from the registrations, so the result shows that each one
    // reaches its own listeners. The two exit tags keep their registration order although another
    // event was registered between them.
    Lifecycle::fireExiting();
    Lifecycle::fireActivate();
    Lifecycle::fireDeactivate();
    Lifecycle::fireClosing();
    Lifecycle::fireMenuKey();
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"exit1", "exit2", "activate", "deactivate", "closing", "menu"}));
}

TEST_F(LifecycleTest, RepeatedExitReachesTheListenersEachTime) {
    // The game's exit handling guards itself and logs the repeat.
    add(LifecycleEvent::Exiting, "exit");
    Lifecycle::fireExiting();
    Lifecycle::fireExiting();
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(LifecycleTest, RemovedListenersStopAndIdsAreNotReused) {
    auto a = add(LifecycleEvent::Activate, "a");
    auto b = add(LifecycleEvent::Activate, "b");
    EXPECT_TRUE(Lifecycle::removeListener(a));
    EXPECT_FALSE(Lifecycle::removeListener(a));
    auto c = add(LifecycleEvent::Activate, "c");
    // If c were given a's old id, a holder of that stale id could remove c by mistake.
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    Lifecycle::fireActivate();
    EXPECT_EQ(calls_, (std::vector<std::string>{"b", "c"}));
}

TEST_F(LifecycleTest, ListenersMayChangeTheListWhileItRuns) {
    // Declared ahead of the first listener, which captures it by reference and reads the id
    // assigned further down.
    Lifecycle::ListenerId second = 0;
    Lifecycle::addListener(LifecycleEvent::Deactivate, [&] {
        calls_.push_back("first");
        Lifecycle::removeListener(second);
        add(LifecycleEvent::Deactivate, "added");
    });
    second = add(LifecycleEvent::Deactivate, "second");
    Lifecycle::fireDeactivate();
    // The removed listener is skipped although its turn was still to come, and the one added
    // during the run waits for the next firing. The second firing adds another "added", which
    // again does not run at once.
    EXPECT_EQ(calls_, (std::vector<std::string>{"first"}));
    calls_.clear();
    Lifecycle::fireDeactivate();
    EXPECT_EQ(calls_, (std::vector<std::string>{"first", "added"}));
}

TEST_F(LifecycleTest, AThrowingListenerIsReportedAndTheRestRun) {
    std::vector<std::string> errors;
    setErrorHook([&](const std::string&, const std::string& what) { errors.push_back(what); });
    add(LifecycleEvent::MenuKey, "before");
    Lifecycle::addListener(LifecycleEvent::MenuKey, [] { throw std::runtime_error("dialog failed"); });
    add(LifecycleEvent::MenuKey, "after");
    Lifecycle::fireMenuKey();
    EXPECT_EQ(calls_, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"dialog failed"}));
}

}  // namespace
}  // namespace platform
