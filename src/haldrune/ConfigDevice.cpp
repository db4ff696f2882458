/*
 * Finds out which device the program runs on, fits the design to its screen and answers the
 * application's lifecycle events. init adds the listeners, then detects the device and only then
 * configures for it, since the light modes are chosen by the detected name. The results go into
 * Config, where the root container picks up its scale and size. Leaving the game, whether by a
 * platform event or through exitGame, runs through handleExit, which saves once per shutdown.
 */
#include "haldrune/ConfigDevice.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/sound/MusicPlayer.h"
#include "haldrune/gui/ConfigMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/MissionMenu.h"
#include "platform/services/device.h"
#include "platform/services/lifecycle.h"
#include "platform/services/reset_registry.h"
#include "platform/services/runtime.h"

namespace haldrune {

using platform::Device;
using platform::Lifecycle;
using platform::LifecycleEvent;

namespace {
// Ids of the lifecycle listeners, kept so that reset can remove them. The list is created at its
// first use, so it does not depend on the order in which statics are initialised.
std::vector<uint64_t>& listenerIds() {
    static std::vector<uint64_t> ids;
    return ids;
}
// Zero means that no key listener is installed; reset tests for it.
platform::ListenerId g_keyListener = 0;
std::weak_ptr<platform::Container> g_root;

// Splits at white space, and runs of spaces give no empty words: "iPhone OS 7.1 iPad2,1" gives
// four words, the model being the last.
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    for (std::string x; in >> x;)
        w.push_back(x);
    return w;
}

}  // namespace

std::string ConfigDevice::reviewLink() {
    return Config::REVIEW_LINK_ANDROID;
}

// Each call adds its listeners anew, so a second call needs a reset in between or every event is
// handled twice.
void ConfigDevice::init(const std::shared_ptr<platform::Container>& root) {
    g_root = root;
    // Touch-point input needs no request here: the shell turns touches into pointer events.
    listenerIds().push_back(Lifecycle::addListener(LifecycleEvent::Activate, [] { onActivate(); }));
    listenerIds().push_back(Lifecycle::addListener(LifecycleEvent::Deactivate, [] { onDeactivate(); }));
    // Exiting and Closing share one handler. If both arrive, the second call finds the shutdown
    // mark set and returns.
    listenerIds().push_back(Lifecycle::addListener(LifecycleEvent::Exiting, [] { handleExit(); }));
    listenerIds().push_back(Lifecycle::addListener(LifecycleEvent::Closing, [] { handleExit(); }));
    if (auto* rt = platform::Runtime::tryCurrent())
        g_keyListener = rt->stage()->addEventListener(platform::EventType::KeyDown,
                                                      [](platform::Event& e) { onKeyDown(e.keyCode); });
    // The desktop window has no orientation to refuse.
    try {
        determineDevice();
    } catch (const std::exception& e) {
        // The fallback replaces whatever detection had set before it threw. IPAD_2 is on neither
        // list of weak devices, so only a narrow screen then brings light animations.
        Utils::logError("Failed to determine device.", e);
        device = IPAD_2;
    }
    try {
        // A failure here is logged and start-up goes on with the values Config already holds.
        configureForDevice();
    } catch (const std::exception& e) {
        Utils::logError("Failed to configure for device.", e);
    }
}

