/*
 * Feeds screen sizes, dots per inch and operating system texts into Device and checks the stage
 * scale, offsets, map scale and device name that ConfigDevice works out from them, as well as its
 * handling of the exit. Inputs and results are all static, so the loops reset what the previous
 * case left before they set the next one. Where init is used in place of the single steps, a
 * failing step shows up as a log line and a fallback value.
 */
#include <gtest/gtest.h>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Player.h"
#include "platform/services/device.h"
#include "platform/services/lifecycle.h"
#include "testkit/harness.h"

using namespace haldrune;
using platform::Device;

namespace {

class ConfigDeviceTest : public ::testing::Test {
protected:
    testkit::Harness harness;
    bool logHas(const std::string& s) { return Config::debugTextString.find(s) != std::string::npos; }
    // The search goes on one character after each hit, so overlapping hits would count as well.
    size_t logCount(const std::string& s) {
        size_t n = 0;
        for (size_t p = Config::debugTextString.find(s); p != std::string::npos;
             p = Config::debugTextString.find(s, p + 1))
            ++n;
        return n;
    }
};

TEST_F(ConfigDeviceTest, FitsTheDesignToTheScreen) {
    // The scale is the smaller of long side / 1024 and short side / 600, and the side with room to
    // spare gets a larger stage. For 1280x720 that is min(1.25, 1.2) = 1.2, a stage 1066.67 wide
    // and an offset of 42.67 / 2, rounded to 21. The last two rows differ by one pixel: 950 turns
    // the light animations on, 951 does not, and their offsets of 1.49 and 1.81 round to 1 and 2.
    struct Case {
        int w, h;
        double scale, stageW, stageH, offX, offY;
        bool lightAnimations;
    } cases[] = {
        {1024, 600, 1, 1024, 600, 0, 0, false},
        {1280, 800, 1.25, 1024, 640, 0, 20, false},
        {1280, 720, 1.2, 1280 / 1.2, 600, 21, 0, false},
        {2560, 1440, 2.4, 2560 / 2.4, 600, 21, 0, false},
        {800, 480, 800.0 / 1024, 1024, 480 / (800.0 / 1024), 0, 7, true},
        {600, 1000, 1000.0 / 1024, 1024, 600 / (1000.0 / 1024), 0, 7, false},  // a tall window
        {951, 560, 951.0 / 1024, 1024, 560 / (951.0 / 1024), 0, 1, false},
        {950, 560, 950.0 / 1024, 1024, 560 / (950.0 / 1024), 0, 2, true},
    };
    for (auto& c : cases) {
        Config::reset();
        ConfigDevice::device = "Linux";
        Device::setScreenSize(c.w, c.h);
        ConfigDevice::configureForDevice();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(Config::stageScale, c.scale, 1e-9);
        EXPECT_NEAR(Config::stageSize.width, c.stageW, 1e-9);
        EXPECT_NEAR(Config::stageSize.height, c.stageH, 1e-9);
        EXPECT_EQ(Config::guiOffset.x, c.offX);
        EXPECT_EQ(Config::guiOffset.y, c.offY);
        EXPECT_EQ(Config::LIGHT_ANIMATIONS, c.lightAnimations);
    }
}

TEST_F(ConfigDeviceTest, AFailedFittingKeepsTheDesignSize) {
    // A zero in either side or in the dots per inch is enough to make the fitting fail, and the
    // scale must then stay at 1, not become 0 or infinite.
    struct Case {
        int w, h;
        double dpi;
    } cases[] = {{0, 0, 96}, {1024, 0, 96}, {1280, 800, 0}};
    for (auto& c : cases) {
        Config::reset();
        Device::setScreenSize(c.w, c.h);
        Device::setDpi(c.dpi);
        ConfigDevice::init(nullptr);
        EXPECT_TRUE(logHas("Failed to configure for device."));
        EXPECT_EQ(Config::stageSize, (platform::Rect{0, 0, 1024, 600}));
        EXPECT_EQ(Config::stageScale, 1);
        ConfigDevice::reset();
    }
}

TEST_F(ConfigDeviceTest, DetectsTheDevice) {
    // How much of the model word survives depends on the model: iPhone5,2 loses its numbers,
    // iPad3,4 keeps the first, iPhone1,1 keeps both. A Linux text counts as Android only in the
    // Android build.
    struct Case {
        const char* os;
        const char* build;
        const char* device;
    } cases[] = {
        {"iPhone OS 6.1 iPhone5,2", "iOS", "iPhone"},
        {"iPhone OS 6.1 iPad3,4", "iOS", "iPad3"},
        {"iPhone OS 6.1 iPod5,1", "iOS", "iPod"},
        {"iPhone OS 4.0 iPhone1,2", "iOS", "iPhone1"},
        {"iPhone OS 4.0 iPhone1,1", "iOS", "iPhone1,1"},
        {"Linux 6.1.0", "Android", "Android"},
        {"Linux 6.1.0", "iOS", "unknown"},
        {"QNX 2.1 PlayBook", "iOS", "PlayBook"},
    };
    for (auto& c : cases) {
        ConfigDevice::reset();
        Config::BUILD = c.build;
        Device::setOsText(std::string(c.os));
        ConfigDevice::determineDevice();
        EXPECT_EQ(ConfigDevice::device, c.device) << c.os;
    }
    // A text without its model word is a failed detection: the device falls back.
    ConfigDevice::reset();
    Device::setOsText(std::string("iPhone OS 6.1"));
    Device::setScreenSize(1024, 600);
    ConfigDevice::init(nullptr);
    EXPECT_EQ(ConfigDevice::device, "iPad2");
    EXPECT_TRUE(logHas("Failed to determine device."));
    // The override wins over the text, which names no iPad at all.
    Config::OVERRIDE_DEVICE = "iPad1";
    Device::setOsText(std::string("Linux 6.1.0"));
    ConfigDevice::determineDevice();
    EXPECT_EQ(ConfigDevice::device, "iPad1");
}

TEST_F(ConfigDeviceTest, MapScaleIsComputedOncePerRun) {
    Device::setScreenSize(1280, 800);
    Device::setDpi(96);  // 13.3 inches wide: seven squares across
    ConfigDevice::setMapScale(true);
    // About 182.9 pixels a square, a scale near 0.756.
    EXPECT_NEAR(Config::mapScale, (1280.0 / 7) / 242, 1e-9);
    EXPECT_FALSE(Config::isPhoneDimensions);
    Device::setDpi(400);
    ConfigDevice::setMapScale(true);  // already smaller: kept
    EXPECT_NEAR(Config::mapScale, (1280.0 / 7) / 242, 1e-9);
    // Turning the scale off puts it back to 1, and only from there does the next call work it out
    // again with the new dots per inch.
    ConfigDevice::setMapScale(false);
    EXPECT_EQ(Config::mapScale, 1);
    ConfigDevice::setMapScale(true);  // 3.2 inches: a phone, 5.5 across
    EXPECT_TRUE(Config::isPhoneDimensions);
    EXPECT_NEAR(Config::mapScale, (1280.0 / 5.5) / 242, 1e-9);
}

TEST_F(ConfigDeviceTest, ExitIsHandledOnce) {
    ConfigDevice::init(nullptr);
    // Both events reach the same exit handling; the first one does the work and stores the stat,
    // the second only logs.
    platform::Lifecycle::fireClosing();
    platform::Lifecycle::fireExiting();
    EXPECT_EQ(logCount("Shutting down Haldrune."), 1u);
    EXPECT_EQ(logCount("Reached handleExit again, ignoring."), 1u);
    EXPECT_EQ(Player::getStat(Player::STAT_PROPER_SHUTDOWN), "1");
    bool quit = false;
    // Replacing the hook lets exitGame run to its end without stopping the test process.
    ConfigDevice::quitApplication = [&] { quit = true; };
    ConfigDevice::exitGame();
    EXPECT_TRUE(quit);
}

}  // namespace
