#include "haldrune/desktop/Main.h"

#include <algorithm>

#include "haldrune/Config.h"
#include "haldrune/ConfigDevice.h"
#include "haldrune/Utils.h"
#include "platform/art/art_library.h"
#include "platform/display/dispatch.h"
#include "platform/services/device.h"
#include "platform/services/local_store.h"
#include "platform/services/runtime.h"
#include "platform/services/sound.h"

namespace haldrune {

using namespace platform;

std::shared_ptr<Main> Main::launch(Runtime& runtime, const std::string& artDir) {
    setErrorHook([](const std::string& context, const std::string& what) {
        Utils::logError("Failure in " + context + ": ", what);
    });
    auto hook = runtime.addFrameHook([] {
        Sound::poll();
        LocalStore::pollWrites();
    });
    try {
        // The library outlives one run of the game in tests; load it once.
        // A file is read whole when one of its classes is first shown.
        if (ArtLibrary::instance().classNames().empty()) ArtLibrary::instance().indexDirectory(artDir);
    } catch (const std::exception& e) {
        // Start-up goes on and shows what is missing.
        Utils::logError("Couldn't load the art: ", e);
    }
    auto root = std::make_shared<Main>();
    root->soundHook = hook;
    root->setName("haldruneBase");
    runtime.stage()->addChild(root);
    root->start();
    return root;
}

void Main::init() {
    Config::BUILD = Config::BUILD_ANDROID;
    Config::CLEAR_INPUT_TEXT = true;
    // The build plays the phone build's kind, but the machine is a desktop:
    // device adaptation must not pick the weak phones' light graphics.
    Config::OVERRIDE_DEVICE = ConfigDevice::DESKTOP;
    if (Config::AUTOSEND_ERROR_REPORTS) {
        if (auto* rt = Runtime::tryCurrent())
            rt->stage()->addEventListener(EventType::Resize, [](Event&) {
                auto* r = Runtime::tryCurrent();
                if (r) Utils::log("Stage resized ", r->stage()->stageWidth(), r->stage()->stageHeight());
            });
    }
    // The analytics identifiers are build settings, empty in this build.
    try {
        splash_ = ArtLibrary::instance().create("GfxSplash");
        if (!splash_) throw std::runtime_error("no GfxSplash art");
        double w = Device::screenWidth(), h = Device::screenHeight();
        splash_->setPosition(std::max(w, h) / 2, std::min(w, h) / 2);
        addChild(splash_);
    } catch (const std::exception& e) {
        Utils::logError("Couldn't show the splash picture: ", e);
        splash_.reset();
    }
    Config::haldruneBase = std::static_pointer_cast<Container>(shared_from_this());
    std::weak_ptr<Main> weak = std::static_pointer_cast<Main>(shared_from_this());
    Utils::onNextFrame(
        [weak] {
            if (auto m = weak.lock()) m->initFrame2();
        },
        5);
}

void Main::initFrame2() {
    if (splash_) {
        splash_->removeFromParent();
        splash_.reset();
    }
    HaldruneBase::init();
    // The night attack's art is first shown inside an END DAY: read ahead,
    // it costs the day nothing.
    ArtLibrary::instance().readAhead({"GfxAttackMenu"});
}

}  // namespace haldrune