void ConfigDevice::determineDevice() {
    // The order matters, because the first id contained in the model word wins. The short ids
    // "iPhone", "iPad" and "iPod" must stay behind the longer ones of their family: "iPad4,1"
    // passes the first three iPad ids and ends at IPAD_4PLUS, while "iPad2,1" must stop at IPAD_2.
    static const std::vector<std::string> ios = {IPHONE_1G,    IPHONE_3G, IPHONE_3GS, IPHONE_4, IPHONE_4S,
                                                 IPHONE_5PLUS, IPAD_1,    IPAD_2,     IPAD_3,   IPAD_4PLUS,
                                                 TOUCH_1G,     TOUCH_2G,  TOUCH_3G,   TOUCH_4G, TOUCH_5PLUS};
    std::string os = Device::osText();
    auto w = words(os);
    // Takes word i as the system version; if the text is too short, the earlier value stays.
    auto version = [&](size_t i) {
        if (i < w.size()) operatingSystemVersion = w[i];
    };
    if (w.size() >= 2 && w[0] + " " + w[1] == "iPhone OS") {
        operatingSystem = "iPhone OS";
        version(2);
        if (w.size() < 4) throw std::runtime_error("no model word in " + os);
        for (auto& id : ios)
            if (w[3].find(id) != std::string::npos) {
                device = id;
                break;
            }
    } else if (!w.empty() && w[0] == "Windows") {
        isWindows = true;
        version(1);
    } else if (!w.empty() && w[0] == "Linux") {
        operatingSystem = "Linux";
        version(1);
    } else if (!w.empty() && w[0] == "QNX") {
        operatingSystem = "QNX";
        version(1);
        // Set before the device word is examined, so a QNX system with an unknown device word is
        // only logged and still counts as a PlayBook.
        device = PLAYBOOK;
        if (w.size() < 3) throw std::runtime_error("no device word in " + os);
        if (w[2].find("PlayBook") == std::string::npos)
            Utils::log("Unrecognized device running BlackBerry os: " + os);
    }
    // The build kind overrules detection, and the override, coming last, overrules both.
    if (Config::BUILD == Config::BUILD_ANDROID) device = ANDROID;
    if (Config::OVERRIDE_DEVICE) device = *Config::OVERRIDE_DEVICE;
}

void ConfigDevice::configureForDevice() {
    double sw = Device::screenWidth(), sh = Device::screenHeight();
    // The longer side always counts as the width, so the result is the same whichever way the
    // device is held.
    double W = std::max(sw, sh), H = std::min(sw, sh);
    // This check comes before the first assignment, so a screen without usable measures leaves
    // deviceSize and Config as they were.
    if (W <= 0 || H <= 0 || Device::dpi() <= 0)
        throw std::runtime_error("no usable screen size (" + Utils::roundNumber(sw) + " x " +
                                 Utils::roundNumber(sh) + ", " + Utils::roundNumber(Device::dpi()) + " dpi)");
    deviceSize = {0, 0, W, H};
    platform::Rect size{0, 0, Config::DESIGN_WIDTH, Config::DESIGN_HEIGHT};
    double scale;
    platform::Point offset{0, 0};
    // The design is scaled to fill the tighter side and the other side gains room, split evenly by
    // the offset. A 1280 x 720 screen is wider than the design: scale 1.2, width 1066.67, offset x
    // 21. A 2048 x 1536 screen is taller: scale 2, height 768, offset y 84.
    if (W / H > Config::DESIGN_WIDTH / Config::DESIGN_HEIGHT) {
        scale = H / Config::DESIGN_HEIGHT;
        size.width = W / scale;
        offset.x = Utils::roundHalfUp((size.width - Config::DESIGN_WIDTH) / 2);
    } else {
        scale = W / Config::DESIGN_WIDTH;
        size.height = H / scale;
        offset.y = Utils::roundHalfUp((size.height - Config::DESIGN_HEIGHT) / 2);
    }
    Config::stageSize = size;
    Config::stageScale = scale;
    Config::guiOffset = offset;
    Config::LIGHT_BITMAPS = device == ANDROID || device == TOUCH_3G || device == IPHONE_3GS ||
                            device == TOUCH_4G || device == IPAD_1;
    // Light animations depend on the screen as well as the device, so the two modes can differ:
    // IPAD_3 has light animations with full bitmaps, and a wide ANDROID screen the reverse.
    Config::LIGHT_ANIMATIONS =
        device == IPAD_1 || device == IPHONE_3GS || device == TOUCH_4G || device == IPAD_3 || W <= 950;
    int stageW = 0, stageH = 0;
    if (auto* rt = platform::Runtime::tryCurrent()) {
        stageW = rt->stage()->stageWidth();
        stageH = rt->stage()->stageHeight();
    }
    Utils::log("Configured for device:\n" + Device::osText() + "\nstageSize " + logText(size) +
               "\nstageScale " + logText(scale) + "\nmapScale " + logText(Config::mapScale) +
               "\nisPhoneDimensions " + logText(Config::isPhoneDimensions) + "\nguiOffset " +
               logText(offset) + "\nLIGHT_ANIMATIONS " + logText(Config::LIGHT_ANIMATIONS) + "\nresolution " +
               logText(W) + " x " + logText(H) + "\nfull screen " + logText(sw) + " x " + logText(sh) +
               "\nstage " + logText(stageW) + " x " + logText(stageH) + "\ndpi " + logText(Device::dpi()) +
               "\n" + Device::capabilityText());
}

