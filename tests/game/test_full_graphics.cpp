// The desktop is not a weak phone: it names its own device, so device
// adaptation gives it the full graphics, and the city uses every kind.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/game/Context.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/map/MapSquareType.h"
#include "platform/display/container.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace {

using namespace haldrune;

TEST(FullGraphics, AHugeCityOnTheDesktopHasTheKindsWeakPhonesSwapOut) {
    testkit::Harness harness;
    testkit::Driver driver{harness};
    std::ostringstream out;
    ASSERT_TRUE(driver.runLine("newgame seed=3 size=huge", out)) << out.str();
    EXPECT_EQ(ConfigDevice::device, ConfigDevice::DESKTOP);
    EXPECT_EQ(Config::BUILD, Config::BUILD_ANDROID);
    EXPECT_FALSE(Config::LIGHT_BITMAPS);
    std::set<std::string> kinds;
    for (auto& sq : Context::map->allSquares)
        kinds.insert(sq->type()->gfxClass);
    for (auto& kind :
         {MapSquareType::park, MapSquareType::warehouse, MapSquareType::office, MapSquareType::parking})
        EXPECT_TRUE(kinds.count(kind->gfxClass)) << kind->gfxClass;
}

}  // namespace
