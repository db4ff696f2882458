/*
 * Runs the program's start-up from the root container. start waits until the root is on the stage,
 * init catches whatever escapes, and finishInit brings up the log, the device settings, the stage,
 * the game context, the music and the splash screen in that order. Trouble with the log, the
 * device or the music is logged and passed over; an exception from another step ends start-up and
 * puts a log field on the screen.
 */
#include "haldrune/HaldruneBase.h"

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/LogManager.h"
#include "haldrune/game/sound/MusicPlayer.h"
#include "haldrune/game/sound/SoundSynth.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/LogOverlay.h"
#include "haldrune/gui/main/SplashMenu.h"
#include "platform/display/text_field.h"
#include "platform/services/device.h"
#include "platform/services/runtime.h"

namespace haldrune {

using namespace platform;

void HaldruneBase::start() {
    if (onStage()) {
        startInit();
        return;
    }
    // The listener holds the root only weakly, since a strong pointer stored in the root's own
    // listener would keep it alive. The root must already be owned by a shared_ptr for this to
    // work.
    std::weak_ptr<HaldruneBase> weak = std::static_pointer_cast<HaldruneBase>(shared_from_this());
    waiting_ = addEventListener(EventType::EnterFrame, [weak](Event&) {
        auto b = weak.lock();
        if (!b) return;
        // Removed before start-up runs, so the next frame event cannot start it a second time.
        b->removeEventListener(b->waiting_);
        b->waiting_ = 0;
        b->startInit();
    });
}

void HaldruneBase::startInit() {
    init();
}

void HaldruneBase::init() {
    try {
        finishInit();
    } catch (const std::exception& e) {
        Utils::logError("Couldn't initialize Haldrune. ", e);
        showFailure(e.what());
    }
}

void HaldruneBase::showFailure(const std::string&) {
    auto field = LogOverlay::makeLogField("failureLog", 400);
    addChild(field);
}

void HaldruneBase::finishInit() {
    auto self = std::static_pointer_cast<Container>(shared_from_this());
    // Comes first because Utils::onNextFrame refuses calls while there is no root.
    Config::haldruneBase = self;
    try {
        LogManager::init();
    } catch (const std::exception& e) {
        Utils::logError("Couldn't initialize the analytics log.", e);
        LogManager::setEnabled(false);
    }
    try {
        ConfigDevice::init(self);
    } catch (const std::exception& e) {
        Utils::logError("Couldn't initialize ConfigDevice.", e);
    }
    // Needs the fitting done by ConfigDevice::init; if that failed, the scale is still 1.
    setScale(Config::stageScale);
    Utils::logAlways("\nSTARTING HALDRUNE 2 [" + Config::BUILD + "] v" + Config::VERSION + " " +
                     Utils::getDateString(Date::now(), 0, true) + " (" + Device::osText() + ", " +
                     ConfigDevice::device + ")");
    if (auto* rt = Runtime::tryCurrent()) {
        auto& stage = *rt->stage();
        stage.setFrameRate(30);
        stage.setBackgroundColor(0x000000);
        stage.setQuality(Config::DEFAULT_STAGE_QUALITY == "low" ? Stage::Quality::Low : Stage::Quality::High);
    }
    setScrollRect(Rect{0, 0, Config::stageSize.width, Config::stageSize.height});
    Context::init();
    try {
        SoundSynth::registerAssets();
        MusicPlayer::startMusic();
    } catch (const std::exception& e) {
        Utils::logError("Couldn't initialize Music", e);
    }
    // Only possible after Context::init. A missing splash screen throws and so reaches the handler
    // in init.
    auto splash = Context::gui->guiMain->getMenu<SplashMenu>();
    if (!splash) throw std::runtime_error("there is no splash screen");
    splash->show();
}

}  // namespace haldrune
