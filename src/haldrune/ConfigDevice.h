#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/geom.h"

namespace platform {
class Container;
class DisplayObject;
}  // namespace platform

namespace haldrune {

// Device detection, fitting the 1024 x 600 design to the screen, the light
// modes, the map scale and the application's lifecycle.
class ConfigDevice {
public:
    static inline const std::string IPHONE_1G = "iPhone1,1";
    static inline const std::string IPHONE_3G = "iPhone1";
    static inline const std::string IPHONE_3GS = "iPhone2";
    static inline const std::string IPHONE_4 = "iPhone3";
    static inline const std::string IPHONE_4S = "iPhone4";
    static inline const std::string IPHONE_5PLUS = "iPhone";
    static inline const std::string IPAD_1 = "iPad1";
    static inline const std::string IPAD_2 = "iPad2";
    static inline const std::string IPAD_3 = "iPad3";
    static inline const std::string IPAD_4PLUS = "iPad";
    static inline const std::string TOUCH_1G = "iPod1,1";
    static inline const std::string TOUCH_2G = "iPod2,1";
    static inline const std::string TOUCH_3G = "iPod3,1";
    static inline const std::string TOUCH_4G = "iPod4,1";
    static inline const std::string TOUCH_5PLUS = "iPod";
    static inline const std::string PLAYBOOK = "PlayBook";
    static inline const std::string ANDROID = "Android";
    // The desktop names itself: it is no weak phone, so it gets full graphics.
    static inline const std::string DESKTOP = "Desktop";

    static inline std::string device = "unknown";
    static inline std::string operatingSystem = "unknown";
    static inline std::string operatingSystemVersion = "unknown";
    static inline bool isWindows = false;
    static inline platform::Rect deviceSize;

    static std::string guiGfxClass() { return "GfxGui"; }
    static std::string guiMainGfxClass() { return "GfxMainMenu"; }
    static std::string endMenuGfxClass() { return "GfxEndMenu"; }
    static std::string quenlosListItemGfxClass() { return "GfxQuenloListItem"; }
    static std::string zombieAttackMenuGfxClass() { return "GfxAttackMenu"; }
    static std::string reviewLink();
    // Every screen's new art clip passes through here; this build hands it back unchanged.
    static std::shared_ptr<platform::DisplayObject> initGfx(std::shared_ptr<platform::DisplayObject> clip) {
        return clip;
    }

    static void init(const std::shared_ptr<platform::Container>& root);
    static void determineDevice();
    static void configureForDevice();
    static void setMapScale(bool smaller);
    static void exitGame(bool force = false);
    static void handleExit();

    // How the program asks the platform to end (set by the shell).
    static inline std::function<void()> quitApplication;

    static void reset();

private:
    static void onActivate();
    static void onDeactivate();
    static void onKeyDown(uint32_t keyCode);
};

}  // namespace haldrune