void ConfigDevice::setMapScale(bool smaller) {
    // A map scale of exactly 1 stands for the normal map, so a request for the state already in
    // force ends here.
    if ((!smaller && Config::mapScale == 1) || (smaller && Config::mapScale != 1)) return;
    if (!smaller) {
        Config::mapScale = 1;
        return;
    }
    double dpi = Device::dpi();
    // The changed value only feeds the phone test below: 400 pixels are 5.6 inches at 72 dpi but
    // 4.2 at 96, which is under the limit of 5.
    if (isWindows && Config::DEBUG_MODE && dpi == 72) dpi = 96;
    double W = std::max(Device::screenWidth(), Device::screenHeight());
    Config::isPhoneDimensions = dpi > 0 && W / dpi < 5;
    double across = Config::isPhoneDimensions || device == IPAD_1 ? 5.5 : 7;
    // The root is already scaled by stageScale, so that factor is divided out. With 7 across, a
    // width of 1024 at stage scale 1 and one of 2048 at stage scale 2 both give about 0.604.
    Config::mapScale = (W / across) / 242 / Config::stageScale;
}

void ConfigDevice::onActivate() {
    try {
        MusicPlayer::setPaused(false);
        Device::setKeepAwake(true);
    } catch (const std::exception& e) {
        Utils::logError("Couldn't activate", e);
    }
}

void ConfigDevice::onDeactivate() {
    MusicPlayer::setPaused(true);
}

void ConfigDevice::onKeyDown(uint32_t keyCode) {
    // On the desktop, Escape opens the options dialog as the menu key does.
    try {
        if (device != ANDROID && device != DESKTOP) return;
        if (keyCode != platform::Key::MENU && keyCode != platform::Key::ESCAPE) return;
        // The key listener is installed before the game's context is set up, so a key can arrive
        // while there is no gui yet.
        if (Context::gui && Context::gui->configMenu) Context::gui->configMenu->show();
    } catch (...) {
    }
}

void ConfigDevice::handleExit() {
    try {
        if (Player::getStat(Player::STAT_PROPER_SHUTDOWN) == "1") {
            Utils::log("Reached handleExit again, ignoring.");
            return;
        }
        Utils::log("Shutting down Haldrune.");
        // The mark is set before any saving, so a call that arrives while the saves run returns at
        // once. If a save throws, the mark stays and a later exit event does not try again.
        Player::setStat(Player::STAT_PROPER_SHUTDOWN, "1");
        SaveManager::autosavePlayer();
        // Edits to a running mission's crew that were never confirmed are not saved.
        if (Context::gui && Context::gui->missionMenu) Context::gui->missionMenu->hide();
        if (!Config::DISABLE_AUTOSAVE_ON_EXIT) SaveManager::autosave();
    } catch (const std::exception& e) {
        Utils::logError("Couldn't handle exit", e);
    }
}

void ConfigDevice::exitGame(bool force) {
    try {
        if (Config::AUTOSEND_ERROR_REPORTS && !force) {
            LogManager::sendExitReport();
            // Gives the report time to leave: the forced call comes 61 frame events later, about
            // two seconds at 30 frames a second. Being forced, it skips this branch and cannot
            // loop.
            Utils::onNextFrame([] { exitGame(true); }, 60);
            return;
        }
        // Saving comes before the request to quit. Without a quitApplication function the game is
        // saved but keeps running.
        handleExit();
        if (quitApplication) quitApplication();
    } catch (const std::exception& e) {
        Utils::logError("Couldn't quit the game", e);
    }
}

void ConfigDevice::reset() {
    for (auto id : listenerIds())
        Lifecycle::removeListener(id);
    listenerIds().clear();
    // The listener lives on the stage of the current runtime; with no runtime there is nothing to
    // remove it from and only the id is forgotten.
    if (auto* rt = platform::Runtime::tryCurrent(); rt && g_keyListener)
        rt->stage()->removeEventListener(g_keyListener);
    g_keyListener = 0;
    g_root.reset();
    device = operatingSystem = operatingSystemVersion = "unknown";
    isWindows = false;
    deviceSize = {};
    quitApplication = nullptr;
}

namespace {
const platform::ResetRegistrar registered("ConfigDevice", &ConfigDevice::reset);
}  // namespace

}  // namespace haldrune
